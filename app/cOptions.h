#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The host values a command that works on a parish is given.
struct cHostValues {
    QString ini;
    bool sqlMode = false;
    QString conninfo; // --sql
    int edition = 0;
    int user = 0;
    int subLanguage = 0;
    int service = 0;
};

// "--name value" options and "--flag" switches of one command.
class cOptions {
public:
    // valueOptions take a value; the rest of the known names are switches.
    cOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& switches);

    bool ok() const { return mError.isEmpty(); }
    const QString& error() const { return mError; }

    bool has(const QString& name) const { return mValues.contains(name); }
    QString value(const QString& name, const QString& fallback = QString()) const;
    // The option as a whole number; an error when it is given but not a number.
    std::optional<int> number(const QString& name, int fallback);
    // An error when one of the options was not given.
    void require(const QStringList& names);
    // --ini, --sql, --edition, --user, --sub-language and --service as given;
    // without --edition, the edition the INI file records (section "Sorvand",
    // key "Edition"), else 0.
    cHostValues hostValues();
    // --setup-file, or the demo parish's "TeskPublisherSetup.mdb".
    QString setupFile() const;
    // True, after saying so on standard error, when the INI file cannot be read.
    static bool iniMissing(const char* command, const QString& ini);
    // Prints the error and the usage line on standard error; returns the exit code 2.
    int fail(const char* command, const char* usage) const;

private:
    QMap<QString, QString> mValues;
    QString mError;
};
