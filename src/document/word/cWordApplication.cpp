/*
 * Implements the application handle and the document collection as thin wrappers over one shared
 * session object. Every cWordApplication, cWordDocuments and cWordStart holds the same session
 * pointer, so copies act on a single office instance. Documents are loaded or created through the
 * session's desktop loader, registered with the session by adopt, and handed out as cWordDocument
 * handles sharing that registered state. Calls that talk to the office run inside guarded, which
 * names the step in any failure. Settings such as the printer, the print program and the event
 * handlers are only stored in the session for other code to use. cWordStart splits the start-up in
 * two: begin runs in its constructor and finish runs in application.
 */
#include "document/word/cWordApplication.h"

#include "document/word/wordImpl.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QFileInfo>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

using namespace wordImpl;

cWordDocuments::cWordDocuments(std::shared_ptr<cSession> session) : mSession(std::move(session)) {}

cWordDocument cWordDocuments::Open(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Checked before the office is involved, so a missing path fails with a plain message rather
    // than an office error.
    if (!info.isFile())
        raiseWord("The document " + fileName + " does not exist.");
    return guarded(*mSession, "open " + fileName, [&] {
        uno::Sequence<beans::PropertyValue> args(5);
        // Hidden unless the session is visible. Macros never run, and Silent keeps the office from
        // stopping to ask questions while loading.
        args[0] = property("Hidden", uno::Any(!mSession->visible));
        args[1] = property("AsTemplate", uno::Any(false));
        args[2] = property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE));
        args[3] = property("ReadOnly", uno::Any(false));
        args[4] = property("Silent", uno::Any(true));
        Reference<frame::XComponentLoader> loader(mSession->desktop, UNO_QUERY_THROW);
        Reference<lang::XComponent> component =
            loader->loadComponentFromURL(fileUrl(fileName), OUString("_blank"), 0, args);
        // A null component is how the loader reports a file it cannot open. The message therefore
        // covers both a foreign format and a file another program holds.
        if (!component.is())
            raiseWord("The document " + fileName
                      + " could not be opened: it is not a word-processor document, or another program holds it open.");
        auto doc = mSession->adopt(component, info.absoluteFilePath());
        // A file the office can only read through a text filter is refused. It is removed from the
        // session's list and closed first, so no stray document stays loaded behind the failure.
        if (!doc || doc->filterName.startsWith("Text")) {
            if (doc)
                mSession->forget(doc.get());
            Reference<util::XCloseable> closeable(component, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            raiseWord("The file " + fileName + " is not a word-processor document.");
        }
        return cWordDocument(doc);
    });
}

cWordDocument cWordDocuments::Add()
{
    return guarded(*mSession, "make a new document", [&] {
        uno::Sequence<beans::PropertyValue> args(1);
        args[0] = property("Hidden", uno::Any(!mSession->visible));
        Reference<frame::XComponentLoader> loader(mSession->desktop, UNO_QUERY_THROW);
        Reference<lang::XComponent> component =
            loader->loadComponentFromURL(OUString("private:factory/swriter"), OUString("_blank"), 0, args);
        // adopt is only called for a real component; a null component and a failed adopt both end
        // in the same failure.
        auto doc = component.is() ? mSession->adopt(component, QString()) : nullptr;
        if (!doc)
            raiseWord("LibreOffice made no new text document.");
        return cWordDocument(doc);
    });
}

int cWordDocuments::Count() const
{
    // Counts only documents the session has adopted, that is, ones opened or made through this
    // layer.
    return int(mSession->documents.size());
}

QList<cWordDocument> cWordDocuments::items() const
{
    QList<cWordDocument> result;
    // Each handle wraps the session's own state object, so changes made through one show in the
    // others.
    for (const auto& doc : mSession->documents)
        result.append(cWordDocument(doc));
    return result;
}

cWordApplication::cWordApplication() : cWordApplication(cOptions()) {}

cWordApplication::cWordApplication(const cOptions& options) : mSession(std::make_shared<cSession>())
{
    // The office starts inside the constructor, so a constructed application either has a running
    // instance or has already thrown.
    mSession->start(options);
}

// Wraps a session that is already running; used by cWordStart once its start-up is finished.
cWordApplication::cWordApplication(std::shared_ptr<cSession> session) : mSession(std::move(session)) {}

cWordApplication::~cWordApplication() = default;

cWordStart::cWordStart(const cWordApplication::cOptions& options) : mSession(std::make_shared<cSession>())
{
    mSession->begin(options);
}

qint64 cWordStart::processId() const
{
    return mSession->pid;
}

cWordApplication cWordStart::application()
{
    // Waits for the rest of the start begun in the constructor, then wraps the same session, so
    // the application reports the same process.
    mSession->finish();
    return cWordApplication(mSession);
}

cWordDocuments cWordApplication::Documents() const
{
    return cWordDocuments(mSession);
}

cWordDocument cWordApplication::ActiveDocument() const
{
    auto doc = mSession->activeDocument();
    if (!doc)
        raiseWord("The word processor has no open document.");
    return cWordDocument(doc);
}

cWordSelection cWordApplication::Selection() const
{
    auto doc = mSession->activeDocument();
    if (!doc)
        raiseWord("The word processor has no open document, so it has no selection.");
    return cWordSelection(doc);
}

bool cWordApplication::Visible() const
{
    return mSession->visible;
}

void cWordApplication::setVisible(bool value)
{
    // Showing is refused before any window is touched. The two messages tell a missing display
    // apart from an instance started without a screen.
    if (value && !mSession->interactive) {
        if (!hasDisplay())
            raiseWord("LibreOffice cannot be shown: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).");
        raiseWord("LibreOffice cannot be shown: this instance was started without a screen.");
    }
    guarded(*mSession, "show or hide its windows", [&] {
        // Each adopted document's container window is shown or hidden. The visible flag is written
        // only after this step, so a failure inside it leaves the flag unchanged.
        for (const auto& doc : mSession->documents) {
            Reference<frame::XFrame> frame = doc->frame();
            if (frame.is() && frame->getContainerWindow().is())
                frame->getContainerWindow()->setVisible(value);
        }
    });
    mSession->visible = value;
}

bool cWordApplication::ScreenUpdating() const
{
    return mSession->screenUpdating;
}

void cWordApplication::setScreenUpdating(bool value)
{
    // Only recorded for the callers; nothing here locks or unlocks the office's view.
    mSession->screenUpdating = value;
}

void cWordApplication::ScreenRefresh()
{
    guarded(*mSession, "refresh its screen", [&] {
        // A hidden instance has nothing to refresh; in a visible one each document window is shown
        // again.
        if (!mSession->visible)
            return;
        for (const auto& doc : mSession->documents) {
            Reference<frame::XFrame> frame = doc->frame();
            if (frame.is() && frame->getContainerWindow().is())
                frame->getContainerWindow()->setVisible(true);
        }
    });
}

void cWordApplication::Activate()
{
    guarded(*mSession, "activate its window", [&] {
        auto doc = mSession->activeDocument();
        if (!doc)
            return;
        Reference<frame::XFrame> frame = doc->frame();
        if (!frame.is())
            return;
        frame->activate();
        Reference<awt::XTopWindow> top(frame->getContainerWindow(), UNO_QUERY);
        // The window comes to the front only when the session is visible, so activating a hidden
        // instance never brings it up on screen.
        if (top.is() && mSession->visible)
            top->toFront();
    });
}

void cWordApplication::Quit()
{
    mSession->quit();
}

QString cWordApplication::Version() const
{
    return guarded(*mSession, "tell its version", [&] {
        // Reads the product node of the office configuration. The about-box version is preferred,
        // and the plain setup version is used when that entry is empty.
        Reference<lang::XMultiServiceFactory> provider = configuration::theDefaultProvider::get(mSession->context);
        uno::Sequence<uno::Any> args(1);
        args[0] <<= beans::NamedValue(OUString("nodepath"), uno::Any(OUString("/org.openoffice.Setup/Product")));
        Reference<container::XNameAccess> product(
            provider->createInstanceWithArguments(OUString("com.sun.star.configuration.ConfigurationAccess"), args),
            UNO_QUERY_THROW);
        OUString version;
        product->getByName(OUString("ooSetupVersionAboutBox")) >>= version;
        if (version.isEmpty())
            product->getByName(OUString("ooSetupVersion")) >>= version;
        return fromOU(version);
    });
}

QString cWordApplication::ActivePrinter() const
{
    return mSession->printer;
}

void cWordApplication::setActivePrinter(const QString& printer)
{
    mSession->printer = printer;
}

void cWordApplication::setPrintProgram(const QString& program)
{
    mSession->printProgram = program;
}

bool cWordApplication::isRunning() const
{
    return mSession->running();
}

qint64 cWordApplication::processId() const
{
    // Zero when the session holds no process object, for example after the instance has ended.
    return mSession->process ? mSession->process->processId() : 0;
}

QString cWordApplication::logFile() const
{
    return mSession->logFile;
}

void cWordApplication::onDocumentBeforeClose(std::function<void(cWordDocument&, bool&)> handler)
{
    // Each setter replaces the previous handler, so there is at most one handler per event.
    mSession->beforeClose = std::move(handler);
}

void cWordApplication::onDocumentBeforeSave(std::function<void(cWordDocument&, bool&, bool&)> handler)
{
    mSession->beforeSave = std::move(handler);
}

void cWordApplication::onQuit(std::function<void()> handler)
{
    mSession->quitHandler = std::move(handler);
}
