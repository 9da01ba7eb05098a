/*
 * Finds the component's own file and folder from the loaded code, picks a folder where reports can
 * be written, and returns fixed version numbers and names.
 */
#include "infra/cAppInfo.h"

#include "infra/cResolveFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dlfcn.h>

namespace cAppInfo {

QString appFile()
{
    // dladdr on a function of this file names the shared object that holds this code, not the host
    // program; an empty string comes back when it cannot tell.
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
    // SORVAND_REPORT_FOLDER stands in for the component's folder, so that a
    // run (the test programs' among them) can keep its reports apart.
    const QString given = qEnvironmentVariable("SORVAND_REPORT_FOLDER");
    const QString own = given.isEmpty() ? appPath() : given;
    // Creating a uniquely named file proves the folder is writable; QTemporaryFile removes it
    // again when probe goes out of scope.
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
