// Prints what the window costs on the demo parish: start to ready (outline
// and templates shown, the office launched in the background, goal 1 s),
// pressing a page template (goal 100 ms), and generating the booklet until
// it is shown in the window against `sorvand generate` of the same booklet
// (goal: 1.3 times or less). The window's first generation follows a pause
// in which the user would pick a template; later ones run with its office
// up. Beside the command, the same generation into a hidden office that is
// already running, with the stages of both. Each figure is the median of
// several rounds.

#include "benchDisplay.h"
#include "benchParish.h"
#include "benchTiming.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "engine/cEngine.h"
#include "infra/mADO.h"
#include "ui/cDocumentView.h"
#include "ui/fPublisher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <map>

namespace {

constexpr int kStartRounds = 5;
constexpr int kPressRounds = 9;
constexpr int kGenerateRounds = 5;
constexpr int kCommandRounds = 3;

QString bookletTemplate(const QString& root)
{
    const cConnectionRef setup = sorvand::openDatabase(root + "TeskPublisherSetup.mdb", false, QString());
    return getResData(setup, "SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=1 ORDER BY ID", kResText).text;
}

void waitExposed(QWidget& window)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && !(window.windowHandle() != nullptr && window.windowHandle()->isExposed())) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QApplication::processEvents();
}

// The stages of one generation, from its trace lines: preparing (until the
// load), loading into the preview, merging, writing the items and saving.
struct cStages {
    std::vector<double> load, merge, items;
    void add(const std::map<QString, qint64>& at)
    {
        load.push_back(at.at("After .mLoadDocument") - at.at("Before .mLoadDocument"));
        merge.push_back(at.at("After .mdoMerge") - at.at("After .mLoadDocument"));
        items.push_back(at.at("After .mGenerateDocument") - at.at("After .mdoMerge"));
    }
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
};

cOutcome tracedRun(cEngine& engine, cBookletGeneration& generation, cStages& stages)
{
    std::map<QString, qint64> at;
    QElapsedTimer clock;
    clock.start();
    generation.pTrace = [&](const QString& line) { at[line] = clock.elapsed(); };
    const cOutcome run = engine.generate(generation);
    if (run)
        stages.add(at);
    return run;
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

std::unique_ptr<fPublisher> makeWindow(const cDemoParish& parish)
{
    auto window = std::make_unique<fPublisher>();
    window->pTeskIniFile = parish.iniFile();
    window->pRootPath = parish.templateRoot();
    window->pSetupFile = "TeskPublisherSetup.mdb";
    window->pVersion = 47;
    window->pUser = 1;
    window->pServiceID = 1;
    window->resize(QSize(1200, 800));
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    if (!useXDisplay("bench_window"))
        return 1;
    QApplication app(argc, argv);
    QTemporaryDir temp;
    auto globals = cGlobals::acquire();
    cDemoParish parish({temp.path() + "/parish", QString(), 47});
    if (!writeBenchParish(parish, "bench_window"))
        return 1;
    const QString booklet = bookletTemplate(parish.templateRoot());

    // Start to ready, the window shown.
    bool startFailed = false;
    const double start = medianMs(kStartRounds, [&] {
        auto window = makeWindow(parish);
        startFailed = !window->mInitialize() || startFailed;
        window->show();
        waitExposed(*window);
    });

    auto window = makeWindow(parish);
    if (startFailed || !window->mInitialize()) {
        std::fprintf(stderr, "bench_window: the window did not start\n");
        return 1;
    }
    window->show();
    waitExposed(*window);
    int next = 0;
    const int buttons = int(window->templateButtons().size());
    const double press = medianMs(kPressRounds, [&] {
        window->pressTemplate(next++ % buttons);
        QApplication::processEvents();
    });

    // Generate to shown: the first generation, the user having taken a few
    // seconds to pick the template while the office started, then later
    // ones with the office running.
    auto first = makeWindow(parish);
    first->mInitialize();
    first->showAndActivate();
    waitExposed(*first);
    for (QDeadlineTimer pick(4000); !pick.hasExpired();)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    first->pressTemplate(booklet);
    bool generated = true;
    QObject::connect(first.get(), &fPublisher::generated, [&generated](bool done) { generated = generated && done; });
    const double firstShown = medianMs(1, [&] {
        first->runCommand("ID_GENERATE_DOCUMENT");
        QApplication::processEvents();
    });
    first.reset();

    window->pressTemplate(booklet);
    QObject::connect(window.get(), &fPublisher::generated, [&generated](bool done) { generated = generated && done; });
    window->runCommand("ID_GENERATE_DOCUMENT");
    settle();
    const double shown = medianMs(kGenerateRounds, [&] {
        window->runCommand("ID_GENERATE_DOCUMENT");
        QApplication::processEvents();
    });

    // The same road into the window's view, stage by stage.
    cHostContext host;
    host.pTeskIniFile = parish.iniFile();
    host.pVersion = 47;
    host.pUser = 1;
    cEngine engine(host);
    cStages inView;
    int viewDocument = 0;
    for (int round = 0; round < kGenerateRounds; ++round) {
        cBookletGeneration generation;
        generation.pServiceID = 1;
        generation.pPageTemplateGUID = booklet;
        generation.pDocumentID = viewDocument;
        generation.pPreview = &window->documentView().preview();
        generated = tracedRun(engine, generation, inView) && generated;
        viewDocument = generation.pPublisherDocument.pDocument.pID;
        settle();
    }
    window.reset();

    // The same booklet without a window, as `sorvand generate` makes it.
    cDocumentPreview preview;
    cStages withoutView;
    int documentID = 0;
    auto hidden = [&] {
        cBookletGeneration generation;
        generation.pServiceID = 1;
        generation.pPageTemplateGUID = booklet;
        generation.pDocumentID = documentID;
        generation.pPreview = &preview;
        generated = tracedRun(engine, generation, withoutView) && generated;
        documentID = generation.pPublisherDocument.pDocument.pID;
    };
    hidden();
    const double warm = medianMs(kGenerateRounds, hidden);

    // The command line, as a user runs it: its own process and office.
    const QStringList arguments = {"generate", "--ini", parish.iniFile(), "--service", "1", "--edition", "47",
                                   "--user", "1", "--page-template", booklet};
    const double command = medianMs(kCommandRounds, [&] {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(SORVAND_PROGRAM, arguments);
        const bool done = run.waitForFinished(120000) && run.exitCode() == 0;
        if (!done)
            std::fprintf(stderr, "%s\n", run.readAll().constData());
        generated = done && generated;
    });
    if (!generated) {
        std::fprintf(stderr, "bench_window: a generation failed\n");
        return 1;
    }

    std::printf("window start to ready:          %7.1f ms (goal 1000 ms)\n", start);
    std::printf("press a page template:          %7.1f ms (goal 100 ms)\n", press);
    std::printf("sorvand generate (the command): %7.1f ms\n", command);
    std::printf("first generate to shown:        %7.1f ms (ratio %.2f, goal 1.30)\n", firstShown,
                firstShown / command);
    std::printf("later generate to shown:        %7.1f ms (ratio %.2f, goal 1.30)\n", shown, shown / command);
    std::printf("the same into a running hidden office: %7.1f ms (the window takes %.2f times that)\n", warm,
                shown / warm);
    std::printf("stages (in the view / hidden):\n");
    std::printf("  load the document:            %7.1f / %7.1f ms\n", cStages::median(inView.load),
                cStages::median(withoutView.load));
    std::printf("  merge the service's fields:   %7.1f / %7.1f ms\n", cStages::median(inView.merge),
                cStages::median(withoutView.merge));
    std::printf("  write the items and save:     %7.1f / %7.1f ms\n", cStages::median(inView.items),
                cStages::median(withoutView.items));
    return 0;
}
