#pragma once

#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/mADO.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cTestEnvironment {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, HOME, the documents folder and the
// report folder (SORVAND_REPORT_FOLDER) below root.
void redirectUserFolders(const QString& root);

// Saves a picture a test took into its temporary folder, and a copy into
// the folder SORVAND_SCREENSHOTS names (for a person to look at) when that
// is set; the path in the temporary folder, or empty when it cannot be saved.
QString keepScreenshot(const QImage& picture, const QString& folder, const QString& name);

// The conninfo of the test PostgreSQL server (SORVAND_TEST_PG), or empty.
QString postgresConninfo();
// True when the PostgreSQL tests must run (SORVAND_REQUIRE_PG=1).
bool postgresRequired();

} // namespace cTestEnvironment

// A prompt that records what it was asked and answers as told.
class cRecordingPrompt : public iPrompt {
public:
    struct cShown {
        QString text;
        QString title;
        ePromptIcon icon;
        ePromptButtons buttons;
    };

    ePromptAnswer show(const QString& text, const QString& title, ePromptIcon icon,
                       ePromptButtons buttons) override;
    void beep() override { ++beeps; }
    void setBusy(bool value) override { busy = value; }

    std::vector<cShown> shown;
    int beeps = 0;
    bool busy = false;
    ePromptAnswer answer = ePromptAnswer::Ok;
};

// The process-wide objects for one test, with a recording prompt.
class cGlobalsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<cGlobals> globals;
    cRecordingPrompt* prompt = nullptr;
    QTemporaryDir temp;
};

// One database for one test: a SQLite file in a temporary folder, or a fresh
// database on the test PostgreSQL server. `file` is the path the INI file
// would name; `connectionString` what mGetConString gives for it.
struct cTestDatabase {
    enum class eEngine { SQLite, PostgreSQL };

    static std::unique_ptr<cTestDatabase> create(eEngine engine, const QString& folder,
                                                 const QString& fileName = "test.mdb");
    ~cTestDatabase();

    bool sqlMode() const { return engine == eEngine::PostgreSQL; }
    // Runs statements on a private connection (outside the connection cache).
    void exec(const QStringList& statements);

    eEngine engine = eEngine::SQLite;
    QString file;
    QString serverConnectionString; // SQL mode only
    QString connectionString;
    QString serverDatabase;
};

// For value-parameterised tests over both engines.
std::string engineName(const ::testing::TestParamInfo<cTestDatabase::eEngine>& info);
