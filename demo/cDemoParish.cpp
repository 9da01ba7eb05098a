/*
 * Builds a complete demo parish in an output folder: a settings file, several database stores, and
 * the pictures, documents and HTML pages that go with them. cDemoParish::write checks the folder,
 * writes the ini and opens the stores. It then hands them to the anonymous cWriter, whose run
 * fills the stores in a fixed order, and the stores are committed only after every step has
 * succeeded. The content comes from a JSON resource and from fixed tables in this file: feasts,
 * churches, staff, liturgy lines and service plans. cWriter keeps the IDs returned by each insert
 * in member maps, so templates, services and the catalog depend on the earlier steps having run.
 * GUIDs are derived from names with one fixed namespace, so the same name gives the same GUID on
 * every run.
 */
#include "cDemoParish.h"

#include "cDemoFiles.h"
#include "cDemoLayout.h"
#include "cDemoPageTemplates.h"
#include "cDemoStores.h"
#include "cHostSchema.h"

#include "infra/COSInfo.h"
#include "infra/cFailure.h"
#include "infra/mADO.h"
#include "service/cTList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>

#include <cmath>
#include <map>
#include <memory>

using cHostSchema::eStore;
using namespace demoParish;

namespace {

// Namespace for name-based (version 5) UUIDs, shared by itemGuid and catalogGuid, so a given name
// always maps to the same GUID and rows written by different steps can refer to each other by
// recomputing it.
const QUuid kGuidNamespace = QUuid("{5b0c0c8e-6f51-4a8e-9d1e-2f6a3c1b7d40}");

// --- texts ---------------------------------------------------------------

QJsonObject loadTexts()
{
    // Read from the Qt resource system, so the texts are built into the program; a missing
    // resource raises a failure from the cWriter constructor, before run inserts any row.
    QFile file(QStringLiteral(":/sorvand/demo/texts.json"));
    if (!file.open(QIODevice::ReadOnly))
        raiseFailure(errNo::FileNotFound, QStringLiteral("The demo texts are missing from the program."));
    // If the JSON does not parse, or its top level is an array, this yields an empty object; later
    // lookups then see empty arrays, and no error is raised here.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Each verse is a JSON array of lines. The first line of a verse gets its 1-based number, lines
// are joined by CRLF, and verses are separated by an empty line; [["A","B"],["C"]] gives "1.
// A\r\nB\r\n\r\n2. C".
QString plainVerses(const QJsonArray& verses)
{
    QStringList blocks;
    for (qsizetype v = 0; v < verses.size(); ++v) {
        QStringList lines;
        const QJsonArray verse = verses[v].toArray();
        for (qsizetype l = 0; l < verse.size(); ++l)
            lines << (l == 0 ? QString::number(v + 1) + ". " : QString()) + verse[l].toString();
        blocks << lines.join("\r\n");
    }
    return blocks.join("\r\n\r\n");
}

// Same numbering as plainVerses, but each line is HTML-escaped, breaks become "<br>" plus CRLF,
// verse gaps are two breaks, and the whole hymn is one paragraph: [["A","B"],["C"]] gives "<p>1.
// A<br>\r\nB<br>\r\n<br>\r\n2. C</p>".
QString htmlVerses(const QJsonArray& verses)
{
    QStringList blocks;
    for (qsizetype v = 0; v < verses.size(); ++v) {
        QStringList lines;
        const QJsonArray verse = verses[v].toArray();
        for (qsizetype l = 0; l < verse.size(); ++l)
            lines << (l == 0 ? QString::number(v + 1) + ". " : QString()) + verse[l].toString().toHtmlEscaped();
        blocks << lines.join("<br>\r\n");
    }
    return "<p>" + blocks.join("<br>\r\n<br>\r\n") + "</p>";
}

// Escaping runs before the replacement, so the inserted <br> tags stay markup; only CRLF pairs are
// converted, and a bare LF stays a plain line break inside the paragraph.
QString htmlText(const QString& text)
{
    return "<p>" + text.toHtmlEscaped().replace("\r\n", "<br>\r\n") + "</p>";
}

// --- the parish ----------------------------------------------------------

struct cFeast {
    const char* name;
    int candles; // 0 for Christmas
    // Written to the feast row as FeastColor and to each calendar row as Day_Color, and passed to
    // the drawing of the feast pictures.
    int dayColor;
    // Written as Per_ID in every calendar row of this feast.
    int period;
    // Filled by writeCalendar with the tbFeasts row ID; it stays 0 until then, and writeServices
    // reads it, so the calendar must be written first.
    qlonglong id = 0;
};

struct cChurch {
    const char* name;
    const char* address;
    // Set by writeChurchesAndStaff; the staff links use it.
    qlonglong id = 0;
};

struct cPerson {
    const char* first;
    const char* last;
    const char* sign;
    // Looked up by name in the staff functions written from kFunctions; a name not among them
    // would give function ID 0.
    const char* function;
    int church; // index in the churches; -1 for all
};

// One line of a liturgy template: its key names the GUID and the content.
struct cLine {
    // Also the lookup key for the line's fixed content (lowercased, see staticContent) and the
    // switch in serviceOrder; it feeds lineGuid, so it must be unique within its table.
    const char* key;
    // 0 for a top-level line, 1 for a child of the nearest preceding level-0 line; addLine needs
    // each level-1 line to follow a level-0 line.
    int level;
    // Stored as ComponentID and as the row mark; writeIncludeSettings picks the print styles and
    // flags from this number.
    int component;
    const char* text;
};

// Lines in order of service. "communion" is top level and "ourFather" and "communionHymn" are its
// children, so serviceOrder drops all three together when a plan has no communion and leaves no
// child without a parent; "optionalHymn" is kept only with a baptism.
const cLine kMainServiceLines[] = {
    {"prelude", 0, 207, "Preludium"},
    {"entryHymn", 0, 200, "Inngangssalme"},
    {"kyrie", 0, 10, "Kyrie"},
    {"gloria", 0, 11, "Gloria"},
    {"prayer", 0, 201, "Dagens bønn"},
    {"word", 0, 221, "Ordets del"},
    {"reading1", 1, 202, "Første lesning"},
    {"songBookHymn", 1, 200, "Salme"},
    {"reading2", 1, 203, "Andre lesning"},
    {"gospel", 1, 204, "Evangelium"},
    {"sermon", 1, 205, "Preken"},
    {"creed", 1, 12, "Trosbekjennelsen"},
    {"hymnAfter", 1, 200, "Salme etter prekenen"},
    {"intercession", 0, 220, "Forbønn og kunngjøringer"},
    {"notices", 1, 50, "Kunngjøringer"},
    {"optionalHymn", 1, 200, "[Dåpssalme]"},
    {"communion", 0, 220, "Nattverd"},
    {"ourFather", 1, 18, "Fader vår"},
    {"communionHymn", 1, 200, "Nattverdsalme"},
    {"blessing", 0, 30, "Velsignelsen"},
    {"finalHymn", 0, 200, "Sluttsalme"},
    {"postlude", 0, 207, "Postludium"},
};

// Has no second reading, intercession or communion block; notices and Our Father are top-level
// here, and serviceOrder never drops them because its communion check applies only to the main
// service template.
const cLine kChristmasLines[] = {
    {"prelude", 0, 207, "Preludium"},
    {"entryHymn", 0, 200, "Inngangssalme"},
    {"kyrie", 0, 10, "Kyrie"},
    {"gloria", 0, 11, "Gloria"},
    {"prayer", 0, 201, "Dagens bønn"},
    {"word", 0, 221, "Ordets del"},
    {"reading1", 1, 202, "Første lesning"},
    {"gospel", 1, 204, "Juleevangeliet"},
    {"songBookHymn", 1, 200, "Salme"},
    {"sermon", 1, 205, "Preken"},
    {"creed", 1, 12, "Trosbekjennelsen"},
    {"hymnAfter", 1, 200, "Salme etter prekenen"},
    {"notices", 0, 50, "Kunngjøringer"},
    {"ourFather", 0, 18, "Fader vår"},
    {"blessing", 0, 30, "Velsignelsen"},
    {"finalHymn", 0, 200, "Sluttsalme"},
    {"postlude", 0, 207, "Postludium"},
};

// What one service puts into the lines of its template.
struct cServicePlan {
    // May be the user template ID; serviceOrder maps it through systemTemplate to choose the
    // lines, while tbMainPlan stores it as given.
    int templateID;
    int feast;  // index in the feasts
    int church; // index in the churches
    // Start time; joined with the feast date it gives the sermon's Date, and alone it gives the
    // plan's Time.
    QTime time;
    const char* theme;
    // Key of a prayer in the JSON texts, resolved through mPrayers.
    const char* prayer;
    // Reading keys resolve through mReadings and mReferences; an empty reading2 drops the
    // second-reading line from the order.
    const char* reading1;
    const char* reading2;
    const char* gospel;
    // hymn numbers: entry, song book (English), after the sermon, optional, communion, final
    int hymns[6];
    // Keeps the "optionalHymn" line (the baptism hymn) in the order and sets the plan's Baptizm
    // flag.
    bool baptism;
    // Without communion the main service order loses its communion block; the flag is also stored
    // on the plan row.
    bool communion;
    const char* staff[5]; // signs by function, in the order of kFunctions
};

// The page templates carry the placeholders "<<Pastor>>", "<<Organist>>" and
// "<<Precentor>>"; the staff functions are named to match.
const char* const kFunctions[] = {"Pastor", "Organist", "Precentor", "Sexton", "Reader"};

// One service per feast of the newest church year, in mFeasts order. For example, the second uses
// the user template in church 1 with neither baptism nor communion, so its order drops the baptism
// hymn and the whole communion block, and its Precentor cell stays empty.
const cServicePlan kServices[cDemoParish::kServiceCount] = {
    {cDemoParish::kMainServiceTemplate, 0, 0, QTime(11, 0), "Se, din konge kommer", "advent1", "isa40", "rom13",
     "matt21", {1, 1, 3, 4, 2, 3}, false, true, {"IH", "KN", "ML", "OD", "EM"}},
    {cDemoParish::kUserTemplate, 1, 1, QTime(11, 0), "Guds ord varer evig", "advent2", "isa9", "rom13", "luke21",
     {3, 2, 1, 4, 1, 5}, false, false, {"LB", "EM", "", "OD", "ML"}},
    {cDemoParish::kMainServiceTemplate, 2, 0, QTime(11, 0), "Bered Herrens vei", "advent3", "isa40", "phil4",
     "matt11", {4, 1, 2, 3, 2, 3}, true, true, {"IH", "KN", "ML", "OD", "AB"}},
    {cDemoParish::kMainServiceTemplate, 3, 2, QTime(18, 30), "Herren er nær", "advent4", "isa9", "phil4", "john1",
     {1, 3, 4, 2, 1, 2}, false, true, {"LB", "KN", "", "OD", "EM"}},
    {cDemoParish::kChristmasTemplate, 4, 0, QTime(12, 0), "En frelser er født", "christmas", "isa9", "", "luke2",
     {2, 5, 4, 0, 0, 3}, false, false, {"IH", "KN", "ML", "OD", "EM"}},
};

// Writes every row and file of the demo through one call to run, keeping the IDs of rows already
// inserted so that later steps can refer to them.
class cWriter {
public:
    // The texts are loaded here, so a missing resource fails before any store is touched by run.
    cWriter(const cLayout& layout, cStores& stores, int edition)
        : mLayout(layout), mDb(stores), mEdition(edition), mTexts(loadTexts())
    {
    }

    // The order carries dependencies: churches and feast IDs must exist before services; texts and
    // hymnals fill the maps used by the orders; writeUserTexts sets mNotices, which staticContent
    // reads while building templates; and templates come before services. The catalog and settings
    // files use only constants and lineGuid.
    void run()
    {
        mDb.createAll();
        writeSystem();
        writeChurchesAndStaff();
        writeCalendar();
        writeLiturgicalTexts();
        writeHymnals();
        writeUserTexts();
        writeTemplates();
        writeServices();
        writeCatalog();
        writeSettingsFiles();
    }

private:
    // Held by reference, so the layout must outlive the writer; in cDemoParish::write both live in
    // the same scope.
    const cLayout& mLayout;
    cStores& mDb;
    // Written as Version in every catalog row.
    int mEdition;
    QJsonObject mTexts;

    // The index is the feast number used by feastDate (0 to 3 are the Advent Sundays, 4 is
    // Christmas Day) and by cServicePlan::feast, so the order must not change.
    std::vector<cFeast> mFeasts = {{"1. søndag i advent", 1, 1, 1},
                                   {"2. søndag i advent", 2, 1, 1},
                                   {"3. søndag i advent", 3, 1, 1},
                                   {"4. søndag i advent", 4, 1, 1},
                                   {"Juledag", 0, 0, 2}};
    // Indexed by cPerson::church and cServicePlan::church.
    std::vector<cChurch> mChurches = {{"Veldra kirke", "Kirkebakken 1"},
                                      {"Fjellvik kapell", "Fjellvikveien 40"},
                                      {"Strandheim kirke", "Strandveien 7"}};
    QMap<QString, qlonglong> mReadings;      // key -> tbBibleText ID
    QMap<QString, QString> mReferences;      // key -> reference
    QMap<QString, qlonglong> mLiturgy;       // key -> tbContent ID
    QMap<QString, QString> mLiturgyTitles;   // key -> title
    QMap<QString, qlonglong> mPrayers;       // key -> tbContent ID
    QMap<int, QString> mHymnTitles;          // content ID -> title
    qlonglong mNotices = 0;                  // tbUserText ID
    QMap<int, QByteArray> mTemplateOrders;   // template ID -> saved list

    // The fourth Sunday of Advent is the last Sunday strictly before Christmas Day, and the
    // earlier Sundays lie whole weeks before it. Example for 2024: Christmas is a Wednesday (3),
    // so the fourth is 22 December, and feast 0 is 22 − 21 = 1 December. If Christmas Day is a
    // Sunday, the fourth is taken a full week earlier.
    QDate feastDate(int feast, int year) const
    {
        const QDate christmas(year, 12, 25);
        const int weekday = christmas.dayOfWeek();
        const QDate fourth = christmas.addDays(-(weekday == 7 ? 7 : weekday));
        return feast == 4 ? christmas : fourth.addDays(-7 * (3 - feast));
    }

    // Stores the default Bible option and the settings row of user 1, the owner used for documents
    // and plans below.
    void writeSystem()
    {
        mDb.insert(eStore::System, "tbOptions",
                   {{"pName", "BibleText"}, {"pValue", "NRSV"}, {"pParam1", "1"}, {"pParam2", ""}});
        mDb.insert(eStore::System, "tbUserSettings", {{"UserID", 1}, {"InsertStaffType", 0}});
    }

    // Each staff function gets a tbStaffFunctions row and a column of the same name in the plan
    // store. writeServices later fills those columns in tbStaffLink with staff signs.
    void writeChurchesAndStaff()
    {
        for (cChurch& church : mChurches)
            church.id = mDb.insert(eStore::Plan, "tbChurches", {{"Name", church.name}, {"Address", church.address}});
        QMap<QString, qlonglong> functions;
        for (const char* function : kFunctions) {
            functions.insert(function, mDb.insert(eStore::Plan, "tbStaffFunctions", {{"Name", function}}));
            mDb.alter(eStore::Plan, cHostSchema::addStaffFunctionColumn(function, mDb.server()));
        }
        // Two people share the sign AB: a sign that is not unique is printed as stored.
        const cPerson people[] = {
            {"Ingrid", "Haugen", "IH", "Pastor", 0},   {"Lars", "Berg", "LB", "Pastor", 1},
            {"Kari", "Nilsen", "KN", "Organist", 0},   {"Erik", "Moen", "EM", "Reader", -1},
            {"Ole", "Dahl", "OD", "Sexton", 0},        {"Marte", "Lie", "ML", "Precentor", 0},
            {"Anne", "Bakke", "AB", "Reader", 0},      {"Arne", "Brekke", "AB", "Organist", 2},
        };
        for (const cPerson& person : people) {
            const qlonglong id = mDb.insert(eStore::Plan, "tbStaff",
                                            {{"FirstName", person.first}, {"LastName", person.last}, {"Sign", person.sign}});
            // One tbLinks row for each church the person serves: church −1 gives three rows, and
            // any other index gives one.
            for (size_t c = 0; c < mChurches.size(); ++c) {
                if (person.church == -1 || person.church == int(c))
                    mDb.insert(eStore::Plan, "tbLinks",
                               {{"Staff_ID", id},
                                {"StaffFunction_ID", functions.value(person.function)},
                                {"Church_ID", mChurches[c].id}});
            }
        }
    }

    void writeCalendar()
    {
        const char* symbols[] = {"Adventskrans", "Lys", "Lilla duk", "Profeten", "Stjerne", "Krybbe", "Engel"};
        for (size_t f = 0; f < mFeasts.size(); ++f) {
            cFeast& feast = mFeasts[f];
            // All four Advent feasts refer to the symbol file Advent.png and Christmas to Jul.png;
            // the feast row stores only the file name.
            const QString symbol = feast.candles > 0 ? QStringLiteral("Advent.png") : QStringLiteral("Jul.png");
            feast.id = mDb.insert(eStore::Liturgy, "tbFeasts",
                                  {{"FeastName", feast.name}, {"FeastColor", feast.dayColor}, {"SymbolRef", symbol}});
            savePicture(drawSymbol(int(f), feast.dayColor), mLayout.symbolsPath() + symbol);
        }
        // The calendar of three church years, newest last; every row has its picture.
        for (int year = startYear() - 2; year <= startYear(); ++year) {
            for (size_t f = 0; f < mFeasts.size(); ++f) {
                const cFeast& feast = mFeasts[f];
                // The name comes from the candle count, so Christmas (0 candles) is "Jul": e.g.
                // "Advent3_2023.png" or "Jul_2024.png".
                const QString picture = QStringLiteral("%1_%2.png")
                                            .arg(feast.candles > 0 ? "Advent" + QString::number(feast.candles) : "Jul")
                                            .arg(year);
                mDb.insert(eStore::Liturgy, "tbCalenderData",
                           {{"Date", mDb.date(feastDate(int(f), year))},
                            {"FeastRef", feast.id},
                            {"FullName", feast.name},
                            {"PictureRef", picture},
                            {"Per_ID", feast.period},
                            {"Day_Color", feast.dayColor}});
                savePicture(drawFeast(feast.candles, feast.dayColor, picture), mLayout.clipsPath() + picture);
            }
        }
        // A small symbol library: one root, two groups and seven symbols; the first four go to the
        // Advent group with colour 1, the rest to Christmas with colour 0.
        const qlonglong root = mDb.insert(eStore::Liturgy, "tbSymbolsRoot", {{"Title", "Kirkeåret"}});
        const qlonglong advent = mDb.insert(eStore::Liturgy, "tbSymbolsGroup", {{"Root", root}, {"Group", "Advent"}});
        const qlonglong christmas = mDb.insert(eStore::Liturgy, "tbSymbolsGroup", {{"Root", root}, {"Group", "Jul"}});
        for (int s = 0; s < 7; ++s) {
            // Spaces are removed only from the file name: "Lilla duk" becomes "Lilladuk.png" while
            // its Title keeps the space.
            const QString file = QString::fromUtf8(symbols[s]).remove(' ') + ".png";
            const qlonglong id =
                mDb.insert(eStore::Liturgy, "tbSymbols_Extra", {{"Title", symbols[s]}, {"FileName", file}});
            mDb.insert(eStore::Liturgy, "tbSymbolsLink", {{"SymbolID", id}, {"GroupID", s < 4 ? advent : christmas}});
            savePicture(drawSymbol(s, s < 4 ? 1 : 0), mLayout.symbolsPath() + file);
        }
    }

    int startYear() const { return cDemoParish::startDate().year(); }

    // Writes the Bible books, readings, fixed liturgy texts and prayers from the JSON texts, and
    // fills mReadings, mReferences, mLiturgy, mLiturgyTitles and mPrayers for the orders and
    // services.
    void writeLiturgicalTexts()
    {
        for (const QJsonValue value : mTexts.value("books").toArray()) {
            const QJsonObject book = value.toObject();
            mDb.insert(eStore::Liturgy, "tbBibleBooks",
                       {{"BookNumber", book.value("number").toInt()},
                        {"ShortName", book.value("short").toString()},
                        {"FullName", book.value("full").toString()},
                        {"ShortNameB", book.value("shortB").toString()},
                        {"ShortNameC", book.value("shortC").toString()}});
        }
        for (const QJsonValue value : mTexts.value("readings").toArray()) {
            const QJsonObject reading = value.toObject();
            const QString text = reading.value("text").toString();
            const QString key = reading.value("key").toString();
            // The same text and its HTML go into both translation columns (Text/HTM_Data and
            // NIV/HTM_Data_2).
            const qlonglong id = mDb.insert(eStore::Liturgy, "tbBibleText",
                                            {{"BookNumber", reading.value("book").toInt()},
                                             {"Reference", reading.value("reference").toString()},
                                             {"Text", text},
                                             {"HTM_Data", htmlText(text)},
                                             {"NIV", text},
                                             {"HTM_Data_2", htmlText(text)}});
            // Keyed by the JSON key; a repeated key keeps the later reading's ID and reference.
            mReadings.insert(key, id);
            mReferences.insert(key, reading.value("reference").toString());
            // Every reading also gets a daily cycle row on the demo start date, typed 204, the
            // number the gospel lines use as their component.
            mDb.insert(eStore::Liturgy, "tbDailyCycles",
                       {{"CycleDate", mDb.date(cDemoParish::startDate())}, {"BibTxtID", id}, {"Text_Type", 204}});
        }
        for (const QJsonValue value : mTexts.value("liturgy").toArray()) {
            const QJsonObject text = value.toObject();
            const qlonglong id = insertContent(text.value("component").toInt(), text.value("title").toString(),
                                               text.value("text").toString());
            // Stored with the key exactly as in the JSON, while staticContent lowercases template
            // keys before the lookup, so only lowercase JSON keys such as "ourfather" match a line
            // like "ourFather".
            mLiturgy.insert(text.value("key").toString(), id);
            mLiturgyTitles.insert(text.value("key").toString(), text.value("title").toString());
            const QString score = text.value("score").toString();
            // A score is optional; when given, the text gets a music row and a drawn picture of
            // that name in the liturgy score folder.
            if (!score.isEmpty()) {
                mDb.insert(eStore::Liturgy, "tbLitMusic", {{"Content_ID", id}, {"FileName", score}});
                savePicture(drawScore(score), mLayout.liturgyScoreFolder() + score);
            }
        }
        for (const QJsonValue value : mTexts.value("prayers").toArray()) {
            const QJsonObject prayer = value.toObject();
            // Prayers are content of component 201, keyed for cServicePlan::prayer.
            mPrayers.insert(prayer.value("key").toString(),
                            insertContent(201, prayer.value("title").toString(), prayer.value("text").toString()));
        }
        // Print titles replacing the line captions for components 201 and 12 when printing.
        mDb.insert(eStore::Liturgy, "tbPrintCaptions", {{"ComponentID", 201}, {"PrintTitle", "Dagens bønn"}});
        mDb.insert(eStore::Liturgy, "tbPrintCaptions", {{"ComponentID", 12}, {"PrintTitle", "Vi bekjenner vår tro"}});
    }

    // Every fixed text is stored with HymnID 0 and with HTML built by htmlText; the returned row
    // ID is what orders store as ContentID.
    qlonglong insertContent(int component, const QString& title, const QString& text)
    {
        return mDb.insert(eStore::Liturgy, "tbContent",
                          {{"LineID", component},
                           {"HymnID", 0},
                           {"Title", title},
                           {"Text", text},
                           {"HTM_Data", htmlText(text)}});
    }

    void writeHymnals()
    {
        for (const QJsonValue value : mTexts.value("hymns").toArray()) {
            const QJsonObject hymn = value.toObject();
            const int collection = hymn.value("collection").toInt();
            const int number = hymn.value("number").toInt();
            // Content ID = collection + number: hymn 3 of collection C gets C + 3. serviceOrder
            // computes the same sum from plan hymn numbers, and tbHymnMusic uses it too, while
            // tbLyrics stores only the number because each collection has its own data file.
            const int contentID = collection + number;
            const bool songBook = collection == cDemoParish::kSongBookCollection;
            // Song book hymns go to the song book file and every other collection goes to the
            // hymnal file, as do their scores.
            const QString file = songBook ? mLayout.songBookFile() : mLayout.hymnFile();
            const QJsonArray verses = hymn.value("verses").toArray();
            mDb.insert(eStore::Hymnal, "tbLyrics",
                       {{"ID", number},
                        {"Title", hymn.value("title").toString()},
                        {"Lyrics", plainVerses(verses)},
                        {"HTM_Data", htmlVerses(verses)}},
                       file);
            mHymnTitles.insert(contentID, hymn.value("title").toString());
            const QString score = hymn.value("score").toString();
            if (!score.isEmpty()) {
                mDb.insert(eStore::Hymnal, "tbHymnMusic", {{"Hymn_ID", contentID}, {"FileName", score}}, file);
                savePicture(drawScore(score),
                            (songBook ? mLayout.songBookScoreFolder() : mLayout.musicPath()) + score);
            }
        }
        // One bar item per collection, naming its data file without a path; only the song book is
        // marked as a user item.
        mDb.insert(eStore::Resources, "tbBarItems",
                   {{"CollectionID", cDemoParish::kHymnalCollection},
                    {"Title", "Salmebok"},
                    {"DataFile", QFileInfo(mLayout.hymnFile()).fileName()},
                    {"RootPath", ""},
                    {"UserItem", cStores::flag(false)}});
        mDb.insert(eStore::Resources, "tbBarItems",
                   {{"CollectionID", cDemoParish::kSongBookCollection},
                    {"Title", "Songs in English"},
                    {"DataFile", QFileInfo(mLayout.songBookFile()).fileName()},
                    {"RootPath", ""},
                    {"UserItem", cStores::flag(true)}});
    }

    // The single user text whose ID the "notices" lines carry through staticContent; it must exist
    // before writeTemplates.
    void writeUserTexts()
    {
        mNotices = mDb.insert(eStore::Service, "tbUserText",
                              {{"Title", "Kunngjøringer"},
                               {"Text", "Velkommen til kirkekaffe i menighetssalen etter gudstjenesten.\r\n"
                                        "Dagens takkoffer går til menighetens barne- og ungdomsarbeid.\r\n"
                                        "Julekonserten er søndag 22. desember klokken 19.00."}});
    }

    // --- liturgy orders ---

    std::vector<cLine> linesOf(int templateID) const
    {
        // Any ID other than the Christmas template gets the main service lines, so callers pass
        // the ID through systemTemplate first where user templates can occur.
        if (templateID == cDemoParish::kChristmasTemplate)
            return std::vector<cLine>(std::begin(kChristmasLines), std::end(kChristmasLines));
        return std::vector<cLine>(std::begin(kMainServiceLines), std::end(kMainServiceLines));
    }

    static int systemTemplate(int templateID)
    {
        // IDs of 1000 and above are taken as user templates built on the main service template;
        // smaller IDs are returned unchanged.
        return templateID >= 1000 ? cDemoParish::kMainServiceTemplate : templateID;
    }

    static QString lineGuid(int templateID, const char* key)
    {
        // Built from the name "template <ID> line <key>", so the same key in two templates gives
        // two GUIDs. It is written both into the order's GUID cell and as the bookmark of the
        // include settings, so both sides must use the same template ID.
        return cDemoParish::itemGuid(QStringLiteral("template %1 line %2").arg(templateID).arg(key));
    }

    // Adds a line; parents are the last line of the level above.
    static int addLine(cTList& list, const cLine& line, std::vector<int>& parents)
    {
        // parents[i] is the row of the last line on level i; resizing to the line's level drops
        // deeper entries. For example, after "word" (level 0, row r), "reading1" at level 1 keeps
        // only r and is added as a child of r.
        parents.resize(size_t(line.level));
        const int row = line.level == 0 ? list.Add(line.text) : list.AddChild(parents.back(), line.text);
        // Recorded so that a following deeper line finds this row as its parent.
        parents.push_back(row);
        return row;
    }

    static void setCells(cTList& list, int row, int component, int content, const QString& guid)
    {
        // Component and content are stored both as named cells and as the row's mark and long
        // value.
        list.setItemValues("ComponentID", row, component);
        list.setItemValues("ContentID", row, content);
        list.setItemValues("GUID", row, guid);
        list.setItemMark(row, component);
        list.setItemLngValue(row, content);
    }

    // A template order carries only the fixed content of each line; hymn, reading, prayer and
    // sermon lines get 0 unless their key also names a liturgy text.
    QByteArray templateOrder(int templateID) const
    {
        cTList list;
        std::vector<int> parents;
        for (const cLine& line : linesOf(templateID)) {
            const int row = addLine(list, line, parents);
            setCells(list, row, line.component, staticContent(line.key), lineGuid(templateID, line.key));
        }
        return list.Save();
    }

    // The content a line has in every service: the fixed liturgical texts.
    int staticContent(const QString& key) const
    {
        // Notices point to the user text with an offset of 10000: user text ID 3 gives 10003.
        // Other keys resolve in mLiturgy after lowercasing, and an unknown key gives 0.
        if (key == "notices")
            return int(10000 + mNotices);
        if (key == "ourFather")
            return int(mLiturgy.value("ourfather"));
        return int(mLiturgy.value(key.toLower()));
    }

    // The orders are kept in mTemplateOrders so that the user template gets exactly the bytes of
    // the main service order, including its line GUIDs.
    void writeTemplates()
    {
        for (int id : {cDemoParish::kMainServiceTemplate, cDemoParish::kChristmasTemplate}) {
            mTemplateOrders.insert(id, templateOrder(id));
            mDb.insert(eStore::Liturgy, "tbTemplates",
                       {{"ID", id},
                        {"Name", id == cDemoParish::kChristmasTemplate ? "Julegudstjeneste" : "Høymesse"},
                        {"TListData", mTemplateOrders.value(id)}});
        }
        mDb.insert(eStore::Plan, "tbUserTemplates",
                   {{"ID", cDemoParish::kUserTemplate},
                    {"Name", "Høymesse i Fjellvik"},
                    {"TemplateOriginal", cDemoParish::kMainServiceTemplate},
                    {"TListData", mTemplateOrders.value(cDemoParish::kMainServiceTemplate)}});
    }

    // Example: label "Sluttsalme" with a known title gives "Sluttsalme: <title>"; an unknown ID
    // gives "Sluttsalme: ".
    QString hymnText(const QString& label, int contentID) const
    {
        return label + ": " + mHymnTitles.value(contentID);
    }

    // Builds one service's order from the lines of its system template. Lines the plan does not
    // use are skipped, hymn, prayer, reading and sermon lines get the plan's content and a caption
    // naming it, and every kept line gets the same GUID as in the template.
    QByteArray serviceOrder(const cServicePlan& plan, qlonglong sermonDoc) const
    {
        const int templateID = systemTemplate(plan.templateID);
        cTList list;
        std::vector<int> parents;
        for (const cLine& line : linesOf(templateID)) {
            const QString key = QString::fromLatin1(line.key);
            int content = staticContent(key);
            QString text = QString::fromUtf8(line.text);
            // A hymn number of 0 means no hymn: content stays 0 and the line keeps its template
            // text. Otherwise the content is collection + number and the text becomes label plus
            // title; the baptism hymn is written as "[Dåpssalme: <title>]".
            auto hymn = [&](int index, int collection) {
                content = plan.hymns[index] == 0 ? 0 : collection + plan.hymns[index];
                if (content != 0)
                    text = key == "optionalHymn" ? "[" + hymnText("Dåpssalme", content) + "]"
                                                 : hymnText(text, content);
            };
            // Skips happen before addLine, so a skipped line takes no row and never becomes a
            // parent of later lines.
            if (key == "optionalHymn" && !plan.baptism)
                continue;
            // Only the main service template has the communion block; the Christmas "ourFather"
            // line is kept regardless of the flag.
            if ((key == "communion" || key == "ourFather" || key == "communionHymn") && !plan.communion
                && templateID == cDemoParish::kMainServiceTemplate)
                continue;
            // A plan with an empty second reading loses that line rather than showing an empty
            // reference.
            if (key == "reading2" && QString(plan.reading2).isEmpty())
                continue;
            // Each hymn line reads a fixed slot of cServicePlan::hymns; the song book line and the
            // communion hymn come from the song book collection.
            if (key == "entryHymn")
                hymn(0, cDemoParish::kHymnalCollection);
            else if (key == "songBookHymn")
                hymn(1, cDemoParish::kSongBookCollection);
            else if (key == "hymnAfter")
                hymn(2, cDemoParish::kHymnalCollection);
            else if (key == "optionalHymn")
                hymn(3, cDemoParish::kHymnalCollection);
            else if (key == "communionHymn")
                hymn(4, cDemoParish::kSongBookCollection);
            else if (key == "finalHymn")
                hymn(5, templateID == cDemoParish::kChristmasTemplate ? cDemoParish::kSongBookCollection
                                                                      : cDemoParish::kHymnalCollection);
            else if (key == "prayer")
                content = int(mPrayers.value(plan.prayer));
            else if (key.startsWith("reading") || key == "gospel") {
                // "reading1" and "reading2" use their own plan keys, and any other key reaching
                // this branch ("gospel") uses the gospel key.
                const char* reading = key == "reading1" ? plan.reading1 : key == "reading2" ? plan.reading2 : plan.gospel;
                content = int(mReadings.value(reading));
                // Gives captions like "Første lesning: <reference>"; an unknown key gives content
                // 0 and an empty reference after the colon.
                text += ": " + mReferences.value(reading);
            } else if (key == "sermon")
                content = int(sermonDoc);
            const int row = addLine(list, line, parents);
            // Replaces the template caption set by addLine with the text built above.
            list.setItemText(row, text);
            setCells(list, row, line.component, content, lineGuid(templateID, line.key));
        }
        return list.Save();
    }

    // For each plan, writes a sermon document (row, sermon row and file), the plan row, its staff
    // row and its order. Every service is dated in the start year, the newest year of the
    // calendar.
    void writeServices()
    {
        for (int s = 0; s < cDemoParish::kServiceCount; ++s) {
            const cServicePlan& plan = kServices[s];
            const cFeast& feast = mFeasts[size_t(plan.feast)];
            const cChurch& church = mChurches[size_t(plan.church)];
            const QDate date = feastDate(plan.feast, startYear());
            const QString gospel = mReferences.value(plan.gospel);
            const qlonglong gospelID = mReadings.value(plan.gospel);
            const int templateID = plan.templateID;
            const QString serviceType = templateID == cDemoParish::kChristmasTemplate ? "Julegudstjeneste" : "Høymesse";

            // The sermon document first: the plan row and the order refer to it.
            const QString docName = QStringLiteral("Preken %1").arg(QString::fromUtf8(feast.name));
            // Event_ID s + 1 matches the Detail_ID of the plan row for the same service.
            const qlonglong doc = mDb.insert(eStore::Documents, "tbDocuments",
                                             {{"DocName", docName},
                                              {"FileName", ""},
                                              {"DocClass", "DOC"},
                                              {"DocType", 5},
                                              {"Branche", 0},
                                              {"Key1", gospel},
                                              {"Key2", ""},
                                              {"Comment", ""},
                                              {"Owner", 1},
                                              {"DateCreated", mDb.dateTime(QDateTime(date.addDays(-3), QTime(10, 0)))},
                                              {"DateModified", mDb.dateTime(QDateTime(date.addDays(-1), QTime(20, 15)))},
                                              {"Event_ID", s + 1}});
            // The file name is the document ID padded to eight digits (42 gives "00000042"), so it
            // can only be set after the insert has returned the ID.
            const QString fileName = QStringLiteral("%1").arg(doc, 8, 10, QLatin1Char('0'));
            mDb.execute(eStore::Documents,
                        cSql("UPDATE tbDocuments SET FileName=? WHERE ID=" + QString::number(doc), {fileName}));
            mDb.insert(eStore::Documents, "tbSermons",
                       {{"Doc_ID", doc},
                        {"Feast_ID", feast.id},
                        {"Location", church.name},
                        {"SermonType", "Preken"},
                        {"BibleBook", bookOf(plan.gospel)},
                        {"BibRef", gospel},
                        {"BibTxtID", gospelID},
                        {"Theme", plan.theme},
                        {"About", ""},
                        {"Date", mDb.dateTime(QDateTime(date, plan.time))}});
            // The sermon file is named after the padded ID with ".DOC" and holds the theme, feast
            // and gospel reference.
            writeFile(mLayout.documentPath() + fileName + ".DOC",
                      sermonDocument(docName, QStringLiteral("%1. %2 (%3).")
                                                  .arg(QString::fromUtf8(plan.theme), QString::fromUtf8(feast.name),
                                                       gospel)));

            // The returned ID links the staff row and the service order to this plan.
            const qlonglong id = mDb.insert(eStore::Plan, "tbMainPlan",
                                            {{"Date", mDb.date(date)},
                                             {"Time", mDb.time(plan.time)},
                                             {"Feast", feast.name},
                                             {"Theme", plan.theme},
                                             {"ServType", serviceType},
                                             {"Location", church.name},
                                             {"DayColor", feast.dayColor},
                                             {"Coffe", cStores::flag(true)},
                                             {"Donation", "Menighetens barne- og ungdomsarbeid"},
                                             {"Music", "Veldra kirkekor"},
                                             {"Owner_ID", 1},
                                             {"Detail_ID", s + 1},
                                             {"Last_Changed", mDb.dateTime(QDateTime(date.addDays(-2), QTime(9, 30)))},
                                             {"Sermon_ID", doc},
                                             {"Agenda_ID", 0},
                                             {"Buletin_ID", 0},
                                             {"BibTxt_ID", gospelID},
                                             {"BibRef", gospel},
                                             {"Template_ID", templateID},
                                             {"Feast_ID", feast.id},
                                             {"Baptizm", cStores::flag(plan.baptism)},
                                             {"Communion", cStores::flag(plan.communion)},
                                             {"FamilyService", cStores::flag(false)},
                                             {"Theme_ID", 0}});
            // The columns after Serv_ID are the function columns added in writeChurchesAndStaff;
            // each holds a sign or an empty string when nobody serves.
            QList<std::pair<const char*, QVariant>> staff = {{"Serv_ID", id}};
            for (int f = 0; f < 5; ++f)
                staff.append({kFunctions[f], QString::fromLatin1(plan.staff[f])});
            mDb.insert(eStore::Plan, "tbStaffLink", staff);
            // Each service stores its own order, built with this service's sermon document.
            mDb.insert(eStore::Service, "tbServices", {{"Event_ID", id}, {"TListData", serviceOrder(plan, doc)}});
        }
    }

    // Linear search in the JSON readings; an unknown key gives book 0.
    int bookOf(const char* reading) const
    {
        for (const QJsonValue value : mTexts.value("readings").toArray()) {
            if (value.toObject().value("key").toString() == QLatin1String(reading))
                return value.toObject().value("book").toInt();
        }
        return 0;
    }

    // --- template catalog ---

    void writeCatalog()
    {
        // printFormat doubles as the index of the entry in formats, since filters list their
        // formats by index.
        struct cFormat {
            int printFormat;
            const char* title;
            const char* description;
            const char* page;
        };
        const cFormat formats[] = {
            {0, "Vanlig (A4)", "Programmet skrives ut på vanlige A4-ark, én side per ark.", "Plain.htm"},
            {1, "Hefte (A5)", "A4-ark brettes på midten til et hefte; sidene ordnes for brettingen.", "Booklet.htm"},
            {2, "Trefløyet", "A4-ark i liggende format brettes i tre spalter.", "TriFold.htm"},
            {3, "Halvark", "To like A5-sider på hvert A4-ark, som skjæres over.", "HalfSheet.htm"},
        };
        // One description page per print format, shared by every template and filter.
        for (const cFormat& format : formats)
            writeFile(mLayout.templateRoot() + format.page, descriptionPage(format.title, format.description));

        // For each system template: one group, its category row, two filters, and one page
        // template per format of each filter, with include settings per line. That makes six pages
        // per template.
        for (int templateID : {cDemoParish::kMainServiceTemplate, cDemoParish::kChristmasTemplate}) {
            const QString groupName = templateID == cDemoParish::kChristmasTemplate ? "Julegudstjeneste" : "Høymesse";
            // GUIDs come from descriptive names, so the filter and page rows can point to the
            // group by recomputing or reusing its GUID.
            const QString groupGuid = catalogGuid(QStringLiteral("group %1").arg(templateID));
            const qlonglong group =
                mDb.insert(eStore::Setup, "tbBrelTemplateGroups",
                           {{"GUID", groupGuid},
                            {"Title", groupName},
                            {"Description", "Programmer for " + groupName.toLower()},
                            {"Version", mEdition}});
            mDb.insert(eStore::Setup, "tbBrelLiturgyTemplateCategories",
                       {{"LiturgyTemplateID", templateID},
                        {"TemplateGroupID", group},
                        {"TemplateGroupGUID", groupGuid},
                        {"Version", mEdition}});
            const struct {
                const char* title;
                const char* description;
                std::vector<int> formats;
            } filters[] = {{"Gudstjenesteprogram", "Hele gudstjenesten med salmer og tekster", {0, 1, 2, 3}},
                           {"Enkelt ark", "Kort program på ett ark", {0, 3}}};
            for (const auto& filter : filters) {
                // The template ID is part of the name, so the same filter title gives a different
                // GUID in each template.
                const QString filterGuid = catalogGuid(QStringLiteral("filter %1 %2").arg(templateID).arg(filter.title));
                mDb.insert(eStore::Setup, "tbBrelFilterTemplates",
                           {{"GUID", filterGuid},
                            {"Title", filter.title},
                            {"Description", filter.description},
                            {"TemplateGroupGUID", groupGuid},
                            {"Version", mEdition}});
                for (int f : filter.formats) {
                    const cFormat& format = formats[f];
                    const QString pageGuid = catalogGuid(
                        QStringLiteral("page %1 %2 %3").arg(templateID).arg(filter.title).arg(format.printFormat));
                    // DisplayPriority follows the format index (1 to 4); scores print at 100% on
                    // plain A4 and at 70% on the folded or halved formats.
                    mDb.insert(eStore::Setup, "tbBrelPageTemplates",
                               {{"GUID", pageGuid},
                                {"Title", format.title},
                                {"Description", format.description},
                                {"PreviewFile", ""},
                                {"MSWordTemplateFile", cDemoParish::pageTemplateFile(format.printFormat)},
                                {"FilterTemplateGUID", filterGuid},
                                {"PreviewBMP", 0},
                                {"PrintFormat", format.printFormat},
                                {"DisplayPriority", f + 1},
                                {"HTMLDescriptionFile", format.page},
                                {"MusicScalePercentage", format.printFormat == 0 ? 100 : 70},
                                {"Version", mEdition}});
                    // The "Enkelt ark" filter writes title-only include settings for songs.
                    writeIncludeSettings(pageGuid, templateID, QString::fromUtf8(filter.title) == "Enkelt ark");
                }
            }
        }
        writeFile(mLayout.templatePath() + "MAINPRINT.CSS", mainStyleSheet());
        writeFile(mLayout.root + "index.htm", homePage());
    }

    void writeIncludeSettings(const QString& pageGuid, int templateID, bool titlesOnly)
    {
        for (const cLine& line : linesOf(templateID)) {
            const int c = line.component;
            // Songs are components 200, 207, 208, 209 and 211; readings are 202 to 204 and 212 to
            // 217. Components 207, 220 and 221 print only a title.
            const bool song = c == 200 || c == 207 || c == 208 || c == 209 || c == 211;
            const bool reading = (c >= 202 && c <= 204) || (c >= 212 && c <= 217);
            const bool titleOnly = c == 207 || c == 220 || c == 221;
            // Branch lines (220) and main branch lines (221) get their own title styles before the
            // song and reading cases are tried.
            const QString title = c == 220 ? "TeskBranch" : c == 221 ? "TeskMainBranch" : song ? "TeskSongTitle"
                                  : reading ? "TeskReadingTitle" : "TeskLiturgyItemTitle";
            const QString content = song ? "TeskSongContent" : reading ? "TeskReadingContent" : "TeskLiturgyItemContent";
            // One row per template line, its GUID derived from the page GUID and line key. Content
            // is left out for title-only components and, on single-sheet pages, for songs. Scores
            // are included only on full pages and only for component 200 and components below 200,
            // so prelude (207) never gets one while Kyrie (10) does.
            mDb.insert(eStore::Setup, "tbBrelIncludeSettings",
                       {{"GUID", catalogGuid(pageGuid + " " + line.key)},
                        {"PageTemplateGUID", pageGuid},
                        {"LiturgyTemplateID", templateID},
                        {"ComponentID", c},
                        {"TeskBookMark", lineGuid(templateID, line.key)},
                        {"IncludeTitle", cStores::flag(true)},
                        {"TitleMSWordStyle", title},
                        {"IncludeContent", cStores::flag(!titleOnly && !(titlesOnly && song))},
                        {"ContentMSWordStyle", content},
                        {"IncludeScore", cStores::flag(!titlesOnly && (c == 200 || c < 200))},
                        {"Version", mEdition}});
        }
    }

    static QString catalogGuid(const QString& name)
    {
        // Catalog GUIDs are written with braces and in upper case.
        return QUuid::createUuidV5(kGuidNamespace, name).toString(QUuid::WithBraces).toUpper();
    }

    // %1 appears twice and both places receive the escaped title; %2 receives the escaped
    // description.
    static QByteArray descriptionPage(const QString& title, const QString& description)
    {
        return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                              "<body style=\"font-family: sans-serif\">\n<h1>%1</h1>\n<p>%2</p>\n"
                              "<p><a href=\"BrelEVENT_BrelGenerateDocument\">Lag programmet</a> &middot; "
                              "<a href=\"BrelEVENT_BrelSHowNext_01\">Neste utvalg</a></p>\n</body></html>\n")
            .arg(title.toHtmlEscaped(), description.toHtmlEscaped())
            .toUtf8();
    }

    static QByteArray mainStyleSheet()
    {
        return "body { font-family: \"Liberation Serif\", serif; font-size: 11pt; }\n"
               "p { margin: 0 0 6pt 0; }\n"
               "h1, h2 { font-family: \"Liberation Sans\", sans-serif; }\n";
    }

    static QByteArray homePage()
    {
        return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Sorvand</title></head>\n"
                              "<body style=\"font-family: sans-serif\">\n<h1>Sorvand</h1>\n"
                              "<p>Velg en mal til venstre for å lage programmet for gudstjenesten.</p>\n"
                              "</body></html>\n")
            .toUtf8();
    }

    // --- settings files ---

    void writeSettingsFiles()
    {
        // Default settings file in the data folder, written as CRLF-separated key lines.
        writeFile(mLayout.data + "VELSYS.SYS", "[INSTALL]\r\nBIBLE=NRSV\r\nBurnCCLI=NO\r\nCCLI=\r\n");
        // Makes sure the document folder exists after all other writing.
        QDir().mkpath(mLayout.documentPath());
    }
};

} // namespace

cDemoParish::cDemoParish(cDemoOptions options) : mOptions(std::move(options)) {}

QString cDemoParish::iniFile() const
{
    // Only computes the path from the options; nothing is written.
    return cLayout(mOptions.outDir, mOptions.edition).ini();
}

QString cDemoParish::itemGuid(const QString& name)
{
    // The UUID text is prefixed with "Brel" and stripped of braces and hyphens; lineGuid builds
    // its GUIDs through this.
    return "Brel" + COSInfo::guidText(QUuid::createUuidV5(kGuidNamespace, name)).remove('{').remove('}').remove('-');
}

QString cDemoParish::pageTemplateFile(int printFormat)
{
    // Returns the file of the first demo page template with this print format, or an empty string
    // when none has it.
    for (const cDemoPageTemplate& page : demoPageTemplates()) {
        if (page.printFormat == printFormat)
            return page.fileName;
    }
    return {};
}

QString cDemoParish::templateRoot() const
{
    // Computed from the options alone, like iniFile.
    return cLayout(mOptions.outDir, mOptions.edition).templateRoot();
}

// Returns true only after every store has been committed. Any cFailure or std::exception thrown on
// the way leaves the stores uncommitted, puts the message in error when it is not null, and
// returns false.
bool cDemoParish::write(QString* error)
{
    try {
        // An empty folder is refused before any path is built from it.
        if (mOptions.outDir.isEmpty())
            raiseFailure(errNo::General, QStringLiteral("No output folder was given."));
        const cLayout layout(mOptions.outDir, mOptions.edition);
        // The ini file marks a folder as holding a demo parish. It is written before the stores
        // are filled, so after a failed run a second call on the same folder stops here.
        if (QFileInfo::exists(layout.ini()))
            raiseFailure(errNo::PermissionDenied,
                         "A demo parish exists already in " + layout.root + "; choose an empty folder.");
        if (!QDir().mkpath(layout.root))
            raiseFailure(errNo::PathNotFound, "Cannot make the folder " + layout.root);
        layout.writeIni();
        // The stores are opened only after the ini exists and are given the server connection
        // string from the options.
        cStores stores(layout, mOptions.serverConnectionString);
        cWriter(layout, stores, mOptions.edition).run();
        // The commit comes last, so nothing is committed unless run finished every step.
        stores.commitAll();
        return true;
    } catch (const cFailure& failure) {
        if (error != nullptr)
            *error = failure.description();
    } catch (const std::exception& failure) {
        if (error != nullptr)
            *error = QString::fromUtf8(failure.what());
    }
    return false;
}
