/*
 * Describes every host table once, as a name, a store and typed columns, and turns that catalog
 * into CREATE statements for SQLite files or for the one server database. makeTables() builds the
 * catalog, which tables() keeps in a function-local static for the life of the program, so the
 * pointers that table() and tablesOf() return stay valid. serverNames() expands a table into its
 * server-mode copies, and columnType() picks each engine's column type. runStatements() executes
 * statements unprepared, and the two create functions wrap it in a transaction that is rolled back
 * on any failure.
 */
#include "cHostSchema.h"

#include "infra/cFailure.h"
#include "infra/mADO.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cHostSchema {

namespace {

using T = eType;
using S = eStore;

// Tables whose server-mode names carry the sub-language suffix.
const QStringList kLanguageTables = {"tbLitMusic",   "tbBibleText",    "tbLyrics", "tbContent",
                                     "tbBibleBooks", "tbCalenderData", "tbFeasts"};

// Each table starts with an ID column of type Counter or Key, which cStores::insert reads to
// decide whether to fetch back a generated ID. Catalog order is also the order in which the server
// statements and each file's statements create the tables.
std::vector<cTable> makeTables()
{
    return {
        // --- service database ---
        {"tbServices", S::Service, {{"ID", T::Counter}, {"Event_ID", T::Integer}, {"TListData", T::Binary}}},
        {"tbUserText", S::Service, {{"ID", T::Counter}, {"Title", T::Text}, {"Text", T::Memo}}},

        // --- plan database ---
        {"tbMainPlan",
         S::Plan,
         {{"ID", T::Counter},          {"Date", T::Date},          {"Time", T::Time},
          {"Feast", T::Text},          {"Theme", T::Text},         {"ServType", T::Text},
          {"Location", T::Text},       {"DayColor", T::Integer},   {"Coffe", T::Flag},
          {"Donation", T::Text},       {"Music", T::Text},         {"Owner_ID", T::Integer},
          {"Detail_ID", T::Integer},   {"Last_Changed", T::DateTime}, {"Sermon_ID", T::Integer},
          {"Agenda_ID", T::Integer},   {"Buletin_ID", T::Integer}, {"BibTxt_ID", T::Integer},
          {"BibRef", T::Text},         {"Template_ID", T::Integer}, {"Feast_ID", T::Integer},
          {"Baptizm", T::Flag},        {"Communion", T::Flag},     {"FamilyService", T::Flag},
          {"Theme_ID", T::Integer}}},
        {"tbUserTemplates",
         S::Plan,
         {{"ID", T::Key}, {"Name", T::Text}, {"TemplateOriginal", T::Integer}, {"TListData", T::Binary}}},
        {"tbChurches", S::Plan, {{"ID", T::Counter}, {"Name", T::Text}, {"Address", T::Text}}},
        {"tbStaff",
         S::Plan,
         {{"ID", T::Counter}, {"FirstName", T::Text}, {"LastName", T::Text}, {"Sign", T::Text}}},
        {"tbStaffFunctions", S::Plan, {{"ID", T::Counter}, {"Name", T::Text}}},
        {"tbLinks",
         S::Plan,
         {{"ID", T::Counter}, {"Staff_ID", T::Integer}, {"StaffFunction_ID", T::Integer}, {"Church_ID", T::Integer}}},
        {"tbStaffLink", S::Plan, {{"ID", T::Counter}, {"Serv_ID", T::Integer}}},

        // --- liturgy database ---
        {"tbTemplates", S::Liturgy, {{"ID", T::Key}, {"Name", T::Text}, {"TListData", T::Binary}}},
        {"tbContent",
         S::Liturgy,
         {{"ID", T::Counter},
          {"LineID", T::Integer},
          {"HymnID", T::Integer},
          {"Title", T::Text},
          {"Text", T::Memo},
          {"HTM_Data", T::Memo}}},
        {"tbBibleText",
         S::Liturgy,
         {{"ID", T::Counter},
          {"BookNumber", T::Integer},
          {"Reference", T::Text},
          {"Text", T::Memo},
          {"HTM_Data", T::Memo},
          {"NIV", T::Memo},
          {"HTM_Data_2", T::Memo}}},
        {"tbBibleBooks",
         S::Liturgy,
         {{"ID", T::Counter},
          {"BookNumber", T::Integer},
          {"ShortName", T::Text},
          {"FullName", T::Text},
          {"ShortNameB", T::Text},
          {"ShortNameC", T::Text}}},
        {"tbDailyCycles",
         S::Liturgy,
         {{"ID", T::Counter}, {"CycleDate", T::Date}, {"BibTxtID", T::Integer}, {"Text_Type", T::Integer}}},
        {"tbLitMusic", S::Liturgy, {{"ID", T::Counter}, {"Content_ID", T::Integer}, {"FileName", T::Text}}},
        {"tbPrintCaptions",
         S::Liturgy,
         {{"ID", T::Counter}, {"ComponentID", T::Integer}, {"PrintTitle", T::Text}}},
        {"tbFeasts",
         S::Liturgy,
         {{"ID", T::Counter}, {"FeastName", T::Text}, {"FeastColor", T::Integer}, {"SymbolRef", T::Text}}},
        {"tbCalenderData",
         S::Liturgy,
         {{"ID", T::Counter},
          {"Date", T::Date},
          {"FeastRef", T::Integer},
          {"FullName", T::Text},
          {"PictureRef", T::Text},
          {"Per_ID", T::Integer},
          {"Day_Color", T::Integer}}},
        {"tbSymbolsRoot", S::Liturgy, {{"ID", T::Counter}, {"Title", T::Text}}},
        {"tbSymbolsGroup", S::Liturgy, {{"ID", T::Counter}, {"Root", T::Integer}, {"Group", T::Text}}},
        {"tbSymbols_Extra", S::Liturgy, {{"ID", T::Counter}, {"Title", T::Text}, {"FileName", T::Text}}},
        {"tbSymbolsLink", S::Liturgy, {{"ID", T::Counter}, {"SymbolID", T::Integer}, {"GroupID", T::Integer}}},

        // --- hymnal databases ---
        {"tbLyrics",
         S::Hymnal,
         {{"ID", T::Key}, {"Title", T::Text}, {"Lyrics", T::Memo}, {"HTM_Data", T::Memo}}},
        {"tbHymnMusic", S::Hymnal, {{"ID", T::Counter}, {"Hymn_ID", T::Integer}, {"FileName", T::Text}}},

        // --- resources database ---
        {"tbBarItems",
         S::Resources,
         {{"ID", T::Counter},
          {"CollectionID", T::Integer},
          {"Title", T::Text},
          {"DataFile", T::Text},
          {"RootPath", T::Text},
          {"UserItem", T::Flag}}},

        // --- documents database ---
        {"tbDocuments",
         S::Documents,
         {{"ID", T::Counter},          {"DocName", T::Text},         {"FileName", T::Text},
          {"DocClass", T::Text},       {"DocType", T::Integer},      {"Branche", T::Integer},
          {"Key1", T::Text},           {"Key2", T::Text},            {"Comment", T::Memo},
          {"Owner", T::Integer},       {"DateCreated", T::DateTime}, {"DateModified", T::DateTime},
          {"LastPrinted", T::DateTime}, {"Event_ID", T::Integer},    {"External_ID", T::Text}}},
        {"tbSermons",
         S::Documents,
         {{"ID", T::Counter},
          {"Doc_ID", T::Integer},
          {"Feast_ID", T::Integer},
          {"Location", T::Text},
          {"SermonType", T::Text},
          {"BibleBook", T::Integer},
          {"BibRef", T::Text},
          {"BibTxtID", T::Integer},
          {"Theme", T::Text},
          {"About", T::Memo},
          {"Date", T::DateTime}}},

        // --- publisher documents ---
        {"tbTeskPublisherDocuments",
         S::PublisherDocs,
         {{"ID", T::Counter},
          {"DocumentID", T::Integer},
          {"Date", T::DateTime},
          {"ServiceID", T::Integer},
          {"PageTemplateGUID", T::Text}}},

        // --- system database ---
        {"tbOptions",
         S::System,
         {{"ID", T::Counter}, {"pName", T::Text}, {"pValue", T::Text}, {"pParam1", T::Text}, {"pParam2", T::Text}}},
        {"tbUserSettings", S::System, {{"ID", T::Counter}, {"UserID", T::Integer}, {"InsertStaffType", T::Integer}}},

        // --- print masks ---
        {"tbPrintMasks",
         S::PrintMasks,
         {{"ID", T::Counter}, {"MaskName", T::Text}, {"PageTemplateGUID", T::Text}, {"LiturgyTemplateID", T::Integer}}},
        {"tbPrintMaskIncludeSettings",
         S::PrintMasks,
         {{"ID", T::Counter},
          {"PrintMaskID", T::Integer},
          {"ItemGUID", T::Text},
          {"IncludeTitle", T::Integer},
          {"IncludeContent", T::Integer},
          {"IncludeScore", T::Integer}}},

        // --- template catalog (setup database) ---
        {"tbBrelTemplateGroups",
         S::Setup,
         {{"ID", T::Counter}, {"GUID", T::Text}, {"Title", T::Text}, {"Description", T::Memo}, {"Version", T::Integer}}},
        {"tbBrelFilterTemplates",
         S::Setup,
         {{"ID", T::Counter},
          {"GUID", T::Text},
          {"Title", T::Text},
          {"Description", T::Memo},
          {"TemplateGroupGUID", T::Text},
          {"Version", T::Integer}}},
        {"tbBrelPageTemplates",
         S::Setup,
         {{"ID", T::Counter},
          {"GUID", T::Text},
          {"Title", T::Text},
          {"Description", T::Memo},
          {"PreviewFile", T::Text},
          {"MSWordTemplateFile", T::Text},
          {"FilterTemplateGUID", T::Text},
          {"PreviewBMP", T::Integer},
          {"PrintFormat", T::Integer},
          {"DisplayPriority", T::Integer},
          {"HTMLDescriptionFile", T::Text},
          {"MusicScalePercentage", T::Integer},
          {"Version", T::Integer}}},
        {"tbBrelIncludeSettings",
         S::Setup,
         {{"ID", T::Counter},
          {"GUID", T::Text},
          {"PageTemplateGUID", T::Text},
          {"LiturgyTemplateID", T::Integer},
          {"ComponentID", T::Integer},
          {"TeskBookMark", T::Text},
          {"IncludeTitle", T::Flag},
          {"TitleMSWordStyle", T::Text},
          {"IncludeContent", T::Flag},
          {"ContentMSWordStyle", T::Text},
          {"IncludeScore", T::Flag},
          {"Version", T::Integer}}},
        {"tbBrelLiturgyTemplateCategories",
         S::Setup,
         {{"ID", T::Counter},
          {"LiturgyTemplateID", T::Integer},
          {"TemplateGroupID", T::Integer},
          {"TemplateGroupGUID", T::Text},
          {"Version", T::Integer}}},
        {"tbBrelMusicLinks", S::Setup, {{"ID", T::Counter}, {"ContentID", T::Integer}, {"MusicItemID", T::Integer}}},
    };
}

QString columnType(eType type, bool server)
{
    switch (type) {
    case T::Counter:
        // A Counter column is the primary key the engine numbers: an identity column on the
        // server, an autoincrement key in SQLite.
        return server ? "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
    case T::Key:
        // Key columns are primary keys whose values the writer supplies; no identity or
        // autoincrement is added.
        return "INTEGER PRIMARY KEY";
    case T::Integer:
        return "INTEGER";
    case T::Flag:
        // Flags default to 0 and reject null, so a row inserted without a flag reads as no.
        return server ? "SMALLINT NOT NULL DEFAULT 0" : "INTEGER NOT NULL DEFAULT 0";
    case T::Double:
        return server ? "DOUBLE PRECISION" : "REAL";
    case T::Text:
        // CITEXT needs the extension that serverStatements() creates before any table.
        return server ? "CITEXT" : "TEXT COLLATE NOCASE";
    case T::Memo:
        return "TEXT";
    case T::Date:
        // SQLite stores dates, times and timestamps as text, in the formats cStores writes, e.g.
        // "2024-12-01", "10:00:00" and "2024-12-01T10:00:00".
        return server ? "DATE" : "TEXT";
    case T::Time:
        return server ? "TIME" : "TEXT";
    case T::DateTime:
        return server ? "TIMESTAMP" : "TEXT";
    case T::Binary:
        return server ? "BYTEA" : "BLOB";
    }
    // A value outside the listed types yields an empty type name.
    return {};
}

// Example in file mode: tbUserText becomes CREATE TABLE tbUserText (ID INTEGER PRIMARY KEY
// AUTOINCREMENT, Title TEXT COLLATE NOCASE, Text TEXT), with each column name as sorvand::sqlName
// returns it. The table name goes in as given, so server copies are created under their suffixed
// names.
QString createStatement(const QString& name, const cTable& table, bool server)
{
    QStringList columns;
    for (const cColumn& column : table.columns)
        columns << sorvand::sqlName(QString::fromLatin1(column.name)) + " " + columnType(column.type, server);
    return "CREATE TABLE " + name + " (" + columns.join(", ") + ")";
}

} // namespace

const QStringList& hymnalTables()
{
    // One lyrics table per hymnal; tbUserHymnalLyrics is the one cStores picks for the user hymnal
    // file.
    static const QStringList names = {"tbLyrics1044", "tbLyrics2068", "tbS97Lyrics", "tbRDULyrics",
                                      "tbSHLyrics",   "tbTATLyrics",  "tbBSLyrics",  "tbUserHymnalLyrics"};
    return names;
}

const std::vector<cTable>& tables()
{
    static const std::vector<cTable> all = makeTables();
    return all;
}

// Linear search with an exact, case-sensitive match on the file-mode name; the pointer refers into
// the static catalog.
const cTable* table(const QString& name)
{
    for (const cTable& each : tables()) {
        if (name == QLatin1String(each.name))
            return &each;
    }
    return nullptr;
}

// Keeps catalog order, so a file's tables are created in the order makeTables() lists them.
std::vector<const cTable*> tablesOf(eStore store)
{
    std::vector<const cTable*> result;
    for (const cTable& each : tables()) {
        if (each.store == store)
            result.push_back(&each);
    }
    return result;
}

// Example: tbFeasts gives tbFeasts1044 and tbFeasts2068, tbLyrics gives the eight hymnal tables,
// and tbServices stays tbServices.
QStringList serverNames(const cTable& table)
{
    const QString name = QString::fromLatin1(table.name);
    if (name == "tbLyrics")
        return hymnalTables();
    if (kLanguageTables.contains(name)) {
        QStringList names;
        for (const QString& suffix : kLanguageSuffixes)
            names << name + suffix;
        return names;
    }
    return {name};
}

// Only the store's tables, with SQLite types and their file-mode names; every hymnal file, the
// song book included, gets the same Hymnal tables.
QStringList fileStatements(eStore store)
{
    QStringList statements;
    for (const cTable* each : tablesOf(store))
        statements << createStatement(QString::fromLatin1(each->name), *each, false);
    return statements;
}

// The extension statement comes first because every Text column becomes CITEXT. Each catalog table
// is then created under every server name it has, so the six language tables other than tbLyrics
// appear twice and tbLyrics eight times.
QStringList serverStatements()
{
    QStringList statements = {"CREATE EXTENSION IF NOT EXISTS citext"};
    for (const cTable& each : tables()) {
        for (const QString& name : serverNames(each))
            statements << createStatement(name, each, true);
    }
    return statements;
}

// Each statement gets its own query; the first failure raises with the statement and the driver's
// message and skips the rest, leaving the earlier statements to the caller's transaction.
void runStatements(cConnection& connection, const QStringList& statements)
{
    // Run unprepared: the server does not prepare CREATE and ALTER statements.
    for (const QString& statement : statements) {
        QSqlQuery query(connection.database());
        if (!query.exec(statement))
            raiseFailure(errNo::Database, statement + ": " + query.lastError().text());
    }
}

void createFileDatabase(cConnection& connection, eStore store)
{
    // The store's tables appear all together or not at all: any exception rolls the transaction
    // back and is thrown again unchanged.
    connection.beginTransaction();
    try {
        runStatements(connection, fileStatements(store));
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

void createServerDatabase(cConnection& connection)
{
    // Same all-or-nothing pattern over the extension and every server table.
    connection.beginTransaction();
    try {
        runStatements(connection, serverStatements());
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

// Builds the statement only; the caller runs it, e.g. through runStatements(). Example: the
// function "Organist" adds a column of that name, TEXT COLLATE NOCASE in a file or CITEXT on the
// server. tbStaffLink has one server name, so one statement covers either mode.
QString addStaffFunctionColumn(const QString& functionName, bool server)
{
    return "ALTER TABLE tbStaffLink ADD COLUMN " + sorvand::sqlName(functionName) + " " + columnType(T::Text, server);
}

} // namespace cHostSchema
