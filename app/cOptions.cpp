#include "cOptions.h"

#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"

#include <cstdio>

cOptions::cOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& switches)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith("--")) {
            mError = "unexpected argument '" + arg + "'";
            return;
        }
        const QString name = arg.mid(2);
        if (switches.contains(name)) {
            mValues.insert(name, QString());
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= args.size()) {
                mError = "option " + arg + " needs a value";
                return;
            }
            mValues.insert(name, args[++i]);
        } else {
            mError = "unknown option " + arg;
            return;
        }
    }
}

void cOptions::require(const QStringList& names)
{
    for (const QString& name : names) {
        if (mError.isEmpty() && !has(name))
            mError = "--" + name + " is required";
    }
}

cHostValues cOptions::hostValues()
{
    cHostValues host;
    host.ini = value("ini");
    host.sqlMode = has("sql");
    host.conninfo = value("sql");
    host.edition = number("edition", ReadIni(host.ini, "Sorvand", "Edition").toInt()).value_or(0);
    host.user = number("user", 0).value_or(0);
    host.subLanguage = number("sub-language", 0).value_or(0);
    host.service = number("service", 0).value_or(0);
    return host;
}

QString cOptions::setupFile() const
{
    return value("setup-file", QStringLiteral("TeskPublisherSetup.mdb"));
}

bool cOptions::iniMissing(const char* command, const QString& ini)
{
    if (FileExists(ini))
        return false;
    std::fprintf(stderr, "sorvand %s: the INI file %s does not exist or cannot be read\n", command, qPrintable(ini));
    return true;
}

int cOptions::fail(const char* command, const char* usage) const
{
    std::fprintf(stderr, "sorvand %s: %s\nusage: %s\n", command, qPrintable(mError), usage);
    return 2;
}

QString cOptions::value(const QString& name, const QString& fallback) const
{
    return mValues.value(name, fallback);
}

std::optional<int> cOptions::number(const QString& name, int fallback)
{
    if (!has(name))
        return fallback;
    bool ok = false;
    const int parsed = mValues.value(name).toInt(&ok);
    if (!ok) {
        mError = "option --" + name + " needs a whole number";
        return std::nullopt;
    }
    return parsed;
}
