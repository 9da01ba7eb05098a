// Prints what the document view costs with its office running: the demo
// booklet loaded into the view beside LibreOffice's own load of the same
// file into a hidden frame (goal: 1.5 times or less), one grow or shrink
// step of the body (goal: 100 ms) and one zoom change (goal: 50 ms). Each
// figure is the median of several rounds after one warm-up.

#include "benchDisplay.h"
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
#include "ui/cDocumentView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Timed rounds per figure; each figure is their median.
constexpr int kRounds = 7;

// The same template lookup as in bench_generate: the lowest-ID page template with print format 1.
QString bookletTemplate(const QString& root)
{
    const cConnectionRef setup = sorvand::openDatabase(root + "TeskPublisherSetup.mdb", false, QString());
    return getResData(setup, "SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=1 ORDER BY ID", kResText).text;
}

// Lets the office finish drawing before the next round.
void settle()
{
    // Five passes of events with 20 ms pauses give the office at least 100 ms before the next
    // timed load.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // This must come first: the Qt platform and display are read from the environment when
    // QApplication is built.
    if (!useXDisplay("bench_view"))
        return 1;
    QApplication app(argc, argv);
    QTemporaryDir temp;
    auto globals = cGlobals::acquire();
    try {
        cDemoParish parish({temp.path() + "/parish", QString(), 47});
        if (!writeBenchParish(parish, "bench_view"))
            return 1;
        // The booklet, made hidden; that instance then gives LibreOffice's own load.
        cDocumentPreview hidden;
        // This untimed generation produces the booklet that every later load uses.
        cBookletGeneration generation;
        generation.pHost.pTeskIniFile = parish.iniFile();
        generation.pHost.pVersion = 47;
        generation.pHost.pUser = 1;
        generation.pServiceID = 1;
        generation.pPageTemplateGUID = bookletTemplate(parish.templateRoot());
        generation.pPreview = &hidden;
        if (const cOutcome run = generation.mRun(); !run)
            throw cFailure(errNo::General, run.reason());
        const QString file = generation.pPublisherDocument.pDocument.pFileFullPath;
        // A one-line document shows what a view costs whatever it shows.
        const QString empty = temp.path() + "/empty.doc";
        {
            // The one-line document comes from the same hidden office.
            cWordDocument doc = hidden.Application()->Documents().Add();
            doc.Content().InsertAfter("One line.");
            doc.SaveAs(empty, wdFormatDocument);
            doc.Close();
        }
        // The page count is taken from the generated booklet still held by the hidden preview.
        const int pages = hidden.Document()->ComputeStatisticsPages();
        hidden.ShowBlank();
        cWordApplication word = *hidden.Application();
        // The hidden load asks for the page count, as the view load does, so both sides do the
        // same work.
        auto hiddenLoad = [&] {
            cWordDocument doc = word.Documents().Open(file);
            doc.ComputeStatisticsPages();
            doc.Close();
        };
        // Untimed warm-up.
        hiddenLoad();
        const double office = medianMs(kRounds, hiddenLoad);
        // The one-line file loaded hidden gives the fixed cost of a load.
        const double officeEmpty = medianMs(kRounds, [&] { word.Documents().Open(empty).Close(); });

        // The view fills a shown 1000 by 800 window, so its office draws into a real frame on the
        // X display.
        QWidget window;
        window.resize(1000, 800);
        cDocumentView view(&window);
        view.setGeometry(0, 0, 1000, 800);
        window.show();
        // Throws when the view holds no document, with the view's own error text.
        auto viewLoad = [&] {
            view.Navigate(file);
            if (!view.preview().Document())
                throw cFailure(errNo::General, "the view did not show the booklet: " + view.lastError());
            view.preview().Document()->ComputeStatisticsPages();
        };
        viewLoad(); // starts the view's office
        // Each round first navigates to the blank page and settles. The timed load then fills an
        // empty view rather than reloading the shown file, and only the load itself is timed.
        auto roundsIntoView = [&](const std::function<void()>& load) {
            std::vector<double> times;
            for (int i = 0; i < kRounds; ++i) {
                view.Navigate(cDocumentPreview::kBlank);
                settle();
                times.push_back(medianMs(1, load));
            }
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        };
        const double shown = roundsIntoView(viewLoad);
        const double shownEmpty = roundsIntoView([&] { view.Navigate(empty); });

        // A publisher document is laid over the booklet in the view's preview, so the grow, shrink
        // and zoom steps act on the shown document.
        cTeskPublisherDocument doc;
        doc.pDocument.pFileFullPath = file;
        doc.pWebBRowser = &view.preview();
        if (!doc.mLoadDocument())
            throw cFailure(errNo::General, "the publisher document did not load the booklet");
        cWordSelection selection = doc.wordDocument()->ActiveWindow().Selection();
        // The selection is collapsed at the document's start, so every step begins with the same
        // selection.
        selection.SetRange(0, 0);
        // Grow and shrink alternate, so the body returns to its size every two steps instead of
        // drifting one way.
        bool grow = true;
        const double step = medianMs(kRounds, [&] {
            doc.mSizeDocument(grow ? "ID_GROW" : "ID_SHRINK");
            grow = !grow;
            QApplication::processEvents();
        });
        // The zoom code alternates between 2 and 3, so every timed call is a real change.
        int code = 2;
        const double zoom = medianMs(kRounds, [&] {
            doc.mDoZoom(code);
            code = code == 2 ? 3 : 2;
            QApplication::processEvents();
        });

        std::printf("pages of the demo booklet                  %10d\n", pages);
        std::printf("LibreOffice's own hidden load              %10.1f ms\n", office);
        std::printf("load into the view                         %10.1f ms\n", shown);
        // For example, 450 ms into the view against 300 ms hidden prints 1.50, at the goal.
        std::printf("ratio (goal 1.5 or less)                   %10.2f\n", shown / office);
        // The one-line figures show what any load costs whatever the document holds.
        std::printf("a one-line document: hidden / into the view %8.1f / %.1f ms\n", officeEmpty, shownEmpty);
        std::printf("grow or shrink step of the body (goal 100) %10.1f ms\n", step);
        std::printf("zoom change (goal 50)                      %10.1f ms\n", zoom);
    } catch (const cFailure& failure) {
        std::fprintf(stderr, "bench_view: %s\n", qPrintable(failure.description()));
        return 1;
    }
    return 0;
}
