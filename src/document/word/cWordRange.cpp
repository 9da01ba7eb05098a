#include "document/word/cWordRange.h"

#include "document/word/cWordFragment.h"
#include "document/word/wordImpl.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XLineCursor.hpp>

#include <QDir>
#include <QTemporaryFile>

#include <optional>

using namespace css;
using namespace wordImpl;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

template <class T>
T prop(const Reference<text::XTextCursor>& cursor, const char* name)
{
    T value{};
    Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW)->getPropertyValue(OUString::createFromAscii(name)) >>= value;
    return value;
}

void setProp(const Reference<text::XTextCursor>& cursor, const char* name, const uno::Any& value)
{
    Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW)->setPropertyValue(OUString::createFromAscii(name), value);
}

long endOfText(const cDocState& doc)
{
    return doc.positionOf(doc.text->getEnd());
}

// Moves the cursor count characters (backwards when negative); returns how
// many it moved.
long moveCharacters(const cDocState& doc, const Reference<text::XTextCursor>& cursor, long count, bool expand)
{
    if (count == 0)
        return 0;
    if (std::abs(count) == 1)
        return (count > 0 ? cursor->goRight(1, expand) : cursor->goLeft(1, expand)) ? count : 0;
    const long before = doc.positionOf(cursor->getEnd());
    for (long rest = std::abs(count); rest > 0;) {
        const sal_Int16 step = sal_Int16(std::min(rest, 32767L));
        if (!(count > 0 ? cursor->goRight(step, expand) : cursor->goLeft(step, expand)))
            break;
        rest -= step;
    }
    return doc.positionOf(cursor->getEnd()) - before;
}

void checkUnit(WdUnits unit)
{
    if (unit != wdCharacter)
        raiseWord(QString("Moving the selection by unit %1 is not supported; only by characters.").arg(int(unit)));
}

// Keeps the selection as it was while a layout question moves the view
// cursor about.
class cSelectionKeeper {
public:
    explicit cSelectionKeeper(const cDocState& doc)
        : mDoc(doc), mView(doc.viewCursor()), mStart(doc.copyOf(mView->getStart())), mEnd(doc.copyOf(mView->getEnd()))
    {
    }
    ~cSelectionKeeper()
    {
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
    lines->gotoStartOfLine(false);
    const sal_Int32 lineTop = view->getPosition().Y;
    const sal_Int16 page = pages->getPage();
    bool columnTop = !view->goLeft(1, false);
    if (!columnTop) {
        const sal_Int32 previousTop = view->getPosition().Y;
        columnTop = pages->getPage() != page || previousTop >= lineTop;
    }
    if (columnTop)
        return 0;
    pages->jumpToPage(page);
    pages->jumpToStartOfPage();
    const sal_Int32 pageTop = view->getPosition().Y;
    return toPoints(std::max<sal_Int32>(lineTop - pageTop, 1));
}

} // namespace

// ------------------------------------------------------------ inline shape

cWordInlineShape::cWordInlineShape(std::shared_ptr<cShapeState> state) : mState(std::move(state)) {}

namespace {

std::shared_ptr<cDocState> docOf(const cShapeState& state)
{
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
            wanted.Height = std::max<sal_Int32>(1, *height);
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
    return mState->naturalHeight > 0 ? 100.0 * shapeSize(*mState).Height / mState->naturalHeight : 100.0;
}

void cWordInlineShape::setScaleHeight(double percent)
{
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
        Reference<text::XTextCursor> span = mDoc->copyOf(from.mState->cursor->getStart());
        span->gotoRange(to.mState->cursor->getEnd(), true);
        mState->cursor = span;
    });
}

cWordRange cWordRange::Duplicate() const
{
    return mDoc->run("duplicate a range", [&] {
        auto state = std::make_shared<cRangeState>();
        state->cursor = mDoc->copyOf(mState->cursor);
        return cWordRange(mDoc, state);
    });
}

long cWordRange::MoveStart(WdUnits unit, long count)
{
    checkUnit(unit);
    return mDoc->run("move a range's start", [&]() -> long {
        Reference<text::XTextCursor> start = mDoc->copyOf(mState->cursor->getStart());
        Reference<text::XTextRange> end = mState->cursor->getEnd();
        long moved = 0;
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
    const long end = End();
    SetRange(position, std::max(position, end));
}

void cWordRange::setEnd(long position)
{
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
    return mDoc->run("read the font size", [&] { return double(prop<float>(mDoc->copyOf(mState->cursor->getStart()), "CharHeight")); });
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
        if (cursor->isCollapsed())
            return false;
        Reference<text::XParagraphCursor> end(cursor->getText()->createTextCursorByRange(cursor->getEnd()),
                                              UNO_QUERY_THROW);
        if (!end->isStartOfParagraph())
            return false;
        end->goLeft(1, true);
        end->setString(OUString());
        return true;
    });
}

namespace {

// Lets the views follow a document again whatever happens meanwhile.
class cControllerLock {
public:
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
        QTemporaryFile file(QDir::tempPath() + "/sorvand-fragment-XXXXXX.odt");
        if (!file.open())
            raiseWord("No temporary file for the text to insert can be made in " + QDir::tempPath() + ".");
        file.write(fragment.toOdt());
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
            if (anchor->getText() == cursor->getText() && compare->compareRegionStarts(anchor, cursor->getStart()) == 0
                && compare->compareRegionEnds(anchor, cursor->getEnd()) == 0)
                standing << fromOU(name);
        }
        mDoc->insertFile(cursor, file.fileName(), "writer8");
        // the span is kept by the characters beside it while the slots fill
        const cInsertionMarks marks(*mDoc, cursor->getStart(), cursor->getEnd());
        for (const QString& name : standing) {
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
            if (found->getCount() != fragment.fills().size())
                raiseWord(QString("The inserted text holds %1 of its %2 places to fill.")
                              .arg(found->getCount())
                              .arg(fragment.fills().size()));
            Reference<text::XText> text = cursor->getText();
            for (qsizetype k = 0; k < fragment.fills().size(); ++k) {
                Reference<text::XTextRange> mark(found->getByIndex(sal_Int32(k)), UNO_QUERY_THROW);
                auto state = std::make_shared<cRangeState>();
                state->cursor = text->createTextCursorByRange(mark->getEnd());
                cWordRange range(mDoc, state);
                fragment.fills().at(k)(range);
            }
            replaceable->replaceAll(Reference<util::XSearchDescriptor>(descriptor.get()));
        }
        cursor->gotoRange(marks.start()->getStart(), false);
        cursor->gotoRange(marks.end()->getStart(), true);
    });
}

void cWordRange::Collapse(WdCollapseDirection direction)
{
    mDoc->run("collapse a range", [&] {
        if (direction == wdCollapseStart)
            mState->cursor->collapseToStart();
        else
            mState->cursor->collapseToEnd();
    });
}

long cWordRange::Move(WdUnits unit, long count)
{
    return mDoc->run("move a range", [&]() -> long {
        if (count >= 0)
            mState->cursor->collapseToEnd();
        else
            mState->cursor->collapseToStart();
        if (unit == wdParagraph) {
            Reference<text::XParagraphCursor> paragraphs(mState->cursor, UNO_QUERY_THROW);
            long moved = 0;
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
        Reference<text::XTextRange> found(searchable->findNext(view->getStart(), Reference<util::XSearchDescriptor>(descriptor.get())), UNO_QUERY);
        if (!found.is() && Wrap == wdFindContinue)
            found.set(searchable->findFirst(descriptor), UNO_QUERY);
        if (!found.is())
            return false;
        if (replace == wdReplaceOne)
            found->setString(toOU(ReplacementText));
        mDoc->selectSpan(found, found);
        return true;
    });
}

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
        Reference<text::XTextCursor> span = mDoc->cursorOver(start, end);
        mDoc->selectSpan(span, span);
    });
}

void cWordSelection::setStart(long position)
{
    const long end = End();
    SetRange(position, std::max(position, end));
}

void cWordSelection::setEnd(long position)
{
    const long start = Start();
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
    checkUnit(unit);
    return mDoc->run("move the selection", [&] {
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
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
            if (name.compare("\\StartOfDoc", Qt::CaseInsensitive) == 0) {
                view->gotoStart(false);
            } else if (name.compare("\\EndOfDoc", Qt::CaseInsensitive) == 0) {
                view->gotoEnd(false);
            } else if (name.compare("\\Page", Qt::CaseInsensitive) == 0) {
                // the current page: from its first character to the first of
                // the next page (or the end of the text on the last page)
                view->collapseToStart();
                const sal_Int16 page = pages->getPage();
                pages->jumpToStartOfPage();
                Reference<text::XTextCursor> start = mDoc->copyOf(view->getStart());
                Reference<text::XTextCursor> end;
                if (pages->jumpToNextPage() && pages->getPage() > page) {
                    pages->jumpToStartOfPage();
                    end = mDoc->copyOf(view->getStart());
                } else {
                    end = mDoc->text->createTextCursor();
                    end->gotoEnd(false);
                }
                mDoc->selectSpan(start, end);
            } else {
                Reference<text::XBookmarksSupplier> supplier(mDoc->model, UNO_QUERY_THROW);
                Reference<container::XNameAccess> bookmarks = supplier->getBookmarks();
                if (!bookmarks->hasByName(toOU(name)))
                    raiseWord("The document has no bookmark named \"" + name + "\".");
                Reference<text::XTextContent> bookmark(bookmarks->getByName(toOU(name)), UNO_QUERY_THROW);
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
            pages->jumpToPage(sal_Int16(std::clamp<long>(count, 1, last)));
            pages->jumpToStartOfPage();
        });
        return;
    case wdGoToLine:
        if (which != wdGoToNext || count != 1)
            raiseWord("Only the next line can be gone to.");
        mDoc->run("go to the next line", [&] {
            // the next line in reading order: after the last line of a
            // column comes the top line of the next column
            Reference<text::XTextViewCursor> view = mDoc->viewCursor();
            Reference<view::XLineCursor> lines(view, UNO_QUERY_THROW);
            Reference<text::XTextCursor> was = mDoc->copyOf(view);
            view->collapseToStart();
            lines->gotoStartOfLine(false);
            Reference<text::XTextCursor> lineStart = mDoc->copyOf(view->getStart());
            lines->gotoEndOfLine(false);
            view->goRight(1, false);
            lines->gotoStartOfLine(false);
            Reference<text::XTextRangeCompare> compare(mDoc->text, UNO_QUERY_THROW);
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
    mDoc->run("insert a paragraph", [&] { mDoc->insertText(mDoc->selectionCursor(), "\n", true); });
}

void cWordSelection::TypeText(const QString& text)
{
    mDoc->run("type text", [&] {
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        if (!view->isCollapsed())
            view->setString(OUString());
        mDoc->insertText(Reference<text::XTextCursor>(view.get()), text, true);
        view->collapseToEnd();
    });
}

void cWordSelection::Copy()
{
    mDoc->run("copy the selection", [&] {
        Reference<datatransfer::XTransferableSupplier> supplier(mDoc->controller(), UNO_QUERY_THROW);
        mDoc->session()->clipboard = supplier->getTransferable();
    });
}

cWordRange cWordSelection::Paste()
{
    return mDoc->run("paste", [&] {
        const auto session = mDoc->session();
        if (!session->clipboard.is())
            raiseWord("Nothing has been copied to paste.");
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        const cInsertionMarks marks(*mDoc, view->getStart(), view->getEnd());
        Reference<datatransfer::XTransferableSupplier> supplier(mDoc->controller(), UNO_QUERY_THROW);
        supplier->insertTransferable(session->clipboard);
        auto state = std::make_shared<cRangeState>();
        state->cursor = marks.start();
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
            Reference<beans::XPropertySet> props(mDoc->selectionCursor(), UNO_QUERY_THROW);
            Reference<text::XTextTable> table;
            props->getPropertyValue(OUString("TextTable")) >>= table;
            return table.is() ? 1 : 0;
        }
        }
        raiseWord(QString("Information %1 is not supported.").arg(int(type)));
    });
}

bool cWordSelection::GoToColumnTop(double rightOf, int lastPage, long maxLines)
{
    return mDoc->run("look for the top line of a column", [&] {
        Reference<text::XTextViewCursor> view = mDoc->viewCursor();
        Reference<text::XPageCursor> pages(view, UNO_QUERY_THROW);
        Reference<view::XLineCursor> lines(view, UNO_QUERY_THROW);
        Reference<beans::XPropertySet> viewProps(view, UNO_QUERY_THROW);

        view->collapseToStart();
        lines->gotoStartOfLine(false);
        // what the line before the first one looked at ends on
        sal_Int16 previousPage = 0;
        sal_Int32 previousTop = 0;
        Reference<text::XTextCursor> firstLine = mDoc->copyOf(view->getStart());
        const bool atTextStart = !view->goLeft(1, false);
        if (!atTextStart) {
            previousTop = view->getPosition().Y;
            previousPage = pages->getPage();
            view->gotoRange(firstLine->getStart(), false);
        }
        bool first = atTextStart;

        // the left margin of the page style in use, read again when the
        // page changes
        sal_Int16 marginPage = 0;
        sal_Int32 margin = 0;
        awt::Point at = view->getPosition();
        sal_Int16 page = pages->getPage();
        for (long looked = 1;; ++looked) {
            if (lastPage > 0 && page > lastPage)
                return false;
            const bool columnTop = first || page != previousPage || previousTop >= at.Y;
            first = false;
            if (columnTop) {
                if (page != marginPage) {
                    mDoc->pageStyleAt(view->getStart())->getPropertyValue(OUString("LeftMargin")) >>= margin;
                    marginPage = page;
                }
                Reference<text::XTextTable> table;
                viewProps->getPropertyValue(OUString("TextTable")) >>= table;
                if (!table.is() && toPoints(at.X + margin) > rightOf)
                    return true;
            }
            if (looked >= maxLines)
                return false;
            previousTop = at.Y;
            previousPage = page;
            // on to the next line, as GoTo next line goes; a line start in
            // the same place means there is none (the fewer calls, the
            // faster the walk)
            lines->gotoEndOfLine(false);
            const bool moved = view->goRight(1, false);
            lines->gotoStartOfLine(false);
            if (!moved)
                return false;
            const awt::Point next = view->getPosition();
            const sal_Int16 nextPage = pages->getPage();
            if (next.X == at.X && next.Y == at.Y && nextPage == page)
                return false;
            at = next;
            page = nextPage;
        }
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
        state->cursor = mDoc->copyOf(mDoc->selectionCursor());
        return cWordRange(mDoc, state);
    });
}

cWordFind cWordSelection::Find() const
{
    return cWordFind(mDoc);
}

QList<cWordInlineShape> cWordSelection::InlineShapes() const
{
    return mDoc->run("list the selected pictures", [&] { return mDoc->inlineShapesIn(mDoc->selectionCursor()); });
}
