#include "infra/mADO.h"

#include "infra/CErrHandler.h"
#include "infra/cErrFrame.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <mutex>


namespace {

const QString kJetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

[[noreturn]] void raiseSqlError(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    raiseFailure(errNo::Database, text);
}

// The value of "Data Source=" in a provider connection string.
QString dataSource(const QString& connectionString)
{
    static const QRegularExpression pattern(QStringLiteral("Data Source=([^;]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(connectionString);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

bool isConnectionUri(const QString& text)
{
    const QString start = text.trimmed();
    return start.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || start.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The parts of a connection URI, postgresql://user:password@host:port/dbname?key=value&...,
// as the key=value pairs of a conninfo string. A failure never quotes the text.
QList<std::pair<QString, QString>> parseConnectionUri(const QString& uri)
{
    QString rest = uri.trimmed().section(QLatin1String("://"), 1);
    QList<std::pair<QString, QString>> pairs;
    auto decoded = [](const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
    QString query;
    if (const qsizetype at = rest.indexOf('?'); at >= 0) {
        query = rest.mid(at + 1);
        rest = rest.left(at);
    }
    QString path;
    if (const qsizetype at = rest.indexOf('/'); at >= 0) {
        path = rest.mid(at + 1);
        rest = rest.left(at);
    }
    if (const qsizetype at = rest.lastIndexOf('@'); at >= 0) {
        const QString userInfo = rest.left(at);
        rest = rest.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(':');
        pairs.append({QStringLiteral("user"), decoded(colon < 0 ? userInfo : userInfo.left(colon))});
        if (colon >= 0)
            pairs.append({QStringLiteral("password"), decoded(userInfo.mid(colon + 1))});
    }
    if (!rest.isEmpty()) {
        // host:port; a bracketed IPv6 address keeps its colons
        const qsizetype close = rest.lastIndexOf(']');
        const qsizetype colon = rest.lastIndexOf(':');
        if (colon > close) {
            pairs.append({QStringLiteral("host"), decoded(rest.left(colon)).remove('[').remove(']')});
            pairs.append({QStringLiteral("port"), decoded(rest.mid(colon + 1))});
        } else {
            pairs.append({QStringLiteral("host"), decoded(rest).remove('[').remove(']')});
        }
    }
    if (!path.isEmpty())
        pairs.append({QStringLiteral("dbname"), decoded(path)});
    for (const QString& parameter : query.split('&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals <= 0)
            raiseFailure(errNo::Database, QStringLiteral("Invalid connection URI: a parameter is not of the form key=value."));
        pairs.append({decoded(parameter.left(equals)).toLower(), decoded(parameter.mid(equals + 1))});
    }
    return pairs;
}

// key=value pairs of a libpq conninfo string (values may be single-quoted
// with backslash escapes), or of a connection URI. A failure names no part
// of the text: it may be a password.
QList<std::pair<QString, QString>> parseConninfo(const QString& conninfo)
{
    if (isConnectionUri(conninfo))
        return parseConnectionUri(conninfo);
    QList<std::pair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = conninfo.size();
    auto skipSpace = [&] {
        while (i < n && conninfo[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        QString key;
        while (i < n && conninfo[i] != '=' && !conninfo[i].isSpace())
            key += conninfo[i++];
        skipSpace();
        if (i >= n || conninfo[i] != '=')
            raiseFailure(errNo::Database, QStringLiteral("Invalid connection string: a part of it is not of the form "
                                                         "key=value (quote values that hold spaces)."));
        ++i;
        skipSpace();
        QString value;
        if (i < n && conninfo[i] == '\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (conninfo[i] == '\\' && i + 1 < n) {
                    value += conninfo[i + 1];
                    i += 2;
                } else if (conninfo[i] == '\'') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += conninfo[i++];
                }
            }
            if (!closed)
                raiseFailure(errNo::Database, "Invalid connection string: unterminated quoted value");
        } else {
            while (i < n && !conninfo[i].isSpace()) {
                if (conninfo[i] == '\\' && i + 1 < n)
                    ++i;
                value += conninfo[i++];
            }
        }
        pairs.append({key.toLower(), value});
    }
    return pairs;
}

QString quoteOption(const QString& value)
{
    QString escaped = value;
    escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return "'" + escaped + "'";
}

bool matchesFile(const cConnection& connection, const QString& filePath)
{
    // In SQL mode the file rarely occurs in the server's connection string;
    // the file the connection was asked for keys it there.
    return connection.connectionString().toUpper().contains(filePath.toUpper())
           || (connection.isServer() && connection.pFile.toUpper().contains(filePath.toUpper()));
}

} // namespace

// --- cConnection ---------------------------------------------------------

cConnection::cConnection(const QString& connectionString)
    : mConnectionString(connectionString)
{
    static int counter = 0;
    mName = QStringLiteral("sorvand-%1").arg(++counter);

    if (connectionString.contains(kJetProvider, Qt::CaseInsensitive)) {
        const QString path = sorvand::toLocalPath(dataSource(connectionString));
        if (path.isEmpty())
            raiseFailure(errNo::Database, QStringLiteral("No database file is named: the INI file lacks the key, or it "
                                                         "is empty, not a plain UTF-8 or Latin-1 text file, or not "
                                                         "readable. Check the INI file."));
        if (!FileExists(path))
            raiseFailure(errNo::Database, "Could not find file '" + path + "'.");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            raiseSqlError(db.lastError());
        // SQLite opens anything lazily; the first read tells whether it is a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            // SQLITE_BUSY and SQLITE_LOCKED: a database another program holds.
            const QString code = probe.lastError().nativeErrorCode();
            if (code == QLatin1String("5") || code == QLatin1String("6"))
                raiseFailure(errNo::Database, "The database file '" + path
                                                  + "' is locked by another program; close that program or wait "
                                                    "until it is done, then try again.");
            raiseFailure(errNo::Database, "Unrecognized database format '" + path + "'.");
        }
        return;
    }

    mServer = true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), mName);
    QStringList options;
    QStringList given;
    for (const auto& [key, value] : parseConninfo(connectionString)) {
        if (key == "host" || key == "hostaddr")
            db.setHostName(value);
        else if (key == "port")
            db.setPort(value.toInt());
        else if (key == "dbname")
            db.setDatabaseName(value);
        else if (key == "user")
            db.setUserName(value);
        else if (key == "password")
            db.setPassword(value);
        else {
            given << key;
            options << key + "=" + quoteOption(value);
        }
    }
    // Every wait is bounded: a server that does not answer fails the open;
    // a server that stops answering later is found by the keepalives, and a
    // statement that runs for minutes is ended by the server itself. What
    // the connection string gives stands.
    const QList<std::pair<QString, QString>> bounds{{"connect_timeout", "10"},
                                                    {"keepalives", "1"},
                                                    {"keepalives_idle", "30"},
                                                    {"keepalives_interval", "10"},
                                                    {"keepalives_count", "3"},
                                                    {"tcp_user_timeout", "60000"},
                                                    {"options", "-c statement_timeout=120000"}};
    for (const auto& [key, value] : bounds)
        if (!given.contains(key))
            options << key + "=" + quoteOption(value);
    db.setConnectOptions(options.join(' '));
    if (!db.open())
        raiseSqlError(db.lastError());
}

cConnection::~cConnection()
{
    close();
    QSqlDatabase::removeDatabase(mName);
}

QSqlDatabase cConnection::database() const
{
    return QSqlDatabase::database(mName, false);
}

bool cConnection::isOpen() const
{
    return QSqlDatabase::contains(mName) && database().isOpen();
}

void cConnection::close()
{
    if (QSqlDatabase::contains(mName))
        database().close();
}

QSqlQuery cConnection::query(const cSql& sql)
{
    if (!isOpen())
        raiseFailure(errNo::Database, QStringLiteral("Operation is not allowed when the object is closed."));
    QSqlQuery q(database());
    q.setForwardOnly(false);
    // PostgreSQL cannot prepare statements such as CREATE TABLE: text without
    // values to bind runs as it is.
    if (sql.params.isEmpty()) {
        if (!q.exec(sql.text))
            raiseSqlError(q.lastError());
        return q;
    }
    if (!q.prepare(sql.text))
        raiseSqlError(q.lastError());
    for (const QVariant& value : sql.params)
        q.addBindValue(value);
    if (!q.exec())
        raiseSqlError(q.lastError());
    return q;
}

void cConnection::execute(const cSql& sql)
{
    query(sql);
}

qlonglong cConnection::insertReturningId(const cSql& insertSql)
{
    QSqlQuery q = query(cSql(insertSql.text + QStringLiteral(" RETURNING ID"), insertSql.params));
    if (!q.next())
        raiseFailure(errNo::Database, QStringLiteral("The new row's ID was not returned."));
    return q.value(0).toLongLong();
}

void cConnection::beginTransaction()
{
    if (!database().transaction())
        raiseSqlError(database().lastError());
}

void cConnection::commit()
{
    if (!database().commit())
        raiseSqlError(database().lastError());
}

void cConnection::rollback()
{
    database().rollback();
}

void cConnection::beginLockedTransaction(const QString& table)
{
    if (mServer) {
        beginTransaction();
        execute("LOCK TABLE " + table + " IN SHARE ROW EXCLUSIVE MODE");
        return;
    }
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void cConnection::commitLocked()
{
    if (mServer)
        commit();
    else
        execute(QStringLiteral("COMMIT"));
}

void cConnection::rollbackLocked()
{
    if (mServer) {
        rollback();
        return;
    }
    QSqlQuery(QStringLiteral("ROLLBACK"), database());
}

// --- cRecordset ----------------------------------------------------------

cRecordset::cRecordset(cConnectionRef connection, QSqlQuery query)
    : mConnection(std::move(connection)), mQuery(std::move(query))
{
    mEof = !mQuery.next();
}

void cRecordset::moveNext()
{
    if (!mEof)
        mEof = !mQuery.next();
}

int cRecordset::recordCount()
{
    const int here = mQuery.at();
    if (!mQuery.last())
        return 0;
    const int count = mQuery.at() + 1;
    if (here >= 0)
        mQuery.seek(here);
    else
        mEof = !mQuery.first();
    return count;
}

int cRecordset::fieldCount() const
{
    return mQuery.record().count();
}

QString cRecordset::fieldName(int index) const
{
    return mQuery.record().fieldName(index);
}

QVariant cRecordset::value(int index) const
{
    if (mEof)
        raiseFailure(errNo::Database, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= fieldCount())
        raiseFailure(errNo::Database, QStringLiteral("Item cannot be found in the collection."));
    return mQuery.value(index);
}

QVariant cRecordset::value(const QString& field) const
{
    const int index = mQuery.record().indexOf(field);
    if (index < 0)
        raiseFailure(errNo::Database, "Item cannot be found in the collection: " + field);
    return value(index);
}

QString cRecordset::text(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

// --- operations ----------------------------------------------------------

QString mGetConString(const QString& filePath, bool sqlMode, const QString& serverConnectionString,
                      const QString& shapePrefix)
{
    cErrFrame frame("mADO.mGetConString");
    QString result;
    try {
        if (!sqlMode) {
            result = shapePrefix.isEmpty()
                         ? "Provider=" + kJetProvider + ";Data Source=" + filePath + ";"
                         : shapePrefix + "Data Provider=" + kJetProvider + ";Data Source=" + filePath + ";";
        } else if (shapePrefix.isEmpty()) {
            result = serverConnectionString;
        } else {
            result = serverConnectionString;
            result.replace(QStringLiteral("Provider"), QStringLiteral("Data Provider"), Qt::CaseSensitive);
            result += shapePrefix;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

cConnectionRef getConnection(const QString& filePath, const QString& connectionString)
{
    cErrFrame frame("mADO.getConnection");
    cConnectionRef result;
    try {
        auto& list = gConnections().list;
        for (const cConnectionRef& open : list) {
            if (matchesFile(*open, filePath)) {
                result = open;
                return result;
            }
        }
        auto made = std::make_shared<cConnection>(connectionString);
        made->pFile = filePath;
        list.push_back(made);
        result = made;
    } catch (...) {
        frame.handle();
        modLog::writeLog({"File: " + filePath, "Connection String: " + sorvand::maskConnectionString(connectionString),
                          "mAdo", "getConnection"});
    }
    return result;
}

cConnectionRef sorvand::openDatabase(const QString& filePath, bool sqlMode, const QString& serverConnectionString)
{
    return getConnection(filePath, mGetConString(filePath, sqlMode, serverConnectionString, QString()));
}

bool closeConnection(const QString& filePath)
{
    cErrFrame frame("mADO.closeConnection");
    bool result = false;
    try {
        if (filePath.isEmpty() || !gHasConnections())
            return result;
        auto& list = gConnections().list;
        while (true) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const cConnectionRef& c) { return matchesFile(*c, filePath); });
            if (it == list.end())
                break;
            (*it)->close();
            list.erase(it);
            result = true;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

cResData getResData(const cConnectionRef& connection, const cSql& sql, short returnType, bool silent)
{
    cResData result;
    try {
        if (!connection)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required"));
        if (returnType == kResExecute) {
            connection->execute(sql);
            result.kind = cResData::eKind::Done;
            return result;
        }
        QSqlQuery q = connection->query(sql);
        switch (returnType) {
        case kResText:
            result.kind = cResData::eKind::Text;
            if (q.next()) {
                const QVariant v = q.value(0);
                result.text = v.isNull() ? QString() : v.toString();
            }
            break;
        case kResRecordset:
            result.recordset = std::make_shared<cRecordset>(connection, std::move(q));
            result.kind = cResData::eKind::Recordset;
            break;
        case kResRows: {
            const int fields = q.record().count();
            QList<QVariantList> rows(fields);
            bool any = false;
            while (q.next()) {
                any = true;
                for (int f = 0; f < fields; ++f)
                    rows[f].append(q.value(f));
            }
            if (any) {
                result.rows = std::move(rows);
                result.kind = cResData::eKind::Rows;
            }
            break;
        }
        default:
            break;
        }
    } catch (const cFailure& failure) {
        if (!silent) {
            if (cGlobals::current() != nullptr) {
                gErrHandler().NoteFailure(failure.description());
                gPrompt().show(failure.description(), gAppTitle(), ePromptIcon::None, ePromptButtons::Ok);
            }
            modLog::writeLog({QString::number(failure.number()), failure.description(), "mADO", "getResData"});
        }
    }
    return result;
}

QString resolveLanguageTables(const QString& sql, bool sqlMode)
{
    if (!sqlMode)
        return sql;
    const int sub = cGlobals::current() != nullptr ? gSubLanguage() : 0;
    const QString suffix = (sub == 0 || sub == 1) ? QStringLiteral("1044")
                           : sub == 2             ? QStringLiteral("2068")
                                                  : QString();
    QString text = sql;
    for (const char* name : {"tbLitMusic", "tbBibleText", "tbLyrics", "tbContent", "tbBibleBooks",
                             "tbCalenderData", "tbFeasts"}) {
        const QString table = QString::fromLatin1(name);
        if (text.contains(table, Qt::CaseSensitive))
            text.replace(table, table + suffix, Qt::CaseSensitive);
    }
    return text;
}

QString sorvand::sqlName(const QString& column)
{
    // Reserved in PostgreSQL or SQLite; other keywords (Date, Time, Name, Text)
    // are valid column names in both and stay unquoted, so PostgreSQL folds
    // them like every other name.
    static const QStringList keywords = {"Group", "Order", "User"};
    for (const QString& keyword : keywords) {
        if (column.compare(keyword, Qt::CaseInsensitive) == 0)
            return "\"" + column + "\"";
    }
    return column;
}

namespace {

// Conninfo keys whose values are shown in logs and messages; every other
// value (a password under any spelling, an unknown key) is masked.
bool isShownKey(const QString& key)
{
    static const QStringList shown = {"host", "hostaddr", "port", "dbname", "user", "connect_timeout",
                                      "sslmode", "application_name", "client_encoding", "keepalives",
                                      "keepalives_idle", "keepalives_interval", "keepalives_count",
                                      "tcp_user_timeout", "target_session_attrs", "options", "service"};
    return shown.contains(key.toLower());
}

// A conninfo string with every value but those of the shown keys, and every
// part that is not key=value, replaced; the layout is kept.
QString maskConninfo(const QString& text)
{
    QString masked;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            masked += text[i++];
            continue;
        }
        QString key;
        while (i < n && text[i] != '=' && !text[i].isSpace())
            key += text[i++];
        qsizetype j = i;
        while (j < n && text[j].isSpace())
            ++j;
        if (j >= n || text[j] != '=') {
            masked += QStringLiteral("*****");
            continue;
        }
        masked += key + text.mid(i, j - i + 1);
        i = j + 1;
        while (i < n && text[i].isSpace())
            masked += text[i++];
        const qsizetype start = i;
        if (i < n && text[i] == '\'') {
            ++i;
            while (i < n && text[i] != '\'') {
                if (text[i] == '\\')
                    ++i;
                ++i;
            }
            ++i;
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == '\\')
                    ++i;
                ++i;
            }
        }
        i = std::min(i, n);
        masked += isShownKey(key) ? text.mid(start, i - start) : QStringLiteral("*****");
    }
    return masked;
}

// A connection URI with its password, and every query value but those of
// the shown keys, replaced.
QString maskConnectionUri(const QString& uri)
{
    const qsizetype scheme = uri.indexOf(QLatin1String("://")) + 3;
    QString rest = uri.mid(scheme);
    QString query;
    if (const qsizetype at = rest.indexOf('?'); at >= 0) {
        query = rest.mid(at + 1);
        rest = rest.left(at);
    }
    if (const qsizetype at = rest.lastIndexOf('@'); at >= 0) {
        const QString userInfo = rest.left(at);
        if (const qsizetype colon = userInfo.indexOf(':'); colon >= 0)
            rest = userInfo.left(colon) + ":*****" + rest.mid(at);
    }
    QStringList parameters;
    for (const QString& parameter : query.split('&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf('=');
        const QString key = equals < 0 ? QString() : parameter.left(equals);
        parameters << (isShownKey(key) ? parameter : (key.isEmpty() ? QStringLiteral("*****") : key + "=*****"));
    }
    return uri.left(scheme) + rest + (query.isEmpty() ? QString() : "?" + parameters.join('&'));
}

} // namespace

QString sorvand::maskConnectionString(const QString& connectionString)
{
    if (isConnectionUri(connectionString))
        return maskConnectionUri(connectionString.trimmed());
    // The desktop provider's form: "Provider=...;Data Source=...;Pwd=...;"
    if (connectionString.contains(QLatin1String("Provider="), Qt::CaseInsensitive)) {
        static const QRegularExpression password(
            QStringLiteral(R"(\b(password|pwd)(\s*=\s*)('(?:[^'\\]|\\.)*'|[^;]*))"),
            QRegularExpression::CaseInsensitiveOption);
        QString masked = connectionString;
        masked.replace(password, QStringLiteral("\\1\\2*****"));
        return masked;
    }
    return maskConninfo(connectionString);
}

// --- INI files -----------------------------------------------------------

namespace {

QString decodeIniText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// One parsed INI file: its entries in file order, names folded for matching.
struct cIniEntry {
    QByteArray section;
    QByteArray key;
    QString value;
};

struct cIniFile {
    QDateTime modified;
    qint64 size = -1;
    std::vector<cIniEntry> entries;
};

// Private-profile semantics: section and key matched without regard to case,
// the first match wins, the value is trimmed and cut to 254 characters;
// lines starting with ";" are comments. A general INI library would add
// continuation lines, inline comments and line-length limits that the host's
// files do not have.
std::vector<cIniEntry> parseIni(QByteArray data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    std::vector<cIniEntry> entries;
    QByteArray section;
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        QByteArray value = line.mid(equals + 1).trimmed();
        // Hosts quote paths with spaces; the quotes are not part of the value.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        entries.push_back({section, line.left(equals).trimmed().toLower(), decodeIniText(value).left(254)});
    }
    return entries;
}

} // namespace

// Every reader asks for its own keys; the file is parsed once and read again
// only when it changed on disk.
QString ReadIni(const QString& iniFile, const QString& section, const QString& key)
{
    if (iniFile.isEmpty())
        return {};
    const QString path = sorvand::toLocalPath(iniFile);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() > kMaxIniFileBytes)
        return {};
    static std::mutex guard;
    static QHash<QString, cIniFile> cache;
    const std::lock_guard lock(guard);
    cIniFile& cached = cache[info.absoluteFilePath()];
    if (cached.size != info.size() || cached.modified != info.lastModified()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        cached.entries = parseIni(file.readAll());
        cached.size = info.size();
        cached.modified = info.lastModified();
    }
    const QByteArray wantedSection = section.toUtf8().trimmed().toLower();
    const QByteArray wantedKey = key.toUtf8().trimmed().toLower();
    for (const cIniEntry& entry : cached.entries) {
        if (entry.section == wantedSection && entry.key == wantedKey)
            return entry.value;
    }
    return {};
}
