/*
 * Tests cShowWord, which opens a copy of the booklet in a visible Writer window of its own and
 * raises eWordIsQuitting when that instance ends. They also test the publisher document handing
 * its booklet to that viewer and taking it back. The fixture copies the booklet to viewer.doc,
 * counts quit events and checks that the active document is that copy. Tests drive the office
 * directly by closing, editing or quitting, and then call settle() so that any extra prompt or
 * quit event would still be caught.
 */
#include "cViewFixture.h"

#include "document/cShowWord.h"
#include "resources/cStringTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

// If the file cannot be opened, the result is empty.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// The word viewer: the booklet in a visible Writer window of its own.
class cShowWordTest : public cViewTest {
protected:
    void SetUp() override
    {
        cViewTest::SetUp();
        // The base SetUp may skip (no display) or fail (suite setup); in either case no viewer is
        // started.
        if (IsSkipped() || HasFatalFailure())
            return;
        file = bookletCopy("viewer.doc");
        viewer.pFileName = file;
        // Counts quit events; the tests expect exactly one per instance.
        viewer.eWordIsQuitting = [this] { ++quits; };
        ASSERT_TRUE(viewer.mShow());
        word = viewer.application();
        ASSERT_TRUE(word && word->Visible());
        doc = word->ActiveDocument();
        ASSERT_EQ(QFileInfo(doc->FullName()).fileName(), "viewer.doc");
    }
    // Waits a moment for events that must not come.
    void settle() { waitFor([] { return false; }, 800); }

    cShowWord viewer;
    QString file;
    std::optional<cWordApplication> word;
    std::optional<cWordDocument> doc;
    int quits = 0;
};

TEST_F(cShowWordTest, AnUnchangedDocumentClosesWithoutAQuestionAndTheInstanceQuits)
{
    // An unchanged document closes with no prompt, one quit event, no running instance and the
    // file bytes unchanged.
    const QByteArray before = contentOf(file);
    doc->Close();
    ASSERT_TRUE(waitFor([&] { return quits > 0; }));
    settle();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_FALSE(word->isRunning());
    EXPECT_EQ(contentOf(file), before);
}

TEST_F(cShowWordTest, ChangesAreKeptOnYesAndDroppedOnNo)
{
    // No runs first; that round ends the instance, so the Yes round cleans up and shows the viewer
    // again.
    for (const ePromptAnswer answer : {ePromptAnswer::No, ePromptAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        if (answer == ePromptAnswer::Yes) {
            quits = 0;
            // quits is reset so the count covers only this round.
            viewer.mCleanUp();
            viewer.eWordIsQuitting = [this] { ++quits; };
            ASSERT_TRUE(viewer.mShow());
            word = viewer.application();
            doc = word->ActiveDocument();
        }
        prompt->shown.clear();
        prompt->answer = answer;
        const QByteArray before = contentOf(file);
        doc->Range(2, 2).InsertAfter("Changed in Writer");
        doc->Close();
        ASSERT_TRUE(waitFor([&] { return quits > 0; }));
        settle();
        EXPECT_EQ(quits, 1);
        ASSERT_EQ(prompt->shown.size(), 1u);
        EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1177));
        // The question is text 1177 with Yes and No buttons.
        EXPECT_EQ(prompt->shown[0].buttons, ePromptButtons::YesNo);
        // The file changes only when the answer is Yes.
        EXPECT_EQ(contentOf(file) != before, answer == ePromptAnswer::Yes);
    }
}

TEST_F(cShowWordTest, ClosingAnotherDocumentOrThePreviewAsksNothingAndKeepsTheInstance)
{
    // Closing a second document in the same instance asks nothing and keeps the instance running.
    cWordDocument other = word->Documents().Add();
    other.Content().InsertAfter("another document");
    other.Close();
    settle();
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_TRUE(word->isRunning());

    doc->Range(2, 2).InsertAfter("Changed in Writer");
    // The loop waits until the office has actually switched to print preview; closing from there
    // asks nothing, even with an unsaved change, and raises no quit event.
    doc->ActiveWindow().View().setType(wdPrintPreview);
    // a shown office switches its view when it gets to it
    QElapsedTimer waited;
    waited.start();
    while (doc->ActiveWindow().View().Type() != wdPrintPreview && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(doc->ActiveWindow().View().Type(), wdPrintPreview);
    doc->Close();
    settle();
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_TRUE(word->isRunning());
    EXPECT_EQ(quits, 0);
}

TEST_F(cShowWordTest, QuittingTheWordProcessorRaisesTheEventOnce)
{
    // Quitting the application raises the event, and settle() then checks that no second event
    // follows.
    word->Quit();
    ASSERT_TRUE(waitFor([&] { return quits > 0; }));
    settle();
    EXPECT_EQ(quits, 1);
}

// The publisher document hands the booklet to the viewer and takes it back.
TEST_F(cViewTest, OpenInTheWordProcessorAndTakeItBack)
{
    const QString file = bookletCopy();
    auto doc = show(file);
    ASSERT_TRUE(doc->wordDocument());
    // Zoom code 3 (75 %) is set before the handoff so the test can check that it is applied again
    // on return.
    doc->mDoZoom(3);
    QList<bool> toolbar;
    // Records each editable flag the document passes to its toolbar.
    doc->mUpdateToolbar = [&](bool editable) { toolbar << editable; };

    // Handing off reports the toolbar as not editable and blanks the view.
    ASSERT_TRUE(doc->mOpenInMSWord());
    EXPECT_EQ(toolbar, QList<bool>({false}));
    EXPECT_EQ(view().LocationURL(), cDocumentPreview::kBlank) << "nothing editable while Writer has it";
    ASSERT_NE(doc->showWord(), nullptr);
    cWordApplication writer = *doc->showWord()->application();
    writer.ActiveDocument().Range(2, 2).InsertAfter("Changed in Writer");
    // Yes saves the edit into the file when Writer closes.
    prompt->answer = ePromptAnswer::Yes;
    writer.ActiveDocument().Close();

    // The second toolbar call comes when the document is taken back: editable again, the viewer
    // released, and the same file reloaded with the edit and the 75 % zoom.
    ASSERT_TRUE(waitFor([&] { return toolbar.size() == 2; }, 20000));
    EXPECT_EQ(toolbar, QList<bool>({false, true}));
    EXPECT_EQ(doc->showWord(), nullptr);
    ASSERT_TRUE(doc->wordDocument());
    EXPECT_EQ(view().LocationURL(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(doc->wordDocument()->Content().Text().contains("Changed in Writer"));
    EXPECT_EQ(doc->wordDocument()->ActiveWindow().View().Zoom().Percentage(), 75) << "the zoom is applied again";
}
