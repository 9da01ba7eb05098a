// The composition on its own, from PDFs the office made: a source page whose
// visible area does not start at the origin imposes like the same page
// without the offset.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "document/cPdfImposition.h"
#include "support/cPdfPanels.h"
#include "templates/cPageTemplate.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

namespace {

class cPdfImpositionTest : public cOutputTest {};

// The same pages with their media box moved by (dx, dy) and the content
// with it: they show exactly what the source shows.
void writeOffsetCopy(const QString& source, const QString& target, double dx, double dy)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(source).constData());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle::Rectangle box = page.getObjectHandle().getKey("/MediaBox").getArrayAsRectangle();
        box = QPDFObjectHandle::Rectangle(box.llx + dx, box.lly + dy, box.urx + dx, box.ury + dy);
        page.getObjectHandle().replaceKey("/MediaBox", QPDFObjectHandle::newArray(box));
        page.getObjectHandle().removeKey("/CropBox");
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "1 0 0 1 " + std::to_string(dx) + " " + std::to_string(dy) + " cm\n"), true);
    }
    QPDFWriter writer(pdf, QFile::encodeName(target).constData());
    writer.write();
}

} // namespace

TEST_F(cPdfImpositionTest, AnOffsetPageImposesLikeItsSource)
{
    const QString document = writeColumnsDocument("source.doc", 2, 8, 6);
    cWordDocument doc = sharedWord().Documents().Open(document);
    const QList<std::pair<double, double>> spans = doc.PageSetup().TextColumnSpans();
    const double width = doc.PageSetup().PageWidth();
    doc.ExportAsPDF(path("source.pdf"));
    doc.Close();
    ASSERT_EQ(spans.size(), 2);
    writeOffsetCopy(path("source.pdf"), path("offset.pdf"), 100, 50);

    // the booklet of four pages: sides 8|1, 2|7, 6|3, 4|5
    const QList<cPanelArea> halves = {{spans[0].first, 0, width / 2}, {spans[1].first, width / 2, width}};
    auto panel = [&](int n) { return cSourcePanel{(n - 1) / 2, halves[(n - 1) % 2]}; };
    const QList<QList<cSourcePanel>> sides = {
        {panel(8), panel(1)}, {panel(2), panel(7)}, {panel(6), panel(3)}, {panel(4), panel(5)}};
    cPdfImposition::compose(path("offset.pdf"), sides, halves, path("imposed.pdf"));

    const cPageColumns layout{2, spans[0].first, spans[1].first - spans[0].second};
    const QStringList differences = compareImposed(path("source.pdf"), path("imposed.pdf"), cPageTemplate::kBooklet, layout);
    EXPECT_TRUE(differences.isEmpty()) << qPrintable(differences.join('\n'));
}
