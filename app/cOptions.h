#pragma once

#include "infra/cHostContext.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>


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
    // The host context from --ini, --sql, --edition, --user, --sub-language,
    // --root and --setup-file as given; without --edition, the edition the
    // INI file records (section "Sorvand", key "Edition"), else 0.
    cHostContext host();
    // True, after saying so on standard error, when the INI file cannot be read.
    static bool iniMissing(const char* command, const QString& ini);
    // Prints the reason of a failed task, naming the edition used; returns
    // the exit code 1.
    static int failed(const char* command, const QString& reason, const cHostContext& host);
    // Prints the error and the usage line on standard error; returns the exit code 2.
    int fail(const char* command, const char* usage) const;

private:
    QMap<QString, QString> mValues;
    QString mError;
};
