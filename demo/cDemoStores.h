/*
 * Opens and caches the database connections a demo parish is written through, and turns row values
 * into the statements and value types each engine takes. In server mode the constructor opens one
 * connection, starts its transaction and creates every table at once; in file mode connection()
 * opens each SQLite file on first use, creating the file and its store's tables inside a new
 * transaction. insert() maps a catalog table to its server-mode names and checks that the language
 * copies of a row get the same ID. Nothing is kept until commitAll(); the destructor rolls back
 * whatever is still open.
 */
#pragma once

#include "cDemoLayout.h"

#include "infra/cFailure.h"
#include "infra/mADO.h"

#include <QVariant>

#include <map>
#include <memory>

namespace demoParish {

// One connection per SQLite file, or the one server connection; every
// database is written in one transaction.
class cStores {
public:
    cStores(const cLayout& layout, const QString& serverConnectionString)
        : mLayout(layout), mServer(!serverConnectionString.isEmpty())
    {
        // Server mode creates every table up front inside the open transaction, and the connection
        // is filed under an empty path.
        if (mServer) {
            auto server = std::make_unique<cConnection>(serverConnectionString);
            server->beginTransaction();
            cHostSchema::runStatements(*server, cHostSchema::serverStatements());
            mOpen.emplace(QString(), std::move(server));
        }
    }

    ~cStores()
    {
        // After commitAll() the map is empty, so this undoes only a write that failed or stopped
        // early.
        for (auto& [file, connection] : mOpen)
            connection->rollback();
    }

    bool server() const { return mServer; }

    // Creates every file database, so that empty ones exist too.
    void createAll()
    {
        if (mServer)
            return;
        for (eStore store : {eStore::Service, eStore::Plan, eStore::Liturgy, eStore::Documents, eStore::System,
                             eStore::Hymnal, eStore::Resources, eStore::Setup, eStore::PrintMasks,
                             eStore::PublisherDocs})
            connection(store, mLayout.fileOf(store));
        // The song book has the hymnal's tables but its own file, so it is opened under the Hymnal
        // store with its own path.
        connection(eStore::Hymnal, mLayout.songBookFile());
    }

    // Inserts one row and returns the ID the engine gave it (0 for tables
    // whose key the writer gives). A language-dependent table gets the row
    // under each of its server names.
    qlonglong insert(eStore store, const char* table, const QList<std::pair<const char*, QVariant>>& values,
                     const QString& file = QString())
    {
        const cHostSchema::cTable* definition = cHostSchema::table(QString::fromLatin1(table));
        if (definition == nullptr || definition->store != store)
            raiseFailure(errNo::General, QStringLiteral("No table %1 in that database.").arg(table));
        QStringList names;
        QStringList marks;
        QVariantList params;
        for (const auto& [column, value] : values) {
            names << sorvand::sqlName(QString::fromLatin1(column));
            marks << QStringLiteral("?");
            params << value;
        }
        // Every catalog table starts with its ID; a Counter there is numbered by the engine and
        // read back, while a Key table takes its ID from the values and returns 0.
        const bool counter = definition->columns.front().type == cHostSchema::eType::Counter;
        const QString path = file.isEmpty() ? mLayout.fileOf(store) : file;
        QStringList tables = {QString::fromLatin1(table)};
        // Example: on the server tbContent goes to tbContent1044 and then tbContent2068 with the
        // same values, and tbLyrics goes only to the hymnal table its file names.
        if (mServer)
            tables = QString::fromLatin1(table) == "tbLyrics" ? QStringList{hymnalTable(path)}
                                                              : cHostSchema::serverNames(*definition);
        qlonglong id = 0;
        for (const QString& name : tables) {
            const cSql sql("INSERT INTO " + name + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")",
                           params);
            cConnection& db = connection(store, path);
            qlonglong made = 0;
            if (counter)
                made = db.insertReturningId(sql);
            else
                db.execute(sql);
            // A later copy with another ID means a language table already held rows, so writing
            // stops rather than leave the copies under different IDs.
            if (id != 0 && made != id)
                raiseFailure(errNo::Database, "The language tables of " + QString::fromLatin1(table)
                                                  + " are out of step; the database was not empty.");
            id = made;
        }
        return id;
    }

    void execute(eStore store, const cSql& statement)
    {
        connection(store, mLayout.fileOf(store)).execute(statement);
    }

    void alter(eStore store, const QString& statement)
    {
        cHostSchema::runStatements(connection(store, mLayout.fileOf(store)), {statement});
    }

    // Date and time values as each engine stores them.
    QVariant date(const QDate& value) const
    {
        // File-mode text follows the schema's SQLite formats, e.g. 1 December 2024 becomes
        // "2024-12-01".
        return mServer ? QVariant(value) : QVariant(value.toString(Qt::ISODate));
    }
    QVariant time(const QTime& value) const
    {
        return mServer ? QVariant(value) : QVariant(value.toString(QStringLiteral("HH:mm:ss")));
    }
    QVariant dateTime(const QDateTime& value) const
    {
        return mServer ? QVariant(value) : QVariant(value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    static QVariant flag(bool value) { return value ? -1 : 0; }

    void commitAll()
    {
        for (auto& [file, connection] : mOpen)
            connection->commit();
        mOpen.clear();
    }

private:
    // The lyrics table of a hymnal in server mode, by its file name.
    static QString hymnalTable(const QString& path)
    {
        // Any path containing that file name, in any letter case, goes to the user hymnal table;
        // every other file goes to tbLyrics1044.
        return path.toUpper().contains("VSANGER.MDB") ? QStringLiteral("tbUserHymnalLyrics")
                                                      : QStringLiteral("tbLyrics1044");
    }

    // In file mode the store given with the first call for a path decides which tables the file
    // gets; later calls return the cached connection whatever store they name.
    cConnection& connection(eStore store, const QString& path)
    {
        if (mServer)
            return *mOpen.begin()->second;
        auto found = mOpen.find(path);
        if (found != mOpen.end())
            return *found->second;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // An existing file stops the whole write, so no parish is written over an earlier
        // database.
        if (file.exists() || !file.open(QIODevice::WriteOnly))
            raiseFailure(errNo::PermissionDenied, "The database " + path + " exists already or cannot be made.");
        file.close();
        auto made = std::make_unique<cConnection>(mGetConString(path, false, QString(), QString()));
        made->beginTransaction();
        cHostSchema::runStatements(*made, cHostSchema::fileStatements(store));
        return *mOpen.emplace(path, std::move(made)).first->second;
    }

    const cLayout& mLayout;
    bool mServer;
    std::map<QString, std::unique_ptr<cConnection>> mOpen;
};

} // namespace demoParish
