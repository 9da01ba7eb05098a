#include "infra/cAppInfo.h"

#include "infra/cResolveFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dlfcn.h>

namespace cAppInfo {

QString appFile()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&appFile), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString appPath()
{
    return QFileInfo(appFile()).absolutePath();
}

QString writableAppPath()
{
    const QString own = appPath();
    QTemporaryFile probe(own + "/.sorvand-probe-XXXXXX");
    if (!own.isEmpty() && probe.open())
        return own;
    QString log = cResolveFolders::getLogPath();
    if (log.endsWith('/'))
        log.chop(1);
    return log;
}

int major() { return SORVAND_VERSION_MAJOR; }
int minor() { return SORVAND_VERSION_MINOR; }
int revision() { return SORVAND_VERSION_PATCH; }
QString companyName() { return QStringLiteral("Brennik Data AS"); }
QString productName() { return QStringLiteral("Sorvand"); }

} // namespace cAppInfo
