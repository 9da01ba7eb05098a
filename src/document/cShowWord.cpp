/*
 * Shows the booklet in a visible, interactive office instance of its own and ends that instance
 * again. mShow starts the instance, connects its before-close and quit events, and opens
 * pFileName. The before-close handler asks about unsaved changes, but only for that file, and then
 * queues a quit. mCleanUp quits any instance still held, after disconnecting the quit event so
 * that eWordIsQuitting reports only quits the run did not make.
 */
#include "document/cShowWord.h"

#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "resources/cStringTable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

cShowWord::~cShowWord()
{
    mCleanUp();
}

bool cShowWord::mShow()
{
    cErrFrame frame("cShowWord.mShow");
    bool result = false;
    try {
        cWordApplication::cOptions options;
        options.interactive = true;
        mWordApp = cWordApplication(options);
        // The handlers are connected before the document opens, so no close or quit of this
        // instance goes unseen.
        mWordApp->onDocumentBeforeClose([this](cWordDocument& doc, bool& cancel) { mWordApp_DocumentBeforeClose(doc, cancel); });
        mWordApp->onQuit([this] {
            if (eWordIsQuitting)
                eWordIsQuitting();
        });
        mWordApp->setVisible(true);
        mWordApp->Documents().Open(pFileName);
        mWordApp->Activate();
        result = true;
    } catch (...) {
        // Any failure leaves the result false, and a partly set-up instance stays in mWordApp for
        // mCleanUp to quit.
        frame.handle();
    }
    return result;
}

bool cShowWord::mCleanUp()
{
    cErrFrame frame("cShowWord.mCleanUp");
    try {
        if (mWordApp) {
            // Our own quit is no news for the owner.
            mWordApp->onQuit(nullptr);
            mWordApp->Quit();
            mWordApp.reset();
        }
    } catch (...) {
        // A failing quit still drops the instance, so a later mCleanUp does nothing; the result is
        // true either way.
        mWordApp.reset();
        frame.handle();
    }
    return true;
}

void cShowWord::mWordApp_DocumentBeforeClose(cWordDocument& doc, bool&)
{
    cErrFrame frame("cShowWord.mWordApp_DocumentBeforeClose");
    try {
        // Closes made from print preview, and closes of any other document, are ignored; the path
        // compare ignores case.
        if (doc.ActiveWindow().View().Type() == wdPrintPreview)
            return;
        if (QFileInfo(doc.FullName()).absoluteFilePath().compare(QFileInfo(pFileName).absoluteFilePath(),
                                                                 Qt::CaseInsensitive) != 0)
            return;
        if (!doc.Saved()) {
            doc.ActiveWindow().setWindowState(wdWindowStateMinimize);
            const ePromptAnswer answer =
                gPrompt().show(sorvand::uiText(1177), gAppTitle(), ePromptIcon::Question, ePromptButtons::YesNo);
            if (answer == ePromptAnswer::Yes)
                doc.Save();
            // Marking it saved, whatever the answer, keeps the office from asking again while it
            // closes.
            doc.setSaved(true);
        }
        // Quit once the office has finished closing the document.
        cWordApplication word = *mWordApp;
        // The lambda holds its own cWordApplication rather than mWordApp, which mCleanUp may have
        // reset by the time the queued call runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [word]() mutable { word.Quit(); }, Qt::QueuedConnection);
    } catch (...) {
        frame.handle();
    }
}
