#pragma once

#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "document/word/cWordApplication.h"
#include "support/cSharedWord.h"
#include "support/cTestEnvironment.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts read as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << QString(text).replace('\n', "|").toStdString() << '"';
}

// Where two texts part, with some context ("" when they are equal).
QString firstDifference(const QString& a, const QString& b);

// The file's bytes; empty when it cannot be read.
QByteArray bytesOf(const QString& file);

// Success, or the outcome's reason as the failure message.
::testing::AssertionResult runs(const cOutcome& outcome);

// The four demo page templates, written once per program.
QString demoTemplatesFolder();

// A demo parish on one engine, its page templates, and a preview on the
// shared word processor. Parameterised over both engines.
class cGenerationTest : public cGlobalsFixture, public ::testing::WithParamInterface<cTestDatabase::eEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool sqlMode() const { return server != nullptr; }
    QString conninfo() const { return server ? server->serverConnectionString : QString(); }
    QString files(const QString& key) const;
    // Sets a key of section [Files] in the parish's INI file.
    void setFiles(const QString& key, const QString& value);
    // Opens a database the INI file names.
    cConnectionRef open(const QString& key);
    // The demo catalog's page template of the print format for a liturgy template.
    QString pageTemplateGuid(int printFormat, int liturgyTemplate = 1);
    QString pageTemplateFile(int printFormat) const;

    // A generation of the service with the page template, ready to run.
    std::unique_ptr<cBookletGeneration> road(int service, const QString& pageTemplate, int documentID = 0);

    // The first Sunday's booklet made by `sorvand generate` on this engine:
    // the command's arguments, the document's ID and its file. The ID is
    // empty, with a failure added, when the command failed.
    struct cCommandBooklet {
        QStringList args;
        QString id;
        QString file;
    };
    cCommandBooklet generateByCommand();

    // The host values of the demo parish on this engine.
    cHostContext host() const;

    // The service with its staff and items, and its liturgy order.
    void readService(int id, cService& service, cTList& list);

    QString ini;
    QString templateRoot;
    int edition = 47;
    std::unique_ptr<cTestDatabase> server;
    std::unique_ptr<cDocumentPreview> preview;
};
