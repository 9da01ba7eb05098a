#include "cOptions.h"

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
