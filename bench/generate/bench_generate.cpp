// Prints what generating a 40-item booklet costs with the office already
// running (prepare, merge, generate and save: the whole road of one
// generation), beside what LibreOffice itself needs to load the resulting
// document and export it as PDF, and their ratio. The goal is a ratio of 3
// or less. Each figure is the median of five rounds after one warm-up.

#include "benchParish.h"
#include "benchTiming.h"
#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"
#include "service/cTList.h"
#include "service/cTListLiturgy.h"

#include <QApplication>
#include <QMap>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// lengthenOrder repeats the liturgy until it reaches this count, so every timed generation handles
// the same number of items.
constexpr int kItems = 40;
// The warm-up generation is one call more, so the stage sums below cover kRounds + 1 generations.
constexpr int kRounds = 5;

// Makes the liturgy order of the service 40 items long: its items again,
// in order, under new GUIDs.
bool lengthenOrder(const QString& ini, int service)
{
    cTList list;
    // The loader reads the liturgy order of service pServiceID of the parish named by the INI file
    // into pTList, as edition 47.
    cTListLiturgy loader;
    loader.pTeskIniFile = ini;
    loader.pVersion = 47;
    loader.pServiceID = service;
    loader.pTList = &list;
    // An empty order fails here; otherwise the modulo below would divide by zero.
    if (!loader.mLoad() || list.ListCount() == 0)
        return false;
    const int original = list.ListCount();
    // i cycles over the original rows only. With 12 items, rows 0 to 11 are appended twice, then
    // rows 0 to 3, giving 40.
    for (int i = 0; list.ListCount() < kItems; i = (i + 1) % original) {
        // Add returns the new row's index; the two ID cells, the mark and the long value of row i
        // are copied onto it.
        const int row = list.Add(list.ItemText(i));
        for (const char* cell : {"ComponentID", "ContentID"})
            list.setItemValues(cell, row, list.ItemValues(cell, i));
        list.setItemMark(row, list.ItemMark(i));
        list.setItemLngValue(row, list.ItemLngValue(i));
    }
    // The lengthened order is written back as TListData of that service, in the service database
    // named in the INI's [Files] section.
    const QString serviceFile = ReadIni(ini, "Files", "ServiceFile");
    const cConnectionRef connection = sorvand::openDatabase(serviceFile, false, QString());
    connection->execute({"UPDATE tbServices SET TListData=? WHERE Event_ID=" + QString::number(service), {list.Save()}});
    closeConnection(serviceFile);
    return true;
}

QString bookletTemplate(const QString& root)
{
    const cConnectionRef setup = sorvand::openDatabase(root + "TeskPublisherSetup.mdb", false, QString());
    // The GUID of the lowest-ID page template with print format 1. The root is joined to the file
    // name without a separator, so it must end in one.
    return getResData(setup, "SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=1 ORDER BY ID", kResText).text;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen lets the widgets exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    auto globals = cGlobals::acquire();
    try {
        cDemoParish parish({temp.path() + "/parish", QString(), 47});
        if (!writeBenchParish(parish, "bench_generate"))
            return 1;
        if (!lengthenOrder(parish.iniFile(), 1)) {
            std::fprintf(stderr, "bench_generate: the liturgy order cannot be lengthened\n");
            return 1;
        }
        const QString guid = bookletTemplate(parish.templateRoot());

        // A single preview serves every round, so the office started by the warm-up call stays
        // running for the timed rounds.
        cDocumentPreview preview;
        QString lastFile;
        QMap<QString, double> stages;
        int items = 0;
        // One whole generation. A failed run throws cFailure, which the catch below reports with
        // exit code 1.
        auto generate = [&] {
            cBookletGeneration generation;
            generation.pHost.pTeskIniFile = parish.iniFile();
            generation.pHost.pVersion = 47;
            generation.pHost.pUser = 1;
            generation.pServiceID = 1;
            generation.pPageTemplateGUID = guid;
            generation.pPreview = &preview;
            QElapsedTimer stage;
            stage.start();
            // Each status text adds the time since the previous text, or since the start, to its
            // own entry. Entries are summed over all rounds.
            generation.pStatus = [&](const QString& text) {
                stages[text] += stage.nsecsElapsed() / 1e6;
                stage.restart();
            };
            // Trace texts are timed into the same map.
            generation.pTrace = generation.pStatus;
            if (const cOutcome run = generation.mRun(); !run)
                throw cFailure(errNo::General, run.reason());
            // The last round's saved booklet is the file LibreOffice loads for the comparison.
            lastFile = generation.pPublisherDocument.pDocument.pFileFullPath;
            items = generation.pTList.ListCount();
        };
        generate(); // starts the office
        const double ours = medianMs(kRounds, generate);
        // Pages of the booklet the last round left in the preview.
        const int pages = preview.Document()->ComputeStatisticsPages();
        preview.ShowBlank();

        // The same running office does the comparison, so no start-up time enters its figure.
        cWordApplication word = *preview.Application();
        const QString pdf = temp.filePath("booklet.pdf");
        const double office = medianMs(kRounds, [&] {
            cWordDocument doc = word.Documents().Open(lastFile);
            doc.ExportAsPDF(pdf);
            doc.Close();
        });

        std::printf("liturgy items                               %10d\n", items);
        std::printf("pages of the booklet                        %10d\n", pages);
        std::printf("prepare + merge + generate + save           %10.1f ms\n", ours);
        std::printf("LibreOffice load + PDF export of the result %10.1f ms\n", office);
        for (auto it = stages.begin(); it != stages.end(); ++it)
            std::printf("  until \"%s\": %.1f ms a round\n", qPrintable(it.key()), it.value() / (kRounds + 1));
        // For example, 900 ms against 300 ms prints 3.00, just at the goal.
        std::printf("ratio (goal 3 or less)                      %10.2f\n", ours / office);
    } catch (const cFailure& failure) {
        std::fprintf(stderr, "bench_generate: %s\n", qPrintable(failure.description()));
        return 1;
    }
    return 0;
}
