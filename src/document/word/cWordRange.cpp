/*
 * Implements ranges, inline pictures and find over LibreOffice text cursors. A cWordRange holds a
 * shared cRangeState whose cursor is its span, a cWordInlineShape a shared cShapeState with the
 * picture's shape, and a cWordFind a search over one document. Each call goes through the document
 * state's run with a description of the action, and many of them put a new cursor into
 * mState->cursor rather than moving the old one; Duplicate gives a range a state of its own.
 * Positions go through positionOf and cursorOver, sizes through toPoints and toHmm. InsertFragment
 * takes a prepared cWordFragment in as one ODT file, then lets each slot's fill write behind its
 * mark.
 */
#include "document/word/cWordRange.h"

#include "document/word/cWordFragment.h"
#include "document/word/wordImpl.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XTextColumns.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <QDir>
#include <QTemporaryFile>

#include <optional>

using namespace css;
using namespace wordImpl;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// Whether a table stands in the span, whole or in part.
bool containsTable(const Reference<text::XTextCursor>& span)
{
    // Enumerates the paragraphs and tables that make up the span, one element each.
    Reference<container::XEnumerationAccess> parts(span, UNO_QUERY_THROW);
    Reference<container::XEnumeration> each = parts->createEnumeration();
    while (each->hasMoreElements()) {
        Reference<lang::XServiceInfo> part(each->nextElement(), UNO_QUERY);
        if (part.is() && part->supportsService(OUString("com.sun.star.text.TextTable")))
            return true;
    }
    return false;
}

} // namespace

// ------------------------------------------------------------ inline shape

cWordInlineShape::cWordInlineShape(std::shared_ptr<cShapeState> state) : mState(std::move(state)) {}

namespace {

std::shared_ptr<cDocState> docOf(const cShapeState& state)
{
    // The shape keeps only a weak hold on its document, so once the document is gone each picture
    // call fails here.
    auto doc = state.doc.lock();
    if (!doc)
        raiseWord("The picture's document is no longer open.");
    return doc;
}

awt::Size shapeSize(const cShapeState& state)
{
    return docOf(state)->run("read the picture's size", [&] {
        awt::Size size;
        state.shape->getPropertyValue(OUString("Size")) >>= size;
        return size;
    });
}

// Sets one side; the other follows the current proportions while locked.
void resize(cShapeState& state, std::optional<sal_Int32> width, std::optional<sal_Int32> height)
{
    docOf(state)->run("resize the picture", [&] {
        awt::Size size;
        state.shape->getPropertyValue(OUString("Size")) >>= size;
        awt::Size wanted = size;
        if (height) {
            // A side never goes below 1.
            wanted.Height = std::max<sal_Int32>(1, *height);
            // With the lock on, the other side scales by the same factor from the current size:
            // 4000 × 2000 set to height 1000 becomes 2000 × 1000. A current side of 0 leaves the
            // other side as it was.
            if (state.lockAspectRatio && size.Height > 0)
                wanted.Width = sal_Int32(double(size.Width) * wanted.Height / size.Height + 0.5);
        }
        if (width) {
            wanted.Width = std::max<sal_Int32>(1, *width);
            if (state.lockAspectRatio && size.Width > 0)
                wanted.Height = sal_Int32(double(size.Height) * wanted.Width / size.Width + 0.5);
        }
        state.shape->setPropertyValue(OUString("Size"), uno::Any(wanted));
    });
}

} // namespace

double cWordInlineShape::Height() const { return toPoints(shapeSize(*mState).Height); }
void cWordInlineShape::setHeight(double points) { resize(*mState, std::nullopt, toHmm(points)); }
double cWordInlineShape::Width() const { return toPoints(shapeSize(*mState).Width); }
void cWordInlineShape::setWidth(double points) { resize(*mState, toHmm(points), std::nullopt); }

double cWordInlineShape::ScaleHeight() const
{
    // Percent of the natural height: natural 2000 and current 1000 give 50; an unknown natural
    // height (0) reads as 100.
    return mState->naturalHeight > 0 ? 100.0 * shapeSize(*mState).Height / mState->naturalHeight : 100.0;
}

void cWordInlineShape::setScaleHeight(double percent)
{
    // 75 percent of a natural height of 2000 asks for 1500; with the lock on, the width follows.
    resize(*mState, std::nullopt, sal_Int32(mState->naturalHeight * percent / 100.0 + 0.5));
}

double cWordInlineShape::ScaleWidth() const
{
    return mState->naturalWidth > 0 ? 100.0 * shapeSize(*mState).Width / mState->naturalWidth : 100.0;
}

void cWordInlineShape::setScaleWidth(double percent)
{
    resize(*mState, sal_Int32(mState->naturalWidth * percent / 100.0 + 0.5), std::nullopt);
}

bool cWordInlineShape::LockAspectRatio() const { return mState->lockAspectRatio; }
// Only the flag changes; it affects the next resize, not the current size.
void cWordInlineShape::setLockAspectRatio(bool value) { mState->lockAspectRatio = value; }

// ------------------------------------------------------------------- range

cWordRange::cWordRange(std::shared_ptr<cDocState> doc, std::shared_ptr<cRangeState> state)
    : mDoc(std::move(doc)), mState(std::move(state))
{
}

long cWordRange::Start() const
{
    return mDoc->run("read a range", [&] { return mDoc->positionOf(mState->cursor->getStart()); });
}

long cWordRange::End() const
{
    return mDoc->run("read a range", [&] { return mDoc->positionOf(mState->cursor->getEnd()); });
}

void cWordRange::SetRange(const cWordRange& from, const cWordRange& to)
{
    mDoc->run("move a range", [&] {
        // The new span runs from the start of from to the end of to; it replaces this range's
        // cursor and leaves from and to as they are.
        Reference<text::XTextCursor> span = mDoc->copyOf(from.mState->cursor->getStart());
        span->gotoRange(to.mState->cursor->getEnd(), true);
        mState->cursor = span;
    });
}

cWordRange cWordRange::Duplicate() const
{
    return mDoc->run("duplicate a range", [&] {
        auto state = std::make_shared<cRangeState>();
        // A new state with its own cursor copy, so moving the duplicate leaves this range alone.
        state->cursor = mDoc->copyOf(mState->cursor);
        return cWordRange(mDoc, state);
    });
}

long cWordRange::MoveStart(WdUnits unit, long count)
{
    // The unit is checked before any office call.
    checkUnit(unit);
    return mDoc->run("move a range's start", [&]() -> long {
        Reference<text::XTextCursor> start = mDoc->copyOf(mState->cursor->getStart());
        Reference<text::XTextRange> end = mState->cursor->getEnd();
        long moved = 0;
        // Steps one character at a time and stops early at the document's edge, so moved counts
        // the steps actually taken.
        while (moved < std::abs(count) && (count > 0 ? start->goRight(1, false) : start->goLeft(1, false)))
            ++moved;
        Reference<text::XTextRangeCompare> compare(mDoc->text, UNO_QUERY_THROW);
        Reference<text::XTextCursor> span = mDoc->copyOf(start->getStart());
        // A start moved beyond the end takes the end along.
        if (compare->compareRegionStarts(start->getStart(), end) == 1)
            span->gotoRange(end, true);
        mState->cursor = span;
        return count > 0 ? moved : -moved;
    });
}

long cWordRange::MoveEnd(WdUnits unit, long count)
{
    checkUnit(unit);
    return mDoc->run("move a range's end", [&]() -> long {
        Reference<text::XTextCursor> end = mDoc->copyOf(mState->cursor->getEnd());
        long moved = 0;
        while (moved < std::abs(count) && (count > 0 ? end->goRight(1, false) : end->goLeft(1, false)))
            ++moved;
        Reference<text::XTextRangeCompare> compare(mDoc->text, UNO_QUERY_THROW);
        Reference<text::XTextCursor> span = mDoc->copyOf(mState->cursor->getStart());
        // Here 1 means the moved end lies before the start, and the range collapses at the new
        // end: 10–20 moved by −15 becomes 5–5 and returns −15.
        if (compare->compareRegionStarts(end->getStart(), span->getStart()) == 1)
            span = mDoc->copyOf(end->getStart()); // an end moved before the start takes the start along
        else
            span->gotoRange(end->getStart(), true);
        mState->cursor = span;
        return count > 0 ? moved : -moved;
    });
}

void cWordRange::SetRange(long start, long end)
{
    mDoc->run("move a range", [&] { mState->cursor = mDoc->cursorOver(start, end); });
}

void cWordRange::setStart(long position)
{
    // The end is read in a call of its own, before the move; a start past the end collapses the
    // range there: 10–20 with start 30 becomes 30–30.
    const long end = End();
    SetRange(position, std::max(position, end));
}

void cWordRange::setEnd(long position)
{
    // An end before the start collapses the range at the new end: 15–20 with end 5 becomes 5–5.
    const long start = Start();
    SetRange(std::min(start, position), position);
}

QString cWordRange::Text() const
{
    return mDoc->run("read a range's text", [&] { return fromOU(mState->cursor->getString()); });
}

void cWordRange::setText(const QString& text)
{
    mDoc->run("write a range's text", [&] {
        // The span is emptied first, then the text goes in with true, the flag InsertAfter passes.
        mState->cursor->setString(OUString());
        mDoc->insertText(mState->cursor, text, true);
    });
}

QString cWordRange::Style() const
{
    return mDoc->run("read a range's style", [&] { return fromOU(prop<OUString>(mState->cursor, "ParaStyleName")); });
}

void cWordRange::setStyle(const QString& name)
{
    mDoc->run("give a range the style \"" + name + "\"", [&] { mDoc->applyStyle(mState->cursor, name); });
}

double cWordRange::SpaceBefore() const
{
    return mDoc->run("read the space before", [&] { return toPoints(prop<sal_Int32>(mState->cursor, "ParaTopMargin")); });
}

void cWordRange::setSpaceBefore(double points)
{
    mDoc->run("set the space before", [&] { setProp(mState->cursor, "ParaTopMargin", uno::Any(toHmm(points))); });
}

double cWordRange::FontSize() const
{
    // Read at a collapsed copy of the start, so the value is the one at the range's first
    // position, not a mix over the span.
    return mDoc->run("read the font size", [&] { return double(prop<float>(mDoc->copyOf(mState->cursor->getStart()), "CharHeight")); });
}

void cWordRange::RestyleParagraphs(const QString& name)
{
    mDoc->run("give a range the style \"" + name + "\"", [&] {
        // After the style is applied, the listed direct properties are reset to default, so their
        // values come from the style instead of formatting left over on the span.
        mDoc->applyStyle(mState->cursor, name);
        Reference<beans::XPropertyState> state(mState->cursor, UNO_QUERY_THROW);
        for (const char* property : {"CharFontName", "CharHeight", "CharColor", "ParaTopMargin", "ParaBottomMargin",
                                     "ParaLineSpacing", "ParaKeepTogether", "ParaSplit"})
            state->setPropertyToDefault(OUString::createFromAscii(property));
    });
}

long cWordRange::BreakParagraphsAtBlankLines()
{
    return mDoc->run("part paragraphs at blank lines", [&] {
        // every place is marked before the first change: cursors follow the
        // edits, counted positions would not
        std::vector<Reference<text::XTextCursor>> blanks;
        Reference<container::XEnumerationAccess> parts(mState->cursor, UNO_QUERY_THROW);
        Reference<container::XEnumeration> each = parts->createEnumeration();
        while (each->hasMoreElements()) {
            Reference<lang::XServiceInfo> part(each->nextElement(), UNO_QUERY);
            if (!part.is() || !part->supportsService(OUString("com.sun.star.text.Paragraph")))
                continue;
            Reference<text::XTextRange> paragraph(part, UNO_QUERY_THROW);
            const QString text = fromOU(paragraph->getString());
            // Searching again from at + 2 counts pairs without overlap: "\n\n\n\n" gives two
            // breaks, "\n\n\n" one.
            for (qsizetype at = text.indexOf(QStringLiteral("\n\n")); at >= 0;
                 at = text.indexOf(QStringLiteral("\n\n"), at + 2)) {
                Reference<text::XTextCursor> blank = mDoc->copyOf(paragraph->getStart());
                // goRight takes a 16-bit count, so pairs more than 32000 characters into a
                // paragraph are skipped, as is a pair the cursor cannot reach or select.
                if (at > 32000 || (at > 0 && !blank->goRight(sal_Int16(at), false)) || !blank->goRight(2, true))
                    continue;
                blanks.push_back(blank);
            }
        }
        for (const Reference<text::XTextCursor>& blank : blanks)
            blank->getText()->insertControlCharacter(blank.get(), text::ControlCharacter::PARAGRAPH_BREAK, true);
        return long(blanks.size());
    });
}

double cWordRange::ColumnWidth() const
{
    return mDoc->run("read the width of a column", [&] {
        // The page style in force at the range's start gives the page width, margins and columns.
        Reference<beans::XPropertySet> page = mDoc->pageStyleAt(mState->cursor->getStart());
        sal_Int32 width = 0;
        sal_Int32 left = 0;
        sal_Int32 right = 0;
        page->getPropertyValue(OUString("Width")) >>= width;
        page->getPropertyValue(OUString("LeftMargin")) >>= left;
        page->getPropertyValue(OUString("RightMargin")) >>= right;
        // The width of the text area: the page less its left and right margins.
        const sal_Int32 text = width - left - right;
        sal_Int32 narrowest = text;
        Reference<text::XTextColumns> columns;
        page->getPropertyValue(OUString("TextColumns")) >>= columns;
        if (columns.is() && columns->getColumnCount() > 1) {
            Reference<beans::XPropertySet> settings(columns, UNO_QUERY_THROW);
            bool automatic = false;
            sal_Int32 distance = 0;
            settings->getPropertyValue(OUString("IsAutomatic")) >>= automatic;
            settings->getPropertyValue(OUString("AutomaticDistance")) >>= distance;
            const sal_Int16 count = columns->getColumnCount();
            if (automatic) {
                // columns of equal width, the distance between them
                narrowest = (text - (count - 1) * distance) / count;
            } else if (columns->getReferenceValue() > 0) {
                const double reference = columns->getReferenceValue();
                const uno::Sequence<text::TextColumn> list = columns->getColumns();
                for (sal_Int32 i = 0; i < list.getLength(); ++i) {
                    // Each column takes Width / reference of the text width, less its own margins:
                    // reference 1000 and Width 500 over a text width of 17000 give 8500 before
                    // margins. The narrowest column wins.
                    const sal_Int32 column =
                        sal_Int32(text * (list[i].Width / reference)) - list[i].LeftMargin - list[i].RightMargin;
                    narrowest = std::min(narrowest, column);
                }
            }
        }
        Reference<beans::XPropertySet> paragraph(mDoc->copyOf(mState->cursor->getStart()), UNO_QUERY_THROW);
        sal_Int32 indentLeft = 0;
        sal_Int32 indentRight = 0;
        paragraph->getPropertyValue(OUString("ParaLeftMargin")) >>= indentLeft;
        paragraph->getPropertyValue(OUString("ParaRightMargin")) >>= indentRight;
        // Only positive indents narrow the column; a negative indent does not widen it.
        return toPoints(narrowest - std::max(0, indentLeft) - std::max(0, indentRight));
    });
}

void cWordRange::InsertAfter(const QString& text)
{
    mDoc->run("insert text", [&] { mDoc->insertText(mState->cursor, text, true); });
}

void cWordRange::InsertBefore(const QString& text)
{
    mDoc->run("insert text", [&] { mDoc->insertText(mState->cursor, text, false); });
}

void cWordRange::InsertParagraphAfter()
{
    // A "\n" handed to insertText becomes a paragraph end.
    mDoc->run("insert a paragraph", [&] { mDoc->insertText(mState->cursor, "\n", true); });
}

void cWordRange::InsertBreak(WdBreakType type)
{
    mDoc->run("insert a break", [&] { mDoc->insertBreak(mState->cursor, type); });
}

void cWordRange::InsertFile(const QString& fileName)
{
    mDoc->run("insert the file " + fileName, [&] { mDoc->insertFile(mState->cursor, fileName); });
}

bool cWordRange::TrimParagraphEnd()
{
    return mDoc->run("remove a paragraph end", [&] {
        const Reference<text::XTextCursor>& cursor = mState->cursor;
        // A collapsed range holds no paragraph end to trim.
        if (cursor->isCollapsed())
            return false;
        // A new cursor at the range's end, so the range's own cursor is not moved by the checks
        // below.
        Reference<text::XParagraphCursor> end(cursor->getText()->createTextCursorByRange(cursor->getEnd()),
                                              UNO_QUERY_THROW);
        // The range must end right at a paragraph start, that is, just after a paragraph end it
        // includes.
        if (!end->isStartOfParagraph())
            return false;
        // a cursor moving left from the paragraph behind a table jumps the
        // whole table, which would go with the paragraph end
        end->goLeft(1, true);
        if (containsTable(Reference<text::XTextCursor>(end, UNO_QUERY_THROW)))
            return false;
        end->setString(OUString());
        return true;
    });
}

namespace {

// Lets the views follow a document again whatever happens meanwhile.
class cControllerLock {
public:
    // Built right after lockControllers, so each way out of InsertFragment, returned or thrown,
    // unlocks once; if locking itself throws, nothing is unlocked.
    explicit cControllerLock(Reference<frame::XModel> model) : mModel(std::move(model)) {}
    ~cControllerLock()
    {
        try {
            mModel->unlockControllers();
        } catch (const uno::Exception&) {
            // the office went away; the operation itself reports that
        }
    }

private:
    Reference<frame::XModel> mModel;
};

} // namespace

void cWordRange::InsertFragment(const cWordFragment& fragment)
{
    mDoc->run("insert prepared text", [&] {
        // The XXXXXX becomes a unique name; QTemporaryFile removes the file when it leaves scope,
        // after the insertion.
        QTemporaryFile file(QDir::tempPath() + "/sorvand-fragment-XXXXXX.odt");
        if (!file.open())
            raiseWord("No temporary file for the text to insert can be made in " + QDir::tempPath() + ".");
        file.write(fragment.toOdt());
        // Flushing puts every byte in the file before the office reads it by name.
        file.flush();
        // the office lays the text out once, when everything stands
        mDoc->model->lockControllers();
        const cControllerLock unlock(mDoc->model);
        Reference<text::XTextCursor>& cursor = mState->cursor;
        Reference<text::XBookmarksSupplier> supplier(mDoc->model, UNO_QUERY_THROW);
        Reference<container::XNameAccess> bookmarks = supplier->getBookmarks();
        // The office moves a bookmark standing where the file goes behind
        // the inserted text (or drops it with the empty paragraph the file
        // takes the place of); it is put back before the inserted text.
        if (!cursor->isCollapsed())
            cursor->setString(OUString());
        Reference<text::XTextRangeCompare> compare(cursor->getText(), UNO_QUERY_THROW);
        QStringList standing;
        for (const OUString& name : bookmarks->getElementNames()) {
            Reference<text::XTextRange> anchor =
                Reference<text::XTextContent>(bookmarks->getByName(name), UNO_QUERY_THROW)->getAnchor();
            // The anchor must be in the same text as the cursor, since the compare works only
            // within one text.
            if (anchor->getText() == cursor->getText() && compare->compareRegionStarts(anchor, cursor->getStart()) == 0
                && compare->compareRegionEnds(anchor, cursor->getEnd()) == 0)
                standing << fromOU(name);
        }
        // writer8 names the office's import filter for this format.
        mDoc->insertFile(cursor, file.fileName(), "writer8");
        // the span is kept by the characters beside it while the slots fill
        const cInsertionMarks marks(*mDoc, cursor->getStart(), cursor->getEnd());
        for (const QString& name : standing) {
            // A bookmark the office moved is removed first so its name is free; one it dropped is
            // just added again.
            if (bookmarks->hasByName(toOU(name))) {
                Reference<text::XTextContent> moved(bookmarks->getByName(toOU(name)), UNO_QUERY_THROW);
                moved->getAnchor()->getText()->removeTextContent(moved);
            }
            mDoc->addBookmark(name, cursor->getStart());
        }
        if (!fragment.fills().isEmpty()) {
            // Each fill goes behind its mark, inside any bookmark that starts
            // with the mark; the marks all go at the end, in one step.
            Reference<util::XReplaceable> replaceable(mDoc->model, UNO_QUERY_THROW);
            Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
            descriptor->setSearchString(toOU(cWordFragment::kSlotMark));
            descriptor->setReplaceString(OUString());
            Reference<container::XIndexAccess> found =
                replaceable->findAll(Reference<util::XSearchDescriptor>(descriptor.get()));
            // findAll searches the whole document, so marks lost in the insertion, or mark
            // characters already standing elsewhere, make the count differ and the fills cannot be
            // matched by position.
            if (found->getCount() != fragment.fills().size())
                raiseWord(QString("The inserted text holds %1 of its %2 places to fill.")
                              .arg(found->getCount())
                              .arg(fragment.fills().size()));
            Reference<text::XText> text = cursor->getText();
            for (qsizetype k = 0; k < fragment.fills().size(); ++k) {
                Reference<text::XTextRange> mark(found->getByIndex(sal_Int32(k)), UNO_QUERY_THROW);
                auto state = std::make_shared<cRangeState>();
                // Fill k gets a collapsed range just behind the k-th mark found, in document
                // order.
                state->cursor = text->createTextCursorByRange(mark->getEnd());
                cWordRange range(mDoc, state);
                fragment.fills().at(k)(range);
                // A fill reports its own failure; a dead office ends the filling at once.
                if (const auto session = mDoc->session(); !session->running())
                    session->raiseDead("fill the places of the inserted text");
            }
            replaceable->replaceAll(Reference<util::XSearchDescriptor>(descriptor.get()));
        }
        // The range is rebuilt from the two marks, so it covers the inserted text with whatever
        // the fills added.
        cursor->gotoRange(marks.start()->getStart(), false);
        cursor->gotoRange(marks.end()->getStart(), true);
    });
}

void cWordRange::Collapse(WdCollapseDirection direction)
{
    mDoc->run("collapse a range", [&] {
        // Any direction other than wdCollapseStart collapses to the end.
        if (direction == wdCollapseStart)
            mState->cursor->collapseToStart();
        else
            mState->cursor->collapseToEnd();
    });
}

long cWordRange::Move(WdUnits unit, long count)
{
    return mDoc->run("move a range", [&]() -> long {
        // A move forward starts from the end and a move back from the start, as a collapsed range.
        if (count >= 0)
            mState->cursor->collapseToEnd();
        else
            mState->cursor->collapseToStart();
        // wdParagraph is handled before checkUnit, so it is accepted here whatever checkUnit
        // allows.
        if (unit == wdParagraph) {
            Reference<text::XParagraphCursor> paragraphs(mState->cursor, UNO_QUERY_THROW);
            long moved = 0;
            // Stops early at the first or last paragraph; the result is the signed number of
            // paragraphs actually passed.
            while (moved < std::abs(count)
                   && (count > 0 ? paragraphs->gotoNextParagraph(false) : paragraphs->gotoPreviousParagraph(false)))
                ++moved;
            return count > 0 ? moved : -moved;
        }
        checkUnit(unit);
        return moveCharacters(*mDoc, mState->cursor, count, false);
    });
}

long cWordRange::Delete(WdUnits unit, long count)
{
    checkUnit(unit);
    return mDoc->run("delete text", [&] { return mDoc->deleteSpan(mState->cursor, count); });
}

QList<cWordInlineShape> cWordRange::InlineShapes() const
{
    return mDoc->run("list the pictures of a range", [&] { return mDoc->inlineShapesIn(mState->cursor); });
}

void cWordRange::Select()
{
    mDoc->run("select a range", [&] { mDoc->selectSpan(mState->cursor, mState->cursor); });
}

// -------------------------------------------------------------------- find

cWordFind::cWordFind(std::shared_ptr<cDocState> doc) : mDoc(std::move(doc)) {}

bool cWordFind::Execute(WdReplace replace)
{
    return mDoc->run("search for \"" + Text + "\"", [&] {
        // Replaces over the whole document and reports whether anything was replaced; Wrap and the
        // selection play no part here.
        if (replace == wdReplaceAll) {
            Reference<util::XReplaceable> replaceable(mDoc->model, UNO_QUERY_THROW);
            Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
            descriptor->setSearchString(toOU(Text));
            descriptor->setReplaceString(toOU(ReplacementText));
            return replaceable->replaceAll(Reference<util::XSearchDescriptor>(descriptor.get())) > 0;
        }
        Reference<util::XSearchable> searchable(mDoc->model, UNO_QUERY_THROW);
        Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
        descriptor->setSearchString(toOU(Text));
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        // The search starts at the start of the view cursor, where the user's selection or cursor
        // stands.
        Reference<text::XTextRange> found(searchable->findNext(view->getStart(), Reference<util::XSearchDescriptor>(descriptor.get())), UNO_QUERY);
        // With wdFindContinue a miss up to the end starts over at the first match in the document.
        if (!found.is() && Wrap == wdFindContinue)
            found.set(searchable->findFirst(descriptor), UNO_QUERY);
        if (!found.is())
            return false;
        // With wdReplaceOne the found text is replaced before it is selected.
        if (replace == wdReplaceOne)
            found->setString(toOU(ReplacementText));
        mDoc->selectSpan(found, found);
        return true;
    });
}
