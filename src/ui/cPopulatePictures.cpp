/*
 * Lays out a gallery of captioned frames in twips, converts it to pixels at the pane's DPI and
 * fills it with the resolver's pictures: a feast's in one column of large frames, a period's as
 * two columns of thumbnails once there are four or more. Each picture decodes on the thread pool
 * at its box's size, and results return through future watchers tagged with a generation number
 * that InitControls raises on every refill, so late results of an earlier fill are dropped. Frame
 * 0 and its label are made once and reused; the other frames are made per fill and deleted by the
 * next.
 */
#include "ui/cPopulatePictures.h"

#include "engine/cEngine.h"
#include "infra/cErrFrame.h"

#include <QFutureWatcher>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QContextMenuEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The space between frames and, in pixels, the pane's margin.
constexpr int kGap = 90;
constexpr int kTwipsPerInch = 1440;
// The picture box inside its frame: below the caption, centred.
constexpr int kPictureLeft = 90;
constexpr int kPictureTop = 330;

// Both sizes leave 180 twips beside the picture (2865 - 2685 and 1335 - 1155), so kPictureLeft of
// 90 centres it horizontally.
struct cSizes {
    int frameWidth;
    int frameHeight;
    int picture;
};
constexpr cSizes kLarge{2865, 3105, 2685};
constexpr cSizes kThumbnail{1335, 1575, 1155};

// Decoded at the size it is shown in: a large photograph costs what its
// thumbnail costs, and no picture can take the memory of its full size.
QImage loadScaled(const QString& file, QSize box)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The reader scales while decoding, fitting the box with the aspect ratio kept and never
    // enlarging: a 4000x3000 photograph in a 179-pixel box decodes at 179x134. With no size from
    // the header the image is read at full size.
    if (full.isValid())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).boundedTo(full));
    return reader.read();
}

} // namespace

std::vector<cPopulatePictures::cFrame> cPopulatePictures::layoutFrames(int count, bool thumbnails)
{
    const cSizes size = thumbnails ? kThumbnail : kLarge;
    std::vector<cFrame> frames;
    for (int i = 0; i < count; ++i) {
        QRect frame(0, 0, size.frameWidth, size.frameHeight);
        // Thumbnails pair up: an odd index sits right of the previous frame, an even one starts a
        // row under it. Example with thumbnails: frame 1 at (1425, 0), frame 2 at (0, 1665).
        if (i > 0) {
            const QRect& previous = frames.back().frame;
            if (thumbnails && i % 2 == 1)
                frame.moveTopLeft({previous.left() + previous.width() + kGap, previous.top()});
            else
                frame.moveTopLeft({0, previous.top() + previous.height() + kGap});
        }
        frames.push_back({frame, QRect(kPictureLeft, kPictureTop, size.picture, size.picture)});
    }
    return frames;
}

cPopulatePictures::cPopulatePictures(const cEngine& engine, QScrollArea* scroll, QObject* parent)
    : QObject(parent), mEngine(engine), mScroll(scroll), mPane(new QWidget)
{
    mScroll->setWidget(mPane);
    mScroll->setWidgetResizable(false);
    auto* frame = new QGroupBox(mPane);
    auto* picture = new QLabel(frame);
    picture->setAlignment(Qt::AlignCenter);
    picture->installEventFilter(this);
    frame->hide();
    pPanels.append(frame);
    pImageControls.append(picture);
}

void cPopulatePictures::InitControls()
{
    cErrFrame frame("cPopulateToFeast.InitControls");
    try {
        // Loads still running from the previous fill carry the old generation and are ignored by
        // shown.
        ++mGeneration;
        mPending = 0;
        while (pPanels.size() > 1) {
            // Deleting a group box deletes its label child with it, so the label list only drops
            // its pointer.
            delete pPanels.takeLast();
            pImageControls.removeLast();
        }
        pPanels[0]->hide();
        pImageControls[0]->clear();
        mPictures.clear();
    } catch (...) {
        frame.handle();
    }
}

bool cPopulatePictures::mPopulateToFeast()
{
    cErrFrame frame("cPopulateToFeast.mPopulateToFeast");
    bool result = false;
    try {
        InitControls();
        cLiturgicalPictures resolver;
        sorvand::setHostValues(resolver, mEngine.host());
        resolver.pDate = pDate;
        resolver.pFeast = pFeast;
        resolver.mResolveToFeast();
        result = populate(false, resolver.pcolPictures);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPopulatePictures::mPopulateToPeriod()
{
    cErrFrame frame("cPopulateToFeast.mPopulateToPeriod");
    bool result = false;
    try {
        InitControls();
        cLiturgicalPictures resolver;
        sorvand::setHostValues(resolver, mEngine.host());
        resolver.pPeriod = pPeriod;
        resolver.mResolveToPeriod();
        result = populate(resolver.pcolPictures.size() >= 4, resolver.pcolPictures);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPopulatePictures::populate(bool thumbnails, const std::vector<cLiturgicalPicture>& pictures)
{
    mPictures = pictures;
    const int count = int(mPictures.size());
    const std::vector<cFrame> frames = layoutFrames(count, thumbnails);
    // Twips to pixels: at 96 DPI the scale is 1/15, so a 2865-twip frame is 191 pixels wide and
    // the 90-twip gap is 6 pixels.
    const double scale = mPane->logicalDpiX() / double(kTwipsPerInch);
    auto toPixels = [scale](const QRect& twips) {
        return QRect(qRound(twips.left() * scale), qRound(twips.top() * scale), qRound(twips.width() * scale),
                     qRound(twips.height() * scale));
    };
    const int margin = qRound(kGap * scale);
    QSize extent;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            auto* frame = new QGroupBox(mPane);
            frame->setAutoFillBackground(true);
            frame->setBackgroundRole(QPalette::Button);
            auto* picture = new QLabel(frame);
            picture->setAlignment(Qt::AlignCenter);
            picture->installEventFilter(this);
            pPanels.append(frame);
            pImageControls.append(picture);
        }
        // Frames are moved in by one margin; the pane's extent grows to each frame's far corner
        // plus one more margin.
        const QRect frameRect = toPixels(frames[i].frame).translated(margin, margin);
        pPanels[i]->setGeometry(frameRect);
        pPanels[i]->setTitle(mPictures[i].pTitle);
        pImageControls[i]->setGeometry(toPixels(frames[i].picture));
        pImageControls[i]->setToolTip(mPictures[i].pFeastName.isEmpty() ? mPictures[i].pTitle
                                                                         : mPictures[i].pFeastName + " " + mPictures[i].pTitle);
        pPanels[i]->show();
        extent = extent.expandedTo(QSize(frameRect.right() + margin, frameRect.bottom() + margin));
    }
    mPane->resize(extent);

    mCounting = count > 5 && pStatusBar != nullptr;
    if (mCounting) {
        pStatusBar->showMessage(QStringLiteral("Loading images..."));
        if (pProgress != nullptr) {
            pProgress->setRange(0, count);
            pProgress->setValue(0);
            pProgress->show();
        }
    }
    mPending = count;
    const int generation = mGeneration;
    for (int i = 0; i < count; ++i) {
        auto* watcher = new QFutureWatcher<QImage>(this);
        // The watcher reports in this object's thread; the captured generation and index tie its
        // result to one box of one fill.
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation, i] {
            shown(generation, i, watcher->result());
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(loadScaled, mPictures[i].pFileName, pImageControls[i]->size()));
    }
    // An empty fill signals at once, since no load will.
    if (count == 0)
        emit picturesLoaded();
    return count > 0;
}

void cPopulatePictures::shown(int generation, int index, const QImage& image)
{
    if (generation != mGeneration)
        return;
    // A picture that fails to load leaves its box empty but still counts as done.
    if (!image.isNull())
        pImageControls[index]->setPixmap(QPixmap::fromImage(image));
    --mPending;
    if (mCounting && pProgress != nullptr)
        pProgress->setValue(pProgress->maximum() - mPending);
    if (mPending > 0)
        return;
    if (mCounting) {
        pStatusBar->clearMessage();
        if (pProgress != nullptr)
            pProgress->hide();
    }
    emit picturesLoaded();
}

bool cPopulatePictures::eventFilter(QObject* watched, QEvent* event)
{
    const int index = pImageControls.indexOf(static_cast<QLabel*>(watched));
    // Only boxes holding a picture of the current fill react; box 0, which always exists, is
    // skipped when the fill is empty.
    if (index >= 0 && index < int(mPictures.size())) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            emit pictureActivated(mPictures[index].pFileName);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            emit pictureMenuRequested(mPictures[index].pFileName, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
