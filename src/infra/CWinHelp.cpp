#include "infra/CWinHelp.h"

#include "infra/mVBFileDisk.h"

#include <QProcess>
#include <QUrl>

namespace {

// xdg-open is the desktop's own opener; it needs no window of ours.
bool openUrl(const QUrl& url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

} // namespace

bool CWinHelp::OpenContext(int topic)
{
    if (!FileExists(HelpFile))
        return false;
    QUrl url = QUrl::fromLocalFile(sorvand::toLocalPath(HelpFile));
    url.setFragment(QString::number(topic));
    return openUrl(url);
}

namespace CShellExecute {

bool LaunchDocument(const QString& path)
{
    if (!FileExists(path))
        return false;
    return openUrl(QUrl::fromLocalFile(sorvand::toLocalPath(path)));
}

} // namespace CShellExecute
