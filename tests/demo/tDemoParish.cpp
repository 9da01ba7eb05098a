/*
 * Checks what cDemoParish writes. The INI file must name every database and folder, and each
 * database must hold its schema tables. The services must have realistic orders whose items lead
 * to hymns, liturgy texts, scores, documents, staff, calendar pictures and the template catalog. A
 * second parish in the same folder must be refused. DemoParishTest writes one parish per engine.
 * Its helpers open a database by file name with a connection string for the mode, and rewrite
 * language table names before querying. The determinism tests write two SQLite parishes and
 * compare every row and every other file, with each folder's path masked.
 */
#include "cDemoParish.h"
#include "cHostSchema.h"

#include "infra/mADO.h"
#include "service/cTList.h"
#include "support/cTestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

using eEngine = cTestDatabase::eEngine;

// The INI keys under [Files] that name databases; kFolderKeys lists those that name folders.
const QStringList kDatabaseKeys = {"ServiceFile", "PlanFile", "LiturgyFile", "DocFile",
                                   "SystemFile",  "HymnFile", "DataFile"};
const QStringList kFolderKeys = {"TemplatePath", "DocumentPath", "MusicPath", "ClipsPath", "SymbolsPath"};

// A demo parish written for the test, in a SQLite folder or a fresh server database.
class DemoParishTest : public cGlobalsFixture, public ::testing::WithParamInterface<eEngine> {
protected:
    // The base fixture's SetUp runs first. In PostgreSQL mode, a missing server fails the test if
    // PostgreSQL is required and skips it otherwise, before any parish is written.
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        if (GetParam() == eEngine::PostgreSQL) {
            server = cTestDatabase::create(eEngine::PostgreSQL, temp.path());
            if (!server) {
                if (cTestEnvironment::postgresRequired())
                    FAIL() << "SORVAND_TEST_PG is not set";
                GTEST_SKIP() << "no PostgreSQL server (SORVAND_TEST_PG)";
            }
        }
        // An empty connection string writes SQLite files into the parish folder; a server
        // connection string sends the data to that database.
        cDemoParish parish({temp.path() + "/parish", conninfo(), 47});
        QString error;
        ASSERT_TRUE(parish.write(&error)) << error.toStdString();
        ini = parish.iniFile();
    }

    bool sqlMode() const { return server != nullptr; }
    QString conninfo() const { return server ? server->serverConnectionString : QString(); }
    QString files(const QString& key) const { return ReadIni(ini, "Files", key); }

    // The connection string is built from the file name and the mode, so in SQL mode the file name
    // only selects the data on the server.
    cConnectionRef open(const QString& file)
    {
        return getConnection(file, mGetConString(file, sqlMode(), conninfo(), QString()));
    }
    // Returns the query's result as text, after language table names have been resolved for the
    // current mode.
    QString value(const QString& file, const cSql& sql)
    {
        return getResData(open(file), cSql(resolveLanguageTables(sql.text, sqlMode()), sql.params), kResText).text;
    }
    // All rows, [field][row].
    QList<QVariantList> rows(const QString& file, const cSql& sql)
    {
        return getResData(open(file), cSql(resolveLanguageTables(sql.text, sqlMode()), sql.params), kResRows).rows;
    }
    // Reads the stored order of a service by Event_ID and returns an empty list when no such row
    // exists.
    cTList order(int serviceID)
    {
        const auto data = rows(files("ServiceFile"),
                               "SELECT TListData FROM tbServices WHERE Event_ID=" + QString::number(serviceID));
        cTList list;
        if (!data.isEmpty())
            list.LoadAndAdd(data[0][0].toByteArray());
        return list;
    }
    // TemplatePath ends with '/', as the first test asserts, so plain concatenation gives a valid
    // path.
    QString setupFile() const { return files("TemplatePath") + "Sorvand/TeskPublisherSetup.mdb"; }
    QString resourcesFile() const { return QFileInfo(files("DataFile")).path() + "/Veldra Resources 47.mdb"; }

    std::unique_ptr<cTestDatabase> server;
    QString ini;
};

TEST_P(DemoParishTest, iniNamesEveryDatabaseAndFolderAndTheyExist)
{
    for (const QString& key : kDatabaseKeys + kFolderKeys)
        EXPECT_FALSE(files(key).isEmpty()) << key.toStdString();
    for (const QString& key : kFolderKeys) {
        EXPECT_TRUE(files(key).endsWith('/')) << key.toStdString();
        EXPECT_TRUE(QDir(files(key)).exists()) << key.toStdString();
    }
    // VELSYS.SYS is an INI-style file beside the system database.
    EXPECT_EQ(ReadIni(QFileInfo(files("SystemFile")).path() + "/VELSYS.SYS", "INSTALL", "BIBLE"), "NRSV");
    EXPECT_TRUE(QFile::exists(files("TemplatePath") + "MAINPRINT.CSS"));
    EXPECT_TRUE(QFile::exists(QFileInfo(ini).path() + "/index.htm"));
}

TEST_P(DemoParishTest, everyDatabaseOpensAndHoldsItsTables)
{
    const QString plan = files("PlanFile");
    const QString docs = files("DocFile");
    // The hymnal store appears twice, for the main hymnal and for the song book database, since
    // both hold the same tables.
    const QList<std::pair<cHostSchema::eStore, QString>> stores = {
        {cHostSchema::eStore::Service, files("ServiceFile")},
        {cHostSchema::eStore::Plan, plan},
        {cHostSchema::eStore::Liturgy, files("LiturgyFile")},
        {cHostSchema::eStore::Documents, docs},
        {cHostSchema::eStore::System, files("SystemFile")},
        {cHostSchema::eStore::Hymnal, files("HymnFile")},
        {cHostSchema::eStore::Hymnal, QFileInfo(files("DataFile")).path() + "/SongBooks/VSanger.mdb"},
        {cHostSchema::eStore::Resources, resourcesFile()},
        {cHostSchema::eStore::Setup, setupFile()},
        {cHostSchema::eStore::PrintMasks, QFileInfo(plan).path() + "/BrelPrintMasks.MDB"},
        {cHostSchema::eStore::PublisherDocs, QFileInfo(docs).path() + "/TeskPublisherDocs.mdb"},
    };
    for (const auto& [store, file] : stores) {
        // In SQL mode the named files are only keys for the server, so they are checked on disk in
        // SQLite mode only.
        if (!sqlMode()) {
            ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        }
        ASSERT_NE(open(file), nullptr) << file.toStdString();
        for (const cHostSchema::cTable* table : cHostSchema::tablesOf(store)) {
            // On the server, one schema table may go under several names, and each must be
            // countable.
            const QStringList names =
                sqlMode() ? cHostSchema::serverNames(*table) : QStringList{QString::fromLatin1(table->name)};
            for (const QString& name : names) {
                const auto result = getResData(open(file), cSql("SELECT COUNT(*) FROM " + name), kResText, true);
                // A COUNT(*) that succeeds comes back as Text; a missing table gives another kind.
                EXPECT_EQ(result.kind, cResData::eKind::Text) << file.toStdString() << " " << name.toStdString();
            }
        }
    }
    // No prompt may have been shown while opening and querying all the stores.
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(DemoParishTest, servicesHaveDetailPlansAndRealisticOrders)
{
    EXPECT_EQ(value(files("ServiceFile"), "SELECT COUNT(ID) FROM tbServices"), "5");
    QSet<int> components;
    bool songBookHymn = false, optional = false, nested = false;
    for (int service = 1; service <= cDemoParish::kServiceCount; ++service) {
        EXPECT_EQ(value(files("PlanFile"), "SELECT ID FROM tbMainPlan WHERE ID=" + QString::number(service)),
                  QString::number(service));
        const cTList list = order(service);
        EXPECT_GE(list.ListCount(), 15) << service;
        EXPECT_LE(list.ListCount(), 40) << service;
        for (int row = 0; row < list.ListCount(); ++row) {
            const int component = list.ItemValues("ComponentID", row).toInt();
            components.insert(component);
            // A song book hymn is component 200 whose content ID lies above 200000, the collection
            // ID the resources database maps to VSanger.mdb.
            songBookHymn |= component == 200 && list.ItemValues("ContentID", row).toInt() > 200000;
            // Optional items are marked by text starting with '[', and nested items by a level
            // above 0.
            optional |= list.ItemText(row).startsWith('[');
            nested |= list.ItemLevel(row) > 0;
            EXPECT_TRUE(list.ItemValues("GUID", row).toString().startsWith("Brel"));
            // Each item's mark must equal its component ID, and its long value must equal its
            // content ID.
            EXPECT_EQ(list.ItemMark(row), component);
            EXPECT_EQ(list.ItemLngValue(row), list.ItemValues("ContentID", row).toInt());
        }
    }
    for (int component : {200, 201, 202, 203, 204, 205, 207, 220, 221, 10, 50})
        EXPECT_TRUE(components.contains(component)) << component;
    EXPECT_TRUE(songBookHymn);
    EXPECT_TRUE(optional);
    EXPECT_TRUE(nested);
}

TEST_P(DemoParishTest, hymnsOfBothCollectionsResolveThroughTheResourcesDatabase)
{
    const QString resources = resourcesFile();
    // The resources database maps each hymn collection ID to its data file. The song book row has
    // UserItem -1.
    EXPECT_EQ(value(resources, "SELECT DataFile FROM tbBarItems WHERE CollectionID=100000"), "BmHymn.mdb");
    EXPECT_EQ(value(resources, "SELECT DataFile FROM tbBarItems WHERE CollectionID=200000"), "VSanger.mdb");
    EXPECT_EQ(QVariant(value(resources, "SELECT UserItem FROM tbBarItems WHERE CollectionID=200000")).toInt(), -1);

    const QString main = files("HymnFile");
    const QString songBook = QFileInfo(files("DataFile")).path() + "/SongBooks/VSanger.mdb";
    // On the server, the two hymnals' lyrics live in differently named tables; in SQLite, both
    // files use tbLyrics.
    const QString mainTable = sqlMode() ? "tbLyrics1044" : "tbLyrics";
    const QString songTable = sqlMode() ? "tbUserHymnalLyrics" : "tbLyrics";
    // Lyrics reads are not translated: the hymnal's table name is final.
    const auto hymn = getResData(open(main), "SELECT Lyrics, HTM_Data FROM " + mainTable + " WHERE ID = 1", kResRows).rows;
    ASSERT_FALSE(hymn.isEmpty());
    // rows is indexed [field][row], so hymn[0][0] is the first row's Lyrics and hymn[1][0] is its
    // HTM_Data.
    EXPECT_TRUE(hymn[0][0].toString().contains("\r\n\r\n2. ")) << "several verses";
    EXPECT_TRUE(hymn[1][0].toString().contains("<br>\r\n<br>\r\n"));
    EXPECT_TRUE(getResData(open(songBook), "SELECT Title FROM " + songTable + " WHERE ID = 1", kResText).text.contains("Emmanuel"));

    const QString score = value(main, "SELECT FileName FROM tbHymnMusic WHERE Hymn_ID=100001");
    ASSERT_FALSE(score.isEmpty());
    // A score counts as present only when QImage can decode the file under MusicPath.
    EXPECT_FALSE(QImage(files("MusicPath") + score).isNull());
    const QString songScore = value(songBook, "SELECT FileName FROM tbHymnMusic WHERE Hymn_ID=200001");
    // Song book scores sit in a VSanger folder beside the song book database.
    EXPECT_FALSE(QImage(QFileInfo(songBook).path() + "/VSanger/" + songScore).isNull());
}

TEST_P(DemoParishTest, liturgicalTextsReadingsAndScores)
{
    const QString liturgy = files("LiturgyFile");
    const cTList list = order(1);
    // Maps component ID to content ID for service 1. If a component occurs twice, QMap::insert
    // keeps the last row's value.
    QMap<int, int> contentOf;
    for (int row = 0; row < list.ListCount(); ++row)
        contentOf.insert(list.ItemValues("ComponentID", row).toInt(), list.ItemValues("ContentID", row).toInt());

    EXPECT_TRUE(value(liturgy, "SELECT " + sorvand::sqlName("Text") + " FROM tbContent WHERE ID = "
                                   + QString::number(contentOf.value(201)))
                    .startsWith("Almighty God"));
    EXPECT_TRUE(value(liturgy, "SELECT " + sorvand::sqlName("Text") + " FROM tbBibleText WHERE ID = "
                                   + QString::number(contentOf.value(204)))
                    .contains("Hosanna"));
    // The user text's ID is the item's content ID minus 10000: a content ID of 10003 would read
    // tbUserText row 3.
    EXPECT_TRUE(value(files("ServiceFile"), "SELECT " + sorvand::sqlName("Text") + " FROM tbUserText WHERE ID = "
                                                + QString::number(contentOf.value(50) - 10000))
                    .contains("kirkekaffe"));
    const QString kyrieScore = value(liturgy, "SELECT FileName FROM tbLitMusic WHERE Content_ID="
                                                  + QString::number(contentOf.value(10)));
    EXPECT_TRUE(kyrieScore.contains('B'));
    // The Kyrie score is looked up under the SUB_LANGUAGE_1 subfolder of MusicPath.
    EXPECT_FALSE(QImage(files("MusicPath") + "SUB_LANGUAGE_1/" + kyrieScore).isNull());
    EXPECT_EQ(value(liturgy, "SELECT PrintTitle FROM tbPrintCaptions WHERE ComponentID=201"), "Dagens bønn");
}

TEST_P(DemoParishTest, sermonDocumentIsTheServicesDocumentItemAndItsFileExists)
{
    const QString docs = files("DocFile");
    const QString id = value(docs, cSql("SELECT ID FROM tbDocuments WHERE Event_ID = 3 AND DocType = 5 AND DocClass = ?",
                                        {"DOC"}));
    ASSERT_FALSE(id.isEmpty());
    const cTList list = order(3);
    int documentItem = -1;
    for (int row = 0; row < list.ListCount(); ++row) {
        // The document item is the last row of service 3 with component 205. Its content ID must
        // be the sermon document's ID.
        if (list.ItemValues("ComponentID", row).toInt() == 205)
            documentItem = row;
    }
    ASSERT_GE(documentItem, 0);
    EXPECT_EQ(list.ItemValues("ContentID", documentItem).toString(), id);
    const QString fileName = value(docs, "SELECT FileName FROM tbDocuments WHERE ID = " + id);
    // The stored file name has eight characters and no extension; ".DOC" is appended to find the
    // file under DocumentPath.
    EXPECT_EQ(fileName.size(), 8);
    EXPECT_TRUE(QFile::exists(files("DocumentPath") + fileName + ".DOC"));
    EXPECT_EQ(value(docs, "SELECT COUNT(ID) FROM tbSermons WHERE Doc_ID=" + id), "1");
}

TEST_P(DemoParishTest, staffChurchesAndTextComparisonWithoutRegardToCase)
{
    const QString plan = files("PlanFile");
    // The church name, the book name pattern "matt%" and the staff sign "ab" differ in case from
    // the stored text, yet must match in both engines.
    EXPECT_FALSE(value(plan, cSql("SELECT ID FROM tbChurches WHERE " + sorvand::sqlName("Name") + "=?", {"VELDRA KIRKE"}))
                     .isEmpty());
    EXPECT_EQ(value(files("LiturgyFile"), cSql("SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE FullName LIKE ?",
                                               {"matt%"})),
              "40");
    const auto link = getResData(open(plan), "SELECT * FROM tbStaffLink WHERE Serv_ID=1", kResRecordset).recordset;
    ASSERT_TRUE(link && !link->eof());
    EXPECT_EQ(link->text("Pastor"), "IH");
    EXPECT_EQ(link->text("Precentor"), "ML");
    EXPECT_EQ(link->text("Organist"), "KN");
    EXPECT_EQ(value(plan, cSql("SELECT COUNT(*) FROM tbStaff WHERE Sign=?", {"ab"})), "2");
    EXPECT_EQ(value(plan, "SELECT COUNT(*) FROM tbStaffFunctions"), "5");
}

TEST_P(DemoParishTest, calendarRowsOfTheServiceDatesHaveTheirPictures)
{
    const QString liturgy = files("LiturgyFile");
    // The feast of service 5 leads to a calendar row with a picture under ClipsPath and a symbol
    // under SymbolsPath.
    const QString feast = value(files("PlanFile"), "SELECT Feast_ID FROM tbMainPlan WHERE ID=5");
    const QString picture = value(liturgy, "SELECT PictureRef FROM tbCalenderData WHERE FeastRef=" + feast
                                               + " AND " + sorvand::sqlName("Date") + "='2024-12-25'");
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_FALSE(QImage(files("ClipsPath") + picture).isNull());
    const QString symbol = value(liturgy, "SELECT SymbolRef FROM tbFeasts WHERE ID=" + feast);
    EXPECT_TRUE(QFile::exists(files("SymbolsPath") + symbol));
    const auto symbols = rows(liturgy, "SELECT tbSymbols_Extra.Title, tbSymbols_Extra.FileName FROM tbSymbols_Extra "
                                       "INNER JOIN tbSymbolsLink ON tbSymbols_Extra.ID = tbSymbolsLink.SymbolID "
                                       "WHERE tbSymbolsLink.GroupID=1 ORDER BY tbSymbols_Extra.Title");
    ASSERT_FALSE(symbols.isEmpty());
    // symbols[1] is the FileName column. Group 1 must hold at least four symbols, each with an
    // existing file.
    EXPECT_GE(symbols[1].size(), 4);
    for (const QVariant& file : symbols[1])
        EXPECT_TRUE(QFile::exists(files("SymbolsPath") + file.toString())) << file.toString().toStdString();
}

// Follows the catalog chain: liturgy template 1 under edition 47 gives a template group, the group
// a filter template, and the filter four page templates, one per print format from 0 to 3. The
// first page template's include settings must list, in order, the GUID of each line of liturgy
// template 1.
TEST_P(DemoParishTest, catalogLeadsFromTheLiturgyTemplateToPageTemplatesAndIncludeSettings)
{
    const QString setup = setupFile();
    const auto category = rows(setup, "SELECT TemplateGroupID, TemplateGroupGUID FROM tbBrelLiturgyTemplateCategories "
                                      "WHERE LiturgyTemplateID=1 AND Version=47");
    ASSERT_FALSE(category.isEmpty());
    const QString group = category[1][0].toString();
    const auto filters = rows(setup, cSql("SELECT ID, GUID FROM tbBrelFilterTemplates WHERE TemplateGroupGUID=? "
                                          "AND Version=47", {group}));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters[0].size(), 2);
    const auto pages = rows(setup, cSql("SELECT GUID, PrintFormat, MSWordTemplateFile, HTMLDescriptionFile FROM "
                                        "tbBrelPageTemplates WHERE FilterTemplateGUID=? AND Version=47 ORDER BY ID",
                                        {filters[1][0]}));
    // pages.size() counts fields (GUID, format, Word file, HTML file), and pages[0].size() counts
    // the four page templates.
    ASSERT_EQ(pages.size(), 4);
    ASSERT_EQ(pages[0].size(), 4);
    const QString root = files("TemplatePath") + "Sorvand/";
    for (int format = 0; format < 4; ++format) {
        EXPECT_EQ(pages[1][format].toInt(), format);
        EXPECT_EQ(pages[2][format].toString(), cDemoParish::pageTemplateFile(format));
        EXPECT_TRUE(QFile::exists(root + pages[3][format].toString()));
    }
    const auto settings = rows(setup, cSql("SELECT TeskBookMark FROM tbBrelIncludeSettings WHERE PageTemplateGUID=? "
                                           "AND LiturgyTemplateID = 1 AND Version=47", {pages[0][0]}));
    ASSERT_FALSE(settings.isEmpty());
    const auto stored = rows(files("LiturgyFile"), "SELECT TListData FROM tbTemplates WHERE ID=1");
    ASSERT_FALSE(stored.isEmpty());
    cTList lines;
    lines.LoadAndAdd(stored[0][0].toByteArray());
    ASSERT_EQ(settings[0].size(), lines.ListCount());
    for (int row = 0; row < lines.ListCount(); ++row)
        EXPECT_EQ(settings[0][row].toString(), lines.ItemValues("GUID", row).toString());
    EXPECT_EQ(value(files("PlanFile"), "SELECT TemplateOriginal FROM tbUserTemplates WHERE ID=1000"), "1");
}

TEST_P(DemoParishTest, aSecondParishInTheSameFolderIsRefused)
{
    // The INI file's bytes are saved before the second write, to prove that a refused write leaves
    // it unchanged.
    const QByteArray before = [&] {
        QFile file(ini);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    cDemoParish again({QFileInfo(ini).path(), conninfo(), 47});
    QString error;
    EXPECT_FALSE(again.write(&error));
    EXPECT_TRUE(error.contains("exists already")) << error.toStdString();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // A count that is still 5 shows that the refused write added no services to the existing data.
    EXPECT_EQ(value(files("ServiceFile"), "SELECT COUNT(ID) FROM tbServices"), "5");
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoParishTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);

// --- deterministic output ----------------------------------------------------

// Every row of every table of a SQLite parish, with the folder's own path taken out.
QStringList dumpDatabases(const QString& root)
{
    QStringList dump;
    QDirIterator it(root, {"*.mdb", "*.MDB"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& path : paths) {
        auto connection = std::make_shared<cConnection>(mGetConString(path, false, QString(), QString()));
        const auto tables = getResData(connection, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", kResRows);
        // The query lists table names in its first field; value(0) gives an empty list when there
        // are no rows.
        for (const QVariant& table : tables.rows.value(0)) {
            QSqlQuery q = connection->query("SELECT * FROM " + table.toString() + " ORDER BY 1");
            while (q.next()) {
                QStringList fields;
                for (int f = 0; f < q.record().count(); ++f)
                    fields << q.value(f).toString().replace(root, "<root>");
                dump << path.mid(root.size()) + " " + table.toString() + ": " + fields.join('|');
            }
        }
    }
    return dump;
}

// Maps every file other than a database, by path relative to root, to its bytes with the root path
// masked. QMap orders the keys, so two maps compare regardless of iteration order.
QMap<QString, QByteArray> otherFiles(const QString& root)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(".mdb", Qt::CaseInsensitive))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        result.insert(path.mid(root.size()), file.readAll().replace(root.toUtf8(), "<root>"));
    }
    return result;
}

class DemoParishDeterminismTest : public cGlobalsFixture {};

TEST_F(DemoParishDeterminismTest, theSameOptionsGiveTheSameParish)
{
    const QString first = temp.path() + "/first";
    const QString second = temp.path() + "/second";
    QString error;
    // Both parishes use the same options except for the folder, and both are SQLite, so every
    // difference must come from the writer.
    ASSERT_TRUE(cDemoParish({first, QString(), 47}).write(&error)) << error.toStdString();
    ASSERT_TRUE(cDemoParish({second, QString(), 47}).write(&error)) << error.toStdString();

    const QStringList rowsFirst = dumpDatabases(first);
    // The lower bounds on rows here and on files below keep an empty or near-empty dump from
    // passing the comparison.
    EXPECT_GT(rowsFirst.size(), 200);
    EXPECT_EQ(rowsFirst, dumpDatabases(second));
    const auto filesFirst = otherFiles(first);
    EXPECT_GT(filesFirst.size(), 40);
    EXPECT_EQ(filesFirst, otherFiles(second));
}

TEST_F(DemoParishDeterminismTest, itemGuidsAreFixedAndWellFormed)
{
    // itemGuid must give the same GUID for the same text and different GUIDs for different texts,
    // always as "Brel" followed by 1 to 32 uppercase hex digits.
    const QString guid = cDemoParish::itemGuid("template 1 line kyrie");
    EXPECT_EQ(guid, cDemoParish::itemGuid("template 1 line kyrie"));
    EXPECT_NE(guid, cDemoParish::itemGuid("template 2 line kyrie"));
    EXPECT_TRUE(QRegularExpression("^Brel[0-9A-F]{1,32}$").match(guid).hasMatch()) << guid.toStdString();
}

} // namespace
