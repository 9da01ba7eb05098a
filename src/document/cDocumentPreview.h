#pragma once

#include "document/word/cWordApplication.h"
#include "document/word/cWordFrame.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What stands for the window's embedded browser while documents are built:
// it shows one file at a time. A word-processor file is loaded into the
// long-lived hidden LibreOffice instance of the preview; "About:Blank"
// shows nothing. It reports when a navigation is complete, hands out the
// hosted document, and saves it back (as a Word 97 document, whatever the
// loaded file was: a template copy is saved as a document).
//
// This object has no widget. Without a frame the document is loaded hidden
// (for generation and output without a window); the window's document view
// gives it a frame inside its widget, and documents are then shown there,
// live and editable. Without a frame the instance comes from a provider
// (tests share one) or is the preview's own; a dead instance is replaced on
// the next navigation.
// The window's side of the preview: told before every navigation (so that
// it can make its frame ready and show the right page) and after it.
class iPreviewView {
public:
    virtual ~iPreviewView() = default;
    virtual void navigating(const QString& target) = 0;
    virtual void navigated(const QString& location) = 0;
};

class cDocumentPreview {
public:
    static inline const QString kBlank = QStringLiteral("About:Blank");

    // With its own instance, started on the first navigation to a file.
    cDocumentPreview();
    // With the instance the provider returns (asked on every navigation).
    explicit cDocumentPreview(std::function<cWordApplication()> provider);
    ~cDocumentPreview();
    cDocumentPreview(const cDocumentPreview&) = delete;
    cDocumentPreview& operator=(const cDocumentPreview&) = delete;

    // Shows the file ("About:Blank" for nothing), closing what was shown
    // without saving. saveTo names the file Save writes (the file itself
    // when empty). A file that cannot be loaded leaves the preview blank;
    // completion is reported either way.
    void Navigate(const QString& file, const QString& saveTo = QString());
    void ShowBlank() { Navigate(kBlank); }
    // Called after every navigation.
    std::function<void()> onNavigateComplete;
    // The widget that shows the preview, if any.
    iPreviewView* pView = nullptr;

    // The file shown, or "About:Blank".
    QString LocationURL() const { return mLocation; }
    // The hosted word-processor document; empty while blank.
    std::optional<cWordDocument> Document() const { return mDocument; }
    // The instance of the shown document (none before the first document).
    std::optional<cWordApplication> Application() const { return mApplication; }
    // Why the last navigation showed nothing; empty after a success.
    QString LoadError() const { return mLoadError; }

    // Writes the shown document to its file: to a new file beside it that is
    // checked and then renamed over it. A failure throws cFailure and leaves
    // the file as it was.
    void Save();

    // Shows later documents in the frame (its instance is used); what is
    // shown now is closed. clearFrame goes back to hidden documents.
    void setFrame(const cWordFrame& frame);
    void clearFrame();

private:
    void close();
    // The instance for the next document: the provider's, or the preview's
    // own while it runs (a new one after it died).
    cWordApplication application();

    std::function<cWordApplication()> mProvider;
    std::optional<cWordFrame> mFrame;
    std::optional<cWordApplication> mApplication;
    std::optional<cWordDocument> mDocument;
    QString mLocation = kBlank;
    QString mSaveTo;
    QString mLoadError;
};
