#pragma once

#include <QDate>
#include <QString>

// A demo parish: the host's INI file and "VELSYS.SYS", every database
// (SQLite files, or one server database), and the folders of documents,
// scores, pictures and page templates, filled with the services of four
// Advent Sundays and Christmas Day.
//
// The generator is deterministic: the same options give the same rows, the
// same GUIDs and the same files. Dates count from startDate(), GUIDs are derived
// from names, and row IDs are given by the engine in a fixed insert order.
struct cDemoOptions {
    QString outDir;
    // A libpq conninfo string; empty for SQLite files.
    QString serverConnectionString;
    int edition = 47;
};

class cDemoParish {
public:
    // The first Sunday in Advent 2024; every service date follows from it.
    static QDate startDate() { return QDate(2024, 12, 1); }
    static constexpr int kServiceCount = 5;
    // The standard liturgy templates and the user's copy of the first.
    static constexpr int kMainServiceTemplate = 1;
    static constexpr int kChristmasTemplate = 2;
    static constexpr int kUserTemplate = 1000;
    // Hymn content IDs are the collection plus the hymn's number.
    static constexpr int kHymnalCollection = 100000;
    static constexpr int kSongBookCollection = 200000;

    explicit cDemoParish(cDemoOptions options);

    // Writes the whole parish. Refuses a folder that already holds one.
    bool write(QString* error);

    QString iniFile() const;
    // Where the page templates go: the catalog rows name them relative to it.
    QString templateRoot() const;

    // "Brel" and 32 hexadecimal digits, derived from the name.
    static QString itemGuid(const QString& name);
    // The file name of the demo page template of a print format (0 to 3).
    static QString pageTemplateFile(int printFormat);

private:
    cDemoOptions mOptions;
};
