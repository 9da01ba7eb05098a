/*
 * Tests the cNewOpenDocument list pane and the fDocOpen dialog on both database engines. SetUp
 * adds sample documents, builds an engine on the parish host, and binds the list to a QListWidget
 * and to cOwner, which records the calls back to the window. The list is filled by mShow after
 * pServiceID and pCurrentDocID are set. A double click loads a record. mDeleteSelected asks for
 * confirmation, lets the window release the open document, then removes the file and the row.
 */
#include "support/cParish.h"

#include "engine/cEngine.h"
#include "resources/cStringTable.h"
#include "ui/cNewOpenDocument.h"
#include "ui/fDocOpen.h"

#include <QFile>
#include <QListWidget>

namespace {

// The window's side of the list: what it was asked to do, and whether the
// document's file still existed when the window was told to let it go.
class cOwner : public iDocumentListOwner {
public:
    // Each loaded document is kept as a copy for later checks.
    void mLoadDocument(const cDocument& document) override { loaded.push_back(document); }
    void showDocumentsMenu(const QPoint&) override { ++menus; }
    void releaseOpenDocument() override
    {
        ++released;
        // Records whether the file still exists at the moment of release, which proves that
        // release comes before deletion.
        fileAtRelease = QFile::exists(watchedFile);
    }

    std::vector<cDocument> loaded;
    int menus = 0;
    int released = 0;
    QString watchedFile;
    bool fileAtRelease = false;
};

// Service 31 has three documents: two booklets of this program and the
// pastor's sermon, which has no publisher row.
class DocumentListTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // When cParishTest::SetUp leaves no parish, the rest of the setup is skipped.
        if (!parish)
            return;
        parish->addSampleDocuments();
        engine = std::make_unique<cEngine>(parish->host());
        list = std::make_unique<cNewOpenDocument>(*engine);
        list->setList(&control);
        list->pfParent = &owner;
        list->pServiceID = 31;
        list->pLocation = "Domkirken";
    }

    // The ID is padded with zeros to 8 digits: 7 gives Documents/00000007.DOC under the parish
    // folder.
    QString fileOf(int id) const { return parish->folder + QStringLiteral("/Documents/%1.DOC").arg(id, 8, 10, QLatin1Char('0')); }
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < control.count(); ++row)
            texts << control.item(row)->text();
        return texts;
    }

    std::unique_ptr<cEngine> engine;
    QListWidget control;
    cOwner owner;
    std::unique_ptr<cNewOpenDocument> list;
};

} // namespace

TEST_P(DocumentListTest, ListsThisProgramsBookletsWithTheOpenOnePreselected)
{
    // Document 7 is the second listed row, so row 1 is preselected. With ID 0, row 0 is selected.
    list->pCurrentDocID = 7;
    ASSERT_TRUE(list->mShow());
    EXPECT_EQ(rows(), (QStringList{"Program høymesse - Domkirken", "Program (kopi) - Domkirken"}));
    EXPECT_EQ(control.currentRow(), 1);

    list->pCurrentDocID = 0;
    ASSERT_TRUE(list->mShow());
    // A second mShow replaces the rows instead of adding to them.
    EXPECT_EQ(control.count(), 2) << "filled anew, not appended";
    EXPECT_EQ(control.currentRow(), 0);

    // Service 99 has no documents, so mShow returns false and leaves the list empty.
    list->pServiceID = 99;
    EXPECT_FALSE(list->mShow());
    EXPECT_EQ(control.count(), 0);
}

TEST_P(DocumentListTest, ADoubleClickOpensTheRecordWithItsPageTemplate)
{
    ASSERT_TRUE(list->mShow());
    // Row 1 holds document 7. The loaded record carries its name and page template GUID.
    emit control.itemDoubleClicked(control.item(1));
    ASSERT_EQ(owner.loaded.size(), 1u);
    EXPECT_EQ(owner.loaded[0].pID, 7);
    EXPECT_EQ(owner.loaded[0].pDocName, "Program (kopi)");
    EXPECT_EQ(owner.loaded[0].pPageTemplateGUID, "P-BOOK");

    // A row without a document ID does nothing.
    auto* empty = new QListWidgetItem("—", &control);
    // The document ID is taken from Qt::UserRole, so a row whose ID is 0 loads nothing.
    empty->setData(Qt::UserRole, 0);
    emit control.itemDoubleClicked(empty);
    EXPECT_EQ(owner.loaded.size(), 1u);
}

TEST_P(DocumentListTest, DeletingAsksWithNoAsDefaultAndLetsTheOpenDocumentGoFirst)
{
    list->pCurrentDocID = 7;
    owner.watchedFile = fileOf(7);
    ASSERT_TRUE(list->mShow());

    // Answering No keeps the file and both rows. The question is text 1201 followed by the row
    // text and "'?", with No as the default button.
    prompt->answer = ePromptAnswer::No;
    EXPECT_FALSE(list->mDeleteSelected());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1201) + "Program (kopi) - Domkirken'?");
    EXPECT_EQ(prompt->shown[0].buttons, ePromptButtons::YesNoDefaultNo);
    EXPECT_EQ(control.count(), 2);
    EXPECT_TRUE(QFile::exists(fileOf(7)));

    prompt->answer = ePromptAnswer::Yes;
    // Answering Yes releases the open document once, while its file still exists. The file and row
    // are then removed, the remaining row is selected, and pCurrentDocID is reset to 0.
    ASSERT_TRUE(list->mDeleteSelected());
    EXPECT_EQ(owner.released, 1);
    EXPECT_TRUE(owner.fileAtRelease) << "the window is told before the file goes";
    EXPECT_FALSE(QFile::exists(fileOf(7)));
    EXPECT_EQ(rows(), QStringList{"Program høymesse - Domkirken"});
    EXPECT_EQ(control.currentRow(), 0);
    EXPECT_EQ(list->pCurrentDocID, 0);

    // Another than the open document: the window is not disturbed; the last
    // row leaves an empty list.
    ASSERT_TRUE(list->mDeleteSelected());
    EXPECT_EQ(owner.released, 1);
    EXPECT_EQ(control.count(), 0);
    EXPECT_TRUE(QFile::exists(fileOf(6))) << "the sermon stays";
}

TEST_P(DocumentListTest, TheDialogListsNamesAndGivesTheChosenRecord)
{
    // The dialog lists names without the location. A double click stores the chosen record in
    // pDocument and accepts the dialog. For service 99, mInitialize fails and shows text 1178.
    fDocOpen dialog(*engine);
    dialog.pServiceID = 31;
    ASSERT_TRUE(dialog.mInitialize());
    EXPECT_EQ(dialog.windowTitle(), sorvand::uiText(1179));
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(0)->text(), "Program høymesse");
    EXPECT_TRUE(prompt->shown.empty());

    dialog.list()->setCurrentRow(1);
    emit dialog.list()->itemDoubleClicked(dialog.list()->item(1));
    ASSERT_TRUE(dialog.pDocument);
    EXPECT_EQ(dialog.pDocument->pID, 7);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    fDocOpen none(*engine);
    none.pServiceID = 99;
    EXPECT_FALSE(none.mInitialize());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1178));
    EXPECT_FALSE(none.pDocument);
}

// Each test runs once on SQLite and once on PostgreSQL, and engineName names the instances.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentListTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
