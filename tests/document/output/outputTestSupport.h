#pragma once

#include "support/cTestEnvironment.h"

#include <QList>
#include <QString>

#include <utility>

class cPrintWord;

// A test of the output: the process-wide objects with a recording prompt,
// a folder of its own, and the program's shared word processor.
class cOutputTest : public cGlobalsFixture {
protected:
    void TearDown() override;

    QString path(const QString& name) const { return temp.filePath(name); }

    // A Word 97 document of `columns` columns of `lines` lines each
    // ("Column k line j"), each column after a column break, laid out in
    // `textColumns` text columns (landscape A4 when more than one, portrait
    // otherwise). The column numbered pageBreakBefore starts on a new page
    // instead. Margins in points.
    QString writeColumnsDocument(const QString& name, int textColumns, int columns, int lines,
                                 double topMargin = 36, double bottomMargin = 36, int pageBreakBefore = 0);
    // Numbered lines ("Flowing line i ...") that run from column to column
    // without breaks.
    QString writeFlowingDocument(const QString& name, int textColumns, int lines);

    // One run on the shared word processor that only writes the PDF (when
    // pdf is not empty); the copy is closed again unless keepOpen.
    void runOutput(cPrintWord& output, const QString& source, int printFormat, const QString& pdf,
                   bool cleanUp = true);

    // The whole text of a document.
    QString documentText(const QString& document);
    QString lastError() const;
};

// The column numbers named in the text ("Column k line j"), ascending, once each.
QList<int> columnsIn(const QString& text);
QByteArray fileBytes(const QString& file);

// The text of one page of a PDF; with parts > 1 only the part-th of that
// many equal vertical strips, counted from 0 at the left.
QString pdfText(const QString& pdf, int page, int part = 0, int parts = 1);
int pdfPageCount(const QString& pdf);
// The distance of the first text from the top of page 1, in points.
double topMarginOfPdfText(const QString& pdf);
