/*
 * Checks whether a reported word-processor version string is new enough, and supplies the messages
 * for a version that is too old and for one that is missing. The check and the version message
 * read the same oldest-version constants.
 */
#include "document/word/cWordVersion.h"

#include <QStringList>

namespace {

constexpr int kOldestMajor = 7;
constexpr int kOldestMinor = 0;

} // namespace

bool sorvand::isWordProcessorVersionSupported(const QString& version)
{
    const QStringList parts = version.trimmed().split('.');
    bool majorOk = false;
    const int major = parts.value(0).toInt(&majorOk);
    if (!majorOk)
        return false;
    bool minorOk = true;
    // A version with no minor part, such as "7", counts as minor 0 and so passes.
    const int minor = parts.size() > 1 ? parts[1].toInt(&minorOk) : 0;
    if (!minorOk)
        return false;
    return major > kOldestMajor || (major == kOldestMajor && minor >= kOldestMinor);
}

QString sorvand::wordProcessorVersionMessage()
{
    return QString("You need LibreOffice version %1.%2 or higher to run this functionality.")
        .arg(kOldestMajor)
        .arg(kOldestMinor);
}

QString sorvand::wordProcessorMissingMessage()
{
    return "Sorry, we are not able to find LibreOffice on your computer...";
}
