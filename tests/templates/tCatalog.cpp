/*
 * Tests, on SQLite and PostgreSQL, the readers that list template groups, filter templates, page
 * templates and include settings from the setup store, and the resolver that finds a service's
 * template group. The fixture seeds a group and a filter for each of editions 47 and 45, plus four
 * page templates. Each test points a reader at the parish's stores with place(), sets the key it
 * reads by and calls its read method. Results are checked by edition, by ID order, by the defaults
 * for null or non-positive columns, and by how many failed reads raised a prompt, which the
 * fixture records in prompt->shown.
 */
#include "support/cParish.h"

#include "templates/cFilterTemplate.h"
#include "templates/cIncludeSetting.h"
#include "templates/cLiturgyTemplateCategory.h"
#include "templates/cPageTemplate.h"
#include "templates/cPageTemplateGroup.h"

#include <QFile>

namespace {

using eStore = cHostSchema::eStore;

class CatalogTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // Without a parish there is no store to seed, so setup stops here.
        if (!parish)
            return;
        // Each edition gets its own group and filter, with the edition as GUID suffix, so a reader
        // limited to one version can be seen to skip the other's rows.
        for (int version : {47, 45}) {
            const QString v = QString::number(version);
            // The version is spliced into the SQL text while the GUIDs go in as bound values.
            parish->exec(eStore::Setup, {"INSERT INTO tbBrelTemplateGroups (GUID, Title, Description, Version) VALUES (?, 'Main', 'Main services', " + v + ")",
                                         {"G-MAIN-" + v}});
            parish->exec(eStore::Setup, {"INSERT INTO tbBrelFilterTemplates (GUID, Title, Description, TemplateGroupGUID, Version) VALUES (?, 'Booklets', 'Folded', ?, " + v + ")",
                                         {"F-BOOK-" + v, "G-MAIN-" + v}});
        }
        // Inserted out of ID order on purpose.
        parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, MSWordTemplateFile, FilterTemplateGUID, PreviewBMP, PrintFormat, DisplayPriority, HTMLDescriptionFile, MusicScalePercentage, Version) VALUES (20, 'P-TRI', 'Tri-fold', 'Three panels', 'TriFold.dot', 'F-BOOK-47', 3, 2, 1, 'tri.htm', 80, 47)"});
        // P-BOOK leaves PreviewBMP, DisplayPriority and HTMLDescriptionFile null, so the first
        // test can check that they read as 0 and as an empty string.
        parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, MSWordTemplateFile, FilterTemplateGUID, PreviewBMP, PrintFormat, DisplayPriority, HTMLDescriptionFile, MusicScalePercentage, Version) VALUES (10, 'P-BOOK', 'Booklet', 'Folded A4', 'Booklet.dot', 'F-BOOK-47', NULL, 1, NULL, NULL, 70, 47)"});
        // P-OLD points at the edition-47 filter but carries version 45, so only the version
        // condition can keep it out of an edition-47 list.
        parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, MSWordTemplateFile, FilterTemplateGUID, PrintFormat, MusicScalePercentage, Version) VALUES (30, 'P-OLD', 'Other edition', 'x', 'Old.dot', 'F-BOOK-47', 0, 50, 45)"});
        // P-45 is the only page template under the edition-45 filter.
        parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, MSWordTemplateFile, FilterTemplateGUID, PrintFormat, MusicScalePercentage, Version) VALUES (40, 'P-45', 'English', 'x', 'Plain.dot', 'F-BOOK-45', 0, 50, 45)"});
    }

    // Copies the parish's store location, SQL mode and server, plus the edition to read, into any
    // reader with these five fields; as a template it serves every reader type here.
    template <class T>
    void place(T& reader, int version)
    {
        reader.pRootPath = parish->rootPath;
        reader.pSetupFile = parish->setupFile;
        reader.pVersion = version;
        reader.pSQLMode = parish->sqlMode;
        reader.pConnectionString = parish->server;
    }

    // Reads the filters of the edition's group and returns the first one's ID, or -1 if none is
    // found, so page templates are read by the ID the database assigned rather than a fixed
    // number.
    int filterID(int version)
    {
        cFilterTemplates filters;
        place(filters, version);
        filters.pTemplateGroupGUID = "G-MAIN-" + QString::number(version);
        EXPECT_TRUE(filters.mReadAll());
        return filters.pFilterTemplates.empty() ? -1 : filters.pFilterTemplates.front().pID;
    }
};

} // namespace

TEST_P(CatalogTest, GroupsFiltersAndPageTemplatesByEdition)
{
    cPageTemplateGroups groups;
    place(groups, 47);
    ASSERT_TRUE(groups.mReadAll());
    // Only the edition-47 group is listed.
    ASSERT_EQ(groups.pPageTemplateGroups.size(), 1u);
    EXPECT_EQ(groups.pPageTemplateGroups[0].pGUID, "G-MAIN-47");

    cPageTemplates pages;
    place(pages, 47);
    pages.pFilterTemplateID = filterID(47);
    ASSERT_TRUE(pages.mReadAll());
    // P-BOOK (ID 10) and P-TRI (ID 20) share filter and version 47; P-OLD is dropped by its
    // version 45.
    ASSERT_EQ(pages.pPageTemplates.size(), 2u) << "the other edition's row is not listed";
    // P-BOOK is first although it was inserted after P-TRI.
    const cPageTemplate& booklet = pages.pPageTemplates[0];
    EXPECT_EQ(booklet.pGUID, "P-BOOK") << "ordered by ID";
    EXPECT_EQ(booklet.pPreviewBMP, 0);
    EXPECT_EQ(booklet.pDisplayPriority, 0);
    EXPECT_EQ(booklet.pHTMLDescriptionFile, "");
    EXPECT_EQ(booklet.pPrintFormat, 1);
    EXPECT_EQ(booklet.pMusicScalePercentage, 70);
    // Each template read carries the root path of the reader.
    EXPECT_EQ(booklet.pRootPath, parish->rootPath);
    EXPECT_EQ(pages.pPageTemplates[1].pPreviewBMP, 3);
    EXPECT_EQ(pages.pPageTemplates[1].pMSWordTemplateFile, "TriFold.dot");

    cPageTemplates english;
    place(english, 45);
    english.pFilterTemplateID = filterID(45);
    ASSERT_TRUE(english.mReadAll());
    ASSERT_EQ(english.pPageTemplates.size(), 1u);
    // P-45 stores 50, yet an edition-45 read yields 100.
    EXPECT_EQ(english.pPageTemplates[0].pMusicScalePercentage, 100) << "edition 45 does not read the scale";

    cPageTemplates none;
    place(none, 47);
    none.pFilterTemplateID = 999;
    // No filter has ID 999: the read reports false and leaves the list empty.
    EXPECT_FALSE(none.mReadAll());
    EXPECT_TRUE(none.pPageTemplates.empty());

    cFilterTemplate one;
    place(one, 47);
    one.pID = filterID(47);
    ASSERT_TRUE(one.mRead());
    EXPECT_EQ(one.pGUID, "F-BOOK-47");
    one.pID = 999;
    EXPECT_FALSE(one.mRead());
    EXPECT_EQ(one.pGUID, "F-BOOK-47") << "a missing row leaves the record unchanged";
    // None of the reads above raised a prompt: a missing row is a plain false, not an error.
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(CatalogTest, AScoreScaleThatIsNullOrNotPositiveIsAHundredPercent)
{
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, FilterTemplateGUID, MusicScalePercentage, Version) VALUES (60, 'P-NULL', 'x', 'x', 'F-BOOK-47', NULL, 47)"});
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, FilterTemplateGUID, MusicScalePercentage, Version) VALUES (61, 'P-ZERO', 'x', 'x', 'F-BOOK-47', 0, 47)"});
    cPageTemplates pages;
    place(pages, 47);
    pages.pFilterTemplateID = filterID(47);
    ASSERT_TRUE(pages.mReadAll());
    // Two seeded plus two new templates, in ID order 10, 20, 60, 61, so P-NULL is at index 2 and
    // P-ZERO at index 3.
    ASSERT_EQ(pages.pPageTemplates.size(), 4u);
    EXPECT_EQ(pages.pPageTemplates[2].pMusicScalePercentage, 100) << "null";
    EXPECT_EQ(pages.pPageTemplates[3].pMusicScalePercentage, 100) << "zero";

    // Generation reads the scale of its page template by the same rule.
    struct cCase {
        int version;
        QVariant stored;
        int percent;
    } const cases[] = {{47, 70, 70}, {47, QVariant(), 100}, {358, 0, 100}, {46, -5, 100}, {45, 70, 100}};
    for (const cCase& c : cases)
        EXPECT_EQ(cPageTemplates::musicScale(c.version, c.stored), c.percent) << c.version << " " << c.stored.toString().toStdString();
}

TEST_P(CatalogTest, NullInARequiredColumnEndsTheRead)
{
    // A null Title at ID 50, which sorts after IDs 10 and 20, so two templates are read before the
    // bad row.
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelPageTemplates (ID, GUID, Title, Description, FilterTemplateGUID, Version) VALUES (50, 'P-BAD', NULL, 'x', 'F-BOOK-47', 47)"});
    cPageTemplates pages;
    place(pages, 47);
    pages.pFilterTemplateID = filterID(47);
    EXPECT_FALSE(pages.mReadAll());
    EXPECT_EQ(pages.pPageTemplates.size(), 2u) << "the templates read before stay";
    // The failing row raises exactly one prompt.
    EXPECT_EQ(prompt->shown.size(), 1u);
}

TEST_P(CatalogTest, IncludeSettingsAndTheirMatching)
{
    struct cRow {
        const char* guid;
        int component;
        const char* bookmark;
        int version;
    };
    // S5 is edition 45 and should not be read; S3 and S4 share component 201 with different
    // bookmarks.
    for (const cRow& row : {cRow{"S1", 13, "BrelKYRIE", 47}, cRow{"S2", 200, "BrelHYMN", 47},
                            cRow{"S3", 201, "BrelKYRIE", 47}, cRow{"S4", 201, "BrelPRAYER", 47},
                            cRow{"S5", 13, "BrelKYRIE", 45}}) {
        // IncludeTitle and IncludeScore store -1 and IncludeContent 0; the asserts below read
        // these as true, false and true, and the null ContentMSWordStyle as an empty string.
        parish->exec(eStore::Setup,
                     {"INSERT INTO tbBrelIncludeSettings (GUID, PageTemplateGUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, TitleMSWordStyle, IncludeContent, ContentMSWordStyle, IncludeScore, Version) VALUES (?, 'P-BOOK', 12, " + QString::number(row.component) + ", ?, -1, ?, 0, NULL, -1, " + QString::number(row.version) + ")",
                      {row.guid, row.bookmark, QString("Title of ") + row.guid}});
    }
    cIncludeSettings settings;
    place(settings, 47);
    settings.pPageTemplateGUID = "P-BOOK";
    settings.pLiturgyTemplateID = 12;
    ASSERT_TRUE(settings.mReadAll());
    ASSERT_EQ(settings.pIncludeSettings.size(), 4u) << "the other edition's setting is not read";
    const auto& first = settings.pIncludeSettings.front().second;
    EXPECT_TRUE(first->pIncludeTitle);
    EXPECT_FALSE(first->pIncludeContent);
    EXPECT_TRUE(first->pIncludeScore);
    EXPECT_EQ(first->pContentMSWordStyle, "");
    // Each pair is keyed by its setting's ID as text.
    EXPECT_EQ(settings.pIncludeSettings.front().first, QString::number(first->pID));

    // S1 matches both bookmark and component, so it is chosen over S3, which shares only the
    // bookmark.
    EXPECT_EQ(settings.match("BrelKYRIE", 13)->pGUID, "S1") << "the first of two with the same bookmark";
    // S1 has the bookmark but component 13; since component 201 has settings (S3, S4), the first
    // of them, S3, is taken.
    EXPECT_EQ(settings.match("BrelKYRIE", 201)->pGUID, "S3")
        << "GUID matches, component differs: the first setting of the line's component";
    // S2 has the bookmark; no setting has component 209, so S2 is kept.
    EXPECT_EQ(settings.match("BrelHYMN", 209)->pGUID, "S2") << "no setting of the new component: the match stays";
    EXPECT_EQ(settings.match("BrelNEW", 201)->pGUID, "S3") << "a line added later: the first of its component";
    EXPECT_EQ(settings.match("BrelNEW", 209), nullptr) << "nor bookmark nor component";

    // A second mReadAll on the same object fails and raises one prompt, as its settings are
    // already keyed.
    EXPECT_FALSE(settings.mReadAll()) << "reading twice meets the keys again";
    EXPECT_EQ(prompt->shown.size(), 1u);
}

TEST_P(CatalogTest, TemplateGroupFromTheServicesLiturgyTemplate)
{
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelLiturgyTemplateCategories (LiturgyTemplateID, TemplateGroupID, TemplateGroupGUID, Version) VALUES (12, 7, 'G-TWELVE', 47)"});
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelLiturgyTemplateCategories (LiturgyTemplateID, TemplateGroupID, TemplateGroupGUID, Version) VALUES (1, 1, 'G-ONE', 47)"});
    parish->exec(eStore::Setup, {"INSERT INTO tbBrelLiturgyTemplateCategories (LiturgyTemplateID, TemplateGroupID, TemplateGroupGUID, Version) VALUES (999, 9, 'G-999', 47)"});
    // User template 1005 derives from liturgy template 12, which maps to G-TWELVE.
    parish->exec(eStore::Plan, {"INSERT INTO tbUserTemplates (ID, Name, TemplateOriginal) VALUES (1005, 'Mine', 12)"});
    struct cCase {
        int serviceTemplate;
        QString group;
    };
    int service = 1;
    // 1005 reaches G-TWELVE through its user template; 1006 has no tbUserTemplates row and is
    // expected to land on G-ONE; 999 is itself a listed liturgy template.
    for (const cCase& c : {cCase{1005, "G-TWELVE"}, cCase{1006, "G-ONE"}, cCase{999, "G-999"}}) {
        parish->exec(eStore::Plan, {"INSERT INTO tbMainPlan (ID, Template_ID) VALUES (" + QString::number(service) + ", "
                                    + QString::number(c.serviceTemplate) + ")"});
        cLiturgyTemplateCategory category;
        place(category, 47);
        category.pTeskIniFile = parish->ini;
        // The plan row and the service ID rise together, so each case reads its own plan row.
        category.pServiceID = service++;
        ASSERT_TRUE(category.mResolve()) << c.serviceTemplate;
        EXPECT_EQ(category.pTemplateGroupGUID, c.group);
    }
    cLiturgyTemplateCategory noPlan;
    place(noPlan, 47);
    noPlan.pTeskIniFile = parish->ini;
    noPlan.pServiceID = 99;
    // Service 99 has no plan row, so the resolve fails.
    EXPECT_FALSE(noPlan.mResolve());

    cLiturgyTemplateCategory rb;
    place(rb, 47);
    rb.pTeskIniFile = parish->ini;
    // mResolveRB starts from a liturgy template ID instead of a service.
    rb.pLiturgyTemplateID = 1005;
    ASSERT_TRUE(rb.mResolveRB());
    EXPECT_EQ(rb.pTemplateGroupGUID, "G-TWELVE");
    EXPECT_EQ(rb.pLiturgyTemplateID, 1005) << "left unchanged";

    // In SQL mode the plan file is only a key: its absence does not stop the resolve.
    parish->setIni("PlanFile", parish->folder + "/Gone/Plan.mdb");
    cLiturgyTemplateCategory moved;
    place(moved, 47);
    moved.pTeskIniFile = parish->ini;
    moved.pServiceID = 1;
    // Service 1's plan row is still there; the resolve succeeds only in SQL mode, where the
    // missing file does not matter.
    EXPECT_EQ(moved.mResolve(), parish->sqlMode);
}

// Every test runs once per engine; engineName names the instances.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
