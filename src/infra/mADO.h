#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The one database layer. File mode: one SQLite file per data kind, at the
// path the host's INI file names. SQL mode: one PostgreSQL database reached
// through a libpq conninfo string. Every text value goes in as a bound
// parameter ("?" placeholders); numbers may be appended as decimal text.

// SQL text with its bound values.
struct cSql {
    cSql(const char* text) : text(QString::fromUtf8(text)) {}
    cSql(QString text) : text(std::move(text)) {}
    cSql(QString text, QVariantList params) : text(std::move(text)), params(std::move(params)) {}

    QString text;
    QVariantList params;
};

// An open database connection; remembers the connection string it was opened with.
class cConnection {
public:
    explicit cConnection(const QString& connectionString);
    ~cConnection();
    cConnection(const cConnection&) = delete;
    cConnection& operator=(const cConnection&) = delete;

    const QString& connectionString() const { return mConnectionString; }
    // The file the connection was asked for (the cache key in SQL mode).
    QString pFile;
    bool isOpen() const;
    bool isServer() const { return mServer; }
    void close();

    // Runs a statement (no rows remain).
    void execute(const cSql& sql);
    // Runs an INSERT and returns the ID the engine gave the new row.
    qlonglong insertReturningId(const cSql& insertSql);
    // A prepared, executed query, positioned before the first row.
    QSqlQuery query(const cSql& sql);

    void beginTransaction();
    void commit();
    void rollback();
    // Runs body in one transaction: committed when it returns, rolled back when it throws.
    template <class F>
    void inTransaction(F&& body)
    {
        beginTransaction();
        try {
            body();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

    // Runs body in one transaction that keeps other writers off the table
    // from its start (SQLite: BEGIN IMMEDIATE, the server: a table lock), so
    // that what body reads stays true until it commits: a name it finds free
    // is still free when it takes it. Others wait (SQLite's busy timeout).
    template <class F>
    void inLockedTransaction(const QString& table, F&& body)
    {
        beginLockedTransaction(table);
        try {
            body();
            commitLocked();
        } catch (...) {
            rollbackLocked();
            throw;
        }
    }

    QSqlDatabase database() const;

private:
    void beginLockedTransaction(const QString& table);
    void commitLocked();
    void rollbackLocked();

    QString mConnectionString;
    QString mName;
    bool mServer = false;
};

using cConnectionRef = std::shared_ptr<cConnection>;

// A read-only result: rows, fields read by name without regard to case.
class cRecordset {
public:
    cRecordset(cConnectionRef connection, QSqlQuery query);

    bool eof() const { return mEof; }
    void moveNext();
    int recordCount();
    int fieldCount() const;
    QString fieldName(int index) const;
    // The field's value; a null field gives an invalid QVariant. Unknown names fail.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    // The field as text; null gives an empty text.
    QString text(const QString& field) const;

private:
    cConnectionRef mConnection;
    QSqlQuery mQuery;
    bool mEof = true;
};

// The process-wide list of open connections, in the order they were opened.
class cConnections {
public:
    std::vector<cConnectionRef> list;
};

// What getResData returns, by return type.
struct cResData {
    enum class eKind { Empty, Text, Recordset, Rows, Done };

    bool isEmpty() const { return kind == eKind::Empty; }

    eKind kind = eKind::Empty;
    QString text;                          // kResText
    std::shared_ptr<cRecordset> recordset; // kResRecordset
    QList<QVariantList> rows;              // kResRows: [field][row]
};

QString mGetConString(const QString& filePath, bool sqlMode, const QString& serverConnectionString,
                      const QString& shapePrefix);
// The cached connection for the file, or a new one; nullptr after a failure.
cConnectionRef getConnection(const QString& filePath, const QString& connectionString);
// Closes every cached connection whose connection string contains the file.
bool closeConnection(const QString& filePath);
// What getResData returns (its returnType).
constexpr short kResText = 1;      // the text of the first field of the first row
constexpr short kResRecordset = 2; // a recordset
constexpr short kResRows = 3;      // all rows, by field then row
constexpr short kResExecute = 4;   // nothing: the statement is run
cResData getResData(const cConnectionRef& connection, const cSql& sql, short returnType,
                    bool silent = false);
// In SQL mode, the language-dependent table names get their suffix.
QString resolveLanguageTables(const QString& sql, bool sqlMode);

// The largest INI file read; a larger one, or one that is not a plain file
// (a device, a folder), reads as empty.
constexpr qint64 kMaxIniFileBytes = 1024 * 1024;
// The value of the key in the section of the INI file; empty when missing.
QString ReadIni(const QString& iniFile, const QString& section, const QString& key);

namespace sorvand {

// The usual steps in one: the connection string for the file in the given
// storage mode, then the cached (or a new) connection.
cConnectionRef openDatabase(const QString& filePath, bool sqlMode, const QString& serverConnectionString);
// Column names that are keywords in one of the engines, quoted.
QString sqlName(const QString& column);
// The connection string with any password replaced, for logs and messages.
QString maskConnectionString(const QString& connectionString);

} // namespace sorvand
