/*
 * Runs the executable whose path the build supplies as SORVAND_PROGRAM and collects its exit code
 * and its output as UTF-8.
 */
#include "support/cSorvandProgram.h"

#include <QProcess>

#include <gtest/gtest.h>

QString sorvandProgram()
{
    return QStringLiteral(SORVAND_PROGRAM);
}

cRun runSorvand(const QStringList& args)
{
    QProcess process;
    process.start(sorvandProgram(), args);
    cRun run;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "sorvand " << qPrintable(args.join(' ')) << " did not finish";
        return run;
    }
    // A crash gives -1, the same as a run that timed out.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
