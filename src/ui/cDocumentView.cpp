#include "ui/cDocumentView.h"

#include "infra/cFailure.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace {

bool isHtml(const QString& target)
{
    const QString suffix = QFileInfo(target).suffix().toLower();
    return suffix == "htm" || suffix == "html";
}

} // namespace

// Keeps the widget's pages in step with the document side.
class cDocumentView::cView : public iPreviewView {
public:
    explicit cView(cDocumentView& view) : mView(view) {}
    void navigating(const QString& target) override
    {
        if (target.compare(cDocumentPreview::kBlank, Qt::CaseInsensitive) != 0)
            mView.prepareFrame();
    }
    void navigated(const QString& location) override
    {
        mView.mLocation = location;
        const bool shown = location.compare(cDocumentPreview::kBlank, Qt::CaseInsensitive) != 0;
        if (shown)
            mView.mLastDocument = location;
        mView.mError = shown ? QString() : mView.mPreview.LoadError();
        if (!mView.mDead)
            mView.showPage(shown ? mView.mHost : mView.mBlank);
        emit mView.navigateComplete(location);
    }

private:
    cDocumentView& mView;
};

cDocumentView::cDocumentView(QWidget* parent) : QWidget(parent), mView(std::make_unique<cView>(*this))
{
    // The office's window must stay mapped (it fails when its parent window
    // is hidden under it): every page stays visible, the current one is
    // raised, and the pages are native windows so that raising one covers
    // the office's window.
    mStack = new QStackedLayout(this);
    mStack->setContentsMargins(0, 0, 0, 0);
    mStack->setStackingMode(QStackedLayout::StackAll);

    mBlank = new QWidget(this);
    mBlank->setAutoFillBackground(true);
    mStack->addWidget(mBlank);

    mHtml = new QTextBrowser(this);
    mHtml->setOpenLinks(false);
    connect(mHtml, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool cancel = false;
        emit beforeNavigate(url, &cancel);
        if (!cancel)
            Navigate(url.isLocalFile() ? url.toLocalFile() : url.toString());
    });
    mStack->addWidget(mHtml);

    // The office draws into this widget's own X window.
    mHost = new QWidget(this);
    mHost->setAttribute(Qt::WA_NativeWindow);
    mHost->setAttribute(Qt::WA_DontCreateNativeAncestors);
    mHost->setAttribute(Qt::WA_OpaquePaintEvent);
    mHost->setAttribute(Qt::WA_NoSystemBackground);
    mHost->setFocusPolicy(Qt::StrongFocus);
    mHost->installEventFilter(this);
    mStack->addWidget(mHost);

    mDeath = new QWidget(this);
    auto* deathLayout = new QVBoxLayout(mDeath);
    auto* message = new QLabel(tr("The word processor has stopped. The document keeps what was last saved."), mDeath);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    mRestart = new QPushButton(tr("Start the word processor again"), mDeath);
    deathLayout->addStretch();
    deathLayout->addWidget(message);
    deathLayout->addWidget(mRestart, 0, Qt::AlignCenter);
    deathLayout->addStretch();
    connect(mRestart, &QPushButton::clicked, this, [this] { restartOffice(); });
    mStack->addWidget(mDeath);

    for (QWidget* page : {mBlank, static_cast<QWidget*>(mHtml), mDeath}) {
        page->setAttribute(Qt::WA_NativeWindow);
        page->setAttribute(Qt::WA_DontCreateNativeAncestors);
    }
    mStack->setCurrentWidget(mBlank);
    mPreview.pView = mView.get();
}

cDocumentView::~cDocumentView()
{
    mPreview.pView = nullptr;
    mPreview.clearFrame();
    if (mFrame)
        mFrame->Dispose();
    if (mWord) {
        mWord->onQuit(nullptr);
        mWord->Quit();
    }
}

void cDocumentView::Navigate(const QString& target)
{
    if (isHtml(target)) {
        // One page is shown at a time; the document goes without a
        // navigation of its own.
        mPreview.pView = nullptr;
        mPreview.ShowBlank();
        mPreview.pView = mView.get();
        mHtml->setSource(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
        mLocation = QFileInfo(target).absoluteFilePath();
        showPage(mHtml);
        emit navigateComplete(mLocation);
        return;
    }
    mHtml->clear();
    mPreview.Navigate(target);
}

QString cDocumentView::LocationURL() const
{
    return mLocation;
}

QWidget* cDocumentView::currentPage() const
{
    return mStack->currentWidget();
}

bool cDocumentView::officeDead() const
{
    return mDead;
}

void cDocumentView::showPage(QWidget* page)
{
    mStack->setCurrentWidget(page);
    page->raise();
}

cWordApplication::cOptions cDocumentView::officeOptions()
{
    cWordApplication::cOptions options;
    options.interactive = true;
    return options;
}

// The office and its frame, made on the first document: the frame needs
// the host's X window mapped.
void cDocumentView::prepareFrame()
{
    if (mDead)
        return;
    if (mFrame && mFrame->isRunning())
        return;
    showPage(mHost);
    if (!mWord || !mWord->isRunning()) {
        if (mStarting) {
            std::optional<cWordStart> starting = std::move(mStarting);
            mStarting.reset();
            mWord = starting->application();
        } else {
            mWord = cWordApplication(officeOptions());
        }
        mWord->onQuit([this] { onOfficeQuit(); });
    }
    mHost->winId();
    window()->show();
    // The office's window needs ours mapped on the X server.
    const QDeadlineTimer deadline(5000);
    while (!(mHost->windowHandle() && mHost->windowHandle()->isExposed()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sync();
    const qreal scale = mHost->devicePixelRatioF();
    mFrame = cWordFrame(*mWord, mHost->winId(), int(mHost->width() * scale), int(mHost->height() * scale));
    mPreview.setFrame(*mFrame);
}

void cDocumentView::startOffice()
{
    if (mDead || mStarting || (mWord && mWord->isRunning()) || QGuiApplication::platformName() != "xcb")
        return;
    try {
        mStarting.emplace(officeOptions());
    } catch (const cFailure&) {
        // Said again, in place, when the first document needs the office.
    }
}

void cDocumentView::onOfficeQuit()
{
    mDead = true;
    mFrame.reset();
    mPreview.clearFrame();
    showPage(mDeath);
    emit officeDied();
}

bool cDocumentView::restartOffice()
{
    mDead = false;
    mWord.reset();
    mFrame.reset();
    try {
        if (mLastDocument.isEmpty()) {
            prepareFrame();
            showPage(mBlank);
        } else {
            mPreview.Navigate(mLastDocument);
        }
    } catch (const cFailure& failure) {
        mError = failure.description();
        mDead = true;
        showPage(mDeath);
        return false;
    }
    return mError.isEmpty();
}

void cDocumentView::focusDocument()
{
    if (mFrame)
        mFrame->Focus();
}

void cDocumentView::focusWidget(QWidget* widget)
{
    // Qt thinks its window still has the focus; the X server gives keys to
    // the office until our window asks for them again.
    if (QWindow* top = widget->window()->windowHandle())
        top->requestActivate();
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

bool cDocumentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mHost && event->type() == QEvent::Resize && mFrame) {
        const qreal scale = mHost->devicePixelRatioF();
        mFrame->setSize(int(mHost->width() * scale), int(mHost->height() * scale));
    }
    return QWidget::eventFilter(watched, event);
}
