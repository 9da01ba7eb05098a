#pragma once

#include <QList>
#include <QString>

// A vertical strip of a page, in points from the page's left edge: the text
// column that stands in it (its left edge aligns panels) and the part of
// the page around it that is shown with it.
struct cPanelArea {
    double columnLeft = 0;
    double left = 0;
    double right = 0;
};

// One slot of a sheet side: the source page (from 0) and the area of it
// shown there; a page of -1 leaves the slot empty.
struct cSourcePanel {
    int page = -1;
    cPanelArea area;
};

// Composes printed sheets from the pages of a PDF: every sheet side is a
// page of the first source page's size; each of its slots shows the area of
// a source page, moved sideways so that its text column stands where the
// slot's column stands, clipped to the slot. The panels keep the source's
// own vector content, fonts and pictures (each font and picture copied
// once); per panel only the text and pictures of its area are kept, so that
// what a clip hides is not found by a search or a text extraction either.
class cPdfImposition {
public:
    // Writes imposedPdf: one page per entry of sides, each entry holding a
    // panel per slot, left to right, each slot where `places` puts it.
    // Raises a failure when the source cannot be read or the result cannot
    // be written.
    static void compose(const QString& sourcePdf, const QList<QList<cSourcePanel>>& sides,
                        const QList<cPanelArea>& places, const QString& imposedPdf);

    // The number of pages of a PDF, and which of the areas of its last
    // page show text or a picture (one flag per area).
    static int pageCount(const QString& pdf, const QList<cPanelArea>& areas, QList<bool>& lastPageShows);
};
