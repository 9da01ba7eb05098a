#pragma once

#include "document/cDocumentPreview.h"
#include "document/word/cWordApplication.h"
#include "document/word/cWordFrame.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTextBrowser;

// The preview of the main window: HTML pages (the home page, the page
// templates' descriptions) in a text browser, and the booklet itself live
// and editable, drawn by an office instance of its own into a native child
// window. "About:Blank" shows an empty page.
//
// The office runs in its own process: when it dies the view says so in
// place and offers a restart; the file keeps its last saved state. The
// document side (cDocumentPreview) is what the publisher document drives.
class cDocumentView : public QWidget {
    Q_OBJECT
public:
    explicit cDocumentView(QWidget* parent = nullptr);
    ~cDocumentView() override;

    // Shows an HTML page (.htm, .html), a word-processor file, or nothing
    // for "About:Blank". navigateComplete follows in every case.
    void Navigate(const QString& target);
    QString LocationURL() const;

    cDocumentPreview& preview() { return mPreview; }
    // The office instance of the view, while it runs.
    std::optional<cWordApplication> application() const { return mWord; }
    QTextBrowser* htmlView() const { return mHtml; }
    // The native window the office draws into.
    QWidget* officeHost() const { return mHost; }
    bool officeDead() const;
    // The page on top: the office's window, the HTML view, a blank page or
    // the office's death notice.
    QWidget* currentPage() const;

    // Gives the office's window the keyboard focus, or takes it back for a
    // widget of ours (the office keeps the X input focus otherwise).
    void focusDocument();
    void focusWidget(QWidget* widget);

    // Launches the view's office while the window waits for the user, so
    // that the first document does not wait for the office's start-up. Only
    // on an X display; a failure shows when a document is first loaded.
    void startOffice();
    // Starts a fresh office and shows the last document again.
    bool restartOffice();
    // Why the last start or load failed; empty after a success.
    QString lastError() const { return mError; }

signals:
    void navigateComplete(const QString& location);
    // A link of an HTML page; setting cancel keeps the page.
    void beforeNavigate(const QUrl& url, bool* cancel);
    // The office ended on its own; the view shows its message.
    void officeDied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class cView;
    friend class cView;

    static cWordApplication::cOptions officeOptions();
    void prepareFrame();
    void showPage(QWidget* page);
    void onOfficeQuit();

    cDocumentPreview mPreview;
    std::unique_ptr<cView> mView;
    std::optional<cWordStart> mStarting;
    std::optional<cWordApplication> mWord;
    std::optional<cWordFrame> mFrame;
    QStackedLayout* mStack = nullptr;
    QWidget* mBlank = nullptr;
    QTextBrowser* mHtml = nullptr;
    QWidget* mHost = nullptr;
    QWidget* mDeath = nullptr;
    QPushButton* mRestart = nullptr;
    QString mLocation = cDocumentPreview::kBlank;
    QString mLastDocument;
    QString mError;
    bool mDead = false;
};
