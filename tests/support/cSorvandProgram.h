#pragma once

#include <QString>
#include <QStringList>

// One run of the sorvand program of this build.
struct cRun {
    int exitCode = -1; // -1 when the program crashed or did not finish
    QString out;
    QString err;
};

// The program of this build.
QString sorvandProgram();

// Runs the program with the arguments and waits for it; a run that does not
// finish within five minutes is killed and fails the test.
cRun runSorvand(const QStringList& args);
