#pragma once

#include <QStringList>

// The sorvand command line: one function per command, given the arguments
// after the command's name; each returns the process exit code.
int runDoctor(const QStringList& args);
int runService(const QStringList& args);
int runGenerate(const QStringList& args);
int runDemoData(const QStringList& args);
int runMakeTemplates(const QStringList& args);
int runTemplates(const QStringList& args);
int runPrint(const QStringList& args);
int runWindow(const QStringList& args);
