/*
 * Tests cService reading one planned service and cPopulateServiceInfo turning it into display
 * rows, using a parish fixture that runs once per database engine. SetUp seeds plan row 31, two
 * staff functions with matching staff-link columns, one print caption, and a five-row cTList whose
 * component and content IDs lead to different data files. record() then builds a cService aimed at
 * that row, the shared list and the parish settings. The tests vary the read flags, the service ID
 * and which tables exist, and most finish by checking that the fixture's prompt recorded nothing.
 */
#include "support/cParish.h"

#include "infra/iProgress.h"
#include "service/cLiturgyItem.h"
#include "service/cPopulateServiceInfo.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

using eStore = cHostSchema::eStore;

// Records what cService reports to a progress sink instead of drawing anything: the last range,
// and every value in call order. The range starts at -1,-1 so a sink that was never touched can be
// told apart.
class cRecordingProgress : public iProgress {
public:
    void setRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void setValue(int value) override { values.push_back(value); }
    std::pair<int, int> range{-1, -1};
    std::vector<int> values;
};

class ServiceRecordTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // cParishTest::SetUp leaves parish null when it skips for a missing server, and returning
        // here avoids dereferencing it.
        if (!parish)
            return;
        // The Date and Time column names go through sorvand::sqlName instead of being written
        // bare, so the same statement runs on both engines. The location contains an apostrophe
        // and double quotes and is bound as a parameter, which lets the read test show it comes
        // back untouched. Communion is stored as -1, and the test reads it as true.
        parish->exec(eStore::Plan, {"INSERT INTO tbMainPlan (ID, " + sorvand::sqlName("Date") + ", " + sorvand::sqlName("Time")
                                        + ", ServType, Location, Feast, Theme, DayColor, BibRef, Template_ID, Communion, Owner_ID)"
                                          " VALUES (31, ?, ?, ?, ?, ?, ?, 2, ?, 12, -1, 4)",
                                    {QDate(2026, 12, 20), QTime(18, 30), "High Mass", "St. Mary's \"Old\" Church",
                                     "Fourth Sunday of Advent", "Rejoice", "Luke 1:39-45"}});
        parish->exec(eStore::Plan, {"INSERT INTO tbStaffFunctions (ID, Name) VALUES (1, 'Priest')"});
        parish->exec(eStore::Plan, {"INSERT INTO tbStaffFunctions (ID, Name) VALUES (2, 'Organist')"});
        // Each staff function also needs its own column in tbStaffLink before the next insert can
        // set Priest and leave Organist NULL.
        for (const char* function : {"Priest", "Organist"})
            parish->exec(eStore::Plan, cHostSchema::addStaffFunctionColumn(function, parish->sqlMode));
        parish->exec(eStore::Plan, {"INSERT INTO tbStaffLink (Serv_ID, Priest, Organist) VALUES (31, 'AB', NULL)"});
        // This caption replaces the list text of any row with component 201, so "Prayer" is read
        // back as "Prayer of the Day".
        parish->exec(eStore::Liturgy, {"INSERT INTO tbPrintCaptions (ComponentID, PrintTitle) VALUES (201, 'Prayer of the Day')"});

        list.Add("Opening hymn");
        list.Add("Prayer");
        list.Add("First reading");
        list.Add("Own text");
        list.Add("Kyrie");
        // ComponentID and ContentID for each row, in the order the rows were added. The last two
        // rows share component 13 and differ only in content ID, and the first test expects them
        // to resolve to different stores.
        const std::vector<std::pair<int, int>> cells = {{200, 5}, {201, 7}, {202, 42}, {13, 10001}, {13, 10000}};
        for (int i = 0; i < int(cells.size()); ++i) {
            list.setItemValues("ComponentID", i, cells[i].first);
            list.setItemValues("ContentID", i, cells[i].second);
        }
        // Only the first row gets a GUID in advance; the first test checks that it is kept while
        // the other four receive generated ones.
        list.setItemValues("GUID", 0, "BrelKEEP");
    }

    // Each call opens its own connection for plan row 31. The list is shared by pointer, so a read
    // changes the fixture's list.
    cService record(int typeOfRead)
    {
        cService made;
        made.pID = 31;
        made.pConnection = sorvand::openDatabase(parish->file(eStore::Plan), parish->sqlMode, parish->server);
        made.pTList = &list;
        made.pTeskIniFile = parish->ini;
        made.pVersion = parish->edition;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        made.pTypeOfRead = typeOfRead;
        return made;
    }

    cTList list;
};

} // namespace

TEST_P(ServiceRecordTest, ReadsPlanStaffAndItems)
{
    cRecordingProgress progress;
    // Passes the raw flag value 26 rather than named flags, and the checks below expect plan,
    // staff and item data from it.
    cService service = record(26);
    service.pUseProgressBar = true;
    service.pProgressBar = &progress;
    ASSERT_TRUE(service.mReadService());

    EXPECT_EQ(service.pDate, QDate(2026, 12, 20));
    EXPECT_EQ(service.pTime, QTime(18, 30));
    EXPECT_EQ(service.pLocation, "St. Mary's \"Old\" Church");
    EXPECT_EQ(service.pBibleReference, "Luke 1:39-45");
    EXPECT_EQ(service.pDayColor, 2);
    EXPECT_EQ(service.pTemplateID, 12);
    EXPECT_TRUE(service.pCommunion);
    EXPECT_FALSE(service.pBaptizm);
    EXPECT_EQ(service.pSermonID, 0) << "a null column leaves the property as it was";

    ASSERT_EQ(service.pcolMinisterFunctions.size(), 2u);
    // Function IDs come back as text, so ID 1 is "1".
    EXPECT_EQ(service.pcolMinisterFunctions[0].first, "1");
    ASSERT_EQ(service.pcolMinisters.size(), 2u);
    EXPECT_EQ(service.pcolMinisters[0].pFunction, "Priest");
    EXPECT_EQ(service.pcolMinisters[0].pName, "AB");
    // The NULL Organist cell gives a minister with an empty name, not a missing entry.
    EXPECT_EQ(service.pcolMinisters[1].pName, "");

    ASSERT_EQ(service.pcolLiturgyItems.size(), 5u);
    // Pointer equality: the items in the service are the same objects that are attached to the
    // list rows.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.ItemObject(i), service.pcolLiturgyItems[i]);
    EXPECT_EQ(service.pcolLiturgyItems[0]->pDataFile, parish->file(eStore::Hymnal));
    EXPECT_EQ(service.pcolLiturgyItems[0]->pTitle, "Opening hymn");
    EXPECT_EQ(service.pcolLiturgyItems[1]->pTitle, "Prayer of the Day");
    EXPECT_EQ(service.pcolLiturgyItems[2]->pTitle, "First reading");
    EXPECT_EQ(service.pcolLiturgyItems[3]->pDataFile, parish->file(eStore::Service));
    EXPECT_EQ(service.pcolLiturgyItems[4]->pDataFile, parish->file(eStore::Liturgy));
    // Five items give the range 0 to 4 and one setValue per item, in order.
    EXPECT_EQ(progress.range, std::make_pair(0, 4));
    EXPECT_EQ(progress.values, (std::vector<int>{0, 1, 2, 3, 4}));

    // A generated GUID is "Brel" followed by 1 to 32 uppercase hex digits.
    static const QRegularExpression guid("^Brel[0-9A-F]{1,32}$");
    EXPECT_EQ(list.ItemValues("GUID", 0).toString(), "BrelKEEP");
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(guid.match(list.ItemValues("GUID", i).toString()).hasMatch()) << i;
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(ServiceRecordTest, ItemsAloneAndMissingRows)
{
    cService itemsOnly = record(cService::kReadItems);
    ASSERT_TRUE(itemsOnly.mReadService());
    // Without the main-plan flag the date is never set and stays invalid.
    EXPECT_FALSE(itemsOnly.pDate.isValid());
    EXPECT_TRUE(itemsOnly.pcolMinisters.empty());
    EXPECT_EQ(itemsOnly.pcolLiturgyItems.size(), 5u);

    cService unknown = record(cService::kReadMainPlan | cService::kReadStaff);
    unknown.pID = 99;
    // No plan row 99 exists, yet the read still succeeds; the fields simply stay empty.
    ASSERT_TRUE(unknown.mReadService());
    EXPECT_EQ(unknown.pLocation, "");
    EXPECT_TRUE(unknown.pcolMinisters.empty());

    // Older databases have no print captions: the list text stays, silently.
    parish->exec(eStore::Liturgy, {"DROP TABLE tbPrintCaptions"});
    // A separate one-row list with component 201 shows that once the caption table is dropped, the
    // row keeps its own text and no prompt appears.
    cTList other;
    other.Add("Collect");
    other.setItemValues("ComponentID", 0, 201);
    cService old = record(cService::kReadItems);
    old.pTList = &other;
    ASSERT_TRUE(old.mReadService());
    EXPECT_EQ(old.pcolLiturgyItems[0]->pTitle, "Collect");
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(ServiceRecordTest, HymnBooks)
{
    // Flag value 0 is enough here, because resolveHymnBookFile is called directly and needs no
    // read.
    cService service = record(0);
    EXPECT_EQ(service.resolveHymnBookFile(5), parish->file(eStore::Hymnal));
    EXPECT_EQ(service.resolveHymnBookFile(100000), parish->file(eStore::Hymnal));
    // The expectations pair content 1200345 with the resources row for collection 1200000, and
    // 1300001 with 1300000.
    EXPECT_EQ(service.resolveHymnBookFile(1200345), "") << "no resources row for the collection";

    // With RootPath NULL and UserItem -1, the file is expected under Resources/SongBooks.
    parish->exec(eStore::Resources, {"INSERT INTO tbBarItems (CollectionID, DataFile, RootPath, UserItem) VALUES (1200000, 'Sangbok.mdb', NULL, -1)"});
    const QString songBook = parish->folder + "/Resources/SongBooks/Sangbok.mdb";
    // The file does not exist yet. SQL mode still returns the SongBooks path, while file mode
    // falls back to the hymnal named in the INI.
    EXPECT_EQ(service.resolveHymnBookFile(1200345), parish->sqlMode ? songBook : parish->file(eStore::Hymnal))
        << "a missing hymnal falls back to the INI's in file mode";
    // Creating an empty file is enough to make resolution pick the SongBooks path in both modes.
    QFile(songBook).open(QIODevice::WriteOnly);
    EXPECT_EQ(service.resolveHymnBookFile(1200345), songBook);

    // With UserItem 0 and a RootPath set, the file is looked up in that folder instead.
    parish->exec(eStore::Resources, {"INSERT INTO tbBarItems (CollectionID, DataFile, RootPath, UserItem) VALUES (1300000, 'Tider.mdb', ?, 0)",
                                     {parish->folder + "/Music/"}});
    QFile(parish->folder + "/Music/Tider.mdb").open(QIODevice::WriteOnly);
    EXPECT_EQ(service.resolveHymnBookFile(1300001), parish->folder + "/Music/Tider.mdb");
}

TEST_P(ServiceRecordTest, ServiceFactsAndStaffDirectory)
{
    parish->exec(eStore::Plan, {"INSERT INTO tbChurches (ID, Name) VALUES (1, ?)", {"St. Mary's \"Old\" Church"}});
    parish->exec(eStore::Plan, {"INSERT INTO tbChurches (ID, Name) VALUES (2, 'Chapel')"});
    parish->exec(eStore::Plan, {"INSERT INTO tbStaff (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')"});
    parish->exec(eStore::Plan, {"INSERT INTO tbStaff (ID, FirstName, LastName) VALUES (2, 'Ole', 'Dahl')"});
    parish->exec(eStore::Plan, {"INSERT INTO tbLinks (Staff_ID, StaffFunction_ID, Church_ID) VALUES (1, 1, 1)"});
    parish->exec(eStore::Plan, {"INSERT INTO tbLinks (Staff_ID, StaffFunction_ID, Church_ID) VALUES (2, 2, 2)"});

    // Language base 8000 selects the English texts the expectations below use.
    gLanguageBase() = 8000;
    cService service = record(cService::kReadMainPlan);
    ASSERT_TRUE(service.mReadService());
    cTList pane;
    cPopulateServiceInfo filler;
    filler.pTList = &pane;
    filler.pService = &service;
    filler.pTeskIniFile = parish->ini;
    // Edition 47 gives 24-hour time, so row 1 reads "18:30".
    filler.pVersion = 47;
    filler.pSQLMode = parish->sqlMode;
    filler.pConnectionString = parish->server;

    filler.mPopulateServiceInfo();
    // Eight rows result. Row 5 turns day colour 2 into "Green", and row 7 carries image "2012".
    ASSERT_EQ(pane.ListCount(), 8);
    EXPECT_EQ(pane.ItemText(0), "Date: " + QLocale().toString(QDate(2026, 12, 20), QLocale::ShortFormat));
    EXPECT_EQ(pane.ItemText(1), "Time: 18:30");
    EXPECT_EQ(pane.ItemText(3), "Location: St. Mary's \"Old\" Church");
    EXPECT_EQ(pane.ItemText(5), "Color of the Day: Green");
    EXPECT_EQ(pane.Image(7), "2012");

    filler.mPopulateMinisters();
    // The location matches church 1, so only Anna Berg, who is linked to that church, is listed.
    ASSERT_EQ(pane.ListCount(), 1) << "only the staff of the service's church";
    EXPECT_EQ(pane.ItemText(0), "Priest: Anna Berg");
    EXPECT_EQ(pane.Image(0), "2011");

    service.pLocation = "Cathedral"; // names no church: all staff
    filler.mPopulateMinisters();
    ASSERT_EQ(pane.ListCount(), 2);
    EXPECT_EQ(pane.ItemText(0), "Organist: Ole Dahl");

    parish->exec(eStore::Plan, {"INSERT INTO tbChurches (ID, Name) VALUES (3, 'Empty church')"});
    service.pLocation = "Empty church"; // a church without staff: all staff too
    filler.mPopulateMinisters();
    // A church with no linked staff falls back to listing all staff, just as an unknown name does.
    EXPECT_EQ(pane.ListCount(), 2);
    EXPECT_TRUE(prompt->shown.empty());
}

// Every ServiceRecordTest runs once on SQLite and once on PostgreSQL, and engineName labels the
// two instances.
INSTANTIATE_TEST_SUITE_P(Engines, ServiceRecordTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);

TEST(ServiceFacts, TimeAndColourByEdition)
{
    auto globals = cGlobals::acquire();
    gLanguageBase() = 8000;
    // A fixed US English locale makes the 12-hour output predictable; the system default is
    // restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(cPopulateServiceInfo::formatServiceTime(QTime(18, 30), 47), "18:30");
    // Editions 1 and 1007 give 12-hour time with AM/PM, while 47 gives 24-hour time.
    EXPECT_EQ(cPopulateServiceInfo::formatServiceTime(QTime(18, 30), 1), "06:30 PM");
    EXPECT_EQ(cPopulateServiceInfo::formatServiceTime(QTime(9, 5), 1007), "09:05 AM");
    EXPECT_EQ(cPopulateServiceInfo::getDayColor(0), "White");
    EXPECT_EQ(cPopulateServiceInfo::getDayColor(6), "Scarlet");
    // Indexes above 6 and negative ones both give "Unknown...".
    EXPECT_EQ(cPopulateServiceInfo::getDayColor(7), "Unknown...");
    EXPECT_EQ(cPopulateServiceInfo::getDayColor(-1), "Unknown...");
    gLanguageBase() = 1000;
    // Language base 1000 switches the colour names to another language.
    EXPECT_EQ(cPopulateServiceInfo::getDayColor(1), "Fiolett");
    QLocale::setDefault(QLocale::system());
}
