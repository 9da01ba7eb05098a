/*
 * Prints a PDF by running the CUPS lp client as a child process with an argument list, and reads a
 * queue's options through lpoptions. A helper runs short queries with a 10 s limit and returns
 * their standard output. After a failed lp job, lpstat -r is asked whether the scheduler runs,
 * which chooses between two failure messages.
 */
#include "infra/mPrintJob.h"

#include "infra/cFailure.h"

#include <QProcess>

namespace {

// The standard output of a short CUPS query; empty when it fails.
QString ask(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // On timeout the child is killed and given up to 1 s to end, and nothing it printed is
    // returned.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// lp gives the same answer for a missing queue and a missing scheduler;
// lpstat tells them apart.
bool cupsSchedulerRunning()
{
    const QString said = ask("lpstat", {"-r"});
    // Empty output, from a missing lpstat or a timeout, counts as a scheduler that is not running.
    return !said.isEmpty() && !said.contains("not running");
}

} // namespace

void PrintPdfFile(const QString& pdf, const QString& title, const QString& printer, const QStringList& options,
                  const QString& program)
{
    QStringList args;
    if (!printer.isEmpty())
        args << "-d" << printer;
    for (const QString& option : options)
        args << "-o" << option;
    args << "-t" << title << pdf;
    QProcess lp;
    lp.start(program, args);
    // This fails when the program cannot be found or run.
    if (!lp.waitForStarted(10000))
        raiseFailure(errNo::General, "Printing failed: " + program + " could not be started (Debian package cups-client).");
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished(5000);
        raiseFailure(errNo::General, "Printing failed: " + program + " did not finish within 60 s.");
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // Standard error comes first, then standard output, joined into one reason.
        const QString said = QString::fromLocal8Bit(lp.readAllStandardError() + lp.readAllStandardOutput()).trimmed();
        // The scheduler is checked only after lp has failed, so a working print needs no extra
        // query.
        if (!cupsSchedulerRunning())
            raiseFailure(errNo::General, "Printing failed: the CUPS print service (cupsd) is not running"
                                             + (said.isEmpty() ? QString() : " (" + said + ")") + ".");
        raiseFailure(errNo::General,
                     "Printing failed: " + (said.isEmpty() ? QString("lp ended with code %1").arg(lp.exitCode()) : said));
    }
}

bool PrinterDuplexesShortEdge(const QString& printer)
{
    QStringList args;
    if (!printer.isEmpty())
        args << "-p" << printer;
    args << "-l";
    // the queue's options, such as "Duplex/2-Sided Printing: *None DuplexNoTumble DuplexTumble"
    const QString options = ask("lpoptions", args);
    // This tests whether the option is offered, not whether it is selected. The example line gives
    // true. A queue that lists only DuplexNoTumble gives false, because that word does not contain
    // "DuplexTumble".
    return options.contains("DuplexTumble") || options.contains("two-sided-short-edge");
}
