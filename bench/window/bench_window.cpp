// Prints what the window costs on the demo parish: start to ready (outline
// and templates shown; the office is not started yet, goal 1 s), pressing a
// page template (goal 100 ms), and generating the booklet until it is shown
// in the window against the same generation into a hidden office as
// `sorvand generate` makes it (goal: 1.3 times or less). Each figure is the
// median of several rounds; the generations are compared with their office
// running (a first round starts it and is not counted).

#include "benchParish.h"
#include "benchTiming.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "engine/cEngine.h"
#include "infra/mADO.h"
#include "ui/cDocumentView.h"
#include "ui/fPublisher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int kStartRounds = 5;
constexpr int kPressRounds = 9;
constexpr int kGenerateRounds = 5;

QString bookletTemplate(const QString& root)
{
    const cConnectionRef setup = openDatabase(root + "TeskPublisherSetup.mdb", false, QString());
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
    const QByteArray display = qgetenv("SORVAND_TEST_DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_window: needs an X display (DISPLAY or SORVAND_TEST_DISPLAY)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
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

    // Generate to shown: the window's generation, the office running.
    window->pressTemplate(booklet);
    bool generated = true;
    QObject::connect(window.get(), &fPublisher::generated, [&generated](bool done) { generated = generated && done; });
    window->runCommand("ID_GENERATE_DOCUMENT");
    settle();
    const double shown = medianMs(kGenerateRounds, [&] {
        window->runCommand("ID_GENERATE_DOCUMENT");
        QApplication::processEvents();
    });
    window.reset();

    // The same booklet without a window, as `sorvand generate` makes it.
    cHostContext host;
    host.pTeskIniFile = parish.iniFile();
    host.pVersion = 47;
    host.pUser = 1;
    cEngine engine(host);
    cDocumentPreview preview;
    int documentID = 0;
    auto hidden = [&] {
        cBookletGeneration generation;
        generation.pServiceID = 1;
        generation.pPageTemplateGUID = booklet;
        generation.pDocumentID = documentID;
        generation.pPreview = &preview;
        generated = engine.generate(generation) && generated;
        documentID = generation.pPublisherDocument.pDocument.pID;
    };
    hidden();
    const double command = medianMs(kGenerateRounds, hidden);
    if (!generated) {
        std::fprintf(stderr, "bench_window: a generation failed\n");
        return 1;
    }

    std::printf("window start to ready:          %7.1f ms (goal 1000 ms)\n", start);
    std::printf("press a page template:          %7.1f ms (goal 100 ms)\n", press);
    std::printf("generate to shown in the window: %7.1f ms\n", shown);
    std::printf("generate without a window:      %7.1f ms\n", command);
    std::printf("ratio window / command:         %7.2f (goal 1.30)\n", shown / command);
    return 0;
}
