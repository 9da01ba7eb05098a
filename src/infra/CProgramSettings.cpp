/*
 * Reads and writes single text values through QSettings. RootKey picks user or system scope,
 * RegBase and Program name the organization and application, and section names the group.
 * CSettings fixes those values for the component's own preferences and chooses between the user
 * and machine-wide stores.
 */
#include "infra/CProgramSettings.h"

#include <QSettings>

namespace {

QString trimSeparators(QString path)
{
    // Backslashes become slashes and trailing separators are dropped. For example, "Settings\Win\"
    // becomes "Settings/Win", so one slash joins the group to the value name.
    path.replace('\\', '/');
    while (path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QString CProgramSettings::groupPath() const
{
    return trimSeparators(section);
}

QString CProgramSettings::ReadEntry(const QString& valueName, const QString& defaultValue) const
{
    // A new store object is opened on every call, and nothing is cached between reads.
    const QSettings store(RootKey == eRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                          RegBase, Program);
    const QVariant value = store.value(groupPath() + "/" + valueName);
    // A stored empty string counts as missing, so reading it returns the default.
    if (!value.isValid() || value.toString().isEmpty())
        return defaultValue;
    return value.toString();
}

void CProgramSettings::WriteEntry(const QString& valueName, const QString& value) const
{
    QSettings store(RootKey == eRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                    RegBase, Program);
    store.setValue(groupPath() + "/" + valueName, value);
    // sync asks QSettings to write the change out before the call returns.
    store.sync();
}

namespace {

CProgramSettings componentSettings(bool perUser)
{
    CProgramSettings settings;
    // perUser true selects the user store; false selects the machine-wide one.
    settings.RootKey = perUser ? CProgramSettings::eRoot::CurrentUser : CProgramSettings::eRoot::LocalMachine;
    settings.RegBase = QStringLiteral("Brennik Data AS");
    settings.Program = QStringLiteral("Veldra Publisher");
    settings.section = QStringLiteral("Settings");
    return settings;
}

} // namespace

QString CSettings::ReadSetting(const QString& valueName, const QString& defaultValue, bool perUser) const
{
    return componentSettings(perUser).ReadEntry(valueName, defaultValue);
}

void CSettings::WriteSetting(const QString& valueName, const QString& value, bool perUser) const
{
    componentSettings(perUser).WriteEntry(valueName, value);
}
