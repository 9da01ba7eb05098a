#pragma once

#include <QString>
#include <QVariant>

// A settings branch of the per-user (or machine-wide) store. The key path is
// MainBranch\RegBase\Program\section; RegBase and Program name the store's
// file, section the group inside it ("Settings\WindowPosition4712").
class CProgramSettings {
public:
    enum class eRoot { CurrentUser, LocalMachine };

    QString MainBranch = QStringLiteral("SOFTWARE");
    QString Program;
    QString RegBase;
    eRoot RootKey = eRoot::LocalMachine;
    QString section = QStringLiteral("Settings");

    // The stored text, or the default when missing or empty.
    QString ReadEntry(const QString& valueName, const QString& defaultValue) const;
    void WriteEntry(const QString& valueName, const QString& value) const;

    // The group path inside the store ("Settings/WindowPosition4712").
    QString groupPath() const;
};

// The component's user preferences below "Brennik Data AS\Veldra Publisher\Settings".
class CSettings {
public:
    QString ReadSetting(const QString& valueName, const QString& defaultValue, bool perUser = true) const;
    void WriteSetting(const QString& valueName, const QString& value, bool perUser = true) const;
};
