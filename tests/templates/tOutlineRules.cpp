/*
 * Tests cOutlineIncludeRules, which gives each line of a cTList service outline an include
 * setting, taken from the page template's settings or from defaults, then trims scores and
 * optional lines, adjusts one edition's outline and finds scores. fill() adds lines with
 * component, content and GUID values and a cLiturgyItem reading the liturgy store; setting()
 * inserts an include setting for page template P-BOOK and liturgy template 12; rules() builds the
 * object over the fixture's list and the parish's stores. Tests read each line's resulting setting
 * through of() and its values from the list.
 */
#include "support/cParish.h"

#include "service/cLiturgyItem.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"
#include "templates/cOutlineIncludeRules.h"

namespace {

using eStore = cHostSchema::eStore;

// One outline line; guid is the bookmark that settings are matched by.
struct cLine {
    QString text;
    int component;
    int content;
    QString guid;
};

class OutlineRulesTest : public cParishTest {
protected:
    void fill(const std::vector<cLine>& lines)
    {
        for (const cLine& line : lines) {
            // Add returns the new row's index, used for its values and its item object.
            const int row = list.Add(line.text);
            list.setItemValues("ComponentID", row, line.component);
            list.setItemValues("ContentID", row, line.content);
            list.setItemValues("GUID", row, line.guid);
            auto item = std::make_shared<cLiturgyItem>();
            item->pComponentID = line.component;
            item->pContentID = line.content;
            // Lines read from the liturgy store unless a test redirects one.
            item->pDataFile = parish->file(eStore::Liturgy);
            list.setItemObject(row, item);
        }
    }

    void setting(const QString& bookmark, int component, bool score)
    {
        // All settings share GUID 'S' and include title and content; only the score flag varies.
        parish->exec(eStore::Setup,
                     {"INSERT INTO tbBrelIncludeSettings (GUID, PageTemplateGUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, TitleMSWordStyle, IncludeContent, ContentMSWordStyle, IncludeScore, Version) VALUES ('S', 'P-BOOK', 12, "
                          + QString::number(component) + ", ?, -1, 'TemplateTitle', -1, 'TemplateContent', " + (score ? "-1" : "0") + ", 47)",
                      {bookmark}});
    }

    // Edition 47 and liturgy template 12 match the settings that setting() inserts.
    cOutlineIncludeRules rules(int version = 47, int liturgyTemplate = 12)
    {
        cOutlineIncludeRules made;
        made.pTList = &list;
        made.pLiturgyTemplateID = liturgyTemplate;
        made.pTeskIniFile = parish->ini;
        made.pRootPath = parish->rootPath;
        made.pSetupFile = parish->setupFile;
        made.pVersion = version;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        return made;
    }

    // Dereferences the line's setting, so it is valid only after loadIncludeSettings has run.
    const cIncludeSetting& of(int row) { return *list.ItemObject(row)->pIncludeSetting; }

    cTList list;
};

} // namespace

TEST_P(OutlineRulesTest, WithoutTemplateSettingsEveryLineGetsTheDefaults)
{
    fill({{"Hymn", 200, 100001, "BrelH"}, {"Branch", 220, 0, "BrelB"}, {"Main", 221, 0, "BrelM"},
          {"Reading", 203, 4, "BrelR"}, {"Kyrie", 13, 1, "BrelK"}});
    cOutlineIncludeRules outline = rules();
    // P-NONE has no settings: the load reports false, yet every line still gets a default setting.
    EXPECT_FALSE(outline.loadIncludeSettings("P-NONE"));
    struct cExpect {
        QString title, content;
        bool includeContent;
    };
    // By row, the expected defaults for components 200, 220, 221, 203 and 13; the two branch
    // components have no content style and leave content out.
    const cExpect expected[] = {{"TeskSongTitle", "TeskSongContent", true},
                                {"TeskBranch", "", false},
                                {"TeskMainBranch", "", false},
                                {"TeskReadingTitle", "TeskReadingContent", true},
                                {"TeskLiturgyItemTitle", "TeskLiturgyItemContent", true}};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(of(row).pTitleMSWordStyle, expected[row].title) << row;
        EXPECT_EQ(of(row).pContentMSWordStyle, expected[row].content) << row;
        EXPECT_TRUE(of(row).pIncludeTitle) << row;
        EXPECT_EQ(of(row).pIncludeContent, expected[row].includeContent) << row;
        // The default's bookmark is the line's GUID.
        EXPECT_EQ(of(row).pTeskBookmark, list.ItemValues("GUID", row).toString());
        EXPECT_TRUE(list.ItemValues("Status", row).toBool());
    }
}

TEST_P(OutlineRulesTest, ScoresAreKeptOnlyWhereTheyCanExist)
{
    // Content 5 has a music file; content 6 only an empty file name.
    parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (5, 'song5.png')"});
    parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (6, '')"});
    fill({{"Hymn", 200, 100001, "BrelH"}, {"Song with music", 209, 5, "BrelS5"}, {"Song without", 13, 6, "BrelS6"},
          {"Reading", 203, 4, "BrelR"}, {"[Optional hymn]", 200, 100002, "BrelO"}, {"Own text", 13, 10005, "BrelU"},
          {"Song without music", 209, 6, "BrelS7"}});
    // Row 5 reads from the service store, which has no music table; the test expects no prompt
    // from this.
    list.ItemObject(5)->pDataFile = parish->file(eStore::Service);
    for (const char* guid : {"BrelH", "BrelO"})
        setting(guid, 200, true);
    setting("BrelS5", 209, true);
    setting("BrelS7", 209, true);
    setting("BrelS6", 13, true);
    setting("BrelR", 203, true);
    setting("BrelU", 13, true);

    cOutlineIncludeRules outline = rules();
    // Row 4, whose text is in brackets, is the optional line to remove.
    outline.pRemoveOptionalItems = true;
    ASSERT_TRUE(outline.loadIncludeSettings("P-BOOK"));
    EXPECT_TRUE(of(0).pIncludeScore) << "a hymn keeps its score";
    EXPECT_TRUE(of(1).pIncludeScore) << "a song keeps the score of its music file";
    EXPECT_FALSE(of(6).pIncludeScore) << "a song without a music file has no score";
    EXPECT_FALSE(of(2).pIncludeScore) << "only an empty file name: no score";
    EXPECT_FALSE(of(3).pIncludeScore);
    EXPECT_FALSE(of(5).pIncludeScore) << "a user text has no music and its database no music table";
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_FALSE(of(4).pIncludeTitle) << "optional items are removed";
    EXPECT_FALSE(of(4).pIncludeContent);
    EXPECT_FALSE(of(4).pIncludeScore) << "a removed hymn leaves no score behind";
    EXPECT_TRUE(of(0).pIncludeTitle) << "the removal does not reach other lines";
    EXPECT_EQ(of(0).pTitleMSWordStyle, "TemplateTitle");

    cOutlineIncludeRules kept = rules();
    kept.pRemoveOptionalItems = false;
    // A second load over the same list with removal off hands row 4 its title and content again.
    kept.loadIncludeSettings("P-BOOK");
    EXPECT_TRUE(of(4).pIncludeTitle);
    EXPECT_TRUE(of(4).pIncludeContent);
}

TEST_P(OutlineRulesTest, LinesTheTemplateDoesNotCoverTakeTheirComponentsSettingOrNothing)
{
    fill({{"Hymn", 200, 100001, "BrelH"}, {"[Valgfri] Ekstra salme", 200, 100002, "BrelNEW"},
          {"Kyrie", 13, 1, "BrelK"}});
    // Only BrelH has a setting, with content and score off.
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelIncludeSettings (GUID, PageTemplateGUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, TitleMSWordStyle, IncludeContent, IncludeScore, Version) VALUES ('S', 'P-BOOK', 12, 200, 'BrelH', -1, 'TemplateTitle', 0, 0, 47)"});
    for (const bool removeOptional : {false, true}) {
        cOutlineIncludeRules outline = rules();
        outline.pRemoveOptionalItems = removeOptional;
        ASSERT_TRUE(outline.loadIncludeSettings("P-BOOK"));
        // BrelNEW has no setting of its own, so it takes the setting of its component 200,
        // BrelH's, and still follows the optional rule.
        EXPECT_EQ(of(1).pIncludeTitle, !removeOptional) << "the optional rule reaches an added line";
        EXPECT_FALSE(of(1).pIncludeContent) << "an added hymn prints as the template's hymns do";
        EXPECT_EQ(of(1).pTitleMSWordStyle, "TemplateTitle");
        // Kyrie's component 13 has no setting, so the line gets one that prints nothing.
        EXPECT_FALSE(of(2).pIncludeTitle) << "no setting of its component: nothing is printed";
        EXPECT_FALSE(of(2).pIncludeContent);
        // The status stays set on every line, including the one that prints nothing.
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(list.ItemValues("Status", row).toBool()) << row;
    }
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(OutlineRulesTest, LinesMatchedByComponentGetTheirOwnSetting)
{
    fill({{"Kyrie", 13, 1, "BrelK"}, {"Gloria", 13, 2, "BrelG"}});
    // BrelX has component 13; S2 and S3 carry the lines' bookmarks but component 201.
    setting("BrelX", 13, false);
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelIncludeSettings (GUID, PageTemplateGUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, IncludeContent, IncludeScore, Version) VALUES ('S2', 'P-BOOK', 12, 201, 'BrelK', -1, -1, 0, 47)"});
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelIncludeSettings (GUID, PageTemplateGUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, IncludeContent, IncludeScore, Version) VALUES ('S3', 'P-BOOK', 12, 201, 'BrelG', -1, -1, 0, 47)"});
    cOutlineIncludeRules outline = rules();
    ASSERT_TRUE(outline.loadIncludeSettings("P-BOOK"));
    // Both component-13 lines are matched to BrelX by component, as their bookmark settings have
    // another component.
    EXPECT_EQ(of(0).pTeskBookmark, "BrelX") << "the component's setting, as matched";
    // Each line gets its own copy of the setting, so changing one leaves the other as it was.
    EXPECT_NE(&of(0), &of(1));
    list.ItemObject(0)->pIncludeSetting->pIncludeTitle = false;
    EXPECT_TRUE(of(1).pIncludeTitle) << "switching one line leaves the other alone";
}

TEST_P(OutlineRulesTest, Edition1011TurnsTheFirstPrefaceIntoAHeading)
{
    // Under edition 1011 liturgy template 1 is adjusted and 5 is not.
    for (const auto& [liturgyTemplate, adjusted] : std::vector<std::pair<int, bool>>{{1, true}, {5, false}}) {
        list.Clear();
        fill({{"Preface", 13, 40, "BrelP"}, {"Preface 2", 13, 41, "BrelP2"}});
        cOutlineIncludeRules outline = rules(1011, liturgyTemplate);
        outline.loadIncludeSettings("P-NONE");
        // The first preface becomes component 220 with content 0, in both the list and its item,
        // and gets the branch style without content; the second stays 13.
        EXPECT_EQ(list.ItemValues("ComponentID", 0).toInt(), adjusted ? 220 : 13) << liturgyTemplate;
        EXPECT_EQ(list.ItemValues("ComponentID", 1).toInt(), 13);
        if (adjusted) {
            EXPECT_EQ(list.ItemValues("ContentID", 0).toInt(), 0);
            EXPECT_EQ(list.ItemObject(0)->pComponentID, 220);
            EXPECT_EQ(of(0).pTitleMSWordStyle, "TeskBranch");
            EXPECT_FALSE(of(0).pIncludeContent);
        }
    }
    list.Clear();
    fill({{"Eucharist", 13, 3887, "BrelE"}});
    cOutlineIncludeRules outline = rules(1011, 1);
    outline.loadIncludeSettings("P-NONE");
    // A content-3887 line under liturgy template 1 stays component 13.
    EXPECT_EQ(list.ItemValues("ComponentID", 0).toInt(), 13) << "contents 3887 and 3888 are left alone";
}

TEST_P(OutlineRulesTest, FindScoresByEdition)
{
    // A music link maps content 7 to music item 9007.
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelMusicLinks (ContentID, MusicItemID) VALUES (7, 9007)"});
    parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (8, 'x.png')"});
    fill({{"Kyrie", 13, 7, "BrelK"}, {"Gloria", 13, 8, "BrelG"}, {"Hymn", 200, 8, "BrelH"}});
    cOutlineIncludeRules norwegian = rules(47);
    norwegian.loadIncludeSettings("P-NONE");
    bool redrawn = false;
    // findScores calls this callback, so the view can redraw the print marks.
    norwegian.mUdatePrintVisibility = [&redrawn] { redrawn = true; };
    ASSERT_TRUE(norwegian.findScores());
    EXPECT_TRUE(redrawn);
    // Edition 47 replaces content 7 by its link target in the list and in the item, sets the score
    // on and the content off.
    EXPECT_EQ(list.ItemValues("ContentID", 0).toInt(), 9007);
    EXPECT_EQ(list.ItemObject(0)->pContentID, 9007);
    EXPECT_TRUE(of(0).pIncludeScore);
    EXPECT_FALSE(of(0).pIncludeContent);
    // Content 8 has a music file but no link, so edition 47 leaves it as it was.
    EXPECT_TRUE(of(1).pIncludeContent) << "edition 47 follows the links only";

    cOutlineIncludeRules finnish = rules(358);
    // This object never loaded settings; it works on the settings already attached to the list's
    // lines.
    ASSERT_TRUE(finnish.findScores());
    // Edition 358 looks in the music table, so content 8 now shows the score and no content.
    EXPECT_TRUE(of(1).pIncludeScore);
    EXPECT_FALSE(of(1).pIncludeContent);
    EXPECT_TRUE(of(2).pIncludeContent) << "hymns (200 and above) are not searched";

    // Edition 1007 finds no scores and reports false.
    EXPECT_FALSE(rules(1007).findScores());
    EXPECT_TRUE(prompt->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, OutlineRulesTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
