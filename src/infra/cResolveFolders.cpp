/*
 * Builds the per-user log and config folder paths under the data location, creating the folders on
 * the way.
 */
#include "infra/cResolveFolders.h"

#include "infra/cAppInfo.h"

#include <QDir>
#include <QStandardPaths>

namespace cResolveFolders {
namespace {

QString resolve(const QString& leaf)
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no data location the component's own folder is used, ending in a separator like the
    // other results.
    if (appData.isEmpty())
        return cAppInfo::appPath() + "/";
    QDir root;
    root.mkpath(appData);
    root.mkpath(appData + "/Brennik Data as");
    root.mkpath(appData + "/Brennik Data as/LogFiles");
    root.mkpath(appData + "/Brennik Data as/ConfigFiles");
    return appData + "/Brennik Data as/" + leaf + "/";
}

} // namespace

QString getLogPath() { return resolve(QStringLiteral("LogFiles")); }
QString GetConfigPath() { return resolve(QStringLiteral("ConfigFiles")); }

} // namespace cResolveFolders
