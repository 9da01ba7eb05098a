/*
 * Checks the versions list against the global backup-file list and the fixture's recording prompt.
 * With no backups, mShow returns false, shows message 1182 and leaves the widget empty. After two
 * backups are pushed, it fills one row per backup, matching mListRows. Restoring needs a pDocument
 * callback; a double-click then asks a Yes/No question that names the document and its save time,
 * and a No answer emits no versionRestored.
 */
#include "support/cTestEnvironment.h"

#include "document/cTeskPublisherDocument.h"
#include "infra/cSystemFormats.h"
#include "resources/cStringTable.h"
#include "ui/cVersionsList.h"

#include <QListWidget>
#include <QSignalSpy>

using VersionsListTest = cGlobalsFixture;

TEST_F(VersionsListTest, ListsTheVersionsOldestFirstAndAsksBeforeRestoring)
{
    QListWidget widget;
    cVersionsList versions(&widget);
    EXPECT_FALSE(versions.mShow());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1182));
    EXPECT_EQ(widget.count(), 0);

    for (int minute : {5, 9}) {
        cBackupFile version;
        version.pDocumentName = "Høymesse";
        version.pSavedTime = QDateTime(QDate(2024, 12, 1), QTime(10, minute));
        gBackupFiles().pFiles.push_back(version);
    }
    ASSERT_TRUE(versions.mShow());
    ASSERT_EQ(widget.count(), 2);
    EXPECT_EQ(widget.item(1)->text(), gBackupFiles().mListRows().at(1));

    // Without a shown document nothing is asked; a No restores nothing.
    prompt->shown.clear();
    EXPECT_FALSE(versions.mRestore(1));
    EXPECT_TRUE(prompt->shown.empty());
    cTeskPublisherDocument document;
    versions.pDocument = [&] { return &document; };
    prompt->answer = ePromptAnswer::No;
    QSignalSpy restored(&versions, &cVersionsList::versionRestored);
    emit widget.itemDoubleClicked(widget.item(1));
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1185) + "Høymesse" + sorvand::uiText(1186)
                                         + cSystemFormats::generalDate(QDateTime(QDate(2024, 12, 1), QTime(10, 9))) + "?");
    EXPECT_EQ(prompt->shown[0].buttons, ePromptButtons::YesNo);
    EXPECT_EQ(restored.count(), 0);
    // The backup list is global, so it is emptied here to keep these two entries out of later
    // tests.
    gBackupFiles().pFiles.clear();
}
