/*
 * Tests cPopulatePictures. First its layout function is checked alone, then the gallery fills a
 * scroll area with symbol pictures for a period or feast pictures by year. The fixture writes
 * pictures to disk, records them in the liturgy store and sets the folders in the ini file.
 * Pictures load in the background and report through picturesLoaded, while pStatusBar and
 * pProgress show progress.
 */
#include "support/cParish.h"

#include "engine/cEngine.h"
#include "ui/cPopulatePictures.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>

using eStore = cHostSchema::eStore;

// Large frames of 2865x3105 stack in one column, each 3195 lower (3105 + 90). Thumbnail frames of
// 1335x1575 stand in two columns 1425 apart (1335 + 90) and rows 1665 apart (1575 + 90). The
// pictures are 180 smaller than the frame width: 2685 and 1155. A count of 0 gives no frames.
TEST(PictureGalleryLayout, LargeFramesStandInOneColumnThumbnailsInTwo)
{
    struct cCase {
        int count;
        bool thumbnails;
        std::vector<QPoint> tops;
        QSize frame;
        QSize picture;
    };
    const cCase cases[] = {
        {3, false, {{0, 0}, {0, 3195}, {0, 6390}}, {2865, 3105}, {2685, 2685}},
        {5, true, {{0, 0}, {1425, 0}, {0, 1665}, {1425, 1665}, {0, 3330}}, {1335, 1575}, {1155, 1155}},
        {0, true, {}, {}, {}},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.count);
        const auto frames = cPopulatePictures::layoutFrames(c.count, c.thumbnails);
        ASSERT_EQ(frames.size(), c.tops.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].frame.topLeft(), c.tops[i]) << i;
            EXPECT_EQ(frames[i].frame.size(), c.frame);
            EXPECT_EQ(frames[i].picture.size(), c.picture);
            // The picture rectangle is given in the frame's own coordinates, hence the frame
            // placed at the origin.
            EXPECT_TRUE(QRect(QPoint(), c.frame).contains(frames[i].picture)) << "the picture lies inside its frame";
        }
    }
}

namespace {

// Pictures on disk and in the liturgy database: six symbols of period 2
// (one of them missing on disk) and a feast with pictures of three years.
class PictureGalleryTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        // Both folders are created and written to the ini file, so the gallery can find them.
        const QString symbols = parish->folder + "/Symbols/";
        const QString clips = parish->folder + "/Clips/";
        QDir().mkpath(symbols);
        QDir().mkpath(clips);
        parish->setIni("SymbolsPath", symbols);
        parish->setIni("ClipsPath", clips);
        // Seven symbol rows are linked to group 2. The file for s == 3 is not written, so six
        // exist on disk.
        for (int s = 0; s < 7; ++s) {
            const QString file = QStringLiteral("symbol%1.png").arg(s);
            const qlonglong id = parish->insert(eStore::Liturgy, {"INSERT INTO tbSymbols_Extra (Title, FileName) VALUES (?, ?)",
                                                                 {QStringLiteral("Symbol %1").arg(s), file}});
            parish->exec(eStore::Liturgy,
                         {"INSERT INTO tbSymbolsLink (SymbolID, GroupID) VALUES (" + QString::number(id) + ", 2)"});
            if (s != 3)
                picture(symbols + file, 800, 600);
        }
        // Feast 4 gets one calendar row and one 400x400 picture for each of the years 2022 to
        // 2024, all on 1 December.
        for (int year = 2022; year <= 2024; ++year) {
            const QString file = QStringLiteral("advent_%1.png").arg(year);
            parish->exec(eStore::Liturgy,
                         {"INSERT INTO tbCalenderData (Date, FeastRef, FullName, PictureRef, Per_ID, Day_Color) "
                          "VALUES (?, 4, '1. søndag i advent', ?, 2, 1)",
                          {QDateTime(QDate(year, 12, 1), QTime()), file}});
            picture(clips + file, 400, 400);
        }
        engine = std::make_unique<cEngine>(parish->host());
        gallery = std::make_unique<cPopulatePictures>(*engine, &scroll);
        gallery->pStatusBar = &status;
        gallery->pProgress = &progress;
    }

    static void picture(const QString& file, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        // A failing ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE(image.save(file));
    }

    bool waitForPictures()
    {
        // The spy is created before pending() is checked, so a signal sent in between is not
        // missed. When nothing is pending, the wait is skipped.
        QSignalSpy loaded(gallery.get(), &cPopulatePictures::picturesLoaded);
        return gallery->pending() == 0 || loaded.wait(10000);
    }

    QScrollArea scroll;
    QStatusBar status;
    QProgressBar progress;
    std::unique_ptr<cEngine> engine;
    std::unique_ptr<cPopulatePictures> gallery;
};

} // namespace

TEST_P(PictureGalleryTest, ThePeriodsSymbolsLoadAsThumbnailsWithProgress)
{
    gallery->pPeriod = 2;
    // The symbol missing on disk is skipped. The status text and the progress maximum are set
    // before loading finishes.
    ASSERT_TRUE(gallery->mPopulateToPeriod());
    ASSERT_EQ(gallery->pictures().size(), 6u) << "the symbol missing on disk is skipped";
    EXPECT_EQ(status.currentMessage(), "Loading images...");
    EXPECT_EQ(progress.maximum(), 6);
    ASSERT_TRUE(waitForPictures());
    // When loading ends, the status is cleared and the progress bar stands at the count.
    EXPECT_TRUE(status.currentMessage().isEmpty());
    EXPECT_EQ(progress.value(), 6);
    ASSERT_EQ(gallery->pPanels.size(), 6);
    EXPECT_EQ(gallery->pPanels[0]->title(), "Symbol 0");
    // Thumbnails share a row two at a time, so the first two panels have the same y.
    EXPECT_EQ(gallery->pPanels[1]->y(), gallery->pPanels[0]->y()) << "two to a row";
    for (QLabel* box : gallery->pImageControls) {
        EXPECT_FALSE(box->pixmap().isNull());
        EXPECT_LE(box->pixmap().width(), box->width()) << "scaled into its box";
    }
    scroll.resize(300, 420);
    EXPECT_FALSE(cTestEnvironment::keepScreenshot(scroll.grab().toImage(), temp.path(),
                                                  QStringLiteral("gallery-period-%1.png").arg(parish->sqlMode ? "pg" : "sqlite"))
                     .isEmpty());

    // Filling again leaves only the new frames.
    gallery->pPeriod = 99;
    // Period 99 has no symbols, so filling fails. Only one hidden panel is left and the earlier
    // frames are removed.
    EXPECT_FALSE(gallery->mPopulateToPeriod());
    EXPECT_EQ(gallery->pPanels.size(), 1);
    EXPECT_TRUE(gallery->pPanels[0]->isHidden());
}

TEST_P(PictureGalleryTest, TheFeastsPicturesStandLargeNewestFirst)
{
    // The three feast pictures are titled by year, newest first, in one column of large frames.
    // With only three pictures, no loading count is shown.
    gallery->pFeast = 4;
    gallery->pDate = QDate(2024, 12, 1);
    ASSERT_TRUE(gallery->mPopulateToFeast());
    ASSERT_TRUE(waitForPictures());
    ASSERT_EQ(gallery->pPanels.size(), 3);
    EXPECT_EQ(gallery->pPanels[0]->title(), "2024");
    EXPECT_EQ(gallery->pPanels[2]->title(), "2022");
    EXPECT_GT(gallery->pPanels[1]->y(), gallery->pPanels[0]->y()) << "one column";
    EXPECT_TRUE(status.currentMessage().isEmpty()) << "three pictures need no count";
    EXPECT_FALSE(gallery->pImageControls[2]->pixmap().isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, PictureGalleryTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
