/*
 * Builds imposed sheets from a PDF with qpdf. compose turns each source page area it needs into a
 * form XObject, made once per area. cAreaFilter rewrites that form's content stream so that only
 * the text and pictures starting inside the area remain. The form is copied into a new document
 * and drawn on each sheet side, clipped to its slot and shifted so that the text columns line up.
 * pageCount runs the same filter over the last page with an empty area, only to record where text
 * and pictures start, and reports for each area whether anything starts in it. qpdf's exceptions
 * become the application's own failures.
 */
#include "document/cPdfImposition.h"

#include "infra/cFailure.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Fixed notation with four decimals, because content stream operands do not allow exponent
// notation; 0.00001 becomes "0.0000".
std::string num(double value)
{
    return QString::number(value, 'f', 4).toStdString();
}

// How the page's own coordinates map to the page as displayed (its
// rotation and offset), and where the displayed page starts.
struct cShownPage {
    QPDFMatrix toShown;
    double left = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;
};

// The page's form carries the page's display transformation in its /Matrix, which is the identity
// when absent. The /BBox mapped through it gives the displayed page's corner and size, so a page
// turned a quarter turn has width and height swapped.
cShownPage shownPage(QPDFObjectHandle form)
{
    cShownPage shown;
    QPDFObjectHandle dict = form.getDict();
    QPDFObjectHandle matrix = dict.getKey("/Matrix");
    if (matrix.isMatrix())
        shown.toShown = QPDFMatrix(matrix.getArrayAsMatrix());
    const QPDFObjectHandle::Rectangle box = shown.toShown.transformRectangle(dict.getKey("/BBox").getArrayAsRectangle());
    shown.left = box.llx;
    shown.bottom = box.lly;
    shown.width = box.urx - box.llx;
    shown.height = box.ury - box.lly;
    return shown;
}

// Keeps of a page's content only the text and the pictures that start in
// one strip of the displayed page; drawing of every other kind stays (the
// clip of the panel hides it). Text is placed where its show operator
// starts: the text matrix of the last positioning, in the current
// transformation. Where text and pictures start (points from the left edge
// of the displayed page) is noted in `seen`.
class cAreaFilter : public QPDFObjectHandle::TokenFilter {
public:
    cAreaFilter(const cShownPage& page, double left, double right, std::set<std::string> images,
                std::vector<double>* seen = nullptr)
        : mPage(page), mLeft(left), mRight(right), mImages(std::move(images)), mSeen(seen)
    {
    }

    // Operands are held until their operator arrives, so a dropped operator takes its operands
    // with it. Spaces and comments pass straight through between operators but stay with pending
    // operands, so their order is kept. Inline image data is written at once, after any pending
    // operands.
    void handleToken(const QPDFTokenizer::Token& token) override
    {
        switch (token.getType()) {
        case QPDFTokenizer::tt_word:
            handleOperator(token);
            break;
        case QPDFTokenizer::tt_space:
        case QPDFTokenizer::tt_comment:
            if (mOperands.empty())
                writeToken(token);
            else
                mOperands.push_back(token);
            break;
        case QPDFTokenizer::tt_inline_image:
            flush();
            writeToken(token);
            break;
        default:
            mOperands.push_back(token);
            break;
        }
    }

    // Operands that no operator followed are written unchanged.
    void handleEOF() override { flush(); }

private:
    void flush()
    {
        for (const QPDFTokenizer::Token& operand : mOperands)
            writeToken(operand);
        mOperands.clear();
    }

    // The numeric operands, in order.
    std::vector<double> numbers() const
    {
        std::vector<double> values;
        for (const QPDFTokenizer::Token& operand : mOperands) {
            // Names, strings and array brackets are skipped. For "[1 (a) 2] TJ" the numbers are 1
            // and 2. They serve only to check an operator's operand count and values.
            if (operand.getType() == QPDFTokenizer::tt_integer || operand.getType() == QPDFTokenizer::tt_real)
                values.push_back(std::stod(operand.getValue()));
        }
        return values;
    }

    // Combines the given placement with the page's display transformation, maps the point through
    // it and measures the result from the displayed left edge. Every point tested is recorded in
    // seen, when given. The range is half-open: left is in, right is out. With left and right both
    // 0, as pageCount uses it, nothing is inside.
    bool inside(const QPDFMatrix& placed, double x, double y) const
    {
        QPDFMatrix toShown = placed;
        toShown.concat(mPage.toShown);
        double shownX = 0;
        double shownY = 0;
        toShown.transform(x, y, shownX, shownY);
        const double fromLeft = shownX - mPage.left;
        if (mSeen)
            mSeen->push_back(fromLeft);
        return fromLeft >= mLeft && fromLeft < mRight;
    }

    // The show operator starts at the origin of text space: the text matrix combined with the
    // current transformation.
    bool textInside() const
    {
        QPDFMatrix placed = mTextMatrix;
        placed.concat(mCtm);
        return inside(placed, 0, 0);
    }

    // Moves to the next line's start in the line matrix's own space and resets the text matrix to
    // it, as Td does.
    void moveLine(double tx, double ty)
    {
        mLineMatrix.concat(QPDFMatrix(1, 0, 0, 1, tx, ty));
        mTextMatrix = mLineMatrix;
    }

    // Discards the operator and its operands. The replacement keeps the state changes the dropped
    // operator had: ' moves to the next line, and " also sets word and character spacing, so later
    // text still starts in the right place. The newline keeps the tokens around it apart.
    void drop(const std::string& replacement = {})
    {
        mOperands.clear();
        write(replacement + "\n");
    }

    // Pending operands are written first, then the operator.
    void keep(const QPDFTokenizer::Token& op)
    {
        flush();
        writeToken(op);
    }

    // Tracks only what decides placement: the transformation and leading, which q and Q save and
    // restore, and the text and line matrices. An operator with the wrong number of operands
    // changes no state but still passes through. Only text shows and image Do calls outside the
    // strip are dropped; every other operator is kept.
    void handleOperator(const QPDFTokenizer::Token& op)
    {
        const std::string name = op.getValue();
        const std::vector<double> n = numbers();
        if (name == "q") {
            // Only the transformation and leading are saved; BT resets the text matrices anyway.
            mSaved.push_back({mCtm, mLeading});
        } else if (name == "Q") {
            // A Q with nothing saved is ignored.
            if (!mSaved.empty()) {
                std::tie(mCtm, mLeading) = mSaved.back();
                mSaved.pop_back();
            }
        } else if (name == "cm" && n.size() == 6) {
            mCtm.concat(QPDFMatrix(n[0], n[1], n[2], n[3], n[4], n[5]));
        } else if (name == "BT") {
            mTextMatrix = QPDFMatrix();
            mLineMatrix = QPDFMatrix();
        } else if (name == "Tm" && n.size() == 6) {
            mLineMatrix = QPDFMatrix(n[0], n[1], n[2], n[3], n[4], n[5]);
            mTextMatrix = mLineMatrix;
        } else if (name == "Td" && n.size() == 2) {
            moveLine(n[0], n[1]);
        } else if (name == "TD" && n.size() == 2) {
            // TD also sets the leading to minus its ty: "0 -14 TD" makes later T* lines step down
            // by 14.
            mLeading = -n[1];
            moveLine(n[0], n[1]);
        } else if (name == "TL" && n.size() == 1) {
            mLeading = n[0];
        } else if (name == "T*") {
            // T* steps down one line by the current leading.
            moveLine(0, -mLeading);
        } else if (name == "Tj" || name == "TJ") {
            if (!textInside())
                return drop();
        } else if (name == "'") {
            moveLine(0, -mLeading);
            if (!textInside())
                return drop("T*");
        } else if (name == "\"" && n.size() >= 2) {
            moveLine(0, -mLeading);
            if (!textInside())
                return drop(num(n[0]) + " Tw " + num(n[1]) + " Tc T*");
        } else if (name == "Do" && !mOperands.empty()) {
            // The XObject name operand. Only names among the page's images are tested, so forms
            // drawn with Do are always kept.
            const auto picture = std::find_if(mOperands.begin(), mOperands.end(), [](const QPDFTokenizer::Token& t) {
                return t.getType() == QPDFTokenizer::tt_name;
            });
            // The centre of the picture's unit square under the current transformation decides
            // whether it is inside.
            if (picture != mOperands.end() && mImages.count(picture->getValue()) && !inside(mCtm, 0.5, 0.5))
                return drop();
        }
        keep(op);
    }

    cShownPage mPage;
    double mLeft;
    double mRight;
    std::set<std::string> mImages;
    std::vector<double>* mSeen;
    std::vector<QPDFTokenizer::Token> mOperands;
    QPDFMatrix mCtm;
    // the graphics states saved by q: the transformation and the leading
    std::vector<std::pair<QPDFMatrix, double>> mSaved;
    QPDFMatrix mTextMatrix;
    QPDFMatrix mLineMatrix;
    double mLeading = 0;
};

// The resource names of the page's images, matched against the name operand of Do.
std::set<std::string> imagesOf(QPDFPageObjectHelper& page)
{
    std::set<std::string> images;
    for (const auto& image : page.getImages())
        images.insert(image.first);
    return images;
}

// A source page's area as a form of the output, made once per area.
struct cPanelForm {
    std::string name;
    QPDFObjectHandle form;
    cShownPage page;
};

} // namespace

// Makes one output page per entry of sides. For each slot it makes or reuses the panel's form,
// sets the form as an XObject resource, and appends content that clips to the slot and draws the
// form shifted. Slots beyond the number of places are ignored.
void cPdfImposition::compose(const QString& sourcePdf, const QList<QList<cSourcePanel>>& sides,
                             const QList<cPanelArea>& places, const QString& imposedPdf)
{
    try {
        QPDF in;
        in.processFile(QFile::encodeName(sourcePdf).constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(in).getAllPages();
        if (pages.empty())
            raiseFailure(errNo::General, "The PDF of the document has no pages: " + sourcePdf);
        // Every sheet takes the displayed size of the first source page, whatever the size of the
        // other pages.
        const cShownPage sheet = shownPage(pages.front().getFormXObjectForPage(true));

        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        // Forms are keyed by page and area edges. Panels that differ only in column edge share a
        // form, since the shift is applied when the form is drawn.
        std::map<std::tuple<int, double, double>, cPanelForm> forms;
        auto formOf = [&](const cSourcePanel& panel) -> const cPanelForm& {
            const auto key = std::make_tuple(panel.page, panel.area.left, panel.area.right);
            auto found = forms.find(key);
            if (found != forms.end())
                return found->second;
            QPDFPageObjectHelper page = pages.at(size_t(panel.page));
            QPDFObjectHandle form = page.getFormXObjectForPage(true);
            const cShownPage shown = shownPage(form);
            cAreaFilter filter(shown, panel.area.left, panel.area.right, imagesOf(page));
            Pl_Buffer kept("panel content");
            // The filtered content replaces the form's stream without a filter. copyForeignObject
            // then brings the form and its resources into the output. qpdf copies each foreign
            // object once per output, so fonts and pictures shared by panels appear once.
            page.filterContents(&filter, &kept);
            std::unique_ptr<Buffer> data(kept.getBuffer());
            form.replaceStreamData(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
                                   QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            // Names follow creation order: /Fx1, /Fx2 and so on.
            cPanelForm made{"/Fx" + std::to_string(forms.size() + 1), out.copyForeignObject(form), shown};
            return forms.emplace(key, made).first->second;
        };

        for (const QList<cSourcePanel>& side : sides) {
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            std::string content;
            for (qsizetype slot = 0; slot < side.size() && slot < places.size(); ++slot) {
                const cSourcePanel& panel = side[slot];
                // A page of -1, or any page outside the source, leaves the slot empty.
                if (panel.page < 0 || panel.page >= int(pages.size()))
                    continue;
                // Example: slot column at 300, area column at 40, so dx is 260. The area 20 to 290
                // moves to 280 to 550, and with the slot at 270 to 560 the drawn strip is 280 to
                // 550. An empty overlap skips the slot.
                const double dx = places[slot].columnLeft - panel.area.columnLeft;
                const double left = std::max(places[slot].left, panel.area.left + dx);
                const double right = std::min(places[slot].right, panel.area.right + dx);
                if (right <= left)
                    continue;
                const cPanelForm& form = formOf(panel);
                xobjects.replaceKey(form.name, form.form);
                // clip to the slot first, then move the page's column into it
                content += "q " + num(left) + " 0 " + num(right - left) + " " + num(sheet.height) + " re W n 1 0 0 1 "
                           + num(dx - form.page.left) + " " + num(-form.page.bottom) + " cm " + form.name + " Do Q\n";
            }
            // Each sheet page lists only its own forms as resources.
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            QPDFObjectHandle page = out.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
            page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, sheet.width, sheet.height)));
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
            // With false the page is appended, so the sheets keep the order of sides.
            outPages.addPage(QPDFPageObjectHelper(page), false);
        }
        QPDFWriter writer(out, QFile::encodeName(imposedPdf).constData());
        writer.write();
    } catch (const cFailure&) {
        throw;
    } catch (const std::exception& failure) {
        raiseFailure(errNo::General, "The imposed sheets cannot be made from " + sourcePdf + ": "
                                         + QString::fromStdString(failure.what()));
    }
}

// lastPageShows is cleared first, so a PDF without pages gives 0 and no flags.
int cPdfImposition::pageCount(const QString& pdf, const QList<cPanelArea>& areas, QList<bool>& lastPageShows)
{
    lastPageShows.clear();
    try {
        QPDF in;
        in.processFile(QFile::encodeName(pdf).constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(in).getAllPages();
        if (pages.empty())
            return 0;
        QPDFPageObjectHelper last = pages.back();
        std::vector<double> seen;
        // The empty area 0 to 0 drops everything, but the start of every text show and picture is
        // recorded in seen; the output is discarded.
        cAreaFilter filter(shownPage(last.getFormXObjectForPage(true)), 0, 0, imagesOf(last), &seen);
        Pl_Discard discard;
        last.filterContents(&filter, &discard);
        // An area's flag is true when any recorded start lies from its left edge up to, but not
        // including, its right edge.
        for (const cPanelArea& area : areas)
            lastPageShows.append(std::any_of(seen.begin(), seen.end(),
                                             [&](double x) { return x >= area.left && x < area.right; }));
        return int(pages.size());
    } catch (const std::exception& failure) {
        raiseFailure(errNo::General, "The PDF " + pdf + " cannot be read: " + QString::fromStdString(failure.what()));
    }
}
