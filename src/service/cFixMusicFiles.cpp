/*
 * Makes the licence-stamped copy of a score for edition 1002. The host ini file leads to
 * VELSYS.SYS, whose INSTALL section decides whether to stamp and gives the licence. The score path
 * is written to CCLI.TXT in the host folder, and UCVT.EXE from that folder is run with the
 * licence, the list and the temporary folder. The copy is taken to be the score's file name in the
 * temporary folder, and the original path stands unless the converter has run.
 */
#include "service/cFixMusicFiles.h"

#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/mADO.h"
#include "infra/mGarbageFiles.h"
#include "infra/mVBFileDisk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

// Runs the program with its arguments (no shell), letting the window process
// its events while it waits; stops it after the time limit.
void runAndWait(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // The converter's errors reach this process's error stream; its standard output is discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        raiseFailure(errNo::General, "Cannot start " + program + ": " + process.errorString());
    QElapsedTimer clock;
    clock.start();
    // Waiting in 50 ms steps lets events be handled; a process that ended between checks leaves
    // through the state test.
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
        if (clock.elapsed() > timeoutMs) {
            // Stopped before the failure is raised, so the converter does not keep running after
            // the call gives up.
            process.kill();
            process.waitForFinished(5000);
            raiseFailure(errNo::General, program + " did not finish within "
                                             + QString::number(timeoutMs / 1000) + " seconds and was stopped");
        }
    }
}

} // namespace

QString cFixMusicFiles::mGetMusicFile(const QString& path)
{
    cErrFrame frame("cFixMusicFiles.mGetMusicFile");
    QString result = path;
    try {
        // Any other edition, or no host ini file, keeps the original score.
        if (pVersion != 1002 || pTeskIniFile.isEmpty())
            return result;
        const QString settings = getFolder(ReadIni(pTeskIniFile, "Files", "SystemFile")) + "VELSYS.SYS";
        if (ReadIni(settings, "INSTALL", "BurnCCLI") != "YES")
            return result;
        QString licence = ReadIni(settings, "INSTALL", "CCLI");
        licence.remove(' ');
        // Spaces are removed; with no licence a placeholder text is still passed, so the converter
        // still runs.
        if (licence.isEmpty())
            licence = QStringLiteral("Not valid CCLI#...");

        const QString score = sorvand::toLocalPath(path);
        const QString tempFolder = COSInfo::TempPath();
        const QString out = tempFolder + getFileName(score);
        if (!FileExists(score))
            return result;

        const QString hostFolder = sorvand::toLocalPath(getFolder(pTeskIniFile));
        const QString listFile = hostFolder + "CCLI.TXT";
        deleteFile(listFile);
        QFile list(listFile);
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raiseFailure(errNo::PermissionDenied, "Cannot write " + listFile + ": " + list.errorString());
        list.write((score + "\r\n").toUtf8());
        list.close();

        const QString converter = hostFolder + "UCVT.EXE";
        if (!FileExists(converter))
            return result;
        runAndWait(converter, {licence, listFile, tempFolder}, kConverterTimeoutMs);
        AddGarbageFile(out);
        result = out;
    } catch (...) {
        frame.handle();
    }
    return result;
}
