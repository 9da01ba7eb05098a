/*
 * Parses one command's arguments into a map of names to values and builds a host context from
 * them. It also offers helpers that print to standard error and return exit codes: 2 for usage
 * errors and 1 for failed tasks. Errors collect in mError. The constructor stops at the first bad
 * argument, require never overwrites an earlier error, and number records its own. Callers
 * therefore call require, host and number first, then check ok() before they use any parsed
 * number.
 */
#include "cOptions.h"

#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"

#include <QFileInfo>

#include <cstdio>

cOptions::cOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& switches)
{
    // Every argument must have the form "--name". A repeated name replaces its earlier value,
    // because QMap::insert overwrites.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith("--")) {
            mError = "unexpected argument '" + arg + "'";
            return;
        }
        const QString name = arg.mid(2);
        if (switches.contains(name)) {
            // A switch is stored with an empty value, so has() finds it even though it carries no
            // text.
            mValues.insert(name, QString());
        } else if (valueOptions.contains(name)) {
            // A value option given as the last argument has nothing to take.
            if (i + 1 >= args.size()) {
                mError = "option " + arg + " needs a value";
                return;
            }
            // The next argument is consumed as the value even when it starts with "--".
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
        // Reports only the first missing name, and never replaces an error that is already set.
        if (mError.isEmpty() && !has(name))
            mError = "--" + name + " is required";
    }
}

cHostContext cOptions::host()
{
    cHostContext host;
    host.pTeskIniFile = value("ini");
    host.pSQLMode = has("sql");
    host.pConnectionString = value("sql");
    // The INI value is the fallback and is read even when --edition is given, because the fallback
    // argument is evaluated first. A non-numeric --edition records an error and leaves 0 here,
    // which is why callers check ok() after host().
    host.pVersion = number("edition", ReadIni(host.pTeskIniFile, "Sorvand", "Edition").toInt()).value_or(0);
    host.pUser = number("user", 0).value_or(0);
    host.pSubLanguage = number("sub-language", 0).value_or(0);
    host.pRootPath = value("root");
    host.pSetupFile = value("setup-file", cHostContext::kDefaultSetupFile);
    return host;
}

bool cOptions::iniMissing(const char* command, const QString& ini)
{
    const QFileInfo info(sorvand::toLocalPath(ini));
    // A path that exists but is a folder, or is larger than the limit, gets its own message. A
    // path that does not exist at all falls through to the FileExists check below.
    if (info.exists() && (!info.isFile() || info.size() > kMaxIniFileBytes)) {
        std::fprintf(stderr, "sorvand %s: %s is no INI file (not a plain file, or larger than %lld bytes)\n", command,
                     qPrintable(ini), static_cast<long long>(kMaxIniFileBytes));
        return true;
    }
    if (!FileExists(ini)) {
        std::fprintf(stderr, "sorvand %s: the INI file %s does not exist or cannot be read\n", command, qPrintable(ini));
        return true;
    }
    return false;
}

int cOptions::failed(const char* command, const QString& reason, const cHostContext& host)
{
    // Task failures exit with 1; usage errors in fail() exit with 2.
    std::fprintf(stderr, "sorvand %s: %s (edition %d)\n", command, qPrintable(reason), host.pVersion);
    return 1;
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
    // An absent option returns the fallback without an error. A value such as "--user abc" records
    // the error and returns nullopt, so the result may be dereferenced only after ok() is true.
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
