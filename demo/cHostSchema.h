#pragma once

#include "infra/cHostContext.h"

#include <QString>
#include <QStringList>

#include <vector>

class cConnection;

// The host's databases as the component reads and writes them: every table
// and column, in which database file it lives in file mode and under which
// names it exists in server mode. docs/host-schema.md describes the result.
//
// Text comparison: the host's desktop engine and its server engine compare
// text without regard to case. SQLite files get COLLATE NOCASE on every
// short-text column (this folds ASCII letters only); the server database
// uses the citext type for them, which folds all letters. Long texts (memo
// columns) are not compared and stay plain TEXT.
namespace cHostSchema {

// The database file a table lives in, in file mode; the context knows
// where each one is.
using eStore = cHostContext::eStore;

enum class eType {
    Counter,  // whole number given by the engine; the primary key
    Key,      // whole number given by the writer; the primary key
    Integer,
    Flag,     // yes/no stored as -1 and 0, never null
    Double,
    Text,     // short text, compared without regard to case
    Memo,     // long text
    Date,     // a day; 'yyyy-mm-dd' in SQLite files
    Time,     // a time of day; 'hh:mm:ss' in SQLite files
    DateTime, // 'yyyy-mm-ddThh:mm:ss' in SQLite files
    Binary,
};

struct cColumn {
    const char* name;
    eType type;
};

struct cTable {
    const char* name; // the file-mode name
    eStore store;
    std::vector<cColumn> columns;
};

// Suffixes the server-mode names of language-dependent tables carry.
inline const QStringList kLanguageSuffixes = {QStringLiteral("1044"), QStringLiteral("2068")};
// The server-mode lyrics tables, one per hymnal.
const QStringList& hymnalTables();

const std::vector<cTable>& tables();
// The table by its file-mode name; nullptr when there is none.
const cTable* table(const QString& name);
// The tables of one database file.
std::vector<const cTable*> tablesOf(eStore store);
// The names under which the table exists in the server database.
QStringList serverNames(const cTable& table);

// CREATE statements for one SQLite file of the store.
QStringList fileStatements(eStore store);
// Statements that create every table of the server database.
QStringList serverStatements();

// Runs CREATE and ALTER statements.
void runStatements(cConnection& connection, const QStringList& statements);
// Creates the tables of the store in an open SQLite connection.
void createFileDatabase(cConnection& connection, eStore store);
// Creates every table in an open server connection.
void createServerDatabase(cConnection& connection);

// tbStaffLink holds one text column per staff function, named by the function.
QString addStaffFunctionColumn(const QString& functionName, bool server);

} // namespace cHostSchema
