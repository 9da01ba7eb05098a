#pragma once

#include "cHostSchema.h"
#include "support/cTestEnvironment.h"

#include <QMap>

// A small parish for one test: the host's INI file and its databases, empty
// but with every table, as SQLite files in a folder or as one database on the
// test PostgreSQL server. Tests fill in the rows they need.
class cParish {
public:
    using eStore = cHostSchema::eStore;

    // nullptr when the engine is PostgreSQL and no test server is configured.
    // Needs the process-wide objects (a cGlobalsFixture).
    static std::unique_ptr<cParish> create(cTestDatabase::eEngine engine, const QString& folder, int edition = 47);

    // The path the INI file names for the store (a key only in SQL mode).
    QString file(eStore store) const { return mFiles.value(store); }
    // Runs a statement in the store's database; language tables are renamed in SQL mode.
    void exec(eStore store, const cSql& sql);
    qlonglong insert(eStore store, const cSql& sql);
    // A document of a service in tbDocuments, its (empty) file in the
    // Documents folder, and with publisher its row in
    // tbTeskPublisherDocuments (page template "P-BOOK").
    void addDocument(int id, const QString& name, int serviceID, bool publisher);
    // Service 31's documents: booklets 5 "Program høymesse" and 7 "Program
    // (kopi)" of this program and the pastor's sermon 6 "Preken" (no
    // publisher row); and booklet 8 of service 32.
    void addSampleDocuments();
    // Appends a line to the INI file's [Files] section.
    void setIni(const QString& key, const QString& value);

    QString folder;
    QString ini;
    // The template root and the setup database below it.
    QString rootPath;
    QString setupFile;
    bool sqlMode = false;
    QString server; // conninfo in SQL mode
    int edition = 47;

    // The host values of this parish, for the objects under test.
    cHostContext host() const;

private:
    QMap<eStore, QString> mFiles;
    QMap<QString, QString> mIniValues;
    std::unique_ptr<cTestDatabase> mServerDatabase;
    void writeIni();
};

// Parameterised over both engines, with the process-wide objects and a parish.
class cParishTest : public cGlobalsFixture, public ::testing::WithParamInterface<cTestDatabase::eEngine> {
protected:
    void SetUp() override;
    std::unique_ptr<cParish> parish;
};
