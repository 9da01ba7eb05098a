#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What a PDF shows, read with poppler's tools alone (pdftotext -bbox-layout
// for the words, pdftohtml -xml for the fonts and pictures): nothing of the
// program's own layout code takes part, so the tests can hold the printed
// result against the document it came from. Sizes in points, from the
// page's top left corner.
struct cPdfWord {
    QString text;
    QRectF box;
    QString font; // the font's name without a subset prefix
    double size = 0;
};

struct cPdfPicture {
    QRectF box; // where the picture is drawn, whether or not all of it shows
};

struct cPdfPage {
    QSizeF size;
    QList<cPdfWord> words;
    QList<cPdfPicture> pictures;
};

QList<cPdfPage> readPdf(const QString& pdf);

// The text columns of a page: `columns` columns between the side margins,
// `gap` apart.
struct cPageColumns {
    int columns = 1;
    double sideMargin = 36;
    double gap = 36;

    // Column k (from 0) across the whole height of a page of the width.
    QRectF column(int k, const QSizeF& page) const;
    // The part of the page a column owns: up to half-way to its neighbours.
    QRectF strip(int k, const QSizeF& page) const;
};

// One column of a page with what stands in it; words in reading order.
struct cPdfPanel {
    int page = 0; // from 1
    QRectF column;
    QList<cPdfWord> words;
    QList<cPdfPicture> pictures;
    bool isEmpty() const { return words.isEmpty() && pictures.isEmpty(); }
    QString text() const;
};

// The columns of every page in reading order; trailing empty columns of the
// last page are left out.
QList<cPdfPanel> panelsOf(const QList<cPdfPage>& pages, const cPageColumns& layout);

// Where each source panel belongs on the printed sheet sides when folding
// by the format's rule (1 booklet, 2 tri-fold, 3 half-sheet): one list per
// sheet side, one panel number (from 1; 0 for a slot left empty) per column
// of the side, left to right.
QList<QList<int>> foldedSides(int printFormat, int panels);

// Holds the imposed PDF against the source it was made from, panel by
// panel: each sheet side's columns must show the panels the folding rule
// puts there with the same words in the same order, at the same places
// relative to the panel, in the same fonts, and the same pictures as wide
// as they show in the source. Returns the differences, empty when there is
// none.
QStringList compareImposed(const QString& sourcePdf, const QString& imposedPdf, int printFormat,
                           const cPageColumns& layout);

// Pictures that do not show whole: drawn beyond their column or the page.
QStringList clippedPictures(const QString& pdf, const cPageColumns& layout);
