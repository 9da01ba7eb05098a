// Prints what the word-processor layer costs on this machine: start-up of
// a private instance, one call over the bridge, loading a page template,
// a replace-all, 100 paragraph inserts and the PDF export of a 4-page
// document. Each figure is the median of a few rounds.

#include "benchTiming.h"
#include "cDemoPageTemplates.h"
#include "document/word/cWordApplication.h"
#include "infra/cFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Prints the label left-aligned in 40 columns and the figure in 10 columns with two decimals, so
// the rows line up under each other.
void report(const char* what, double ms)
{
    std::printf("%-40s %10.2f ms\n", what, ms);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    // A cFailure thrown by any step below ends the run with its description and exit code 1; steps
    // after it are not measured.
    try {
        // Each round both builds and destroys a cWordApplication, so the figure covers start-up
        // and the end of the instance.
        report("start-up of an instance (and quit)", medianMs(3, [] { cWordApplication word; }));

        cWordApplication word;
        QString error;
        // The templates are written by the same instance that the later figures use, and
        // Booklet.dot is read back from the temporary folder.
        if (!writeDemoPageTemplates(word, temp.path(), &error)) {
            std::fprintf(stderr, "bench_word: %s\n", qPrintable(error));
            return 1;
        }
        const QString booklet = QDir(temp.path()).filePath("Booklet.dot");

        cWordDocument doc = word.Documents().Open(booklet);
        // Two hundred rounds, because a single call is short and its median needs many samples.
        report("one bridge call (bookmark exists)", medianMs(200, [&] { doc.Bookmarks().Exists("Start"); }));
        doc.Close();

        report("load of a page template (and close)", medianMs(10, [&] { word.Documents().Open(booklet).Close(); }));

        doc = word.Documents().Open(booklet);
        int round = 0;
        // Text is read before round is incremented. Round 0 replaces "<<Theme>>" with "Advent",
        // and round 1 turns "Advent" back. Every round therefore finds its text, and after the ten
        // rounds the document is back where it began.
        report("replace-all of a placeholder", medianMs(10, [&] {
                   cWordFind find = doc.ActiveWindow().Selection().Find();
                   find.Text = round % 2 ? "Advent" : "<<Theme>>";
                   find.ReplacementText = round++ % 2 ? "<<Theme>>" : "Advent";
                   find.Execute(wdReplaceAll);
               }));

        // The range is taken from the bookmark again in each round and collapsed to its end after
        // each paragraph, so each insert follows the last one. Over the three rounds the document
        // gains 300 paragraphs.
        report("100 paragraph inserts at \"Start\"", medianMs(3, [&] {
                   cWordRange at = doc.Bookmarks().Item("Start");
                   for (int i = 0; i < 100; ++i) {
                       at.InsertAfter("Praise to the Lord, the Almighty, the King of creation");
                       at.setStyle("TeskSongContent");
                       at.InsertParagraphAfter();
                       at.Collapse(wdCollapseEnd);
                   }
               }));
        doc.Close();

        cWordDocument pages = word.Documents().Add();
        cWordRange at = pages.Range(0, 0);
        // A page break goes before every page but the first, so four texts give four pages.
        for (int page = 1; page <= 4; ++page) {
            if (page > 1)
                at.InsertBreak(wdPageBreak);
            at.InsertAfter(QString("Page %1 of the service booklet").arg(page));
            at.Collapse(wdCollapseEnd);
        }
        const QString pdf = QDir(temp.path()).filePath("four.pdf");
        // Prints the page count, so a reader can check that the export really had four pages.
        std::printf("%-40s %10d\n", "pages of the export document", pages.ComputeStatisticsPages());
        // Every round writes to the same path, overwriting the previous export.
        report("PDF export of a 4-page document", medianMs(5, [&] { pages.ExportAsPDF(pdf); }));
    } catch (const cFailure& failure) {
        std::fprintf(stderr, "bench_word: %s\n", qPrintable(failure.description()));
        return 1;
    }
    return 0;
}
