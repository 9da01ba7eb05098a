// Prints what imposing costs beside what LibreOffice itself needs to turn
// the same document into a PDF: a 16-panel booklet and a tri-fold, both
// made from the demo page templates.
//
// "cold" is a whole run from the file to the PDF with a fresh office: for
// the imposition one cPrintWord run in its own private instance (start-up,
// copy, load, PDF export, column list, composition of the sheets, quit);
// for LibreOffice `soffice --headless --convert-to pdf` (start-up, load,
// export, exit) on a profile made beforehand. "warm" runs both in an office
// already running: the imposition on the shared instance against Open +
// ExportAsPDF + Close. The two sides of a comparison run in turns, so that
// both meet the same load of the machine; each figure is the median of its
// rounds. Goals: ratio 1.5 or less warm, 1.3 or less cold.

#include "benchTiming.h"
#include "cDemoPageTemplates.h"
#include "document/cPrintWord.h"
#include "document/word/cWordApplication.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "templates/cPageTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kColdRounds = 3;
constexpr int kWarmRounds = 9;

// The median times of two operations run in turns, so that both meet the
// same load of a shared machine.
std::pair<double, double> medianMsInTurns(int rounds, const std::function<void()>& first,
                                          const std::function<void()>& second)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(medianMs(1, first));
        b.push_back(medianMs(1, second));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

// The template filled after "Start" with hymns until `pages` pages have
// begun, then with `extra` hymns more.
QString writeDocument(cWordApplication& word, const QString& templateFile, int pages, int extra, const QString& out)
{
    cWordDocument doc = word.Documents().Open(templateFile);
    fillWithHymns(doc, pages, extra);
    doc.SaveAs(out, wdFormatDocument);
    doc.Close();
    return out;
}

// Where the time of a run goes, by its status texts.
class cPhaseClock : public iOutputStatusBar {
public:
    cPhaseClock() { mClock.start(); }
    QString panelText(int) const override { return mText; }
    void setPanelText(int, const QString& text) override
    {
        mMarks.push_back(mClock.nsecsElapsed() / 1e6);
        mText = text;
    }
    // ms from the start to each change of the status text
    std::vector<double> marks() const { return mMarks; }

private:
    QElapsedTimer mClock;
    QString mText;
    std::vector<double> mMarks;
};

std::vector<double> lastPhases;

bool impose(const QString& source, int printFormat, const QString& pdf, std::optional<cWordApplication> shared)
{
    cPhaseClock clock;
    cPrintWord output;
    output.pStatusBar = &clock;
    output.pFileName = source;
    output.pTypeOfOutput = printFormat;
    output.pPdfFile = pdf;
    output.pWordApplication = shared;
    output.mPrint("ID_PDF");
    clock.setPanelText(1, QString());
    output.mCleanUp();
    clock.setPanelText(1, QString());
    lastPhases = clock.marks();
    return output.pOutputDone;
}

void convertWithLibreOffice(const QString& profile, const QString& source, const QString& outDir)
{
    QProcess soffice;
    soffice.start("/usr/lib/libreoffice/program/soffice",
                  {"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--convert-to", "pdf",
                   "--outdir", outDir, source});
    if (!soffice.waitForFinished(120000)) {
        soffice.kill();
        soffice.waitForFinished(5000);
        raiseFailure(errNo::WordProcessor, "soffice --convert-to did not finish within 120 s");
    }
}

struct cFigures {
    double imposeCold;
    double convertCold;
    double imposeWarm;
    double convertWarm;
};

constexpr double kColdGoal = 1.3;
constexpr double kWarmGoal = 1.5;

void report(const char* what, const cFigures& f)
{
    std::printf("%s\n", what);
    std::printf("  cold: imposition %8.0f ms   LibreOffice load + PDF %8.0f ms   ratio %5.2f (goal <= %.1f)\n",
                f.imposeCold, f.convertCold, f.imposeCold / f.convertCold, kColdGoal);
    std::printf("  warm: imposition %8.0f ms   LibreOffice load + PDF %8.0f ms   ratio %5.2f (goal <= %.1f)\n",
                f.imposeWarm, f.convertWarm, f.imposeWarm / f.convertWarm, kWarmGoal);
    // marks: the analysis begins, the composition begins, the status text
    // comes back, mPrint returns, the copy is closed
    if (lastPhases.size() >= 5)
        std::printf("  last warm run: copy and load %.0f ms, PDF export and column list %.0f ms, composition %.0f ms, "
                    "close %.0f ms\n",
                    lastPhases[0], lastPhases[1] - lastPhases[0], lastPhases[3] - lastPhases[1],
                    lastPhases[4] - lastPhases[3]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto globals = cGlobals::acquire();
    QTemporaryDir temp;
    const QString profile = temp.filePath("profile");
    try {
        cWordApplication word;
        QString error;
        if (!writeDemoPageTemplates(word, temp.filePath("templates"), &error))
            raiseFailure(errNo::General, error);
        const QString templates = temp.filePath("templates") + "/";
        struct cCase {
            const char* what;
            QString source;
            int printFormat;
        };
        const cCase cases[] = {
            {"booklet, 16 panels (8 pages)",
             writeDocument(word, templates + "Booklet.dot", 8, 8, temp.filePath("booklet.doc")),
             cPageTemplate::kBooklet},
            {"tri-fold, 6 panels (2 pages)",
             writeDocument(word, templates + "TriFold.dot", 2, 16, temp.filePath("trifold.doc")),
             cPageTemplate::kTriFold},
        };
        // the converter's profile is made once, outside the figures
        convertWithLibreOffice(profile, cases[0].source, temp.filePath("warmup"));

        for (const cCase& c : cases) {
            cFigures f{};
            bool ok = true;
            std::tie(f.imposeCold, f.convertCold) = medianMsInTurns(
                kColdRounds, [&] { ok = impose(c.source, c.printFormat, temp.filePath("cold.pdf"), std::nullopt) && ok; },
                [&] { convertWithLibreOffice(profile, c.source, temp.filePath("converted")); });
            std::tie(f.imposeWarm, f.convertWarm) = medianMsInTurns(
                kWarmRounds, [&] { ok = impose(c.source, c.printFormat, temp.filePath("warm.pdf"), word) && ok; },
                [&] {
                    cWordDocument doc = word.Documents().Open(c.source);
                    doc.ExportAsPDF(temp.filePath("plain.pdf"));
                    doc.Close();
                });
            if (!ok)
                raiseFailure(errNo::General, QString("imposing the %1 failed").arg(c.what));
            report(c.what, f);
        }
        return 0;
    } catch (const cFailure& failure) {
        std::fprintf(stderr, "bench_impose: %s\n", qPrintable(failure.description()));
        return 1;
    }
}
