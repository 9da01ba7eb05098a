/*
 * Implements the document's selection on top of the office's view cursor, with every member doing
 * its work inside mDoc->run under a short phrase naming the operation. Character positions are
 * turned into cursors and back through the document state (cursorOver, positionOf), and new spans
 * are set through selectSpan. Layout questions in Information move the view cursor, and a
 * cSelectionKeeper puts the selection back when they return. Copy stores a transferable in the
 * session's own clipboard field, which Paste needs and inserts between marks that give the
 * returned range.
 */
#include "document/word/cWordRange.h"

#include "document/word/wordImpl.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/view/XLineCursor.hpp>

using namespace css;
using namespace wordImpl;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// The place in the main text where a position stands. A position inside a
// table stands at the end of the paragraph before the table, or at the start
// of the one after it when the table opens the text (the office has no
// place in the main text at a table's own start).
Reference<text::XTextRange> inMainText(const cDocState& doc, const Reference<text::XTextRange>& at)
{
    // A range already in the main text is returned unchanged; anything else is looked up as a
    // table cell through the TextTable property.
    if (at->getText() == doc.text)
        return at;
    Reference<uno::XInterface> table;
    Reference<beans::XPropertySet>(doc.copyOf(at), UNO_QUERY_THROW)->getPropertyValue(OUString("TextTable")) >>= table;
    if (table.is()) {
        // Walks the main text's top-level paragraphs and tables in order, remembering the last
        // paragraph seen before the table.
        Reference<container::XEnumeration> each =
            Reference<container::XEnumerationAccess>(doc.text, UNO_QUERY_THROW)->createEnumeration();
        Reference<text::XTextRange> before;
        while (each->hasMoreElements()) {
            Reference<uno::XInterface> part(each->nextElement(), UNO_QUERY);
            if (part == table) {
                // With paragraph P, table T and paragraph Q in that order, a position in T maps to
                // the end of P.
                if (before.is())
                    return before->getEnd();
                // The table opens the text, so the start of the first following element that
                // belongs to the main text is used, e.g. Q's start for T then Q.
                while (each->hasMoreElements()) {
                    Reference<text::XTextRange> after(each->nextElement(), UNO_QUERY);
                    if (after.is() && after->getText() == doc.text)
                        return after->getStart();
                }
                // No main-text element follows the table, so this falls through to the failure
                // below.
                break;
            }
            Reference<text::XTextRange> paragraph(part, UNO_QUERY);
            // Only paragraphs are remembered, so for P, T1, T2 a position in T2 still maps to the
            // end of P.
            if (paragraph.is() && Reference<lang::XServiceInfo>(part, UNO_QUERY_THROW)->supportsService(
                                      OUString("com.sun.star.text.Paragraph")))
                before = paragraph;
        }
    }
    // Reached for text outside the main text that is not a table found among its top-level
    // elements.
    raiseWord(QStringLiteral("The position lies outside the main text."));
}

long endOfText(const cDocState& doc)
{
    // The largest position, used as the upper bound when the selection's edges are moved.
    return doc.positionOf(doc.text->getEnd());
}

// Keeps the selection as it was while a layout question moves the view
// cursor about.
class cSelectionKeeper {
public:
    // mStart and mEnd are built from mView, which is declared before them and so is initialized
    // first.
    explicit cSelectionKeeper(const cDocState& doc)
        : mDoc(doc), mView(doc.viewCursor()), mStart(doc.copyOf(mView->getStart())), mEnd(doc.copyOf(mView->getEnd()))
    {
    }
    ~cSelectionKeeper()
    {
        // Going to the start and then extending to the end rebuilds the original span; exceptions
        // are swallowed because a destructor must not throw.
        try {
            mView->gotoRange(mStart->getStart(), false);
            mView->gotoRange(mEnd->getStart(), true);
        } catch (const uno::Exception&) {
            // the office went away; the operation itself reports that
        }
    }
    const Reference<text::XTextViewCursor>& view() const { return mView; }

private:
    const cDocState& mDoc;
    Reference<text::XTextViewCursor> mView;
    Reference<text::XTextCursor> mStart;
    Reference<text::XTextCursor> mEnd;
};

double horizontalPosition(const cDocState& doc)
{
    const cSelectionKeeper keep(doc);
    keep.view()->collapseToStart();
    // The view's X counts from the left edge of the text area, so the page style's left margin is
    // added before converting to points.
    const awt::Point at = keep.view()->getPosition();
    // the view measures from the left edge of the text area
    sal_Int32 margin = 0;
    doc.pageStyleAt(keep.view()->getStart())->getPropertyValue(OUString("LeftMargin")) >>= margin;
    return toPoints(at.X + margin);
}

// Distance of the selection's line below the top of its text column: the
// line's top against the page's first line, and 0 for a line that follows
// no line above it in the same column (the top line of a column).
double verticalPosition(const cDocState& doc)
{
    const cSelectionKeeper keep(doc);
    const Reference<text::XTextViewCursor>& view = keep.view();
    Reference<text::XPageCursor> pages(view, UNO_QUERY_THROW);
    Reference<view::XLineCursor> lines(view, UNO_QUERY_THROW);
    view->collapseToStart();
    // The line's top is read at the line's start so that any character on the line gives the same
    // value.
    lines->gotoStartOfLine(false);
    const sal_Int32 lineTop = view->getPosition().Y;
    const sal_Int16 page = pages->getPage();
    // goLeft fails only at the very start of the text, which is always the top of a column.
    bool columnTop = !view->goLeft(1, false);
    if (!columnTop) {
        const sal_Int32 previousTop = view->getPosition().Y;
        // The previous character lies on another page, or not higher than this line (the bottom of
        // the column to the left), so this line opens its column.
        columnTop = pages->getPage() != page || previousTop >= lineTop;
    }
    if (columnTop)
        return 0;
    // The page may have changed through goLeft, so the page is entered again and its first line
    // gives the reference top.
    pages->jumpToPage(page);
    pages->jumpToStartOfPage();
    const sal_Int32 pageTop = view->getPosition().Y;
    // Kept at least 1 so a later line never reads as 0, the column-top value; e.g. lineTop 3000
    // against pageTop 2500 gives toPoints(500).
    return toPoints(std::max<sal_Int32>(lineTop - pageTop, 1));
}

} // namespace

// --------------------------------------------------------------- selection

cWordSelection::cWordSelection(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

long cWordSelection::Start() const
{
    return mDoc->run("read the selection", [&] { return mDoc->positionOf(mDoc->viewCursor()->getStart()); });
}

long cWordSelection::End() const
{
    return mDoc->run("read the selection", [&] { return mDoc->positionOf(mDoc->viewCursor()->getEnd()); });
}

void cWordSelection::SetRange(long start, long end)
{
    mDoc->run("select a span", [&] {
        // The same cursor is passed as both the start and the end of the span to select.
        Reference<text::XTextCursor> span = mDoc->cursorOver(start, end);
        mDoc->selectSpan(span, span);
    });
}

void cWordSelection::setStart(long position)
{
    // The end stays unless the new start passes it; with 5..10, setStart(12) gives 12..12.
    const long end = End();
    SetRange(position, std::max(position, end));
}

void cWordSelection::setEnd(long position)
{
    const long start = Start();
    // The start stays unless the new end falls before it; with 5..10, setEnd(3) gives 3..3.
    SetRange(std::min(start, position), position);
}

QString cWordSelection::Text() const
{
    return mDoc->run("read the selected text", [&] { return fromOU(mDoc->viewCursor()->getString()); });
}

QString cWordSelection::Style() const
{
    return mDoc->run("read the selection's style", [&] {
        return fromOU(prop<OUString>(mDoc->selectionCursor(), "ParaStyleName"));
    });
}

void cWordSelection::setStyle(const QString& name)
{
    mDoc->run("give the selection the style \"" + name + "\"", [&] { mDoc->applyStyle(mDoc->selectionCursor(), name); });
}

double cWordSelection::SpaceBefore() const
{
    return mDoc->run("read the space before", [&] { return toPoints(prop<sal_Int32>(mDoc->selectionCursor(), "ParaTopMargin")); });
}

void cWordSelection::setSpaceBefore(double points)
{
    mDoc->run("set the space before", [&] { setProp(mDoc->selectionCursor(), "ParaTopMargin", uno::Any(toHmm(points))); });
}

long cWordSelection::Move(WdUnits unit, long count)
{
    // The unit is checked before the document is touched.
    checkUnit(unit);
    return mDoc->run("move the selection", [&] {
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        // A count of 0 collapses to the end and moves nothing.
        if (count >= 0)
            view->collapseToEnd();
        else
            view->collapseToStart();
        return moveCharacters(*mDoc, Reference<text::XTextCursor>(view.get()), count, false);
    });
}

long cWordSelection::MoveStart(WdUnits unit, long count)
{
    checkUnit(unit);
    const long start = Start();
    const long end = End();
    const long limit = mDoc->run("measure the document", [&] { return endOfText(*mDoc); });
    // Clamped to the text; with 3..8, limit 10 and count 9, wanted is 10, the selection becomes
    // 10..10 and 7 is returned, the distance actually moved.
    const long wanted = std::clamp(start + count, 0L, limit);
    SetRange(wanted, std::max(wanted, end));
    return wanted - start;
}

long cWordSelection::MoveEnd(WdUnits unit, long count)
{
    checkUnit(unit);
    const long start = Start();
    const long end = End();
    const long limit = mDoc->run("measure the document", [&] { return endOfText(*mDoc); });
    // Moving the end before the start pulls the start along; with 5..8 and count -6 the selection
    // becomes 2..2 and -6 is returned.
    const long wanted = std::clamp(end + count, 0L, limit);
    SetRange(std::min(start, wanted), wanted);
    return wanted - end;
}

void cWordSelection::Collapse(WdCollapseDirection direction)
{
    mDoc->run("collapse the selection", [&] {
        if (direction == wdCollapseStart)
            mDoc->viewCursor()->collapseToStart();
        else
            mDoc->viewCursor()->collapseToEnd();
    });
}

void cWordSelection::GoTo(WdGoToItem what, WdGoToDirection which, long count, const QString& name)
{
    switch (what) {
    case wdGoToBookmark:
        mDoc->run("go to the bookmark \"" + name + "\"", [&] {
            Reference<text::XTextViewCursor> view = mDoc->viewCursor();
            Reference<text::XPageCursor> pages(view, UNO_QUERY_THROW);
            // The special names are compared case-insensitively before any bookmark lookup, so a
            // bookmark with one of these names is never reached.
            if (name.compare("\\StartOfDoc", Qt::CaseInsensitive) == 0) {
                view->gotoStart(false);
            } else if (name.compare("\\EndOfDoc", Qt::CaseInsensitive) == 0) {
                view->gotoEnd(false);
            } else if (name.compare("\\Page", Qt::CaseInsensitive) == 0) {
                // the current page: from its first character to the first of
                // the next page (or the end of the text on the last page)
                // (a page that starts inside a table starts with the table)
                view->collapseToStart();
                const sal_Int16 page = pages->getPage();
                pages->jumpToStartOfPage();
                Reference<text::XTextCursor> start = mDoc->copyOf(inMainText(*mDoc, view->getStart()));
                Reference<text::XTextCursor> end;
                // jumpToNextPage fails on the last page; the page check also guards against a jump
                // that does not advance.
                if (pages->jumpToNextPage() && pages->getPage() > page) {
                    pages->jumpToStartOfPage();
                    end = mDoc->copyOf(inMainText(*mDoc, view->getStart()));
                } else {
                    // On the last page the span runs to the end of the main text.
                    end = mDoc->text->createTextCursor();
                    end->gotoEnd(false);
                }
                mDoc->selectSpan(start, end);
            } else {
                Reference<text::XBookmarksSupplier> supplier(mDoc->model, UNO_QUERY_THROW);
                Reference<container::XNameAccess> bookmarks = supplier->getBookmarks();
                // The failure stops the operation before anything is selected.
                if (!bookmarks->hasByName(toOU(name)))
                    raiseWord("The document has no bookmark named \"" + name + "\".");
                Reference<text::XTextContent> bookmark(bookmarks->getByName(toOU(name)), UNO_QUERY_THROW);
                // The bookmark's anchor becomes the selection; a bookmark without extent gives a
                // collapsed selection.
                mDoc->selectSpan(bookmark->getAnchor(), bookmark->getAnchor());
            }
        });
        return;
    case wdGoToPage:
        mDoc->run(QString("go to page %1").arg(count), [&] {
            Reference<text::XTextViewCursor> view = mDoc->viewCursor();
            Reference<text::XPageCursor> pages(view, UNO_QUERY_THROW);
            pages->jumpToLastPage();
            const sal_Int16 last = pages->getPage();
            // The page number is clamped to the pages present, so with 5 pages a count of 7 goes
            // to page 5 and 0 goes to page 1.
            pages->jumpToPage(sal_Int16(std::clamp<long>(count, 1, last)));
            pages->jumpToStartOfPage();
        });
        return;
    case wdGoToLine:
        // Checked before run, so an unsupported request never moves the view.
        if (which != wdGoToNext || count != 1)
            raiseWord("Only the next line can be gone to.");
        mDoc->run("go to the next line", [&] {
            // the next line in reading order: after the last line of a
            // column comes the top line of the next column
            Reference<text::XTextViewCursor> view = mDoc->viewCursor();
            Reference<view::XLineCursor> lines(view, UNO_QUERY_THROW);
            // Kept to put the selection back when no next line exists.
            Reference<text::XTextCursor> was = mDoc->copyOf(view);
            view->collapseToStart();
            lines->gotoStartOfLine(false);
            Reference<text::XTextCursor> lineStart = mDoc->copyOf(view->getStart());
            lines->gotoEndOfLine(false);
            // One step right from the line's end reaches the next line, which after a column's
            // last line is the top of the next column.
            view->goRight(1, false);
            lines->gotoStartOfLine(false);
            Reference<text::XTextRangeCompare> compare(mDoc->text, UNO_QUERY_THROW);
            // compareRegionStarts gives 1 only when the old line's start lies before the new
            // position; otherwise the cursor did not advance and the old selection returns.
            if (compare->compareRegionStarts(lineStart->getStart(), view->getStart()) != 1)
                mDoc->selectSpan(was, was);
        });
        return;
    }
    raiseWord(QString("Going to item %1 is not supported.").arg(int(what)));
}

void cWordSelection::InsertBreak(WdBreakType type)
{
    mDoc->run("insert a break", [&] { mDoc->insertBreak(mDoc->selectionCursor(), type); });
}

void cWordSelection::InsertAfter(const QString& text)
{
    mDoc->run("insert text", [&] { mDoc->insertText(mDoc->selectionCursor(), text, true); });
}

void cWordSelection::InsertParagraphAfter()
{
    // The paragraph end is passed as "\n" through the same insertion as ordinary text.
    mDoc->run("insert a paragraph", [&] { mDoc->insertText(mDoc->selectionCursor(), "\n", true); });
}

void cWordSelection::TypeText(const QString& text)
{
    mDoc->run("type text", [&] {
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        // Selected text is cleared first, so typing replaces it as the header describes.
        if (!view->isCollapsed())
            view->setString(OUString());
        mDoc->insertText(Reference<text::XTextCursor>(view.get()), text, true);
        // Collapsing to the end leaves the insertion point behind the typed text.
        view->collapseToEnd();
    });
}

void cWordSelection::Copy()
{
    mDoc->run("copy the selection", [&] {
        Reference<datatransfer::XTransferableSupplier> supplier(mDoc->controller(), UNO_QUERY_THROW);
        // The controller's transferable captures the current selection into the session, leaving
        // the desktop clipboard alone.
        mDoc->session()->clipboard = supplier->getTransferable();
    });
}

cWordRange cWordSelection::Paste()
{
    return mDoc->run("paste", [&] {
        const auto session = mDoc->session();
        // Fails before the view is read when Copy was never called in this session.
        if (!session->clipboard.is())
            raiseWord("Nothing has been copied to paste.");
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        // The marks must be set before the insertion; afterwards their start and end bound the
        // pasted content.
        const cInsertionMarks marks(*mDoc, view->getStart(), view->getEnd());
        Reference<datatransfer::XTransferableSupplier> supplier(mDoc->controller(), UNO_QUERY_THROW);
        supplier->insertTransferable(session->clipboard);
        auto state = std::make_shared<cRangeState>();
        state->cursor = marks.start();
        // The range spans from the start mark to the end mark's start, so no character positions
        // are counted.
        state->cursor->gotoRange(marks.end()->getStart(), true);
        return cWordRange(mDoc, state);
    });
}

long cWordSelection::Delete(WdUnits unit, long count)
{
    checkUnit(unit);
    return mDoc->run("delete text", [&] { return mDoc->deleteSpan(mDoc->selectionCursor(), count); });
}

double cWordSelection::Information(WdInformation type) const
{
    return mDoc->run(QString("tell information %1 of the selection").arg(int(type)), [&]() -> double {
        switch (type) {
        case wdActiveEndPageNumber: {
            // The keeper puts the selection back after the collapse, so asking for the end's page
            // leaves the selection whole.
            const cSelectionKeeper keep(*mDoc);
            keep.view()->collapseToEnd();
            return Reference<text::XPageCursor>(keep.view(), UNO_QUERY_THROW)->getPage();
        }
        case wdNumberOfPagesInDocument:
        {
            return mDoc->pageCount();
        }
        case wdHorizontalPositionRelativeToPage:
            return horizontalPosition(*mDoc);
        case wdVerticalPositionRelativeToTextBoundary:
            return verticalPosition(*mDoc);
        case wdWithInTable: {
            // A non-empty TextTable property on the selection cursor means the selection's start
            // lies in a table.
            Reference<beans::XPropertySet> props(mDoc->selectionCursor(), UNO_QUERY_THROW);
            Reference<text::XTextTable> table;
            props->getPropertyValue(OUString("TextTable")) >>= table;
            return table.is() ? 1 : 0;
        }
        }
        // Reached for every type without a case above; the failure also ends the lambda without a
        // return value.
        raiseWord(QString("Information %1 is not supported.").arg(int(type)));
    });
}

void cWordSelection::FontShrink()
{
    mDoc->run("make the font smaller", [&] { mDoc->stepFontSize(false); });
}

void cWordSelection::FontGrow()
{
    mDoc->run("make the font larger", [&] { mDoc->stepFontSize(true); });
}

cWordRange cWordSelection::Range() const
{
    return mDoc->run("read the selection", [&] {
        auto state = std::make_shared<cRangeState>();
        // A copy, so the returned range moves independently of later changes to the selection.
        state->cursor = mDoc->copyOf(mDoc->selectionCursor());
        return cWordRange(mDoc, state);
    });
}

cWordFind cWordSelection::Find() const
{
    // Creating the search does not touch the document; it only shares the document state.
    return cWordFind(mDoc);
}

QList<cWordInlineShape> cWordSelection::InlineShapes() const
{
    return mDoc->run("list the selected pictures", [&] { return mDoc->inlineShapesIn(mDoc->selectionCursor()); });
}
