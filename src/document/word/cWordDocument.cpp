/*
 * Implements the document-level wrappers over the office: the document itself, page setup, window,
 * view, zoom, bookmarks, styles and inline shapes. Each wrapper holds the shared document state
 * and reads or writes office properties through it. Nearly every call runs inside the state's run,
 * which names the step in any failure. The small get and set helpers read and write named
 * properties, and lengths cross the boundary in points, converted by toPoints and toHmm. Page
 * setup always acts on the first page's style. Bookmarks, styles and pictures are looked up afresh
 * on each call, never cached in the wrappers.
 */
#include "document/word/cWordDocument.h"
#include "document/word/cWordFileCheck.h"

#include "document/word/wordImpl.h"
#include "infra/cFailure.h"
#include "infra/mPrintJob.h"
#include "infra/mSafeFiles.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/XStyle.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextColumns.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/DocumentZoomType.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <vector>

using namespace css;
using namespace wordImpl;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

template <class T>
T get(const Reference<beans::XPropertySet>& props, const char* name)
{
    // When the property holds a type other than T, the >>= extraction fails and leaves this
    // default, so a mismatch reads as 0, false or empty instead of throwing.
    T value{};
    props->getPropertyValue(OUString::createFromAscii(name)) >>= value;
    return value;
}

void set(const Reference<beans::XPropertySet>& props, const char* name, const uno::Any& value)
{
    props->setPropertyValue(OUString::createFromAscii(name), value);
}

uno::Sequence<beans::PropertyValue> storeArgs(const QString& filter)
{
    // Overwrite is always set, so an existing target file is replaced without any question from
    // the office.
    uno::Sequence<beans::PropertyValue> args(2);
    args[0].Name = OUString("FilterName");
    args[0].Value <<= toOU(filter);
    args[1].Name = OUString("Overwrite");
    args[1].Value <<= true;
    return args;
}

Reference<container::XNameAccess> bookmarksOf(const cDocState& doc)
{
    Reference<text::XBookmarksSupplier> supplier(doc.model, UNO_QUERY_THROW);
    return supplier->getBookmarks();
}

Reference<text::XTextContent> bookmarkOf(const cDocState& doc, const QString& name)
{
    // A missing name is reported with the name itself, not as the container's generic lookup
    // error.
    Reference<container::XNameAccess> all = bookmarksOf(doc);
    if (!all->hasByName(toOU(name)))
        raiseWord("The document has no bookmark named \"" + name + "\".");
    return Reference<text::XTextContent>(all->getByName(toOU(name)), UNO_QUERY_THROW);
}

Reference<container::XNameContainer> paragraphStyles(const cDocState& doc)
{
    Reference<style::XStyleFamiliesSupplier> families(doc.model, UNO_QUERY_THROW);
    return Reference<container::XNameContainer>(
        families->getStyleFamilies()->getByName(OUString("ParagraphStyles")), UNO_QUERY_THROW);
}

Reference<beans::XPropertySet> viewSettings(const cDocState& doc)
{
    // Queried without throwing, so a controller that lacks view settings produces the readable
    // message below instead.
    Reference<view::XViewSettingsSupplier> supplier(doc.controller(), UNO_QUERY);
    if (!supplier.is())
        raiseWord("The document's view has no zoom settings in print preview.");
    return supplier->getViewSettings();
}

Reference<awt::XWindow> windowOf(const cDocState& doc)
{
    Reference<frame::XFrame> frame = doc.frame();
    return frame.is() ? frame->getContainerWindow() : Reference<awt::XWindow>();
}

constexpr double kPointsPerPixel = 0.75; // 96 pixels to the inch

QString filterFor(WdSaveFormat format)
{
    // Maps each save format to the office's filter name. A value outside the four cases falls out
    // of the switch into the failure after it.
    switch (format) {
    case wdFormatDocument:
        return "MS Word 97";
    case wdFormatTemplate:
        return "MS Word 97 Vorlage";
    case wdFormatPDF:
        return "writer_pdf_Export";
    case wdFormatOpenDocumentText:
        return "writer8";
    }
    raiseWord(QString("Unknown file format %1.").arg(int(format)));
}

} // namespace

// ---------------------------------------------------------------- document

cWordDocument::cWordDocument(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

QString cWordDocument::FullName() const
{
    return mDoc->fullName;
}

bool cWordDocument::Saved() const
{
    return mDoc->run("tell whether the document is saved", [&] {
        Reference<util::XModifiable> modifiable(mDoc->model, UNO_QUERY_THROW);
        return !modifiable->isModified();
    });
}

void cWordDocument::setSaved(bool value)
{
    mDoc->run("mark the document as saved", [&] {
        Reference<util::XModifiable> modifiable(mDoc->model, UNO_QUERY_THROW);
        modifiable->setModified(!value);
    });
}

void cWordDocument::Save()
{
    mDoc->run("save " + mDoc->fullName, [&] {
        const auto session = mDoc->session();
        // The before-save handler runs first and may cancel the save, leaving the file untouched.
        // It receives a fresh handle on the same state.
        if (session->beforeSave) {
            bool saveAsUi = false;
            bool cancel = false;
            cWordDocument self(mDoc);
            // A copy of the handler is called, so a handler that replaces the session's handler
            // while it runs stays alive until it returns.
            const auto handler = session->beforeSave;
            handler(self, saveAsUi, cancel);
            if (cancel)
                return;
        }
        // Checked after the handler, so a cancelled save of a document without a file is not
        // reported as a failure.
        if (mDoc->fullName.isEmpty())
            raiseWord("The document has no file yet; it must be saved under a name first.");
        Reference<frame::XStorable> storable(mDoc->model, UNO_QUERY_THROW);
        // Any filter other than Word 97 is stored in place by the office itself, without the spare
        // copy.
        if (mDoc->filterName != filterFor(wdFormatDocument)) {
            storable->store();
            return;
        }
        // A Word 97 document is replaced only by a copy known to be whole,
        // as the booklets are: a full disk keeps the file as it was.
        const QString written = reserveFileBeside(mDoc->fullName);
        // The copy goes next to the target and is checked for wholeness. Any failure, including a
        // failed check, deletes the copy and rethrows, leaving the original file as it was.
        try {
            storable->storeToURL(fileUrl(written), storeArgs(mDoc->filterName));
            if (const QString problem = word97FileProblem(written); !problem.isEmpty())
                raiseWord("The document could not be written whole to " + mDoc->fullName + ": " + problem
                          + ". The previous file is kept; free space on the disk and save again.");
        } catch (...) {
            QFile::remove(written);
            throw;
        }
        // Only a copy that passed the check replaces the document. Only after the replacement is
        // the document marked unmodified.
        replaceWithFile(written, mDoc->fullName);
        Reference<util::XModifiable> modifiable(mDoc->model, UNO_QUERY_THROW);
        modifiable->setModified(false);
    });
}

void cWordDocument::SaveAs(const QString& fileName, WdSaveFormat format)
{
    // PDF goes through ExportAsPDF, so the document keeps its name and filter and later saves
    // still write the original file.
    if (format == wdFormatPDF) {
        ExportAsPDF(fileName);
        return;
    }
    mDoc->run("save the document as " + fileName, [&] {
        Reference<frame::XStorable> storable(mDoc->model, UNO_QUERY_THROW);
        storable->storeAsURL(fileUrl(fileName), storeArgs(filterFor(format)));
        // storeAsURL binds the document to the new file. The name and filter follow it, so later
        // Save calls write there with the new format.
        mDoc->fullName = QFileInfo(fileName).absoluteFilePath();
        mDoc->filterName = filterFor(format);
    });
}

void cWordDocument::SaveCopyAs(const QString& fileName, WdSaveFormat format)
{
    mDoc->run("save the document to " + fileName, [&] {
        Reference<frame::XStorable> storable(mDoc->model, UNO_QUERY_THROW);
        // Writes a copy only; the document's name, filter and modified flag stay as they were.
        storable->storeToURL(fileUrl(fileName), storeArgs(filterFor(format)));
    });
}

void cWordDocument::ExportAsPDF(const QString& fileName)
{
    mDoc->run("export the document to " + fileName, [&] {
        Reference<frame::XStorable> storable(mDoc->model, UNO_QUERY_THROW);
        storable->storeToURL(fileUrl(fileName), storeArgs(filterFor(wdFormatPDF)));
    });
}

void cWordDocument::PrintOut()
{
    const auto session = mDoc->session();
    // The temporary PDF lives in the session's profile directory and is named by the current time
    // in milliseconds.
    const QString pdf = session->profile->path() + "/print-" + QString::number(QDateTime::currentMSecsSinceEpoch()) + ".pdf";
    ExportAsPDF(pdf);
    const QString title = QFileInfo(mDoc->fullName.isEmpty() ? pdf : mDoc->fullName).fileName();
    try {
        // The PDF is removed on both paths. A print failure is raised again as a word-processor
        // failure with the same description.
        PrintPdfFile(pdf, title, session->printer, {}, session->printProgram);
    } catch (const cFailure& failure) {
        QFile::remove(pdf);
        raiseWord(failure.description());
    }
    QFile::remove(pdf);
}

bool cWordDocument::Close()
{
    return mDoc->run("close the document", [&] {
        Reference<util::XCloseable> closeable(mDoc->model, UNO_QUERY_THROW);
        try {
            // A veto leaves the document open and still registered with the session, and Close
            // returns false.
            closeable->close(true);
        } catch (const util::CloseVetoException&) {
            return false;
        }
        // Only a document that really closed is dropped from the session's list.
        mDoc->session()->forget(mDoc.get());
        return true;
    });
}

cWordPageSetup cWordDocument::PageSetup() const
{
    return cWordPageSetup(mDoc);
}

cWordWindow cWordDocument::ActiveWindow() const
{
    return cWordWindow(mDoc);
}

cWordBookmarks cWordDocument::Bookmarks() const
{
    return cWordBookmarks(mDoc);
}

cWordStyles cWordDocument::Styles() const
{
    return cWordStyles(mDoc);
}

cWordInlineShapes cWordDocument::InlineShapes() const
{
    return cWordInlineShapes(mDoc);
}

cWordRange cWordDocument::Range(long start, long end) const
{
    return mDoc->run("make a range", [&] {
        auto state = std::make_shared<cRangeState>();
        // The range gets its own cursor from cursorOver for the given start and end.
        state->cursor = mDoc->cursorOver(start, end);
        return cWordRange(mDoc, state);
    });
}

cWordRange cWordDocument::Content() const
{
    return mDoc->run("make a range", [&] {
        auto state = std::make_shared<cRangeState>();
        // The cursor runs from the start to the end of the main text.
        state->cursor = mDoc->text->createTextCursor();
        state->cursor->gotoStart(false);
        state->cursor->gotoEnd(true);
        return cWordRange(mDoc, state);
    });
}

int cWordDocument::ComputeStatisticsPages() const
{
    // Asks the office's layout for the page count at the moment of the call.
    return mDoc->run("count the pages", [&] { return mDoc->pageCount(); });
}

// -------------------------------------------------------------- page setup

cWordPageSetup::cWordPageSetup(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

namespace {

double pageLength(const cDocState& doc, const char* name)
{
    // Every page-setup length is read from the first page style and converted to points.
    return doc.run("read the page setup", [&] { return toPoints(get<sal_Int32>(doc.firstPageStyle(), name)); });
}

void setPageLength(const cDocState& doc, const char* name, double points)
{
    doc.run("change the page setup", [&] { set(doc.firstPageStyle(), name, uno::Any(toHmm(points))); });
}

} // namespace

// Each margin and size accessor reads or writes one property of the first page style, in points.
double cWordPageSetup::TopMargin() const { return pageLength(*mDoc, "TopMargin"); }
void cWordPageSetup::setTopMargin(double points) { setPageLength(*mDoc, "TopMargin", points); }
double cWordPageSetup::BottomMargin() const { return pageLength(*mDoc, "BottomMargin"); }
void cWordPageSetup::setBottomMargin(double points) { setPageLength(*mDoc, "BottomMargin", points); }
double cWordPageSetup::LeftMargin() const { return pageLength(*mDoc, "LeftMargin"); }
void cWordPageSetup::setLeftMargin(double points) { setPageLength(*mDoc, "LeftMargin", points); }
double cWordPageSetup::RightMargin() const { return pageLength(*mDoc, "RightMargin"); }
void cWordPageSetup::setRightMargin(double points) { setPageLength(*mDoc, "RightMargin", points); }
double cWordPageSetup::PageWidth() const { return pageLength(*mDoc, "Width"); }
void cWordPageSetup::setPageWidth(double points) { setPageLength(*mDoc, "Width", points); }
double cWordPageSetup::PageHeight() const { return pageLength(*mDoc, "Height"); }
void cWordPageSetup::setPageHeight(double points) { setPageLength(*mDoc, "Height", points); }

WdOrientation cWordPageSetup::Orientation() const
{
    return mDoc->run("read the page orientation", [&] {
        // Only the IsLandscape flag is read; the width and height are not compared.
        return get<bool>(mDoc->firstPageStyle(), "IsLandscape") ? wdOrientLandscape : wdOrientPortrait;
    });
}

void cWordPageSetup::setOrientation(WdOrientation orientation)
{
    mDoc->run("turn the page", [&] {
        Reference<beans::XPropertySet> page = mDoc->firstPageStyle();
        sal_Int32 width = get<sal_Int32>(page, "Width");
        sal_Int32 height = get<sal_Int32>(page, "Height");
        const bool landscape = orientation == wdOrientLandscape;
        // Width and height are swapped only when they disagree with the requested orientation.
        // Example: portrait 21000 by 29700 set to landscape has width below height, so it becomes
        // 29700 by 21000. Setting the current orientation again changes nothing.
        if ((landscape && width < height) || (!landscape && width > height))
            std::swap(width, height);
        set(page, "IsLandscape", uno::Any(landscape));
        set(page, "Width", uno::Any(width));
        set(page, "Height", uno::Any(height));
    });
}

int cWordPageSetup::TextColumns() const
{
    return mDoc->run("read the page columns", [&] {
        Reference<text::XTextColumns> columns;
        mDoc->firstPageStyle()->getPropertyValue(OUString("TextColumns")) >>= columns;
        // A page without a column object, or with a count below 1, reads as one column.
        return columns.is() ? std::max(1, int(columns->getColumnCount())) : 1;
    });
}

QList<std::pair<double, double>> cWordPageSetup::TextColumnSpans() const
{
    return mDoc->run("read the page columns", [&] {
        Reference<beans::XPropertySet> page = mDoc->firstPageStyle();
        const double left = toPoints(get<sal_Int32>(page, "LeftMargin"));
        // The text width is the page width less both margins, all in points.
        const double textWidth = toPoints(get<sal_Int32>(page, "Width")) - left - toPoints(get<sal_Int32>(page, "RightMargin"));
        Reference<text::XTextColumns> columns;
        page->getPropertyValue(OUString("TextColumns")) >>= columns;
        const uno::Sequence<text::TextColumn> all = columns.is() ? columns->getColumns() : uno::Sequence<text::TextColumn>();
        const double reference = columns.is() ? double(columns->getReferenceValue()) : 0;
        // With fewer than two columns or no reference value there is nothing to divide, so the
        // whole text width is one span.
        if (all.getLength() < 2 || reference <= 0)
            return QList<std::pair<double, double>>{{left, left + textWidth}};
        QList<std::pair<double, double>> spans;
        Reference<beans::XPropertySet> properties(columns, UNO_QUERY);
        if (properties.is() && get<bool>(properties, "IsAutomatic")) {
            // columns of equal width, the distance apart; the office reports
            // them as equal shares with the distance split into margins, but
            // lays them out this way
            const double gap = toPoints(get<sal_Int32>(properties, "AutomaticDistance"));
            const int count = int(all.getLength());
            // Example: text width 400 pt, 3 columns and a 20 pt gap give (400 - 40) / 3 = 120 pt
            // per column. The spans are then 0–120, 140–260 and 280–400, each shifted by the left
            // margin.
            const double width = (textWidth - (count - 1) * gap) / count;
            for (int k = 0; k < count; ++k)
                spans.append({left + k * (width + gap), left + k * (width + gap) + width});
            return spans;
        }
        // widths are shares of the reference value; a column's margins are
        // in the page's own unit
        double x = left;
        for (const text::TextColumn& column : all) {
            // Each column's share is scaled onto the text width, and its own margins narrow the
            // span inside that share. Example: a width of 500 against a reference of 1000 on a 400
            // pt text gives 200 pt.
            const double width = textWidth * column.Width / reference;
            spans.append({x + toPoints(column.LeftMargin), x + width - toPoints(column.RightMargin)});
            x += width;
        }
        return spans;
    });
}

void cWordPageSetup::setTextColumns(int count, double spacingPoints)
{
    mDoc->run("set the page columns", [&] {
        Reference<lang::XMultiServiceFactory> factory(mDoc->model, UNO_QUERY_THROW);
        Reference<text::XTextColumns> columns(factory->createInstance(OUString("com.sun.star.text.TextColumns")),
                                              UNO_QUERY_THROW);
        // A count below 1 becomes one column. The spacing goes into AutomaticDistance, and the new
        // column object then replaces the one in the first page style.
        columns->setColumnCount(sal_Int16(std::max(1, count)));
        set(Reference<beans::XPropertySet>(columns, UNO_QUERY_THROW), "AutomaticDistance",
            uno::Any(toHmm(spacingPoints)));
        set(mDoc->firstPageStyle(), "TextColumns", uno::Any(columns));
    });
}

// ------------------------------------------------------ window, view, zoom

cWordWindow::cWordWindow(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

cWordView cWordWindow::View() const
{
    return cWordView(mDoc);
}

WdWindowState cWordWindow::WindowState() const
{
    // Returns the last state set through this wrapper, without asking the window.
    return mDoc->windowState;
}

void cWordWindow::setWindowState(WdWindowState state)
{
    mDoc->run("change the window state", [&] {
        Reference<awt::XTopWindow2> top(windowOf(*mDoc), UNO_QUERY);
        // Only a visible instance has its window minimized or maximized, but the state is
        // remembered either way.
        if (top.is() && mDoc->session()->visible) {
            top->setIsMinimized(state == wdWindowStateMinimize);
            top->setIsMaximized(state == wdWindowStateMaximize);
        }
        mDoc->windowState = state;
    });
}

namespace {

int windowGeometry(const cDocState& doc, int awt::Rectangle::*field)
{
    return doc.run("read the window geometry", [&] {
        Reference<awt::XWindow> window = windowOf(doc);
        // Pixels are turned into points at 0.75 per pixel, so 800 pixels read as 600. A document
        // without a window reads 0.
        return window.is() ? int(window->getPosSize().*field * kPointsPerPixel) : 0;
    });
}

} // namespace

int cWordWindow::Left() const { return windowGeometry(*mDoc, &awt::Rectangle::X); }
int cWordWindow::Top() const { return windowGeometry(*mDoc, &awt::Rectangle::Y); }
int cWordWindow::Width() const { return windowGeometry(*mDoc, &awt::Rectangle::Width); }
int cWordWindow::Height() const { return windowGeometry(*mDoc, &awt::Rectangle::Height); }

cWordSelection cWordWindow::Selection() const
{
    return cWordSelection(mDoc);
}

cWordView::cWordView(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

WdViewType cWordView::Type() const
{
    return mDoc->run("read the view type", [&] {
        Reference<text::XTextViewCursorSupplier> normal(mDoc->controller(), UNO_QUERY);
        // A controller that offers a text view cursor is taken to be the print view; any other
        // counts as print preview.
        return normal.is() ? wdPrintView : wdPrintPreview;
    });
}

void cWordView::setType(WdViewType type)
{
    // Nothing is dispatched when the view already has the requested type.
    if (Type() == type)
        return;
    mDoc->run("change the view type", [&] { mDoc->dispatch(type == wdPrintPreview ? "PrintPreview" : "ClosePreview"); });
}

cWordZoom cWordView::Zoom() const
{
    return cWordZoom(mDoc);
}

cWordZoom::cWordZoom(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

int cWordZoom::PageColumns() const
{
    return mDoc->run("read the zoom", [&] {
        Reference<beans::XPropertySet> settings = viewSettings(*mDoc);
        // a view with a screen lays its pages out itself
        if (settings->getPropertySetInfo()->hasPropertyByName(OUString("ViewLayoutColumns")))
            return int(get<sal_Int16>(settings, "ViewLayoutColumns"));
        // Without the layout property, the value last given to setPageColumns is returned.
        return mDoc->pageColumns;
    });
}

void cWordZoom::setPageColumns(int count)
{
    // Stored first, and at least 1, so PageColumns has a value to return when the view has no
    // layout property to set.
    mDoc->pageColumns = std::max(1, count);
    mDoc->run("change the zoom", [&] {
        Reference<beans::XPropertySet> settings = viewSettings(*mDoc);
        // a view without a screen has no page layout to set
        if (settings->getPropertySetInfo()->hasPropertyByName(OUString("ViewLayoutColumns")))
            set(settings, "ViewLayoutColumns", uno::Any(sal_Int16(mDoc->pageColumns)));
    });
}

int cWordZoom::PageRows() const
{
    // Page rows are kept only in the state; no call ever sends them to the office.
    return mDoc->pageRows;
}

void cWordZoom::setPageRows(int count)
{
    mDoc->pageRows = std::max(1, count);
}

WdPageFit cWordZoom::PageFit() const
{
    return mDoc->run("read the zoom", [&] {
        // Both page-width types and optimal read as best fit. Every other type, including a fixed
        // value, reads as none.
        switch (get<sal_Int16>(viewSettings(*mDoc), "ZoomType")) {
        case view::DocumentZoomType::PAGE_WIDTH:
        case view::DocumentZoomType::PAGE_WIDTH_EXACT:
        case view::DocumentZoomType::OPTIMAL:
            return wdPageFitBestFit;
        case view::DocumentZoomType::ENTIRE_PAGE:
            return wdPageFitFullPage;
        default:
            return wdPageFitNone;
        }
    });
}

void cWordZoom::setPageFit(WdPageFit fit)
{
    mDoc->run("change the zoom", [&] {
        // Any fit other than best fit and full page sets a fixed-value zoom.
        const sal_Int16 type = fit == wdPageFitBestFit    ? view::DocumentZoomType::PAGE_WIDTH
                               : fit == wdPageFitFullPage ? view::DocumentZoomType::ENTIRE_PAGE
                                                          : view::DocumentZoomType::BY_VALUE;
        set(viewSettings(*mDoc), "ZoomType", uno::Any(type));
    });
}

int cWordZoom::Percentage() const
{
    return mDoc->run("read the zoom", [&] { return int(get<sal_Int16>(viewSettings(*mDoc), "ZoomValue")); });
}

void cWordZoom::setPercentage(int percent)
{
    mDoc->run("change the zoom", [&] {
        // The type is switched to a fixed value before the value is written. The percentage is
        // clamped to 10 through 600, so 5 becomes 10 and 900 becomes 600.
        Reference<beans::XPropertySet> settings = viewSettings(*mDoc);
        set(settings, "ZoomType", uno::Any(sal_Int16(view::DocumentZoomType::BY_VALUE)));
        set(settings, "ZoomValue", uno::Any(sal_Int16(std::clamp(percent, 10, 600))));
    });
}

// --------------------------------------------------------------- bookmarks

cWordBookmarks::cWordBookmarks(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

bool cWordBookmarks::Exists(const QString& name) const
{
    return mDoc->run("look for a bookmark", [&] { return bool(bookmarksOf(*mDoc)->hasByName(toOU(name))); });
}

void cWordBookmarks::Add(const QString& name, const cWordRange& range)
{
    mDoc->run("add the bookmark \"" + name + "\"", [&] {
        Reference<container::XNameAccess> all = bookmarksOf(*mDoc);
        // An existing bookmark of the same name is removed first, so Add moves the name to the new
        // range rather than failing on a duplicate.
        if (all->hasByName(toOU(name))) {
            Reference<text::XTextContent> old(all->getByName(toOU(name)), UNO_QUERY_THROW);
            old->getAnchor()->getText()->removeTextContent(old);
        }
        mDoc->addBookmark(name, Reference<text::XTextRange>(range.mState->cursor.get()));
    });
}

cWordRange cWordBookmarks::Item(const QString& name) const
{
    return mDoc->run("read the bookmark \"" + name + "\"", [&] {
        auto state = std::make_shared<cRangeState>();
        state->cursor = mDoc->copyOf(bookmarkOf(*mDoc, name)->getAnchor());
        return cWordRange(mDoc, state);
    });
}

void cWordBookmarks::Select(const QString& name)
{
    mDoc->run("select the bookmark \"" + name + "\"", [&] {
        Reference<text::XTextRange> anchor = bookmarkOf(*mDoc, name)->getAnchor();
        // The bookmark's anchor serves as both ends of the selection, so the whole bookmarked span
        // is selected.
        mDoc->selectSpan(anchor, anchor);
    });
}

void cWordBookmarks::Delete(const QString& name)
{
    mDoc->run("delete the bookmark \"" + name + "\"", [&] {
        Reference<text::XTextContent> bookmark = bookmarkOf(*mDoc, name);
        bookmark->getAnchor()->getText()->removeTextContent(bookmark);
    });
}

QStringList cWordBookmarks::Names() const
{
    return mDoc->run("list the bookmarks", [&] {
        QStringList names;
        // Names come in the order the office lists them.
        for (const OUString& name : bookmarksOf(*mDoc)->getElementNames())
            names << fromOU(name);
        return names;
    });
}

// ------------------------------------------------------------------ styles

cWordStyles::cWordStyles(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

bool cWordStyles::Exists(const QString& name) const
{
    return mDoc->run("look for a style", [&] { return bool(paragraphStyles(*mDoc)->hasByName(toOU(name))); });
}

cWordStyle cWordStyles::Item(const QString& name) const
{
    // Checked first so a missing style fails with its name. The returned handle stores only the
    // name and looks the style up again on every call.
    if (!Exists(name))
        raiseWord("The document has no paragraph style named \"" + name + "\".");
    return cWordStyle(mDoc, name);
}

cWordStyle cWordStyles::Add(const QString& name)
{
    mDoc->run("add the style \"" + name + "\"", [&] {
        Reference<container::XNameContainer> styles = paragraphStyles(*mDoc);
        // Adding an existing name is not an error: the existing style is kept and a handle to it
        // is returned.
        if (styles->hasByName(toOU(name)))
            return;
        Reference<lang::XMultiServiceFactory> factory(mDoc->model, UNO_QUERY_THROW);
        Reference<style::XStyle> style(factory->createInstance(OUString("com.sun.star.style.ParagraphStyle")),
                                       UNO_QUERY_THROW);
        styles->insertByName(toOU(name), uno::Any(style));
    });
    return cWordStyle(mDoc, name);
}

QStringList cWordStyles::Names() const
{
    return mDoc->run("list the styles", [&] {
        QStringList names;
        for (const OUString& name : paragraphStyles(*mDoc)->getElementNames())
            names << fromOU(name);
        return names;
    });
}

cWordStyle::cWordStyle(std::shared_ptr<cDocState> doc, QString name) : mDoc(std::move(doc)), mName(std::move(name)) {}

namespace {

Reference<beans::XPropertySet> styleProps(const cDocState& doc, const QString& name)
{
    return Reference<beans::XPropertySet>(paragraphStyles(doc)->getByName(toOU(name)), UNO_QUERY_THROW);
}

table::BorderLine2 boxLine(bool on)
{
    table::BorderLine2 line;
    // On gives a solid line; off gives no line with zero widths.
    line.LineStyle = on ? table::BorderLineStyle::SOLID : table::BorderLineStyle::NONE;
    line.LineWidth = on ? 35 : 0;
    line.OuterLineWidth = on ? 35 : 0;
    return line;
}

} // namespace

QString cWordStyle::Name() const { return mName; }

QString cWordStyle::BaseStyle() const
{
    return mDoc->run("read a style", [&] {
        return fromOU(Reference<style::XStyle>(styleProps(*mDoc, mName), UNO_QUERY_THROW)->getParentStyle());
    });
}

void cWordStyle::setBaseStyle(const QString& name)
{
    mDoc->run("change a style", [&] {
        Reference<style::XStyle>(styleProps(*mDoc, mName), UNO_QUERY_THROW)->setParentStyle(toOU(name));
    });
}

QString cWordStyle::FontName() const
{
    return mDoc->run("read a style", [&] { return fromOU(get<OUString>(styleProps(*mDoc, mName), "CharFontName")); });
}

void cWordStyle::setFontName(const QString& name)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "CharFontName", uno::Any(toOU(name))); });
}

double cWordStyle::FontSize() const
{
    return mDoc->run("read a style", [&] { return double(get<float>(styleProps(*mDoc, mName), "CharHeight")); });
}

void cWordStyle::setFontSize(double points)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "CharHeight", uno::Any(float(points))); });
}

bool cWordStyle::Bold() const
{
    return mDoc->run("read a style", [&] {
        // Any weight at or above semibold counts as bold, while setBold writes only bold or
        // normal.
        return get<float>(styleProps(*mDoc, mName), "CharWeight") >= awt::FontWeight::SEMIBOLD;
    });
}

void cWordStyle::setBold(bool value)
{
    mDoc->run("change a style", [&] {
        set(styleProps(*mDoc, mName), "CharWeight", uno::Any(value ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
    });
}

bool cWordStyle::Italic() const
{
    return mDoc->run("read a style", [&] {
        // Only italic counts; any other posture, oblique included, reads as false.
        return get<awt::FontSlant>(styleProps(*mDoc, mName), "CharPosture") == awt::FontSlant_ITALIC;
    });
}

void cWordStyle::setItalic(bool value)
{
    mDoc->run("change a style", [&] {
        set(styleProps(*mDoc, mName), "CharPosture", uno::Any(value ? awt::FontSlant_ITALIC : awt::FontSlant_NONE));
    });
}

double cWordStyle::SpaceBefore() const
{
    return mDoc->run("read a style", [&] { return toPoints(get<sal_Int32>(styleProps(*mDoc, mName), "ParaTopMargin")); });
}

void cWordStyle::setSpaceBefore(double points)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "ParaTopMargin", uno::Any(toHmm(points))); });
}

double cWordStyle::SpaceAfter() const
{
    return mDoc->run("read a style", [&] {
        return toPoints(get<sal_Int32>(styleProps(*mDoc, mName), "ParaBottomMargin"));
    });
}

void cWordStyle::setSpaceAfter(double points)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "ParaBottomMargin", uno::Any(toHmm(points))); });
}

WdParagraphAlignment cWordStyle::Alignment() const
{
    return mDoc->run("read a style", [&] {
        // Anything other than centre or right, block alignment included, reads as left.
        switch (get<sal_Int16>(styleProps(*mDoc, mName), "ParaAdjust")) {
        case sal_Int16(style::ParagraphAdjust_CENTER):
            return wdAlignParagraphCenter;
        case sal_Int16(style::ParagraphAdjust_RIGHT):
            return wdAlignParagraphRight;
        default:
            return wdAlignParagraphLeft;
        }
    });
}

void cWordStyle::setAlignment(WdParagraphAlignment alignment)
{
    mDoc->run("change a style", [&] {
        const style::ParagraphAdjust adjust = alignment == wdAlignParagraphCenter  ? style::ParagraphAdjust_CENTER
                                              : alignment == wdAlignParagraphRight ? style::ParagraphAdjust_RIGHT
                                                                                   : style::ParagraphAdjust_LEFT;
        set(styleProps(*mDoc, mName), "ParaAdjust", uno::Any(sal_Int16(adjust)));
    });
}

bool cWordStyle::Boxed() const
{
    return mDoc->run("read a style", [&] {
        const auto line = get<table::BorderLine2>(styleProps(*mDoc, mName), "TopBorder");
        // Only the top border is read; setBoxed always sets all four sides alike.
        return line.OuterLineWidth > 0 || line.LineWidth > 0;
    });
}

void cWordStyle::setBoxed(bool value)
{
    mDoc->run("change a style", [&] {
        Reference<beans::XPropertySet> props = styleProps(*mDoc, mName);
        // All four sides get the same line, and the border distance is set with them, 0 when the
        // box is off.
        for (const char* side : {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"})
            set(props, side, uno::Any(boxLine(value)));
        set(props, "BorderDistance", uno::Any(sal_Int32(value ? 200 : 0)));
    });
}

bool cWordStyle::KeepWithNext() const
{
    // KeepWithNext is stored in the office's ParaKeepTogether property.
    return mDoc->run("read a style", [&] { return get<bool>(styleProps(*mDoc, mName), "ParaKeepTogether"); });
}

void cWordStyle::setKeepWithNext(bool value)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "ParaKeepTogether", uno::Any(value)); });
}

bool cWordStyle::KeepTogether() const
{
    // KeepTogether is the negation of ParaSplit: a paragraph that may not split is kept together.
    return mDoc->run("read a style", [&] { return !get<bool>(styleProps(*mDoc, mName), "ParaSplit"); });
}

void cWordStyle::setKeepTogether(bool value)
{
    mDoc->run("change a style", [&] { set(styleProps(*mDoc, mName), "ParaSplit", uno::Any(!value)); });
}

// ---------------------------------------------------------- inline shapes

cWordInlineShapes::cWordInlineShapes(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

cWordInlineShape cWordInlineShapes::AddPicture(const QString& fileName, const cWordRange& range)
{
    // The office decodes a picture whole: a huge one costs gigabytes and minutes.
    if (const QString problem = pictureSizeProblem(fileName); !problem.isEmpty())
        raiseWord(problem);
    // Inserted at the range's cursor by addPicture, only after the size check has passed.
    return mDoc->run("insert the picture " + fileName,
                     [&] { return mDoc->addPicture(fileName, range.mState->cursor); });
}

int cWordInlineShapes::Count() const
{
    return mDoc->run("count the pictures", [&] {
        // Counts the pictures in the whole main text, found over a cursor that runs from its start
        // to its end.
        Reference<text::XTextCursor> all = mDoc->text->createTextCursor();
        all->gotoStart(false);
        all->gotoEnd(true);
        return int(mDoc->inlineShapesIn(all).size());
    });
}
