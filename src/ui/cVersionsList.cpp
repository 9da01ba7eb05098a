/*
 * Fills a list widget with the saved versions kept by the backup-file store, and restores one over
 * the window's document when its row is double-clicked. mShow and mRestore both read gBackupFiles,
 * so a row number in the list is an index into its pFiles. The document is fetched through
 * pDocument at the moment of restoring, and a successful restore is announced with
 * versionRestored.
 */
#include "ui/cVersionsList.h"

#include "document/cTeskPublisherDocument.h"
#include "infra/cErrFrame.h"
#include "infra/cPrompt.h"
#include "infra/cSystemFormats.h"
#include "infra/mMain.h"
#include "resources/cStringTable.h"

#include <QListWidget>

cVersionsList::cVersionsList(QListWidget* list, QObject* parent) : QObject(parent), mList(list)
{
    // The row of the clicked item is its position in pFiles, because mShow lists the rows in the
    // same order.
    connect(mList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { mRestore(mList->row(item)); });
}

bool cVersionsList::mShow()
{
    cErrFrame frame("fPublisher.showPreviousVersions");
    bool result = false;
    try {
        mList->clear();
        const QStringList rows = gBackupFiles().mListRows();
        // With nothing saved, the list stays empty, the message is shown and the result is false.
        if (rows.isEmpty()) {
            gPrompt().show(sorvand::uiText(1182), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
            return result;
        }
        mList->addItems(rows);
        // The first row is selected so the list has a current item.
        mList->setCurrentRow(0);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cVersionsList::mRestore(int row)
{
    cErrFrame frame("fPublisher.restoreFile");
    bool result = false;
    try {
        const std::vector<cBackupFile>& versions = gBackupFiles().pFiles;
        cTeskPublisherDocument* document = pDocument ? pDocument() : nullptr;
        // No document, or a row outside the list, ends quietly with false.
        if (document == nullptr || row < 0 || row >= int(versions.size()))
            return result;
        // A copy: restoring saves first, which adds a version to the list.
        const cBackupFile version = versions[size_t(row)];
        const QString question = sorvand::uiText(1185) + version.pDocumentName + sorvand::uiText(1186)
                                 + cSystemFormats::generalDate(version.pSavedTime) + "?";
        // Any answer but Yes leaves the document as it was.
        if (gPrompt().show(question, gAppTitle(), ePromptIcon::Question, ePromptButtons::YesNo) != ePromptAnswer::Yes)
            return result;
        showHourglass();
        result = document->mRestoreVersion(version);
        restoreCursor();
        if (result)
            emit versionRestored(version);
    } catch (...) {
        // The cursor is restored here as well, because an exception can leave after showHourglass
        // has run.
        restoreCursor();
        frame.handle();
    }
    return result;
}
