#pragma once

#include "document/word/cWordDocument.h"
#include "document/word/cWordRange.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace wordImpl {
struct cSession;
} // namespace wordImpl

// The documents of one application.
class cWordDocuments {
public:
    // Opens a word-processor file (.doc, .dot, .odt, ...) for editing; a
    // template is opened as itself, not as a new document made from it.
    // A missing file, a file that is not a word-processor document and a
    // file another program holds open are failures.
    cWordDocument Open(const QString& fileName);
    // A new, empty document.
    cWordDocument Add();
    int Count() const;
    QList<cWordDocument> items() const;

    // Made by the layer.
    explicit cWordDocuments(std::shared_ptr<wordImpl::cSession> session);

private:
    std::shared_ptr<wordImpl::cSession> mSession;
};

// A handle on one private word-processor instance: a LibreOffice process of
// its own, started hidden with a throw-away profile. Copies share the
// instance; it ends on Quit or when the last handle goes, so an owner may
// drop its handle anywhere, also inside one of the instance's events. Every
// operation that fails, including one cut short by the instance dying,
// throws cFailure(errNo::WordProcessor, ...).
class cWordApplication {
public:
    struct cOptions {
        // The office program; empty for the one of the installed LibreOffice.
        QString program;
        // Start with a screen so that Visible can be switched on later; only
        // where a display exists.
        bool interactive = false;
        // Bound for the start-up, including a profile-building restart.
        int startTimeoutMs = 60000;
    };

    cWordApplication();
    explicit cWordApplication(const cOptions& options);
    ~cWordApplication();
    cWordApplication(const cWordApplication&) = default;
    cWordApplication& operator=(const cWordApplication&) = default;

    cWordDocuments Documents() const;
    // The selection of the active document (the last one opened or
    // activated); a failure when no document is open.
    cWordSelection Selection() const;
    cWordDocument ActiveDocument() const;

    bool Visible() const;
    // Showing needs a display and an instance started interactive.
    void setVisible(bool value);
    // Kept for the callers' bookkeeping: layout queries stay exact while
    // updating is off, so the office's own view locking is not used.
    bool ScreenUpdating() const;
    void setScreenUpdating(bool value);
    void ScreenRefresh();
    void Activate();
    // Ends the instance without saving anything and without asking;
    // bounded: the process is killed when it does not end in time.
    void Quit();
    // "7.4.7.2"
    QString Version() const;
    // The CUPS queue PrintOut uses; empty for the default printer.
    QString ActivePrinter() const;
    void setActivePrinter(const QString& printer);
    // The program PrintOut runs ("lp" unless changed).
    void setPrintProgram(const QString& program);

    bool isRunning() const;
    qint64 processId() const;
    // Ends every office this process runs at once and lets no new one
    // start: the calls waiting on them fail, and the run stops through its
    // ordinary failure path. Safe from any thread.
    static void stopAllOffices();
    // The office's own output.
    QString logFile() const;

    // Events, delivered on the thread that runs the Qt event loop.
    // Before a document closes; setting cancel keeps it open.
    void onDocumentBeforeClose(std::function<void(cWordDocument& doc, bool& cancel)> handler);
    // Before a document is saved (also from the office's own Save
    // command); setting cancel stops the save.
    void onDocumentBeforeSave(std::function<void(cWordDocument& doc, bool& saveAsUi, bool& cancel)> handler);
    // Once, when the instance ends for whatever reason.
    void onQuit(std::function<void()> handler);

private:
    friend class cWordFrame;
    friend class cWordStart;
    explicit cWordApplication(std::shared_ptr<wordImpl::cSession> session);
    std::shared_ptr<wordImpl::cSession> mSession;
};

// An office whose process is launched at once while the caller goes on (a
// window starts it when it opens, so the first document does not wait for
// the office's own start-up); application() waits for what is left of the
// start and connects. The same failures as cWordApplication's start, each
// where it arises. Dropped unconnected, the process is ended.
class cWordStart {
public:
    explicit cWordStart(const cWordApplication::cOptions& options);
    cWordApplication application();
    qint64 processId() const;

private:
    std::shared_ptr<wordImpl::cSession> mSession;
};
