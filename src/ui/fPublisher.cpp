/*
 * Runs the publishing window for one service. The left pane holds the page templates, the liturgy
 * outline with its include options, and the service's resources; the right side holds an optional
 * list pane over the document preview, with a pane of printed sheets beside it. mInitialize builds
 * the toolbar, opens an engine session, loads the service and templates, and ends on the home
 * page; mReInitialize does the same for another service. A booklet lives in mDocument, and
 * mDocumentShown tells whether it is the one in the preview; commands reach it only through
 * shownDocument. mLoading and mBusy keep signal handlers from starting work while the code itself
 * changes widgets or a long task runs.
 */
#include "ui/fPublisher.h"

#include "document/cBackupFiles.h"
#include "document/cBookletGeneration.h"
#include "document/cTeskPublisherDocument.h"
#include "iBrelSettings.h"
#include "infra/CProgramSettings.h"
#include "infra/CWinHelp.h"
#include "infra/COSInfo.h"
#include "infra/cAppInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/iProgress.h"
#include "infra/mGarbageFiles.h"
#include "infra/mMain.h"
#include "infra/mPrintJob.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "templates/cDocument.h"
#include "templates/cOutlineIncludeRules.h"
#include "templates/cPrintMasks.h"
#include "ui/cDocumentView.h"
#include "ui/cMaskListView.h"
#include "ui/cResourcesPane.h"
#include "ui/cVersionsList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCursor>
#include <QScopeGuard>
#include <QInputDialog>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QTemporaryFile>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// The progress bar in panel 2 of the status bar. While long work runs on
// this thread the window keeps painting: each step lets pending paint and
// timer events run, but no input, so no command can start in between.
class cStatusProgress : public iProgress {
public:
    // The window owns the bar; this object only drives it.
    explicit cStatusProgress(QProgressBar* bar) : mBar(bar) {}
    void setRange(int minimum, int maximum) override
    {
        mBar->setRange(minimum, maximum);
        // A new range starts at its minimum and makes the bar visible.
        mBar->setValue(minimum);
        mBar->show();
        breathe();
    }
    void setValue(int value) override
    {
        mBar->setValue(value);
        breathe();
    }
    // Hides the bar. Callers use it after each long task, also after a failure.
    void finish() { mBar->hide(); }
    // Static, so code with no progress object, such as setStatusText, can also let pending paints
    // run.
    static void breathe() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

private:
    QProgressBar* mBar;
};

namespace {

// Size in logical pixels of a template picture; each template button is this plus 16 pixels high.
constexpr int kTemplateIconSize = 48;
// Width of the outline's mark column; the mark picture is 6 pixels narrower.
constexpr int kMarkWidth = 58;

// Each call gives a new number, the first being 0x5001; the window keeps it as mHandle.
long long nextHandle()
{
    static long long handle = 0x5000;
    return ++handle;
}

// A sheet as the print format folds it, for page templates without a
// preview picture of their own: plain A4, a folded booklet, three panels, or
// two half sheets.
QPixmap formatPicture(int printFormat)
{
    // Drawn at the screen's pixel ratio so the 48-pixel picture stays sharp on high-density
    // screens; without an application the ratio is 1.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(kTemplateIconSize, kTemplateIconSize) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool landscape = printFormat == cPageTemplate::kBooklet || printFormat == cPageTemplate::kTriFold;
    // The sheet keeps A4's proportions at 42 by 29.7: lying for booklet and tri-fold, standing for
    // the other formats.
    const QRectF sheet = landscape ? QRectF(3, 10, 42, 29.7) : QRectF(10, 3, 29.7, 42);
    painter.setPen(QPen(QColor(0x4d, 0x4d, 0x4d), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    // Three panels for a tri-fold, one for plain, and two for every other format.
    const int panels = printFormat == cPageTemplate::kTriFold ? 3 : printFormat == cPageTemplate::kPlain ? 1 : 2;
    painter.setPen(QPen(QColor(0x3d, 0xae, 0xe9), 1.0, Qt::DashLine));
    // Folds run across the sheet at equal steps. For a tri-fold, which is 42 wide starting at x =
    // 3, they fall at x = 17 and x = 31.
    for (int fold = 1; fold < panels; ++fold) {
        if (landscape) {
            const qreal x = sheet.left() + sheet.width() * fold / panels;
            painter.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
        } else {
            const qreal y = sheet.top() + sheet.height() * fold / panels;
            painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
        }
    }
    // Text lines in each panel.
    painter.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1.0));
    for (int p = 0; p < panels; ++p) {
        QRectF panel = sheet;
        if (landscape) {
            panel.setLeft(sheet.left() + sheet.width() * p / panels);
            panel.setWidth(sheet.width() / panels);
        } else {
            panel.setTop(sheet.top() + sheet.height() * p / panels);
            panel.setHeight(sheet.height() / panels);
        }
        // Text lines stay 3 units inside each panel edge and are drawn every 3.5 units down the
        // panel.
        panel.adjust(3, 3, -3, -3);
        for (qreal y = panel.top() + 1; y < panel.bottom(); y += 3.5)
            painter.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
    }
    return picture;
}

// The outline's mark: three slots for title, content and score, filled
// when the row prints that part.
QIcon markIcon(bool title, bool content, bool score)
{
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    // Three 14-wide slots at x = 1, 18 and 35 fit in the 52-pixel width.
    QPixmap picture(QSize(kMarkWidth - 6, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    const struct {
        bool on;
        QString glyph;
    } parts[] = {{title, "T"}, {content, QString(QChar(0x00B6))}, {score, QString(QChar(0x266A))}};
    for (int i = 0; i < 3; ++i) {
        const QRectF box(1 + i * 17, 1, 14, 14);
        // A printed part is a filled slot with white text; a part left out is an outlined grey
        // slot with grey text.
        if (parts[i].on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x3d, 0xae, 0xe9));
            painter.drawRoundedRect(box, 3, 3);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter.setPen(QColor(0xc8, 0xc8, 0xc8));
        }
        painter.drawText(box, Qt::AlignCenter, parts[i].glyph);
    }
    return QIcon(picture);
}

fPublisher::eMark markOf(const cIncludeSetting& setting)
{
    // The three flags make a number from 0 to 7 that indexes the table below. For example, title
    // and score give 1 + 4 = 5, which is TitleScore.
    const int bits = (setting.pIncludeTitle ? 1 : 0) | (setting.pIncludeContent ? 2 : 0) | (setting.pIncludeScore ? 4 : 0);
    using eMark = fPublisher::eMark;
    static const eMark marks[] = {eMark::Nothing,      eMark::TitleOnly,  eMark::ContentOnly,  eMark::TitleContent,
                                  eMark::ScoreOnly,    eMark::TitleScore, eMark::ContentScore, eMark::All};
    return marks[bits];
}

QString dateCaption(const cService& service, int version)
{
    // The edition code picks the locale for the long date: 47 gives Norwegian Bokmål, 358 Finnish,
    // 46 and 3580 Swedish, and any other code English.
    const QLocale locale(version == 47     ? QLocale::NorwegianBokmal
                         : version == 358  ? QLocale::Finnish
                         : version == 46 || version == 3580 ? QLocale::Swedish
                                                            : QLocale::English);
    // A missing date, time or service type is left out, so no separator stands alone; with none of
    // them the caption is empty.
    QStringList parts;
    if (service.pDate.isValid())
        parts << locale.toString(service.pDate, QLocale::LongFormat);
    if (service.pTime.isValid())
        parts << service.pTime.toString("HH:mm");
    if (!service.pServiceType.isEmpty())
        parts << service.pServiceType;
    return parts.join(QStringLiteral("  \u00b7  "));
}

// Black or white, whichever reads better on the colour.
QColor readableTextOn(const QColor& back)
{
    // Weighted brightness from 0 to 255. Light grey 200,200,200 gives 200 and black text; navy
    // 0,0,128 gives 14 and white text.
    const int luminance = (299 * back.red() + 587 * back.green() + 114 * back.blue()) / 1000;
    return luminance >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

// Between the text and the background: a secondary line that reads on any
// background.
QColor secondaryText(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    // Each channel is three fifths text and two fifths background: black text on white gives 102
    // in each channel, a mid grey.
    return QColor((text.red() * 3 + back.red() * 2) / 5, (text.green() * 3 + back.green() * 2) / 5,
                  (text.blue() * 3 + back.blue() * 2) / 5);
}

bool settingOn(const QString& name)
{
    // An absent setting reads as "1", so an option is on until it is stored as off.
    return CSettings().ReadSetting(name, "1") == "1";
}

} // namespace

// The handle is taken before the widgets are built.
fPublisher::fPublisher(QWidget* parent) : QMainWindow(parent), mHandle(nextHandle())
{
    // The window is not deleted on close, so its owner decides when; the destructor still unloads.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWidgets();
}

fPublisher::~fPublisher()
{
    // unload returns at once if closeEvent has already run it.
    unload();
}

// --- placement ---

int fPublisher::windowState() const
{
    // Minimized takes precedence when both flags are set; any other state is 0.
    const Qt::WindowStates state = QWidget::windowState();
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

void fPublisher::setWindowState(int state)
{
    // The inverse of windowState: 1 minimizes, 2 maximizes, and any other number restores.
    QWidget::setWindowState(state == 1   ? Qt::WindowMinimized
                            : state == 2 ? Qt::WindowMaximized
                                         : Qt::WindowNoState);
}

QRect fPublisher::geometry() const
{
    return QWidget::geometry();
}

void fPublisher::setGeometry(const QRect& rect)
{
    QWidget::setGeometry(rect);
}

void fPublisher::resize(const QSize& size)
{
    QWidget::resize(size);
}

QSize fPublisher::screenSize() const
{
    // Falls back to the primary screen before the window is on a screen, and to 1280 by 900 when
    // there is no screen at all.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return shown != nullptr ? shown->availableGeometry().size() : QSize(1280, 900);
}

void fPublisher::setLeftPaneWidth(int width)
{
    // Remembered so that switchPanel can give the pane back the same width after it was hidden.
    mLeftPaneWidth = width;
    // The window's width is used while the splitter is not laid out yet, and the rest keeps at
    // least 200 pixels: a width of 300 out of 1000 gives sizes 300 and 700.
    const int total = std::max(mSplitter->width(), QWidget::width());
    mSplitter->setSizes({width, std::max(total - width, 200)});
}

void fPublisher::bringToFront()
{
    raise();
    activateWindow();
}

void fPublisher::showAndActivate()
{
    // Enabled again in case the owner disabled the window while it was hidden.
    setEnabled(true);
    show();
    raise();
    activateWindow();
    // The office starts while the user picks a template.
    QTimer::singleShot(0, mView, &cDocumentView::startOffice);
}

// --- widgets ---

void fPublisher::buildWidgets()
{
    setMinimumSize(760, 520);
    // The toolbar places its bars on this window, so this must be set before mInitialize calls the
    // toolbar's mInitialize.
    mToolbar.pToolBar = this;

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(4, 2, 4, 0);
    mSplitter = new QSplitter(Qt::Horizontal, central);
    mSplitter->setObjectName("splitter");
    // No pane can be dragged down to nothing.
    mSplitter->setChildrenCollapsible(false);
    centralLayout->addWidget(mSplitter);
    setCentralWidget(central);

    // Left pane: the service, then the tabs.
    mLeftPane = new QWidget(mSplitter);
    // The left pane never gets narrower than 240 pixels, which is also the smallest width
    // setLeftPaneWidth can show.
    mLeftPane->setMinimumWidth(240);
    auto* leftLayout = new QVBoxLayout(mLeftPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    // Rich text, because readService writes the feast, date and place as HTML.
    mServicePanel = new QLabel(mLeftPane);
    mServicePanel->setObjectName("servicePanel");
    mServicePanel->setWordWrap(true);
    mServicePanel->setTextFormat(Qt::RichText);
    mServicePanel->setMargin(6);
    mServicePanel->setFrameShape(QFrame::StyledPanel);
    leftLayout->addWidget(mServicePanel);
    mTabs = new QTabWidget(mLeftPane);
    leftLayout->addWidget(mTabs, 1);

    // Format: the template list.
    mTemplateArea = new QScrollArea(mTabs);
    mTemplateArea->setWidgetResizable(true);
    mTemplateArea->setFrameShape(QFrame::NoFrame);
    mTemplateList = new QWidget(mTemplateArea);
    mTemplateLayout = new QVBoxLayout(mTemplateList);
    mTemplateLayout->setContentsMargins(6, 6, 6, 6);
    mTemplateLayout->setSpacing(4);
    // The stretch stays last. loadPageTemplates inserts each button before it, so the buttons
    // gather at the top.
    mTemplateLayout->addStretch(1);
    mTemplateArea->setWidget(mTemplateList);
    // Exclusive, so pressing a template releases the one pressed before.
    mTemplateGroup = new QButtonGroup(this);
    mTemplateGroup->setExclusive(true);
    mTabs->addTab(mTemplateArea, QString());

    // Outline: the liturgy order and the include options.
    auto* outlinePage = new QWidget(mTabs);
    auto* outlineLayout = new QVBoxLayout(outlinePage);
    outlineLayout->setContentsMargins(4, 4, 4, 4);
    mOutline = new QTreeWidget(outlinePage);
    mOutline->setObjectName("outline");
    // Column 0 holds the row text and stretches; column 1 holds the fixed-width mark picture.
    mOutline->setColumnCount(2);
    mOutline->setHeaderHidden(true);
    mOutline->setRootIsDecorated(true);
    mOutline->setIndentation(14);
    mOutline->setUniformRowHeights(true);
    // The last section does not stretch, so the mark column keeps kMarkWidth and only the text
    // column grows.
    mOutline->header()->setStretchLastSection(false);
    mOutline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    mOutline->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    mOutline->header()->resizeSection(1, kMarkWidth);
    mOutline->setIconSize(QSize(kMarkWidth - 6, 16));
    // Each item's kRowRole holds its row in the service's list, so clicks map back to that list
    // however the tree nests.
    connect(mOutline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!mLoading && !mBusy)
            clickRow(item->data(0, kRowRole).toInt());
    });
    outlineLayout->addWidget(mOutline, 1);

    mShowAll = new QRadioButton(outlinePage);
    mShowPrinted = new QRadioButton(outlinePage);
    mShowAll->setChecked(true);
    outlineLayout->addWidget(mShowAll);
    outlineLayout->addWidget(mShowPrinted);
    // Only mShowPrinted's toggle is handled: changing one radio button of the pair toggles the
    // other, so one handler covers both directions.
    connect(mShowPrinted, &QRadioButton::toggled, this, [this](bool on) {
        if (!mLoading)
            showPrintedRowsOnly(on);
    });

    auto* includeBox = new QGroupBox(outlinePage);
    auto* includeLayout = new QVBoxLayout(includeBox);
    includeLayout->setSpacing(2);
    mIncludeTitle = new QCheckBox(includeBox);
    mIncludeContent = new QCheckBox(includeBox);
    mIncludeScore = new QCheckBox(includeBox);
    // Each box carries its option bit (1 title, 2 content, 4 score), the same bits includeOption
    // maps back. All boxes start disabled until a row is clicked.
    for (auto [box, option] : {std::pair{mIncludeTitle, 1}, std::pair{mIncludeContent, 2}, std::pair{mIncludeScore, 4}}) {
        box->setEnabled(false);
        includeLayout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, option = option](bool on) {
            // clicked comes only from the user. The flags still keep it out while rows load, while
            // boxes are being set, or while the document regenerates.
            if (!mRibbonUpdating && !mLoading && !mBusy)
                setIncludeOption(option, on);
        });
    }
    outlineLayout->addWidget(includeBox);

    mRemoveOptional = new QCheckBox(outlinePage);
    mRemoveLineBreaks = new QCheckBox(outlinePage);
    outlineLayout->addWidget(mRemoveOptional);
    outlineLayout->addWidget(mRemoveLineBreaks);
    auto* commandRow = new QHBoxLayout;
    mFindScores = new QPushButton(outlinePage);
    mFindScores->setIcon(QIcon::fromTheme("edit-find"));
    connect(mFindScores, &QPushButton::clicked, this, [this] {
        // The search changes the rows' settings: there are none before a template is pressed.
        if (mLoading || mBusy || mPressed < 0)
            return;
        cOutlineIncludeRules rules;
        // The rules get the same host values as documents and masks, then the service's list,
        // which the search changes in place.
        sorvand::setHostValues(rules, hostContext());
        rules.pRootPath = pRootPath;
        rules.pTList = &mOpen.pTList;
        rules.pLiturgyTemplateID = mOffer.pLiturgyTemplateID;
        // The search needs the liturgy template the engine offered, so the marks are redrawn right
        // after it.
        rules.findScores();
        mUdatePrintVisibility();
    });
    commandRow->addWidget(mFindScores);
    commandRow->addStretch(1);
    outlineLayout->addLayout(commandRow);
    // Print masks of the pressed page template.
    auto* maskRow = new QHBoxLayout;
    mSaveMask = new QPushButton(outlinePage);
    mLoadMask = new QPushButton(outlinePage);
    // Checkable, so the masks list stays shown while the button is pressed; loadMasks is told the
    // new state.
    mLoadMask->setCheckable(true);
    // Both buttons wait for a pressed page template; updateMaskButtons enables them.
    mSaveMask->setEnabled(false);
    mLoadMask->setEnabled(false);
    connect(mSaveMask, &QPushButton::clicked, this, [this] {
        const QString name = QInputDialog::getText(this, sorvand::uiText(1102), sorvand::uiText(1101));
        // A name that is empty or blank saves nothing.
        if (!name.trimmed().isEmpty())
            saveMask(name);
    });
    connect(mLoadMask, &QPushButton::clicked, this, [this](bool pressed) { loadMasks(pressed); });
    maskRow->addWidget(mSaveMask);
    maskRow->addWidget(mLoadMask);
    outlineLayout->addLayout(maskRow);
    mTabs->addTab(outlinePage, QString());

    // Resources: the pane is made for each service, with its engine session.
    mResourcesPage = new QWidget(mTabs);
    // Only the layout is made here; fillOutline adds a new pane for each service it loads.
    new QVBoxLayout(mResourcesPage);
    mResourcesPage->layout()->setContentsMargins(0, 0, 0, 0);
    mTabs->addTab(mResourcesPage, QString());

    // Right pane: the list pane above the preview.
    auto* right = new QSplitter(Qt::Vertical, mSplitter);
    right->setChildrenCollapsible(false);
    mRightPane = right;
    mListPane = new QWidget(right);
    auto* listLayout = new QVBoxLayout(mListPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    mListHeading = new QLabel(mListPane);
    mList = new QListWidget(mListPane);
    listLayout->addWidget(mListHeading);
    listLayout->addWidget(mList);
    // Hidden until a documents, versions or masks list is shown.
    mListPane->hide();
    mView = new cDocumentView(right);
    mView->setMinimumSize(320, 240);
    // Links in the preview pass through onPreviewLink, which can cancel them.
    connect(mView, &cDocumentView::beforeNavigate, this, &fPublisher::onPreviewLink);
    // The imposed sheets of a preview, shown beside the document (which
    // stays mapped: the office's window must not be hidden).
    mSheetPane = new QWidget(mSplitter);
    auto* sheetLayout = new QVBoxLayout(mSheetPane);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(2);
    auto* sheetHeader = new QHBoxLayout;
    auto* sheetTitle = new QLabel(mSheetPane);
    sheetTitle->setObjectName("sheetTitle");
    auto* closeSheets = new QToolButton(mSheetPane);
    closeSheets->setIcon(QIcon::fromTheme("window-close"));
    closeSheets->setAutoRaise(true);
    // Hiding keeps the loaded PDF; the next preview loads over it.
    connect(closeSheets, &QToolButton::clicked, mSheetPane, &QWidget::hide);
    sheetHeader->addWidget(sheetTitle, 1);
    sheetHeader->addWidget(closeSheets);
    sheetLayout->addLayout(sheetHeader);
    mSheets = new QPdfDocument(this);
    mSheetView = new QPdfView(mSheetPane);
    mSheetView->setDocument(mSheets);
    mSheetView->setPageMode(QPdfView::PageMode::MultiPage);
    mSheetView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    mSheetView->setPageSpacing(8);
    sheetLayout->addWidget(mSheetView, 1);
    mSheetPane->hide();
    // Only the right side and the sheets grow with the window; the left pane keeps its width.
    mSplitter->setStretchFactor(0, 0);
    mSplitter->setStretchFactor(1, 1);
    mSplitter->setStretchFactor(2, 1);
    // Wide enough for the outline's options to show whole.
    mSplitter->setSizes({360, 860});

    // Status bar: panel 1 texts, panel 2 the progress.
    mStatusText = new QLabel(this);
    mStatusText->setObjectName("statusText");
    statusBar()->addWidget(mStatusText, 1);
    mProgressBar = new QProgressBar(this);
    mProgressBar->setObjectName("progress");
    mProgressBar->setFixedWidth(220);
    mProgressBar->setTextVisible(false);
    mProgressBar->hide();
    statusBar()->addPermanentWidget(mProgressBar);
    // The window owns the progress object and hands mProgress.get() to documents and generations.
    mProgress = std::make_unique<cStatusProgress>(mProgressBar);
}

void fPublisher::captionControls()
{
    // The host's own title takes precedence over the application's title.
    setWindowTitle(pAppTitle.isEmpty() ? gAppTitle() : pAppTitle);
    mIncludeTitle->setText(sorvand::uiText(1010));
    mIncludeContent->setText(sorvand::uiText(1011));
    mIncludeScore->setText(sorvand::uiText(1012));
    mShowAll->setText(sorvand::uiText(1013));
    mShowPrinted->setText(sorvand::uiText(1014));
    mShowAll->setToolTip(sorvand::uiText(1013));
    mShowPrinted->setToolTip(sorvand::uiText(1014));
    mSaveMask->setText(sorvand::uiText(1098));
    mLoadMask->setText(sorvand::uiText(1099));
    mRemoveOptional->setText(sorvand::uiText(1190));
    mFindScores->setText(sorvand::uiText(1188));
    mRemoveLineBreaks->setText(sorvand::uiText(1189));
    // Long options may be cut at the pane's edge: the tooltip says it all.
    for (QWidget* option : std::initializer_list<QWidget*>{mIncludeTitle, mIncludeContent, mIncludeScore,
                                                           mRemoveOptional, mRemoveLineBreaks})
        option->setToolTip(static_cast<QAbstractButton*>(option)->text());
    mTabs->setTabText(0, sorvand::uiText(1022));
    mTabs->setTabText(1, sorvand::uiText(1023));
    mTabs->setTabText(2, sorvand::uiText(1024));
    // The score search and the line-break option show only for editions whose include rules offer
    // the search.
    const bool scores = cOutlineIncludeRules::offersFindScores(pVersion);
    mFindScores->setVisible(scores);
    mRemoveLineBreaks->setVisible(scores);
}

// --- start-up and switching ---

// The host's bar colour on the bars and panes around the content, with its
// text in black or white; the preview side and the lists' own backgrounds
// keep the desktop's colours.
void fPublisher::paintBars()
{
    // A colour of 0, or no settings object, keeps the desktop colours everywhere.
    const unsigned int rgb = pBrelSettings ? pBrelSettings->pBarsBackColor() : 0;
    if (rgb == 0)
        return;
    // Every role set, so that the splitter's colours do not pass through to the preview side.
    QPalette plain = palette();
    plain.setResolveMask(~QPalette::ResolveMask(0));
    const QColor back = QColor::fromRgb(QRgb(rgb));
    const QColor text = readableTextOn(back);
    // A dark bar gets light tool pictures; this needs the toolbar to be built already.
    if (text == Qt::white)
        mToolbar.useIconsForDarkBars();
    // Bars that do not exist yet come back null and are skipped below.
    std::vector<QWidget*> bars = {mToolbar.bar(1), mToolbar.bar(2), statusBar(), mServicePanel,
                                  mSplitter,       mTabs,           mTemplateArea, mTemplateArea->viewport()};
    // Each tab's page is painted too, so the outline and resources pages match the tab strip.
    for (int i = 0; i < mTabs->count(); ++i)
        bars.push_back(mTabs->widget(i));
    for (QWidget* bar : bars) {
        if (bar == nullptr)
            continue;
        QPalette painted = bar->palette();
        for (const auto role : {QPalette::Window, QPalette::Button})
            painted.setColor(role, back);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText})
            painted.setColor(role, text);
        // Placeholder text, used for the template descriptions, lies between the painted text
        // colour and the background.
        painted.setColor(QPalette::PlaceholderText, secondaryText(painted));
        bar->setPalette(painted);
        bar->setAutoFillBackground(true);
    }
    for (QWidget* content : std::initializer_list<QWidget*>{mRightPane, mSheetPane}) {
        content->setPalette(plain);
        // Its own background, or the splitter's colour shows through.
        content->setAutoFillBackground(true);
    }
}

cHostContext fPublisher::hostContext() const
{
    // Starts from the window's host properties, then replaces the sub-language with this window's
    // value.
    cHostContext host = sorvand::hostContextOf(*this);
    host.pSubLanguage = pSubLanguage;
    // A host that names no setup file gets the installation's own.
    if (pSetupFile.isEmpty())
        host.pSetupFile = cHostContext::kDefaultSetupFile;
    return host;
}

bool fPublisher::mInitialize()
{
    cErrFrame frame("fPublisher.mInitialize");
    bool result = false;
    // Held for the whole start-up, so no handler reacts to the widgets being filled.
    mLoading = true;
    try {
        mToolbar.pVersion = pVersion;
        // Nothing else can work without the toolbar: the message is shown and start-up stops with
        // false.
        if (!mToolbar.mInitialize()) {
            gPrompt().show(sorvand::uiText(1004), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
            return result;
        }
        // Connected only after the toolbar is built; every use of a tool reaches runCommand.
        connect(&mToolbar, &cToolbar::command, this, &fPublisher::runCommand);
        paintBars();
        setWindowIcon(QIcon::fromTheme("x-office-document"));
        // The engine session must exist before loadService reads the service.
        resetEngine();
        // Read from a setting here; unload writes it back when the window goes.
        mRemoveOptional->setChecked(settingOn("RemoveOptionalItems"));
        captionControls();
        if (!loadService())
            return result;
        // Templates come after the service, because the offer is made for its ID.
        resolveTemplates();

        QComboBox* zoom = mToolbar.box("ID_ZOOM");
        // Each entry is a text and a code. The codes are what getZoom(false) returns and what
        // mDoZoom receives.
        const std::pair<QString, int> entries[] = {{"150%", 1},        {"100%", 2},         {"75%", 3},
                                                   {"50%", 4},         {"20%", 5},          {sorvand::uiText(1006), 7},
                                                   {sorvand::uiText(1007), 6},  {sorvand::uiText(1008), 9},   {sorvand::uiText(1009), 8}};
        for (const auto& [text, code] : entries)
            zoom->addItem(text, code);
        // mZoomUpdating makes applyZoomBox ignore the index change.
        mZoomUpdating = true;
        const int code = getZoom(true);
        // Maps a tool's code to a box row: code 6 is row 6, code 7 is row 5 and code 8 is row 8.
        // With actual size pressed, the box shows row 6.
        zoom->setCurrentIndex(code == 6 ? 6 : code == 7 ? 5 : 8);
        mZoomUpdating = false;

        // A background picture is used only when the host names one that exists. The list itself
        // is left unfilled so the picture shows through.
        if (!pBackGroundPicture.isEmpty() && FileExists(pBackGroundPicture)) {
            mTemplateArea->viewport()->setAutoFillBackground(true);
            QPalette palette = mTemplateArea->viewport()->palette();
            palette.setBrush(QPalette::Window, QBrush(QPixmap(sorvand::toLocalPath(pBackGroundPicture))));
            mTemplateArea->viewport()->setPalette(palette);
            mTemplateList->setAutoFillBackground(false);
        }
        mRemoveLineBreaks->setChecked(settingOn("BrelRemoveLineBreakesInSongs"));
        updateToolbar(false);
        // Start-up ends on the first template's page or the home page, with the document tools
        // disabled.
        goHome();
        // Cleared only on success; mStarted then lets unload store the window's position and
        // options.
        mLoading = false;
        mStarted = true;
        result = true;
        // ready is emitted only when every step has succeeded.
        emit ready();
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool fPublisher::loadService()
{
    cOpenService open;
    // The main plan, staff and items are read in one call. The outline, the service panel and the
    // resources all come from this record.
    const cOutcome read = mEngine->openService(
        pServiceID, cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems, nullptr, open);
    if (!read) {
        // The message includes the engine's reason when there is one, and the result is false.
        showFailure(1005, read.reason());
        return false;
    }
    // mOpen is replaced only after a successful read.
    mOpen = std::move(open);
    // The old row number may not exist in the new list.
    mCurrentRow = -1;
    fillOutline();
    readService();
    return true;
}

void fPublisher::readService()
{
    const QString caption = dateCaption(mOpen.pService, pVersion);
    QString text;
    if (!mOpen.pService.pFeast.isEmpty())
        text += "<div style='font-size:large; font-weight:bold'>" + mOpen.pService.pFeast.toHtmlEscaped() + "</div>";
    text += "<div>" + caption.toHtmlEscaped() + "</div>";
    if (!mOpen.pService.pLocation.isEmpty())
        text += "<div style='color:" + secondaryText(mServicePanel->palette()).name() + "'>"
                + mOpen.pService.pLocation.toHtmlEscaped() + "</div>";
    mServicePanel->setText(text);
    // The title ends with the same caption as the panel, after an en dash.
    setWindowTitle((pAppTitle.isEmpty() ? gAppTitle() : pAppTitle) + QStringLiteral(" \u2013 ") + caption);
}

void fPublisher::resolveTemplates()
{
    // A fresh offer, so no entries of the previous service remain when the engine fails.
    mOffer = cTemplateOffer();
    const cOutcome offered = mEngine->offerTemplates(pServiceID, mOffer);
    // A failed offer is only noted in the status bar; the lists are filled with whatever the offer
    // holds.
    if (!offered)
        setStatusText(offered.reason());
    loadFilterTemplates();
}

bool fPublisher::mReInitialize(int serviceID)
{
    cErrFrame frame("fPublisher.mReInitialize");
    bool result = false;
    try {
        if (cTeskPublisherDocument* open = shownDocument()) {
            // Only a shown document with changes asks. A No leaves the changes unsaved.
            if (open->pIsDirty()
                && gPrompt().show("You have selected to open a new service in Sorvand. Save your current document first?",
                                  gAppTitle(), ePromptIcon::Question, ePromptButtons::YesNo)
                       == ePromptAnswer::Yes) {
                open->mSaveDocument(false);
                // After saving, the backup store is cleaned, since those versions belong to the
                // old document.
                gBackupFiles().mClean();
            }
        }
        // The open booklet belongs to the old service: a later generation
        // must not make it again for the new one.
        if (mDocument) {
            // The document object lets go of the office's document before the holder is destroyed.
            mDocument->pPublisherDocument.mCleanUp();
            mDocument.reset();
        }
        // From here no booklet counts as shown, so shownDocument returns null while the new
        // service loads.
        mDocumentShown = false;
        mLoading = true;
        pServiceID = serviceID;
        // A new session for the new service. This deletes the old resources pane before
        // loadService makes a new one.
        resetEngine();
        const bool loaded = loadService();
        if (loaded) {
            resolveTemplates();
            // The documents tool is released for the new service.
            mToolbar.setPressed("ID_OPEN", false);
            updateToolbar(false);
            goHome();
        }
        mLoading = false;
        result = loaded;
    } catch (...) {
        mLoading = false;
        frame.handle();
    }
    return result;
}

void fPublisher::mOpenExistingDocument(int documentID)
{
    cErrFrame frame("fPublisher.mOpenExistingDocument");
    try {
        cDocument record;
        cOutcome read = mEngine->readDocument(documentID, record);
        // Only a booklet of this window's service opens here: generating it
        // again would otherwise make it for the wrong service.
        if (read && record.pEventID != pServiceID)
            read = cOutcome::failed(QStringLiteral("Document %1 belongs to another service.").arg(documentID));
        // A failed read and a document of another service both end here, with the reason shown.
        if (!read) {
            gPrompt().show(read.reason(), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
            return;
        }
        openDocument(record);
    } catch (...) {
        frame.handle();
    }
}

// The window's side of a publisher document: its settings, the outline it
// regenerates items from, the status bar and the toolbar.
void fPublisher::bindDocument(cBookletGeneration& holder)
{
    // All the callbacks below work on the holder's own document object.
    cTeskPublisherDocument& document = holder.pPublisherDocument;
    document.pfParent = this;
    // The document calls this when its editing state changes. The word-processor tool is released
    // first, then the document tools follow the flag.
    document.mUpdateToolbar = [this](bool editable) {
        mToolbar.setPressed("ID_OPEN_IN_MSWORD", false);
        updateToolbar(editable);
    };
    // After each save; the list may be in the middle of its own double click.
    document.mReloadRestoreFiles = [this] {
        // Queued, so the versions list is rebuilt only after the current event has finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mVersionsList)
                    mVersionsList->mShow();
            },
            Qt::QueuedConnection);
    };
}

void fPublisher::openDocument(const cDocument& record)
{
    // mLoading is raised around the release so that handlers which check it do nothing, and is
    // then set back to its old value.
    const bool loading = mLoading;
    mLoading = true;
    mToolbar.setPressed("ID_OPEN", false);
    mLoading = loading;
    // The height is stored while the pane is still visible; storeListHeight writes nothing for a
    // hidden pane.
    storeListHeight();
    mListPane->hide();
    mList->clear();
    const bool shown = mDocumentShown;
    // The shown booklet is saved and released before the record changes.
    leaveDocument();
    if (shown)
        mView->Navigate(cDocumentPreview::kBlank);
    mDocument.reset();
    // The versions of the booklet being left are removed.
    gBackupFiles().mClean();

    // The template the booklet was made with, where the catalog offers it.
    const auto [filterPosition, pagePosition] = templatePosition(record.publisherPageTemplate().value_or(QString()));

    // The new holder gets copies of the service's list and details, and the document points at the
    // holder's own copy of the list.
    auto holder = std::make_unique<cBookletGeneration>();
    holder->pServiceID = pServiceID;
    holder->pTList = mOpen.pTList;
    holder->pService = mOpen.pService;
    cTeskPublisherDocument& document = holder->pPublisherDocument;
    document.pDocument = record;
    document.pWebBRowser = &mView->preview();
    document.pTList = &holder->pTList;
    document.pProgressBar = mProgress.get();
    document.pStatusBar = [this](const QString& text) { setStatusText(text); };
    // The document gets the same host values as the engine session, then this window's service and
    // line-break option.
    sorvand::setHostValues(document, hostContext());
    document.pServiceID = pServiceID;
    document.pRemoveLineBreakesInHymns = mRemoveLineBreaks->isChecked();
    bindDocument(*holder);
    // Scale and filter are taken from the template only when the catalog offers it; otherwise the
    // document keeps its own.
    if (filterPosition >= 0) {
        const cPageTemplate& page = mOffer.pFilters[filterPosition].pPageTemplates[pagePosition];
        document.pMusicScalePercentage = page.pMusicScalePercentage;
        document.pFilterTemplateID = mOffer.pFilters[filterPosition].pFilter.pID;
    }
    showHourglass();
    const bool loaded = document.mLoadDocument();
    restoreCursor();
    // A failed load leaves mDocument empty and the document tools disabled; the holder is
    // destroyed on return.
    if (!loaded) {
        updateToolbar(false);
        return;
    }
    // The zoom follows whichever zoom tool is pressed.
    document.mDoZoom(getZoom(true));
    // The holder is kept only after a successful load.
    mDocument = std::move(holder);
    mDocumentShown = true;

    // The template press follows the booklet so the include marks match it; a position of -1
    // releases every button.
    selectTemplate(filterPosition, pagePosition);
    updateToolbar(true);
}

// Where the catalog offers a page template: its filter template's and its
// own position; -1 for both when it offers none with the GUID.
std::pair<int, int> fPublisher::templatePosition(const QString& guid) const
{
    // An empty GUID never matches because the loop does not start. The comparison ignores case.
    for (int f = 0; !guid.isEmpty() && f < int(mOffer.pFilters.size()); ++f) {
        const auto& pages = mOffer.pFilters[f].pPageTemplates;
        for (int p = 0; p < int(pages.size()); ++p) {
            if (pages[p].pGUID.compare(guid, Qt::CaseInsensitive) == 0)
                return {f, p};
        }
    }
    return {-1, -1};
}

// Chooses the filter template and presses the page template a booklet was
// made with, with its include settings and print format.
void fPublisher::selectTemplate(int filterPosition, int pagePosition)
{
    const bool loading = mLoading;
    // Runs when the function is left, so the mask buttons follow mPressed whichever branch ran.
    const auto masksFollow = qScopeGuard([this] { updateMaskButtons(); });
    mLoading = true;
    if (filterPosition >= 0) {
        // The filter box is changed only when it differs, because changing it rebuilds the page
        // buttons and releases them all.
        if (mToolbar.box("ID_FILTER_TEMPLATES")->currentIndex() != filterPosition)
            chooseFilterTemplate(filterPosition);
        // mPressed is set after any rebuild, as loadPageTemplates resets it to -1.
        mPressed = pagePosition;
        // The button is checked directly, not clicked, so pressTemplate does not run and the
        // preview keeps the booklet.
        mTemplateButtons[pagePosition]->setChecked(true);
        const cPageTemplate& page = *listedTemplates()[pagePosition];
        mDocumentTitle = page.pTitle;
        loadIncludeSettings(page);
        mPrintFormat = page.pPrintFormat;
    } else {
        // A booklet of a template not offered here leaves every button released.
        mTemplateGroup->setExclusive(false);
        // An exclusive group always keeps one button checked, so exclusivity is lifted while all
        // buttons are released, then restored.
        for (QToolButton* button : mTemplateButtons)
            button->setChecked(false);
        mTemplateGroup->setExclusive(true);
        // With nothing pressed, generateNewDocument and the mask buttons stay idle.
        mPressed = -1;
    }
    mLoading = loading;
}

// The host's resource browser, a component it registers by name; it runs
// until the window unloads.
void fPublisher::startVeldraBrowser()
{
    cErrFrame frame("fPublisher.startVeldraBrowser");
    try {
        // The component is asked for only once; later clicks reuse it.
        if (!mBrowser && pCreateHostComponent)
            mBrowser = pCreateHostComponent(kResourceBrowser);
        // With no factory or no component, the message names kResourceBrowser.
        if (!mBrowser)
            gPrompt().show(QStringLiteral("The resource browser cannot be started: the host has registered no "
                                          "component named \"%1\".")
                               .arg(kResourceBrowser),
                           gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
    } catch (...) {
        frame.handle();
    }
}

// The saved versions: listed while ID_FIND_LAST_VERSION is pressed.
void fPublisher::showPreviousVersions()
{
    // Releasing the tool closes the list.
    if (!mToolbar.pressed("ID_FIND_LAST_VERSION")) {
        initListPane();
        return;
    }
    // The documents list shares the pane, so its tool is released first.
    releaseTool("ID_OPEN");
    initListPane();
    // A new helper is made each time; initListPane has just dropped the previous one.
    mVersionsList = std::make_unique<cVersionsList>(mList);
    // Restores go only into the booklet the preview shows.
    mVersionsList->pDocument = [this] { return shownDocument(); };
    connect(mVersionsList.get(), &cVersionsList::versionRestored, this, [this](const cBackupFile& version) {
        // After a restore, the template of the restored version is pressed again, or every button
        // is released when the catalog does not offer it.
        const auto [filterPosition, pagePosition] = templatePosition(version.pPageTemplateGUID);
        selectTemplate(filterPosition, pagePosition);
    });
    // With no versions, the tool is released again and the pane stays closed.
    if (mVersionsList->mShow()) {
        showListPane(1183, "RestoreDocHeight");
        return;
    }
    releaseTool("ID_FIND_LAST_VERSION");
    initListPane();
}

// When the service has booklets, the window opens with their list.
void fPublisher::postProcess()
{
    std::vector<std::pair<int, QString>> documents;
    // No engine, a failed read or no documents all leave the window as it is.
    if (!mEngine || !mEngine->documentsOf(pServiceID, documents) || documents.empty())
        return;
    const bool loading = mLoading;
    mLoading = true;
    mToolbar.setPressed("ID_OPEN", true);
    mLoading = loading;
    // The tool is pressed without a command, then the list opens as it would after a user's press.
    newOpenDocument();
}

// The documents list: shown while ID_OPEN is pressed.
void fPublisher::newOpenDocument()
{
    cErrFrame frame("fPublisher.newOpenDocument");
    try {
        // Releasing the tool closes the list.
        if (!mToolbar.pressed("ID_OPEN")) {
            initListPane();
            return;
        }
        // The versions list shares the pane, so its tool is released first.
        releaseTool("ID_FIND_LAST_VERSION");
        mDocumentList = std::make_unique<cNewOpenDocument>(*mEngine);
        mDocumentList->setList(mList);
        mDocumentList->pfParent = this;
        mDocumentList->pServiceID = pServiceID;
        // 0 when no booklet is open.
        mDocumentList->pCurrentDocID = mDocument ? mDocument->pPublisherDocument.pDocument.pID : 0;
        mDocumentList->pLocation = mOpen.pService.pLocation;
        if (mDocumentList->mShow()) {
            showListPane(1187, "OpenDocHeight");
            return;
        }
        // With no documents the user is told, and the tool goes back up.
        gPrompt().show(sorvand::uiText(1178), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
        releaseTool("ID_OPEN");
        initListPane();
    } catch (...) {
        frame.handle();
    }
}

// Shows the list pane with its heading, as high as the user last left that
// list (the setting keeps twips; the masks' list takes the default).
void fPublisher::showListPane(int heading, const QString& heightSetting)
{
    mListHeading->setText(sorvand::uiText(heading));
    mListHeightSetting = heightSetting;
    // The masks list passes no setting, so the default height applies.
    const QString twips = heightSetting.isEmpty() ? QString() : CSettings().ReadSetting(heightSetting, QString());
    // Twips are turned into pixels at the window's vertical DPI: 2880 twips at 96 dpi are 192
    // pixels.
    const int height = qRound((twips.toInt() > 0 ? twips.toInt() : kListHeightTwips) * logicalDpiY() / 1440.0);
    mListPane->show();
    // A list opened before the window shows (postProcess) is sized once the
    // window has its layout.
    auto size = [this, height] {
        const int total = mRightPane->height();
        // The height is kept between the list's smallest size and half the right side, so 192
        // pixels in a 300-pixel side become 150.
        const int list = std::clamp(height, mListPane->minimumSizeHint().height(), std::max(total / 2, 1));
        mRightPane->setSizes({list, total - list});
    };
    if (isVisible())
        size();
    else
        QMetaObject::invokeMethod(this, size, Qt::QueuedConnection);
}

void fPublisher::storeListHeight()
{
    // Pixels are turned back into twips, the inverse of showListPane: 192 pixels at 96 dpi store
    // 2880.
    if (!mListHeightSetting.isEmpty() && mListPane->isVisible())
        CSettings().WriteSetting(mListHeightSetting, QString::number(qRound(mListPane->height() * 1440.0 / logicalDpiY())));
    // Cleared so that a later hide does not write this list's height under the setting.
    mListHeightSetting.clear();
}

void fPublisher::initListPane()
{
    storeListHeight();
    // Each list's helper goes along with the pane, whichever list was shown.
    mDocumentList.reset();
    mVersionsList.reset();
    mMaskView.reset();
    mMasks.reset();
    mList->clear();
    mListPane->hide();
}

// Releases a two-state tool without running its command.
void fPublisher::releaseTool(const char* id)
{
    // The same mLoading guard as in openDocument, kept as one helper for the tools.
    const bool loading = mLoading;
    mLoading = true;
    mToolbar.setPressed(id, false);
    mLoading = loading;
}

// The list asks from inside its own events; the window answers once they
// are over, as it takes the list down.
void fPublisher::mLoadDocument(const cDocument& document)
{
    // A copy of the record is captured, so it stays valid after the list that passed it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, document] {
            openDocument(document);
            // The documents helper is dropped once the document is open.
            mDocumentList.reset();
        },
        Qt::QueuedConnection);
}

void fPublisher::showDocumentsMenu(const QPoint& at)
{
    // Queued like mLoadDocument, so the menu opens after the list's event ends.
    QMetaObject::invokeMethod(
        this,
        [this, at] {
            QMenu menu(this);
            QAction* remove = menu.addAction(QIcon::fromTheme("edit-delete"), sorvand::uiText(1200));
            if (menu.exec(at) == remove)
                deleteSelectedDocument();
        },
        Qt::QueuedConnection);
}

void fPublisher::deleteSelectedDocument()
{
    // Runs only with a documents list shown and no other work running.
    if (!mDocumentList || mBusy)
        return;
    mBusy = true;
    // Set again before deleting, so the list knows which booklet is the open one.
    mDocumentList->pCurrentDocID = mDocument ? mDocument->pPublisherDocument.pDocument.pID : 0;
    const bool deleted = mDocumentList->mDeleteSelected();
    mBusy = false;
    // Deleting the last document closes the pane and releases the tool.
    if (deleted && mList->count() == 0) {
        releaseTool("ID_OPEN");
        initListPane();
    }
}

// The booklet shown is about to be deleted: it is saved and let go, its
// versions go, and the template's page takes its place.
void fPublisher::releaseOpenDocument()
{
    // leaveDocument saves the booklet before the record is dropped.
    leaveDocument();
    mDocument.reset();
    gBackupFiles().mClean();
    newDocument();
}

// --- template group and page templates ---

void fPublisher::loadFilterTemplates()
{
    QComboBox* box = mToolbar.box("ID_FILTER_TEMPLATES");
    const bool loading = mLoading;
    // mLoading keeps the filling of the box from being taken as a choice.
    mLoading = true;
    box->clear();
    for (const cTemplateOffer::cFilter& filter : mOffer.pFilters)
        box->addItem(filter.pFilter.pTitle, filter.pFilter.pID);
    // The first filter is chosen, or none when the offer is empty, and the page buttons follow.
    box->setCurrentIndex(mOffer.pFilters.empty() ? -1 : 0);
    mLoading = loading;
    loadPageTemplates();
}

void fPublisher::chooseFilterTemplate(int position)
{
    QComboBox* box = mToolbar.box("ID_FILTER_TEMPLATES");
    // Positions out of range, such as one from a link, are ignored.
    if (position < 0 || position >= box->count())
        return;
    box->setCurrentIndex(position);
    loadPageTemplates();
}

std::vector<const cPageTemplate*> fPublisher::listedTemplates() const
{
    std::vector<const cPageTemplate*> listed;
    // Read from the box on each call, so the list always matches the filter shown. A current index
    // of -1, or one past the offer, gives an empty list.
    const int chosen = mToolbar.box("ID_FILTER_TEMPLATES")->currentIndex();
    if (chosen >= 0 && chosen < int(mOffer.pFilters.size())) {
        for (const cPageTemplate& page : mOffer.pFilters[chosen].pPageTemplates)
            listed.push_back(&page);
    }
    return listed;
}

const cPageTemplate* fPublisher::pressedTemplate() const
{
    const auto listed = listedTemplates();
    // Null when nothing is pressed, or when mPressed lies past the current list.
    return mPressed >= 0 && mPressed < int(listed.size()) ? listed[mPressed] : nullptr;
}

void fPublisher::loadPageTemplates()
{
    // Buttons leave the group before deletion, and the pressed index is reset because no button
    // survives.
    for (QToolButton* button : mTemplateButtons) {
        mTemplateGroup->removeButton(button);
        delete button;
    }
    mTemplateButtons.clear();
    mPressed = -1;
    updateMaskButtons();
    const auto listed = listedTemplates();
    for (const cPageTemplate* page : listed) {
        // The button carries the picture, the title and, below it, the
        // description; the labels leave the clicks to the button.
        auto* button = new QToolButton(mTemplateList);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(kTemplateIconSize + 16);
        button->setAccessibleName(page->pTitle);
        // The description also serves as the tooltip, for when the label is cut at the pane's
        // edge.
        button->setToolTip(page->pDescription);
        // A relative preview file is joined to pRootPath. With none, or with a missing file, the
        // drawn format picture is used instead.
        const QString own = page->pPreviewFile.isEmpty() ? QString() : sorvand::toLocalPath(pRootPath + page->pPreviewFile);
        auto* picture = new QLabel(button);
        picture->setPixmap(!own.isEmpty() && FileExists(own)
                               ? QIcon(own).pixmap(QSize(kTemplateIconSize, kTemplateIconSize))
                               : formatPicture(page->pPrintFormat));
        picture->setFixedSize(kTemplateIconSize, kTemplateIconSize);
        auto* title = new QLabel(page->pTitle, button);
        QFont titleFont = title->font();
        titleFont.setBold(true);
        title->setFont(titleFont);
        auto* description = new QLabel(page->pDescription, button);
        description->setWordWrap(true);
        QFont small = description->font();
        // Descriptions are drawn at 90 per cent of the normal size.
        small.setPointSizeF(small.pointSizeF() * 0.9);
        description->setFont(small);
        description->setForegroundRole(QPalette::PlaceholderText);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(title);
        texts->addWidget(description);
        texts->addStretch(1);
        auto* layout = new QHBoxLayout(button);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->setSpacing(8);
        layout->addWidget(picture, 0, Qt::AlignTop);
        layout->addLayout(texts, 1);
        // The labels let clicks through, so a click anywhere on the button presses it.
        for (QWidget* label : std::initializer_list<QWidget*>{picture, title, description})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The index is fixed at creation and matches the button's place in mTemplateButtons and in
        // listedTemplates.
        const int index = int(mTemplateButtons.size());
        mTemplateGroup->addButton(button, index);
        connect(button, &QToolButton::clicked, this, [this, index] {
            if (mLoading || mBusy) {
                // The press did not happen: the group keeps the pressed one.
                if (mPressed >= 0)
                    mTemplateButtons[mPressed]->setChecked(true);
                return;
            }
            pressTemplate(index);
        });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // page points into mOffer. resolveTemplates rebuilds the buttons right after it replaces
        // the offer, so the pointer lives as long as its button.
        connect(button, &QToolButton::customContextMenuRequested, this, [this, button, page](const QPoint& at) {
            QMenu menu(this);
            // Text 1021 names the single menu entry; a dismissed menu returns null and nothing
            // opens.
            QAction* open = menu.addAction(QIcon::fromTheme("document-edit"), sorvand::uiText(1021));
            if (menu.exec(button->mapToGlobal(at)) == open)
                openWordTemplate(*page);
        });
        // Inserted before the closing stretch.
        mTemplateLayout->insertWidget(mTemplateLayout->count() - 1, button);
        mTemplateButtons.push_back(button);
    }
}

// The template list's "Open Word-template": the page template's
// word-processor template in the desktop's word processor.
bool fPublisher::openWordTemplate(const cPageTemplate& page)
{
    const QString file = page.pMSWordTemplateFile.isEmpty() ? QString() : sorvand::toLocalPath(pRootPath + page.pMSWordTemplateFile);
    // False with no template file, a missing file or a failed launch.
    return !file.isEmpty() && FileExists(file) && CShellExecute::LaunchDocument(file);
}

void fPublisher::pressTemplate(int index)
{
    // Indexes out of range do nothing.
    if (index < 0 || index >= int(mTemplateButtons.size()))
        return;
    doRibbonClick(index);
}

// Searches only the templates of the chosen filter; false when none of them has the GUID.
bool fPublisher::pressTemplate(const QString& guid)
{
    const auto listed = listedTemplates();
    for (int i = 0; i < int(listed.size()); ++i) {
        if (listed[i]->pGUID.compare(guid, Qt::CaseInsensitive) == 0) {
            doRibbonClick(i);
            return true;
        }
    }
    return false;
}

void fPublisher::doRibbonClick(int index)
{
    cErrFrame frame("fPublisher.doRibbonClick");
    try {
        // A shown masks list belongs to the template being left, so it closes.
        if (mLoadMask->isChecked()) {
            mLoadMask->setChecked(false);
            initListPane();
        }
        mPressed = index;
        updateMaskButtons();
        mTemplateButtons[index]->setChecked(true);
        // The booklet is saved and released, and the preview then shows the template's page.
        leaveDocument();
        // Read from the current filter's list; index is within it, because it comes from a button
        // or from a search of that same list.
        const cPageTemplate& page = *listedTemplates()[index];
        mDocumentTitle = page.pTitle;
        const QString description = templatePage(page);
        // With no description page, the preview keeps what it showed.
        if (FileExists(description))
            mView->Navigate(description);
        loadIncludeSettings(page);
        mPrintFormat = page.pPrintFormat;
        // The document tools go off, as no booklet is shown.
        updateToolbar(false);
    } catch (...) {
        frame.handle();
    }
}

void fPublisher::loadIncludeSettings(const cPageTemplate& page)
{
    std::vector<cIncludeSetting> lines;
    // Only the outcome is used here, together with the marks redrawn afterwards from the service's
    // list; lines is not read.
    const cOutcome applied =
        mEngine->printedLines(mOpen, mOffer.pLiturgyTemplateID, page.pGUID, mRemoveOptional->isChecked(), lines);
    if (!applied)
        setStatusText(applied.reason());
    mUdatePrintVisibility();
    // The include boxes follow the current row's new settings.
    if (mCurrentRow >= 0)
        updateIncludeRibbons(mCurrentRow);
}

QString fPublisher::templatePage(const cPageTemplate& page) const
{
    // Empty when the template names no description; callers then test whether the file exists.
    return page.pHTMLDescriptionFile.isEmpty() ? QString() : sorvand::toLocalPath(pRootPath + page.pHTMLDescriptionFile);
}

QString fPublisher::homePage() const
{
    return cAppInfo::appPath() + "/index.htm";
}

// --- the outline ---

void fPublisher::fillOutline()
{
    mOutline->clear();
    std::vector<QTreeWidgetItem*> parents;
    const cTList& list = mOpen.pTList;
    for (int row = 0; row < list.ListCount(); ++row) {
        const int level = list.ItemLevel(row);
        // parents holds the last item of each level; cutting it down to the row's level leaves the
        // parent on top. Levels 0, 1, 1, 0 put rows 1 and 2 under row 0 and row 3 at the top.
        parents.resize(std::min<size_t>(parents.size(), size_t(level)));
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(mOutline) : new QTreeWidgetItem(parents.back());
        item->setText(0, list.ItemText(row));
        item->setToolTip(0, list.ItemText(row));
        item->setData(0, kRowRole, row);
        const int component = list.ItemValues("ComponentID", row).toInt();
        // Rows with component 220 or 221 are bold.
        if (component == 220 || component == 221) {
            QFont font = item->font(0);
            font.setBold(true);
            item->setFont(0, font);
        }
        parents.push_back(item);
    }
    mOutline->expandAll();
    mUdatePrintVisibility();

    // The resources of the service: its facts, staff and pictures.
    delete mResources;
    // The old pane has been deleted first. The new one is made with the current engine session and
    // placed in the resources page's layout.
    mResources = new cResourcesPane(*mEngine, mResourcesPage);
    mResourcesPage->layout()->addWidget(mResources);
    mResources->setStatusBar(statusBar(), mProgressBar);
    connect(mResources, &cResourcesPane::pictureRequested, this, &fPublisher::usePicture);
    // The pane reads the service record kept in mOpen, which stays until the next service loads.
    mResources->addTopicStructure(mOpen);
}

// A new engine session for the host values (hosted with the host's settings
// object); the resources pane of the old one goes with it.
void fPublisher::resetEngine()
{
    // The pane keeps a reference to the engine, so it is deleted before the session it uses is
    // replaced.
    delete mResources;
    mResources = nullptr;
    mEngine = std::make_unique<cEngine>(hostContext(), pBrelSettings);
}

// The picture menu's commands that need the document or the desktop.
void fPublisher::usePicture(int command, const QString& file)
{
    switch (command) {
    case cResourcesPane::kReplaceImage:
    case cResourcesPane::kInsertAtCursor:
        if (cTeskPublisherDocument* open = shownDocument())
            open->mInsertImage(file, command == cResourcesPane::kReplaceImage ? 0 : 1);
        break;
    case cResourcesPane::kPreview:
        CShellExecute::LaunchDocument(file);
        break;
    case cResourcesPane::kPrint:
        try {
            // Printing failures arrive as cFailure and are shown to the user; the preview command
            // reports nothing.
            PrintPdfFile(file, QFileInfo(file).fileName(), QString());
        } catch (const cFailure& failure) {
            gPrompt().show(failure.description(), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
        }
        break;
    }
}

QTreeWidgetItem* fPublisher::outlineItem(int row) const
{
    // A linear search over every item, nested ones included, by kRowRole; null when no item has
    // the row.
    QTreeWidgetItemIterator it(mOutline);
    for (; *it != nullptr; ++it) {
        if ((*it)->data(0, kRowRole).toInt() == row)
            return *it;
    }
    return nullptr;
}

void fPublisher::refreshMark(QTreeWidgetItem* item)
{
    const int row = item->data(0, kRowRole).toInt();
    // The row's object carries the include setting; an empty one means no template has set it.
    const auto liturgyItem = mOpen.pTList.ItemObject(row);
    // Until a page template is pressed the rows carry no mark.
    if (!liturgyItem || !liturgyItem->pIncludeSetting) {
        // The role is cleared rather than set to Nothing, so applyRowFilter counts the row as
        // printing.
        item->setData(0, kMarkRole, QVariant());
        item->setIcon(1, QIcon());
        item->setToolTip(1, QString());
        return;
    }
    const cIncludeSetting& setting = *liturgyItem->pIncludeSetting;
    const eMark mark = markOf(setting);
    item->setData(0, kMarkRole, int(mark));
    // The picture, the tooltip and the row's style below all come from the same three flags.
    item->setIcon(1, markIcon(setting.pIncludeTitle, setting.pIncludeContent, setting.pIncludeScore));
    QStringList printed;
    if (setting.pIncludeTitle)
        printed << sorvand::uiText(1010);
    if (setting.pIncludeContent)
        printed << sorvand::uiText(1011);
    if (setting.pIncludeScore)
        printed << sorvand::uiText(1012);
    // One line per printed part in the tooltip; a row that prints nothing gets an empty tooltip.
    item->setToolTip(1, printed.join('\n'));
    // A row that prints nothing reads as left out.
    QFont font = item->font(0);
    // Italic text and the disabled text colour mark a row that prints nothing.
    font.setItalic(mark == eMark::Nothing);
    item->setFont(0, font);
    item->setForeground(0, mark == eMark::Nothing ? palette().brush(QPalette::Disabled, QPalette::Text)
                                                  : palette().brush(QPalette::Active, QPalette::Text));
}

void fPublisher::mUdatePrintVisibility()
{
    QTreeWidgetItemIterator it(mOutline);
    for (; *it != nullptr; ++it)
        refreshMark(*it);
    // The filter runs after every mark is set, because it reads them.
    applyRowFilter();
}

void fPublisher::applyRowFilter()
{
    const bool printedOnly = mShowPrinted->isChecked();
    // Children first, so that a heading stays while any row under it prints.
    std::function<bool(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
        bool anyChild = false;
        for (int i = 0; i < item->childCount(); ++i)
            anyChild = visit(item->child(i)) || anyChild;
        const QVariant mark = item->data(0, kMarkRole);
        // No mark counts as printing, so before a template is pressed every row shows, even in
        // printed-only mode.
        const bool prints = !mark.isValid() || eMark(mark.toInt()) != eMark::Nothing;
        const bool shown = !printedOnly || prints || anyChild;
        item->setHidden(!shown);
        return shown;
    };
    // Top-level rows are visited one by one; each call covers the row's whole subtree.
    for (int i = 0; i < mOutline->topLevelItemCount(); ++i)
        visit(mOutline->topLevelItem(i));
}

void fPublisher::showPrintedRowsOnly(bool printedOnly)
{
    const bool loading = mLoading;
    // The radio button is set in code under mLoading, so its toggled handler does not call back
    // here.
    mLoading = true;
    (printedOnly ? mShowPrinted : mShowAll)->setChecked(true);
    mLoading = loading;
    applyRowFilter();
}

QCheckBox* fPublisher::includeOption(int option) const
{
    // The option bits 1, 2 and 4 map to the boxes; any other value gives null.
    return option == 1 ? mIncludeTitle : option == 2 ? mIncludeContent : option == 4 ? mIncludeScore : nullptr;
}

void fPublisher::clickRow(int row)
{
    // Rows outside the service's list are ignored.
    if (row < 0 || row >= mOpen.pTList.ListCount())
        return;
    mCurrentRow = row;
    // Also called from code, so the tree's selection is moved to the row.
    if (QTreeWidgetItem* item = outlineItem(row))
        mOutline->setCurrentItem(item);
    updateIncludeRibbons(row);
}

void fPublisher::updateIncludeRibbons(int row)
{
    cErrFrame frame("fPublisher.updateIncludeRibbons");
    mRibbonUpdating = true;
    try {
        const auto item = mOpen.pTList.ItemObject(row);
        // Without an item object, every option is allowed.
        int mask = cLiturgyItem::kIncludeTitle | cLiturgyItem::kIncludeContent | cLiturgyItem::kIncludeScore;
        if (item)
            mask = item->mIncludeParam();
        // Content can be chosen only for a row whose content ID is above 0.
        const bool hasContent = mOpen.pTList.ItemValues("ContentID", row).toInt() > 0;
        mIncludeTitle->setEnabled(mask & cLiturgyItem::kIncludeTitle);
        mIncludeContent->setEnabled(hasContent && (mask & cLiturgyItem::kIncludeContent));
        mIncludeScore->setEnabled(mask & cLiturgyItem::kIncludeScore);
        const cIncludeSetting none;
        // A row with no setting shows all boxes cleared.
        const cIncludeSetting& setting = item && item->pIncludeSetting ? *item->pIncludeSetting : none;
        mIncludeTitle->setChecked(setting.pIncludeTitle);
        mIncludeContent->setChecked(setting.pIncludeContent);
        mIncludeScore->setChecked(setting.pIncludeScore);
        // With a booklet shown, the bookmark named by the row's GUID is selected in it.
        if (cTeskPublisherDocument* open = shownDocument())
            open->mSelectBookmark(mOpen.pTList.ItemValues("GUID", row).toString());
    } catch (...) {
        frame.handle();
    }
    // Cleared after the catch, so an exception does not leave the boxes ignored.
    mRibbonUpdating = false;
}

void fPublisher::setIncludeOption(int option, bool on)
{
    QCheckBox* box = includeOption(option);
    // A disabled box, no current row or no item object changes nothing.
    if (box == nullptr || !box->isEnabled() || mCurrentRow < 0)
        return;
    const auto item = mOpen.pTList.ItemObject(mCurrentRow);
    if (!item)
        return;
    if (!item->pIncludeSetting)
        item->pIncludeSetting = std::make_shared<cIncludeSetting>();
    cIncludeSetting& setting = *item->pIncludeSetting;
    (option == 1 ? setting.pIncludeTitle : option == 2 ? setting.pIncludeContent : setting.pIncludeScore) = on;
    mRibbonUpdating = true;
    // The box is set again under mRibbonUpdating so it matches what was stored.
    box->setChecked(on);
    mRibbonUpdating = false;
    if (QTreeWidgetItem* row = outlineItem(mCurrentRow))
        refreshMark(row);
    applyRowFilter();
    if (cTeskPublisherDocument* open = shownDocument()) {
        mBusy = true;
        showHourglass();
        // Only the changed row is regenerated in the booklet, and mBusy keeps other commands out
        // meanwhile.
        open->mUpdateCurrentItem(mCurrentRow);
        restoreCursor();
        mBusy = false;
    }
}

// --- commands ---

void fPublisher::runCommand(const QString& id)
{
    // Every tool signal arrives here; while the window is loading or busy it is dropped.
    if (mLoading || mBusy)
        return;
    // Null when no booklet is in the preview.
    cTeskPublisherDocument* open = shownDocument();
    if (id == "ID_GENERATE_DOCUMENT") {
        generateNewDocument();
    } else if (id == "ID_HOME") {
        goHome();
    } else if (id == "ID_NEW") {
        newDocument();
    } else if (id == "ID_SHOW_PANEL") {
        switchPanel(mToolbar.pressed("ID_SHOW_PANEL"));
    } else if (id == "ID_SHOW_ACTUAL_SIZE" || id == "ID_SHOW_FIT_WIDTH" || id == "ID_SHOW_ALL") {
        applyZoomTool(id);
    } else if (id == "ID_ZOOM") {
        applyZoomBox();
    } else if (id == "ID_FILTER_TEMPLATES") {
        loadPageTemplates();
    } else if (id == "ID_EXIT") {
        // Exit saves a shown booklet before closing.
        if (open != nullptr)
            open->mSaveDocument(true);
        close();
    } else if (id == "ID_HELP") {
        gHelp().OpenContext(0);
    } else if (id == "ID_OPEN") {
        newOpenDocument();
    } else if (id == "ID_VELDRA_BROWSER") {
        startVeldraBrowser();
    } else if (open == nullptr) {
        // The remaining commands work on the open document.
        mToolbar.setPressed(id, false);
    } else if (id == "ID_SAVE") {
        open->mSaveDocument(true);
    } else if (id == "ID_SHRINK" || id == "ID_GROW" || id == "ID_FIT_TO_PAGES") {
        mBusy = true;
        showHourglass();
        // The tool's ID tells the document which way to size.
        open->mSizeDocument(id);
        restoreCursor();
        mBusy = false;
    } else if (id == "ID_PRINT" || id == "ID_PREVIEW") {
        mBusy = true;
        showHourglass();
        // The progress object is handed over again before printing.
        open->pProgressBar = mProgress.get();
        if (id == "ID_PRINT")
            open->mPrintDocument(id, mPrintFormat);
        else
            previewSheets(*open);
        // The bar is hidden and the status cleared whether or not printing succeeded.
        mProgress->finish();
        setStatusText(QString());
        restoreCursor();
        mBusy = false;
    } else if (id == "ID_FIND_LAST_VERSION") {
        showPreviousVersions();
    } else if (id == "ID_OPEN_IN_MSWORD") {
        // A press opens the booklet in the word processor and disables the document tools. A
        // release, or a failed open, leaves the tool up.
        if (mToolbar.pressed(id) && open->mOpenInMSWord())
            updateToolbar(false);
        else
            mToolbar.setPressed(id, false);
    } else {
        // Any other ID is shown to the user as it is.
        gPrompt().show(id, gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
    }
}

void fPublisher::generateNewDocument()
{
    cErrFrame frame("fPublisher.generateNewDocument");
    const cPageTemplate* page = pressedTemplate();
    // Needs a pressed template; a call made while busy returns at once.
    if (page == nullptr || mBusy)
        return;
    mBusy = true;
    showHourglass();
    // The sheet pane closes, because its pages belong to the booklet being replaced.
    mSheetPane->hide();
    try {
        int documentID = 0;
        if (mDocument) {
            // The old booklet's ID goes to the generation, so the booklet is made again under the
            // same record.
            documentID = mDocument->pPublisherDocument.pDocument.pID;
            const bool shown = mDocumentShown;
            leaveDocument();
            if (shown) {
                mView->Navigate(cDocumentPreview::kBlank);
                // Lets pending events run, so the blank page is in place before generation starts.
                cStatusProgress::breathe();
            }
            mDocument.reset();
        }
        setStatusText(sorvand::uiText(1034));
        auto generation = std::make_unique<cBookletGeneration>();
        generation->pServiceID = pServiceID;
        generation->pPageTemplateGUID = page->pGUID;
        // The filter's ID comes from the box's item data, set by loadFilterTemplates.
        generation->pFilterTemplateID = mToolbar.box("ID_FILTER_TEMPLATES")->currentData().toInt();
        generation->pDocumentID = documentID;
        // Both options are read from the boxes at this moment, not from the stored settings.
        generation->pRemoveOptionalItems = mRemoveOptional->isChecked();
        generation->pRemoveLineBreakesInHymns = mRemoveLineBreaks->isChecked();
        generation->pPreview = &mView->preview();
        generation->pProgress = mProgress.get();
        generation->pStatus = [this](const QString& text) { setStatusText(text); };
        generation->pOrderGiven = true;
        // The generation gets copies of the service's list and record.
        generation->pTList = mOpen.pTList;
        generation->pService = mOpen.pService;
        bindDocument(*generation);
        // The engine runs the whole generation; its outcome is checked only after the booklet has
        // been kept or dropped.
        const cOutcome run = mEngine->generate(*generation);
        // Hidden whatever the outcome, before the booklet is taken over.
        mProgress->finish();
        // A booklet that was made but is incomplete stays open with the reason shown.
        if (generation->pPublisherDocument.wordDocument() && generation->pPublisherDocument.pDocument.pID > 0) {
            // Otherwise the generation is destroyed at the end of this block and no booklet stays.
            mDocument = std::move(generation);
            mDocument->pPublisherDocument.mDoZoom(getZoom(true));
            mDocumentShown = true;
            updateToolbar(true);
        }
        setStatusText(QString());
        restoreCursor();
        // mBusy is cleared before any failure message shows.
        mBusy = false;
        if (!run)
            gPrompt().show(run.reason(), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
        // generated reports the engine's outcome, even when a booklet was kept.
        emit generated(bool(run));
    } catch (...) {
        mProgress->finish();
        restoreCursor();
        mBusy = false;
        frame.handle();
        emit generated(false);
    }
}

// The preview shows the imposed sheets as they will be printed, in the
// window: the output is written as PDF and drawn beside the document.
void fPublisher::previewSheets(cTeskPublisherDocument& open)
{
    QTemporaryFile file(COSInfo::TempPath() + "sorvand-sheets-XXXXXX.pdf");
    // The file outlives this object, which only reserves the name; AddGarbageFile has it removed
    // when unload cleans up.
    file.setAutoRemove(false);
    if (!file.open())
        return;
    const QString pdf = file.fileName();
    file.close();
    AddGarbageFile(pdf);
    // Set only for this one print and cleared afterwards.
    open.pOutputPdfFile = pdf;
    const bool written = open.mPrintDocument("ID_SHEETS", mPrintFormat);
    open.pOutputPdfFile.clear();
    // When nothing was written, the sheet pane keeps what it showed.
    if (!written)
        return;
    // Loaded into the document the sheet view already shows.
    mSheets->load(pdf);
    // The title names the booklet by the template title last pressed or selected.
    mSheetPane->findChild<QLabel*>("sheetTitle")->setText(sorvand::uiText(1019) + QStringLiteral(" \u2013 ") + mDocumentTitle);
    if (!mSheetPane->isVisible()) {
        mSheetPane->show();
        const QList<int> sizes = mSplitter->sizes();
        // The space of the right side and the sheets is split in two: 861 pixels give 430 and 431.
        // A pane that is already shown keeps the sizes the user set.
        const int shared = sizes.value(1) + sizes.value(2);
        mSplitter->setSizes({sizes.value(0), shared / 2, shared - shared / 2});
    }
}

// Before another page takes the preview: the shown booklet is saved and the
// document object lets go of the office's document, which the preview then
// closes. The record stays for the next generation.
void fPublisher::leaveDocument()
{
    // Only a shown booklet is saved; one that is kept but hidden is only cleaned up.
    if (cTeskPublisherDocument* open = shownDocument())
        open->mSaveDocument(false);
    if (mDocument)
        mDocument->pPublisherDocument.mCleanUp();
    mDocumentShown = false;
}

void fPublisher::goHome()
{
    leaveDocument();
    const auto listed = listedTemplates();
    const QString first = listed.empty() ? QString() : templatePage(*listed.front());
    // The first template's page is tried first, then the application's index page, then a blank
    // page.
    mView->Navigate(!first.isEmpty() && FileExists(first) ? first
                    : FileExists(homePage())            ? homePage()
                                                        : cDocumentPreview::kBlank);
    updateToolbar(false);
}

void fPublisher::newDocument()
{
    // The page shown next replaces the booklet in the preview; its versions
    // go with it.
    leaveDocument();
    // The booklet and its versions are removed only when there was one.
    if (mDocument) {
        mDocument.reset();
        gBackupFiles().mClean();
    }
    const cPageTemplate* page = pressedTemplate();
    const QString description = page != nullptr ? templatePage(*page) : QString();
    // With no pressed template, or no page for it, home is shown instead.
    if (!description.isEmpty() && FileExists(description))
        mView->Navigate(description);
    else
        goHome();
    updateToolbar(false);
}

void fPublisher::onPreviewLink(const QUrl& url, bool* cancel)
{
    const QString link = url.toString();
    // Links without the marker load as usual.
    if (!link.contains("BrelEVENT", Qt::CaseInsensitive))
        return;
    *cancel = true;
    if (link.contains("BrelGenerateDocument", Qt::CaseInsensitive)) {
        // Queued, so the command runs after the preview's navigation handling has returned.
        QMetaObject::invokeMethod(this, [this] { runCommand("ID_GENERATE_DOCUMENT"); }, Qt::QueuedConnection);
        return;
    }
    if (!link.contains("BrelSHowNext", Qt::CaseInsensitive))
        return;
    // "_00" to "_07" name the filter template to show; the last one found wins.
    int chosen = -1;
    // The search ascends, so a link holding both _01 and _05 chooses 5.
    for (int entry = 0; entry < 8; ++entry) {
        if (link.contains(QStringLiteral("_0%1").arg(entry)))
            chosen = entry;
    }
    QComboBox* box = mToolbar.box("ID_FILTER_TEMPLATES");
    // Only positions the filter box has are chosen.
    if (chosen >= 0 && box->count() > chosen)
        QMetaObject::invokeMethod(this, [this, chosen] { chooseFilterTemplate(chosen); }, Qt::QueuedConnection);
}

void fPublisher::switchPanel(bool shown)
{
    if (shown) {
        mLeftPane->show();
        // A width remembered from hiding is given back; 0 lets the splitter decide.
        if (mLeftPaneWidth > 0)
            setLeftPaneWidth(mLeftPaneWidth);
    } else {
        // The current width is kept before hiding.
        mLeftPaneWidth = mSplitter->sizes().value(0);
        mLeftPane->hide();
    }
}

// Closes the print masks' list once a mask was applied; the masks ask from
// inside the list's own events.
void fPublisher::mHidePanel()
{
    // Queued, so the list is taken down after the masks return from their event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            mLoadMask->setChecked(false);
            initListPane();
        },
        Qt::QueuedConnection);
}

bool fPublisher::saveMask(const QString& name)
{
    const cPageTemplate* page = pressedTemplate();
    // Needs a pressed template and a name that is not blank; the name is stored trimmed.
    if (page == nullptr || name.trimmed().isEmpty())
        return false;
    showHourglass();
    cPrintMasks masks;
    sorvand::setHostValues(masks, hostContext());
    masks.pTList = &mOpen.pTList;
    masks.pLiturgyTemplateID = mOffer.pLiturgyTemplateID;
    masks.pPageTemplateGUID = page->pGUID;
    masks.pMaskName = name.trimmed();
    // The mask is made from the service's list as it stands now.
    const bool saved = masks.mSaveMask();
    restoreCursor();
    return saved;
}

// The print masks' list: shown while the load button is pressed.
void fPublisher::loadMasks(bool pressed)
{
    const cPageTemplate* page = pressedTemplate();
    // A release, or a press with no template, closes the list and leaves the button up.
    if (!pressed || page == nullptr) {
        mLoadMask->setChecked(false);
        initListPane();
        return;
    }
    showHourglass();
    // The documents and versions lists share the pane, so their tools go up first.
    releaseTool("ID_OPEN");
    releaseTool("ID_FIND_LAST_VERSION");
    initListPane();
    // The booklet is left and the home page shown while masks are chosen.
    goHome();
    // The masks and their view live until initListPane, and each points at the other.
    mMasks = std::make_unique<cPrintMasks>();
    sorvand::setHostValues(*mMasks, hostContext());
    mMaskView = std::make_unique<cMaskListView>(mList);
    mMasks->pTList = &mOpen.pTList;
    mMasks->pctList = mMaskView.get();
    mMasks->pfParent = this;
    mMasks->pLiturgyTemplateID = mOffer.pLiturgyTemplateID;
    mMasks->pPageTemplateGUID = page->pGUID;
    mMaskView->pMasks = mMasks.get();
    // Reads every mask of this template into the view; false when there are none.
    const bool listed = mMasks->mReadAll();
    restoreCursor();
    if (listed) {
        showListPane(1103, QString());
        return;
    }
    // With no masks the user is told, and the button goes up.
    gPrompt().show(sorvand::uiText(1104), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
    mLoadMask->setChecked(false);
    initListPane();
}

void fPublisher::showPrintMaskMenu()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMenu menu(this);
            QAction* remove = menu.addAction(QIcon::fromTheme("edit-delete"), sorvand::uiText(1100));
            // The menu opens at the cursor, as the request gives no position.
            if (menu.exec(QCursor::pos()) == remove)
                deleteSelectedMask();
        },
        Qt::QueuedConnection);
}

void fPublisher::updateMaskButtons()
{
    // Both buttons follow whether a template is pressed.
    mSaveMask->setEnabled(mPressed >= 0);
    mLoadMask->setEnabled(mPressed >= 0);
}

void fPublisher::deleteSelectedMask()
{
    // Needs a masks list with a selected row.
    if (!mMasks || mMaskView->selectedIndex() < 0)
        return;
    // Deleting the last mask closes the list and releases the button.
    if (mMasks->mDeletePrintMask() && mList->count() == 0) {
        mLoadMask->setChecked(false);
        initListPane();
    }
}

int fPublisher::getZoom(bool fromTools) const
{
    // From the box: the code in its item data, as filled in mInitialize.
    if (!fromTools)
        return mToolbar.box("ID_ZOOM")->currentData().toInt();
    // From the tools: show all gives 8, fit width 7, and otherwise actual size gives 6.
    if (mToolbar.pressed("ID_SHOW_ALL"))
        return 8;
    if (mToolbar.pressed("ID_SHOW_FIT_WIDTH"))
        return 7;
    return 6;
}

void fPublisher::applyZoomTool(const QString& id)
{
    // Any ID other than the first two counts as show all.
    const int code = id == "ID_SHOW_ACTUAL_SIZE" ? 6 : id == "ID_SHOW_FIT_WIDTH" ? 7 : 8;
    mZoomUpdating = true;
    // The box follows the tool under mZoomUpdating.
    mToolbar.box("ID_ZOOM")->setCurrentIndex(code == 6 ? 6 : code == 7 ? 5 : 8);
    mZoomUpdating = false;
    // Only a shown booklet is zoomed; otherwise the choice waits for the next booklet.
    if (cTeskPublisherDocument* open = shownDocument())
        open->mDoZoom(code);
}

void fPublisher::applyZoomBox()
{
    // Ignores index changes made by this code.
    if (mZoomUpdating)
        return;
    if (cTeskPublisherDocument* open = shownDocument())
        open->mDoZoom(getZoom(false));
}

void fPublisher::mUpdateToolbar(bool enabled)
{
    // The document's public way to set the tools.
    updateToolbar(enabled);
}

void fPublisher::updateToolbar(bool enabled)
{
    // Sheets of a document that is not shown any more are stale.
    if (!enabled)
        mSheetPane->hide();
    // Every document tool is set, the zoom box included through its holder action.
    for (const char* id : cToolbar::documentTools())
        mToolbar.setEnabled(id, enabled);
}

void fPublisher::setStatusText(const QString& text)
{
    mStatusText->setText(text);
    // The new text paints at once, even during long work.
    cStatusProgress::breathe();
}

void fPublisher::showFailure(int message, const QString& reason)
{
    // The reason, when there is one, follows a blank line.
    const QString text = reason.isEmpty() ? sorvand::uiText(message) : sorvand::uiText(message) + "\n\n" + reason;
    gPrompt().show(text, gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
}

cTeskPublisherDocument* fPublisher::currentDocument() const
{
    // Null while no booklet is held.
    return mDocument ? &mDocument->pPublisherDocument : nullptr;
}

cTeskPublisherDocument* fPublisher::shownDocument() const
{
    // A booklet that is kept but not in the preview counts as none here.
    return mDocumentShown ? currentDocument() : nullptr;
}

// --- unload ---

void fPublisher::closeEvent(QCloseEvent* event)
{
    // unload runs before the close is accepted.
    unload();
    event->accept();
}

void fPublisher::unload()
{
    // Runs only once, because both the destructor and closeEvent call it.
    if (mUnloaded)
        return;
    mUnloaded = true;
    cErrFrame frame("fPublisher.unload");
    try {
        // The two-state tools go up before the document is left.
        mToolbar.setPressed("ID_OPEN_IN_MSWORD", false);
        mToolbar.setPressed("ID_OPEN", false);
        mToolbar.setPressed("ID_FIND_LAST_VERSION", false);
        // The resource browser is let go first.
        mBrowser.reset();
        // Nothing typed into the booklet is lost when the window goes.
        const bool shown = mDocumentShown;
        leaveDocument();
        if (mStarted) {
            cWinPosition position;
            position.pForm = this;
            // The window's key joins edition and user: edition 358 and user 7 give "3587".
            position.pWinID = QString::number(pVersion) + QString::number(pUser);
            // A hidden pane stores the width it had before hiding; a visible pane, or one never
            // hidden, stores its current width.
            position.pLeftPaneWidth = mLeftPane->isVisible() || mLeftPaneWidth == 0 ? mSplitter->sizes().value(0)
                                                                                     : mLeftPaneWidth;
            // Written only after a successful start-up, so a failed start leaves the stored
            // position as it was.
            position.mWrite();
            const CSettings settings;
            // The options are written back under the names mInitialize reads.
            settings.WriteSetting("BrelRemoveLineBreakesInSongs", mRemoveLineBreaks->isChecked() ? "1" : "0");
            settings.WriteSetting("ShowPrintOutline", mShowPrinted->isChecked() ? "1" : "0");
            settings.WriteSetting("RemoveOptionalItems", mRemoveOptional->isChecked() ? "1" : "0");
        }
        // The preview is blanked only if it showed the booklet.
        if (shown)
            mView->Navigate(cDocumentPreview::kBlank);
        // The holder goes only after the booklet has been saved and released.
        mDocument.reset();
        gBackupFiles().mClean();
        // Removes files registered with AddGarbageFile, such as the sheet PDFs.
        cleanGarbageFiles();
    } catch (...) {
        frame.handle();
    }
}
