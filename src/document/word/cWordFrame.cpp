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
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>

#include <QFileInfo>

namespace wordImpl {

struct cFrameState {
    cWordApplication application;
    std::shared_ptr<cSession> session;
    Reference<css::awt::XWindow> window;
    Reference<css::frame::XFrame2> frame;
    std::optional<cWordDocument> document;
};

} // namespace wordImpl

using namespace wordImpl;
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

cWordFrame::cWordFrame(const cWordApplication& application, quint64 windowId, int width, int height)
    : mState(std::make_shared<cFrameState>(cFrameState{application, application.mSession, {}, {}, {}}))
{
    cSession& session = *mState->session;
    if (!session.interactive)
        raiseWord("LibreOffice cannot show a document in a window: this instance was started without a screen.");
    guarded(session, "make its window inside ours", [&] {
        Reference<awt::XSystemChildFactory> factory(awt::Toolkit::create(session.context), UNO_QUERY_THROW);
        uno::Any parent;
        parent <<= sal_Int64(windowId);
        Reference<awt::XWindowPeer> peer = factory->createSystemChild(parent, uno::Sequence<sal_Int8>(16),
                                                                      lang::SystemDependent::SYSTEM_XWINDOW);
        if (!peer.is())
            raiseWord("LibreOffice could not make its window inside ours (is it on the same display?).");
        mState->window.set(peer, UNO_QUERY_THROW);
        mState->frame = frame::Frame::create(session.context);
        mState->frame->initialize(mState->window);
        Reference<frame::XFramesSupplier>(session.desktop, UNO_QUERY_THROW)->getFrames()->append(
            Reference<frame::XFrame>(mState->frame.get()));
        // Without a layout manager the office shows no menus, toolbars or
        // status bar; hiding them one by one lets some come back later.
        mState->frame->setLayoutManager(Reference<uno::XInterface>());
        mState->window->setPosSize(0, 0, width, height, awt::PosSize::POSSIZE);
        mState->window->setVisible(true);
    });
}

cWordDocument cWordFrame::Load(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        raiseWord("The document " + fileName + " does not exist.");
    CloseDocument();
    cSession& session = *mState->session;
    return guarded(session, "show " + fileName, [&] {
        uno::Sequence<beans::PropertyValue> args(4);
        args[0] = argument("AsTemplate", uno::Any(false));
        args[1] = argument("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE));
        args[2] = argument("ReadOnly", uno::Any(false));
        args[3] = argument("Silent", uno::Any(true));
        Reference<frame::XComponentLoader> loader(mState->frame, UNO_QUERY_THROW);
        Reference<lang::XComponent> component =
            loader->loadComponentFromURL(fileUrl(info.absoluteFilePath()), OUString("_self"), 0, args);
        if (!component.is())
            raiseWord("The document " + fileName
                      + " could not be opened: it is not a word-processor document, or another program holds it open.");
        auto doc = session.adopt(component, info.absoluteFilePath());
        if (!doc || doc->filterName.startsWith("Text")) {
            if (doc)
                session.forget(doc.get());
            Reference<util::XCloseable> closeable(component, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            raiseWord("The file " + fileName + " is not a word-processor document.");
        }
        Reference<view::XViewSettingsSupplier> view(doc->controller(), UNO_QUERY);
        if (view.is())
            view->getViewSettings()->setPropertyValue(OUString("ShowRulers"), uno::Any(false));
        mState->document = cWordDocument(doc);
        return *mState->document;
    });
}

std::optional<cWordDocument> cWordFrame::Document() const
{
    return mState->document;
}

void cWordFrame::CloseDocument()
{
    std::optional<cWordDocument> doc = std::move(mState->document);
    mState->document.reset();
    if (!doc || !isRunning())
        return;
    try {
        doc->Close();
    } catch (const cFailure&) {
        // The office went away while closing: nothing is left to close.
    }
}

void cWordFrame::Close()
{
    CloseDocument();
    if (mState->frame.is() && isRunning()) {
        try {
            Reference<lang::XComponent>(mState->frame, UNO_QUERY_THROW)->dispose();
        } catch (const uno::Exception&) {
            // Already gone with its office.
        }
    }
    mState->frame.clear();
    mState->window.clear();
}

void cWordFrame::setSize(int width, int height)
{
    if (!mState->window.is() || !isRunning())
        return;
    try {
        mState->window->setPosSize(0, 0, width, height, awt::PosSize::SIZE);
    } catch (const lang::DisposedException&) {
        mState->session->noteDeath();
    } catch (const uno::Exception&) {
        // A window the office refuses to change keeps its state.
    }
}

void cWordFrame::Focus()
{
    if (!mState->window.is() || !isRunning())
        return;
    try {
        mState->window->setFocus();
    } catch (const lang::DisposedException&) {
        mState->session->noteDeath();
    } catch (const uno::Exception&) {
        // A window the office refuses to change keeps its state.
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
