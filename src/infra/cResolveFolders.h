#pragma once

#include <QString>

// The component's per-user folders below the user's application-data folder.
namespace cResolveFolders {

// ".../Brennik Data as/LogFiles/", created when missing.
QString getLogPath();
// ".../Brennik Data as/ConfigFiles/", created when missing.
QString GetConfigPath();

} // namespace cResolveFolders
