#pragma once

#include "cTeskPublisher.h"
#include "engine/cEngine.h"
#include "entry/iPublisherWindow.h"
#include "templates/cPrintMasks.h"
#include "ui/cNewOpenDocument.h"
#include "ui/cToolbar.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QButtonGroup;
class QPdfDocument;
class QPdfView;
class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class QVBoxLayout;
class cBookletGeneration;
class cDocument;
class cDocumentView;
class cResourcesPane;
class cVersionsList;
class cMaskListView;
class cTeskPublisherDocument;
class cStatusProgress;

// The component's one window and the controller behind it: the toolbar,
// the template list, the outline with its include options, the list pane,
// the preview and the status bar. It maps widgets onto the engine's plain
// classes (include rules, page templates, generation) and keeps no rules of
// its own.
class fPublisher : public QMainWindow, public iPublisherWindow, public iDocumentListOwner, public iPrintMaskWindow {
    Q_OBJECT
public:
    // What an outline row prints, as its mark shows it.
    enum class eMark { Nothing, TitleOnly, ContentOnly, ScoreOnly, TitleContent, TitleScore, ContentScore, All };
    // Item data of an outline row: its row in the liturgy list, and its mark.
    static constexpr int kRowRole = Qt::UserRole + 1;
    static constexpr int kMarkRole = Qt::UserRole + 2;
    // The host's resource browser, as it registers it.
    static constexpr const char* kResourceBrowser = "VeldraBrowser.cVeldraBrowser";

    explicit fPublisher(QWidget* parent = nullptr);
    ~fPublisher() override;

    // iPlacedWindow
    int windowState() const override;
    void setWindowState(int state) override;
    QRect geometry() const override;
    void setGeometry(const QRect& rect) override;
    void resize(const QSize& size) override;
    QSize screenSize() const override;

    // iPublisherWindow
    long long hWnd() const override { return mHandle; }
    bool mInitialize() override;
    bool mReInitialize(int serviceID) override;
    void mOpenExistingDocument(int documentID) override;
    void postProcess() override;
    void setLeftPaneWidth(int width) override;
    void bringToFront() override;
    void showAndActivate() override;

    // iDocumentListOwner: the documents list's requests.
    void mLoadDocument(const cDocument& document) override;
    void showDocumentsMenu(const QPoint& at) override;
    void releaseOpenDocument() override;
    // The documents list's "Delete document" on its selected row.
    void deleteSelectedDocument();

    void mUpdateToolbar(bool enabled);
    // iPrintMaskWindow: the print masks' requests.
    void mHidePanel() override;
    void mUdatePrintVisibility() override;
    void showPrintMaskMenu() override;
    // Saves the pressed template's switches as a mask with the name (the
    // button asks for it); false without a pressed template or a name.
    bool saveMask(const QString& name);
    // Lists the pressed template's masks (pressed) or closes the list.
    void loadMasks(bool pressed);
    // Opens the page template's word-processor template with the desktop;
    // false when it has none on disk.
    bool openWordTemplate(const cPageTemplate& page);
    // A link of the preview's page, as a click on it asks (the window
    // answers its own events after the click).
    void onPreviewLink(const QUrl& url, bool* cancel);
    // The masks menu's "Delete Print mask" on the selected mask.
    void deleteSelectedMask();
    // Saves settings and placement, cleans the saved versions and the
    // temporary files; runs once, when the window closes or is destroyed.
    void unload();

    // Runs a tool's command as if the user had used it (ignored while the
    // window changes its own controls or is busy).
    void runCommand(const QString& id);
    // Presses the template button at the position (as a click does).
    void pressTemplate(int index);
    // Presses the template button with the GUID; false when none has it.
    bool pressTemplate(const QString& guid);
    // Chooses a filter template by its position in the box and lists its page templates.
    void chooseFilterTemplate(int position);
    // Clicks the outline row (a row of the liturgy list).
    void clickRow(int row);
    // Sets an include option of the current row as a click does
    // (1 title, 2 content, 4 score).
    void setIncludeOption(int option, bool on);
    // Shows every row, or only the rows that print something.
    void showPrintedRowsOnly(bool printedOnly);

    // What tests and the demo host look at.
    cToolbar& toolbar() { return mToolbar; }
    cDocumentView& documentView() { return *mView; }
    QTreeWidget* outline() const { return mOutline; }
    QTabWidget* tabs() const { return mTabs; }
    QSplitter* splitter() const { return mSplitter; }
    QScrollArea* templateArea() const { return mTemplateArea; }
    QLabel* servicePanel() const { return mServicePanel; }
    QLabel* statusText() const { return mStatusText; }
    QProgressBar* progressBar() const { return mProgressBar; }
    std::vector<QToolButton*> templateButtons() const { return mTemplateButtons; }
    QCheckBox* includeOption(int option) const;
    QCheckBox* lineBreakOption() const { return mRemoveLineBreaks; }
    QCheckBox* optionalItemsOption() const { return mRemoveOptional; }
    QPushButton* findScoresCommand() const { return mFindScores; }
    QRadioButton* filterButton(bool printedOnly) const { return printedOnly ? mShowPrinted : mShowAll; }
    QWidget* listPane() const { return mListPane; }
    QPushButton* saveMaskButton() const { return mSaveMask; }
    QPushButton* loadMaskButton() const { return mLoadMask; }
    QListWidget* list() const { return mList; }
    // The "Resources" tab's pane (made when a service is shown).
    cResourcesPane* resourcesPane() const { return mResources; }
    // The imposed sheets of the last preview, beside the document.
    QWidget* sheetPane() const { return mSheetPane; }
    QPdfDocument* sheets() const { return mSheets; }
    // The item of a liturgy-list row in the outline.
    QTreeWidgetItem* outlineItem(int row) const;
    // The open publisher document, if any, and the same while the preview shows it.
    cTeskPublisherDocument* currentDocument() const;
    cTeskPublisherDocument* shownDocument() const;
    const cOpenService& openService() const { return mOpen; }
    const cTemplateOffer& templateOffer() const { return mOffer; }
    int printFormat() const { return mPrintFormat; }
    bool busy() const { return mBusy; }
    // The zoom code to apply: from the zoom tools, or from the zoom box.
    int getZoom(bool fromTools) const;

signals:
    // The window is ready for the user: outline and templates shown.
    void ready();
    // A generation ended (done or failed) and the preview shows its result.
    void generated(bool done);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void paintBars();
    void captionControls();
    bool loadService();
    void readService();
    void resolveTemplates();
    void loadFilterTemplates();
    void loadPageTemplates();
    void loadIncludeSettings(const cPageTemplate& page);
    void updateIncludeRibbons(int row);
    void doRibbonClick(int index);
    void generateNewDocument();
    void leaveDocument();
    void goHome();
    void newDocument();
    void previewSheets(cTeskPublisherDocument& open);
    void openDocument(const cDocument& record);
    void bindDocument(cBookletGeneration& holder);
    void switchPanel(bool shown);
    void applyZoomTool(const QString& id);
    void applyZoomBox();
    void updateToolbar(bool enabled);
    void setStatusText(const QString& text);
    void showFailure(int message, const QString& reason = QString());
    void fillOutline();
    void refreshMark(QTreeWidgetItem* item);
    void applyRowFilter();
    void usePicture(int command, const QString& file);
    void resetEngine();
    void newOpenDocument();
    void initListPane();
    void showListPane(int heading, const QString& heightSetting);
    void storeListHeight();
    void releaseTool(const char* id);
    std::pair<int, int> templatePosition(const QString& guid) const;
    void selectTemplate(int filterPosition, int pagePosition);
    void showPreviousVersions();
    void updateMaskButtons();
    void startVeldraBrowser();
    QString homePage() const;
    QString templatePage(const cPageTemplate& page) const;
    cHostContext hostContext() const;
    const cPageTemplate* pressedTemplate() const;
    std::vector<const cPageTemplate*> listedTemplates() const;

    long long mHandle = 0;
    cToolbar mToolbar;
    std::unique_ptr<cEngine> mEngine;
    cOpenService mOpen;
    cTemplateOffer mOffer;
    int mPressed = -1;
    int mPrintFormat = 0;
    QString mDocumentTitle;
    std::unique_ptr<cBookletGeneration> mDocument;
    std::unique_ptr<cStatusProgress> mProgress;
    bool mLoading = true;
    bool mZoomUpdating = false;
    bool mRibbonUpdating = false;
    bool mBusy = false;
    bool mUnloaded = false;
    // The settings were read: unload writes them back.
    bool mStarted = false;
    bool mDocumentShown = false;
    int mLeftPaneWidth = 0;
    int mCurrentRow = -1;

    QLabel* mServicePanel = nullptr;
    QSplitter* mSplitter = nullptr;
    QWidget* mLeftPane = nullptr;
    QTabWidget* mTabs = nullptr;
    QScrollArea* mTemplateArea = nullptr;
    QWidget* mTemplateList = nullptr;
    QVBoxLayout* mTemplateLayout = nullptr;
    QButtonGroup* mTemplateGroup = nullptr;
    std::vector<QToolButton*> mTemplateButtons;
    QTreeWidget* mOutline = nullptr;
    QCheckBox* mIncludeTitle = nullptr;
    QCheckBox* mIncludeContent = nullptr;
    QCheckBox* mIncludeScore = nullptr;
    QRadioButton* mShowAll = nullptr;
    QRadioButton* mShowPrinted = nullptr;
    QCheckBox* mRemoveLineBreaks = nullptr;
    QCheckBox* mRemoveOptional = nullptr;
    QPushButton* mFindScores = nullptr;
    QPushButton* mSaveMask = nullptr;
    QPushButton* mLoadMask = nullptr;
    QWidget* mResourcesPage = nullptr;
    cResourcesPane* mResources = nullptr;
    std::unique_ptr<cNewOpenDocument> mDocumentList;
    std::unique_ptr<cVersionsList> mVersionsList;
    std::unique_ptr<cPrintMasks> mMasks;
    std::unique_ptr<cMaskListView> mMaskView;
    std::unique_ptr<iHostComponent> mBrowser;
    // The list pane's height when no height was stored (twips).
    static constexpr int kListHeightTwips = 1800;
    QSplitter* mRightPane = nullptr;
    QWidget* mListPane = nullptr;
    // The setting that keeps the showing list's height; empty for none.
    QString mListHeightSetting;
    QLabel* mListHeading = nullptr;
    QListWidget* mList = nullptr;
    cDocumentView* mView = nullptr;
    QWidget* mSheetPane = nullptr;
    QPdfDocument* mSheets = nullptr;
    QPdfView* mSheetView = nullptr;
    QLabel* mStatusText = nullptr;
    QProgressBar* mProgressBar = nullptr;
};
