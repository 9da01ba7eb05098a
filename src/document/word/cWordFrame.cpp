/*
 * Embeds a LibreOffice document frame in a native X window and loads, replaces and closes
 * documents in it. cWordFrame reaches cFrameState through a shared pointer, so copies act on one
 * window, frame and shown document. make builds a child of our window through the toolkit, puts a
 * frame on it, adds the frame to the desktop's frames and removes its layout manager. replace
 * loads a URL into that frame and drops the shown document unsaved, while dispose closes the
 * document and disposes frame and window. Load and Close both go through replace, with an empty
 * new writer document put in after a refused or closed file, so the frame outlives each document.
 */
#include "document/word/cWordFrame.h"

#include "document/word/wordImpl.h"

#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XSystemChildFactory.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindowPeer.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/Frame.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/lang/SystemDependent.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>

#include <QFileInfo>

namespace wordImpl {

// window and frame are set by make and cleared by dispose; document is the one shown, empty when
// none is.
struct cFrameState {
    cWordApplication application;
    std::shared_ptr<cSession> session;
    quint64 windowId = 0;
    int width = 0;
    int height = 0;
    Reference<css::awt::XWindow> window;
    Reference<css::frame::XFrame2> frame;
    std::optional<cWordDocument> document;

    void make();
    void dispose();
    Reference<css::lang::XComponent> replace(const QString& url);
};

using namespace css;
using rtl::OUString;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

beans::PropertyValue argument(const char* name, const uno::Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

} // namespace

void cFrameState::make()
{
    guarded(*session, "make its window inside ours", [&] {
        Reference<awt::XSystemChildFactory> factory(awt::Toolkit::create(session->context), UNO_QUERY_THROW);
        uno::Any parent;
        // The parent is our native window's id as a 64-bit integer, the form the SYSTEM_XWINDOW
        // kind takes.
        parent <<= sal_Int64(windowId);
        Reference<awt::XWindowPeer> peer = factory->createSystemChild(parent, uno::Sequence<sal_Int8>(16),
                                                                      lang::SystemDependent::SYSTEM_XWINDOW);
        if (!peer.is())
            raiseWord("LibreOffice could not make its window inside ours (is it on the same display?).");
        window.set(peer, UNO_QUERY_THROW);
        frame = frame::Frame::create(session->context);
        // The frame is bound to the window before it joins the desktop's frames.
        frame->initialize(window);
        Reference<frame::XFramesSupplier>(session->desktop, UNO_QUERY_THROW)->getFrames()->append(
            Reference<frame::XFrame>(frame.get()));
        // Without a layout manager the office shows no menus, toolbars or
        // status bar; hiding them one by one lets some come back later.
        frame->setLayoutManager(Reference<uno::XInterface>());
        // POSSIZE sets both the position (the parent's corner) and the size.
        window->setPosSize(0, 0, width, height, awt::PosSize::POSSIZE);
        window->setVisible(true);
    });
}

// Closing a document takes its frame along, so a frame serves one document.
void cFrameState::dispose()
{
    // The document is moved out and reset first, so mState->document is empty afterwards even when
    // closing throws.
    std::optional<cWordDocument> shown = std::move(document);
    document.reset();
    // With the office dead nothing is called on it; the references are still cleared below.
    if (session->running()) {
        try {
            if (shown)
                shown->Close();
        } catch (const cFailure&) {
            // The office went away while closing: nothing is left to close.
        }
        try {
            if (frame.is())
                Reference<lang::XComponent>(frame, UNO_QUERY_THROW)->dispose();
            if (window.is())
                Reference<lang::XComponent>(window, UNO_QUERY_THROW)->dispose();
        } catch (const uno::Exception&) {
            // Already gone with the document.
        }
    }
    frame.clear();
    window.clear();
}

} // namespace wordImpl

using namespace wordImpl;

cWordFrame::cWordFrame(const cWordApplication& application, quint64 windowId, int width, int height)
    : mState(std::make_shared<cFrameState>())
{
    mState->application = application;
    mState->session = application.mSession;
    mState->windowId = windowId;
    mState->width = width;
    mState->height = height;
    // Checked after the fields are set but before make, so no window is built for an instance
    // without a screen.
    if (!mState->session->interactive)
        raiseWord("LibreOffice cannot show a document in a window: this instance was started without a screen.");
    mState->make();
}

// Loading into the frame replaces its document; closing the document itself
// would take the frame along, and the office then refuses further loads.
Reference<lang::XComponent> cFrameState::replace(const QString& url)
{
    // Marking the document saved makes the office drop it without asking; the reference is
    // released before the load.
    if (document) {
        // The office must not ask to save what it drops.
        document->setSaved(true);
        document.reset();
    }
    // After dispose has cleared the frame, the next load builds a new window and frame here.
    if (!frame.is())
        make();
    // The file is loaded as an editable original rather than a template, with macros never run,
    // and Silent so the office shows no dialogs.
    uno::Sequence<beans::PropertyValue> args(4);
    args[0] = argument("AsTemplate", uno::Any(false));
    args[1] = argument("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE));
    args[2] = argument("ReadOnly", uno::Any(false));
    args[3] = argument("Silent", uno::Any(true));
    Reference<frame::XComponentLoader> loader(frame, UNO_QUERY_THROW);
    // The target _self loads into this frame itself, replacing what it shows.
    return loader->loadComponentFromURL(toOU(url), OUString("_self"), 0, args);
}

cWordDocument cWordFrame::Load(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Checked before any office call, so a missing file costs no round trip.
    if (!info.isFile())
        raiseWord("The document " + fileName + " does not exist.");
    cSession& session = *mState->session;
    return guarded(session, "show " + fileName, [&] {
        Reference<lang::XComponent> component = mState->replace(fromOU(fileUrl(info.absoluteFilePath())));
        if (!component.is())
            raiseWord("The document " + fileName
                      + " could not be opened: it is not a word-processor document, or another program holds it open.");
        auto doc = session.adopt(component, info.absoluteFilePath());
        // A file the office read through a filter named Text... (plain text import) is refused
        // like one it could not adopt: the session forgets it and the frame gets an empty new
        // writer document, so the file does not stay shown.
        if (!doc || doc->filterName.startsWith("Text")) {
            if (doc)
                session.forget(doc.get());
            mState->replace("private:factory/swriter");
            raiseWord("The file " + fileName + " is not a word-processor document.");
        }
        // Only a controller that offers view settings gets its rulers hidden; the others are left
        // as they are.
        Reference<view::XViewSettingsSupplier> view(doc->controller(), UNO_QUERY);
        if (view.is())
            view->getViewSettings()->setPropertyValue(OUString("ShowRulers"), uno::Any(false));
        // The document is kept in the shared state and a copy is returned.
        mState->document = cWordDocument(doc);
        return *mState->document;
    });
}

std::optional<cWordDocument> cWordFrame::Document() const
{
    return mState->document;
}

void cWordFrame::Close()
{
    // Without a shown document or a running office there is nothing to ask of the office; the
    // reference is just dropped.
    if (!mState->document || !isRunning()) {
        mState->document.reset();
        return;
    }
    try {
        // Loading an empty new writer document closes the shown one unsaved and keeps the frame;
        // replace also clears mState->document.
        guarded(*mState->session, "close the shown document", [&] { mState->replace("private:factory/swriter"); });
    } catch (const cFailure&) {
        // The office went away while closing: nothing is left to close.
    }
}

void cWordFrame::Dispose()
{
    mState->dispose();
}

void cWordFrame::setSize(int width, int height)
{
    mState->width = width;
    mState->height = height;
    if (!mState->window.is() || !isRunning())
        return;
    try {
        // The SIZE flag changes only width and height and keeps the window's position.
        mState->window->setPosSize(0, 0, width, height, awt::PosSize::SIZE);
    } catch (const uno::Exception&) {
        // A window the office has let go needs nothing more.
    }
}

void cWordFrame::Focus()
{
    if (!mState->window.is() || !isRunning())
        return;
    try {
        mState->window->setFocus();
    } catch (const uno::Exception&) {
        // A window the office has let go needs nothing more.
    }
}

bool cWordFrame::isRunning() const
{
    return mState->session->running();
}

cWordApplication cWordFrame::Application() const
{
    return mState->application;
}
