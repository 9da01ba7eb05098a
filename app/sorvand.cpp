/*
 * Dispatches the sorvand command line to the command functions declared in commands.h. main builds
 * a full QApplication only for "window" and a QCoreApplication otherwise. It drops the program
 * name, takes the command name and looks it up in kCommands, then runs the command under a
 * cInterruption guard. If a signal arrived during the run, main reports it and exits with 128 plus
 * the signal number. A missing or unknown command prints usage and returns 2.
 */
#include "commands.h"

#include "document/word/cWordApplication.h"
#include "infra/cInterruption.h"

#include <QApplication>

#include <memory>

#include <cstdio>

namespace {

// One row of the command table: the name typed after sorvand, the line usage prints, and the
// function given the remaining arguments.
struct cCommand {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& args);
};

// Usage prints the rows in this order; main takes the first row whose name matches exactly.
const cCommand kCommands[] = {
    {"doctor", "check an installation: INI file, databases, template root, LibreOffice", runDoctor},
    {"make-templates", "write the demo page templates as Word 97 templates", runMakeTemplates},
    {"service", "print a service: fields, facts, staff and liturgy items", runService},
    {"generate", "generate the booklet of a service with a page template and save it (and its PDF)", runGenerate},
    {"templates", "list the templates offered for a service and what each line prints", runTemplates},
    {"print", "impose a document in its print format; print it through CUPS or write the PDF", runPrint},
    {"demo-data", "write a demo parish (INI file, databases, templates) and print its INI path", runDemoData},
    {"window", "show the window on a service as the host does (optionally generate and take a screenshot)", runWindow},
};

// Returns 2, the exit code both for no command and for an unknown one.
int usage()
{
    std::fprintf(stderr, "usage: sorvand COMMAND [options]\n\ncommands:\n");
    for (const cCommand& command : kCommands)
        std::fprintf(stderr, "  %-16s %s\n", command.name, command.summary);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Only the window needs the widgets (and a display).
    const bool window = argc > 1 && QLatin1String(argv[1]) == QLatin1String("window");
    // QApplication derives from QCoreApplication, so one pointer holds either; it lives until main
    // returns, across the command's run.
    std::unique_ptr<QCoreApplication> app =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // For "sorvand service 3" this gives ["service", "3"]; takeFirst below leaves the command
    // ["3"].
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const cCommand& command : kCommands) {
        if (name != QLatin1String(command.name))
            continue;
        // Ctrl-C or SIGTERM ends the offices; the command then fails where it
        // stands and cleans up (records and files it made, its temporary
        // files, the offices' locks) before it returns.
        const cInterruption interruption([] { cWordApplication::stopAllOffices(); });
        const int code = command.run(args);
        // Zero means no signal came during the run, so the command's own code stands.
        if (cInterruption::signalNumber() == 0)
            return code;
        std::fprintf(stderr,
                     "sorvand %s: stopped by %s; every document keeps its last saved state, and what this run had "
                     "begun is removed.\n",
                     command.name, cInterruption::signalName());
        // With SIGINT, signal 2, the exit code is 130.
        return 128 + cInterruption::signalNumber();
    }
    std::fprintf(stderr, "sorvand: unknown command '%s'\n", qPrintable(name));
    return usage();
}
