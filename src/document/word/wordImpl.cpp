/*
 * Implements document operations on an office text document through UNO: mapping character
 * positions to text cursors, inserting text, breaks, files and pictures, deleting spans, styling,
 * bookmarks and page counts. A position is a character count from the start of the main text, with
 * each content anchored as a character counted as one; positionOf builds on lengthOf for this.
 * cursorAt, cursorOver, deleteSpan and moveCharacters move cursors in steps of at most 32767,
 * because the cursor moves take a 16-bit count. Insertions set up cInsertionMarks before changing
 * the text and read them afterwards, so the caller's cursor can be placed again over the inserted
 * content. Calls that need the office go through session(), which fails once the owning session is
 * gone.
 */
#include "document/word/wordImpl.h"

#include <com/sun/star/util/XRefreshable.hpp>

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace css;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace wordImpl {

namespace {

// True only for a text graphic object whose anchor is as-character; an anchor type that cannot be
// read keeps the at-paragraph default, so the content is rejected.
bool isInlinePicture(const Reference<uno::XInterface>& content)
{
    Reference<beans::XPropertySet> props(content, UNO_QUERY);
    Reference<lang::XServiceInfo> info(content, UNO_QUERY);
    if (!props.is() || !info.is() || !info->supportsService(OUString("com.sun.star.text.TextGraphicObject")))
        return false;
    text::TextContentAnchorType anchor = text::TextContentAnchorType_AT_PARAGRAPH;
    props->getPropertyValue(OUString("AnchorType")) >>= anchor;
    return anchor == text::TextContentAnchorType_AS_CHARACTER;
}

// Unlike isInlinePicture, this accepts any kind of content, such as a frame, as long as it has an
// AnchorType property set to as-character; lengthOf counts each such content as one character.
bool isAsCharacter(const Reference<uno::XInterface>& content)
{
    Reference<beans::XPropertySet> props(content, UNO_QUERY);
    if (!props.is() || !props->getPropertySetInfo()->hasPropertyByName(OUString("AnchorType")))
        return false;
    text::TextContentAnchorType anchor = text::TextContentAnchorType_AT_PARAGRAPH;
    props->getPropertyValue(OUString("AnchorType")) >>= anchor;
    return anchor == text::TextContentAnchorType_AS_CHARACTER;
}

// The contents (pictures, frames) anchored inside the span.
std::vector<Reference<text::XTextContent>> contentsIn(const Reference<text::XTextCursor>& span)
{
    std::vector<Reference<text::XTextContent>> result;
    Reference<container::XContentEnumerationAccess> access(span, UNO_QUERY);
    if (!access.is())
        return result;
    // Collects every text content the span enumerates; a span without content enumeration gives an
    // empty list.
    Reference<container::XEnumeration> items =
        access->createContentEnumeration(OUString("com.sun.star.text.TextContent"));
    while (items.is() && items->hasMoreElements()) {
        Reference<text::XTextContent> content(items->nextElement(), UNO_QUERY);
        if (content.is())
            result.push_back(content);
    }
    return result;
}

awt::Size naturalSize(const Reference<graphic::XGraphic>& graphic)
{
    Reference<beans::XPropertySet> props(graphic, UNO_QUERY_THROW);
    awt::Size size;
    // Size100thMM is the picture's size in hundredths of a millimetre, the unit the natural size
    // is kept in.
    props->getPropertyValue(OUString("Size100thMM")) >>= size;
    if (size.Width <= 0 || size.Height <= 0) {
        // pictures without a resolution report no size of their own
        awt::Size pixels;
        props->getPropertyValue(OUString("SizePixel")) >>= pixels;
        // Pixels are taken at 96 per inch, and an inch is 2540 hundredths of a millimetre, so a
        // 480-pixel width becomes 480 * 2540 / 96 = 12700, that is 127 mm.
        size.Width = sal_Int32(pixels.Width * 2540.0 / 96.0);
        size.Height = sal_Int32(pixels.Height * 2540.0 / 96.0);
    }
    return size;
}

} // namespace

// A single insertion point: both marks start from the same range and so bracket whatever is
// inserted there.
cInsertionMarks::cInsertionMarks(const cDocState& doc, const Reference<text::XTextRange>& at)
    : cInsertionMarks(doc, at, at)
{
}

cInsertionMarks::cInsertionMarks(const cDocState& doc, const Reference<text::XTextRange>& startAt,
                                 const Reference<text::XTextRange>& endAt)
    : mDoc(doc)
{
    Reference<text::XText> text = startAt->getText();
    mBefore = text->createTextCursorByRange(startAt);
    mAfter = text->createTextCursorByRange(endAt);
    // Each mark steps one character outward, so it rests on text the insertion does not touch.
    // When there is no such character, goLeft or goRight returns false and the flag records that
    // this edge is the very start or end of the text.
    mAtStart = !mBefore->goLeft(1, false);
    mAtEnd = !mAfter->goRight(1, false);
}

Reference<text::XTextCursor> cInsertionMarks::start() const
{
    // With no character before the insertion, the inserted content begins at the start of the main
    // text.
    if (mAtStart) {
        Reference<text::XTextCursor> c = mDoc.text->createTextCursor();
        c->gotoStart(false);
        return c;
    }
    // This steps the stored cursor back over the character set aside in the constructor, onto the
    // first inserted character; the cursor itself is moved, so every call shifts it once more.
    mBefore->goRight(1, false);
    return mBefore;
}

Reference<text::XTextCursor> cInsertionMarks::end() const
{
    if (mAtEnd) {
        Reference<text::XTextCursor> c = mDoc.text->createTextCursor();
        c->gotoEnd(false);
        return c;
    }
    mAfter->goLeft(1, false);
    return mAfter;
}

std::shared_ptr<cSession> cDocState::session() const
{
    // owner is weak, so the document does not keep its session alive; once the session is
    // destroyed, every call that needs it raises a failure.
    auto s = owner.lock();
    if (!s)
        raiseWord("The word processor of this document has been quit.");
    return s;
}

Reference<frame::XController> cDocState::controller() const
{
    return model->getCurrentController();
}

Reference<frame::XFrame> cDocState::frame() const
{
    Reference<frame::XController> c = controller();
    // A document with no current controller gives an empty frame rather than a failure.
    return c.is() ? c->getFrame() : Reference<frame::XFrame>();
}

Reference<text::XTextViewCursor> cDocState::viewCursor() const
{
    // The query is empty when the current controller supplies no view cursor; the failure is
    // raised then instead of using an empty reference.
    Reference<text::XTextViewCursorSupplier> supplier(controller(), UNO_QUERY);
    if (!supplier.is())
        raiseWord("The document is shown in print preview, where it has no selection.");
    return supplier->getViewCursor();
}

Reference<beans::XPropertySet> cDocState::pageStyleAt(const Reference<text::XTextRange>& at) const
{
    // The page style name is read as a property of a cursor copy of the range and then looked up
    // in the document's PageStyles family.
    Reference<beans::XPropertySet> cursor(copyOf(at), UNO_QUERY_THROW);
    OUString name;
    cursor->getPropertyValue(OUString("PageStyleName")) >>= name;
    Reference<style::XStyleFamiliesSupplier> families(model, UNO_QUERY_THROW);
    Reference<container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName(OUString("PageStyles")),
                                                 UNO_QUERY_THROW);
    return Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW);
}

Reference<beans::XPropertySet> cDocState::firstPageStyle() const
{
    return pageStyleAt(text->getStart());
}

long cDocState::positionOf(const Reference<text::XTextRange>& r) const
{
    // The position is the length of a cursor grown from the start of the main text to the start of
    // r, so contents anchored as characters count the same way as in lengthOf. A RuntimeException
    // from gotoRange is reported as a position outside the main text.
    Reference<text::XTextCursor> prefix = text->createTextCursor();
    prefix->gotoStart(false);
    try {
        prefix->gotoRange(r->getStart(), true);
    } catch (const uno::RuntimeException&) {
        raiseWord("The position lies outside the document's main text (in a frame, table, header or footer).");
    }
    return lengthOf(prefix);
}

long cDocState::lengthOf(const Reference<text::XTextCursor>& span) const
{
    long length = span->getString().getLength();
    // the text leaves out pictures standing as characters; each counts one
    Reference<text::XTextRange> end = span->getEnd();
    Reference<text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
    // A content counts only when its anchor starts before the span's end, since
    // compareRegionStarts returns 1 when its first range starts earlier. Contents anchored at the
    // end or after it add nothing.
    for (const auto& content : contentsIn(span)) {
        if (isAsCharacter(content) && compare->compareRegionStarts(content->getAnchor(), end) == 1)
            ++length;
    }
    return length;
}

Reference<text::XTextCursor> cDocState::cursorAt(long position) const
{
    Reference<text::XTextCursor> cursor = text->createTextCursor();
    cursor->gotoStart(false);
    // A negative position is treated as 0. Long distances are walked in bounded steps: position
    // 70000 takes 32767, 32767 and then 4466. A step that cannot be taken ends the walk.
    for (long rest = std::max(0L, position); rest > 0;) {
        const sal_Int16 step = sal_Int16(std::min(rest, 32767L));
        if (!cursor->goRight(step, false))
            break;
        rest -= step;
    }
    return cursor;
}

Reference<text::XTextCursor> cDocState::cursorOver(long start, long end) const
{
    // Reversed bounds are swapped, so cursorOver(10, 4) covers positions 4 to 10.
    if (end < start)
        std::swap(start, end);
    Reference<text::XTextCursor> cursor = cursorAt(start);
    // The cursor is expanded by end - start characters, in the same bounded steps as cursorAt.
    for (long rest = end - start; rest > 0;) {
        const sal_Int16 step = sal_Int16(std::min(rest, 32767L));
        if (!cursor->goRight(step, true))
            break;
        rest -= step;
    }
    return cursor;
}

Reference<text::XTextCursor> cDocState::copyOf(const Reference<text::XTextRange>& r) const
{
    // The result is a new cursor in r's own text, which may be other than the main text, over the
    // same range as r.
    return r->getText()->createTextCursorByRange(r);
}

void cDocState::selectSpan(const Reference<text::XTextRange>& start, const Reference<text::XTextRange>& end) const
{
    Reference<text::XTextViewCursor> view = viewCursor();
    // The view cursor collapses onto the beginning of start and then expands to the end of end, so
    // the selection covers both ranges and everything between them.
    view->gotoRange(start->getStart(), false);
    view->gotoRange(end->getEnd(), true);
}

void cDocState::addBookmark(const QString& name, const Reference<text::XTextRange>& span) const
{
    Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
    Reference<text::XTextContent> bookmark(factory->createInstance(OUString("com.sun.star.text.Bookmark")),
                                           UNO_QUERY_THROW);
    Reference<container::XNamed>(bookmark, UNO_QUERY_THROW)->setName(toOU(name));
    Reference<text::XTextCursor> at = copyOf(span);
    // Absorb is set only for a non-empty span, so the bookmark covers that span; a collapsed span
    // gives a bookmark at a single point.
    at->getText()->insertTextContent(at.get(), bookmark, !at->isCollapsed());
}

int cDocState::pageCount() const
{
    // Only a model that offers XRefreshable is refreshed; any other model is read as it stands. A
    // PageCount that cannot be read as an integer leaves 0.
    Reference<util::XRefreshable> refreshable(model, UNO_QUERY);
    if (refreshable.is())
        refreshable->refresh();
    sal_Int32 count = 0;
    Reference<beans::XPropertySet>(controller(), UNO_QUERY_THROW)->getPropertyValue(OUString("PageCount")) >>= count;
    return count;
}

// Word's font steps on the selection, portion by portion: the office's own
// command takes one step in a view on a screen and then no more. The step
// runs inside the office, as one call.
void cDocState::stepFontSize(bool grow) const
{
    uno::Sequence<uno::Any> args(2);
    args[0] <<= Reference<uno::XInterface>(model, UNO_QUERY);
    args[1] <<= grow;
    sal_Int32 changed = 0;
    // The script receives the document model and the direction and returns a count of changes; a
    // result that is not an integer stays 0 and is treated as no change.
    session()->runScript("step_font_size", args) >>= changed;
    if (changed == 0)
        raiseWord(grow ? "The font cannot be made larger." : "The font cannot be made smaller.");
}

void cDocState::dispatch(const QString& command) const
{
    Reference<frame::XDispatchProvider> provider(frame(), UNO_QUERY_THROW);
    // The command is sent as ".uno:" plus its name to the document's frame, with no arguments; an
    // empty frame makes the UNO_QUERY_THROW query above throw.
    frame::DispatchHelper::create(session()->context)
        ->executeDispatch(provider, toOU(".uno:" + command), OUString(), 0, uno::Sequence<beans::PropertyValue>());
}

void cDocState::applyStyle(const Reference<text::XTextCursor>& cursor, const QString& name) const
{
    Reference<style::XStyleFamiliesSupplier> families(model, UNO_QUERY_THROW);
    Reference<container::XNameAccess> all = families->getStyleFamilies();
    Reference<container::XNameAccess> paragraph(all->getByName(OUString("ParagraphStyles")), UNO_QUERY_THROW);
    Reference<container::XNameAccess> character(all->getByName(OUString("CharacterStyles")), UNO_QUERY_THROW);
    Reference<beans::XPropertySet> props(cursor, UNO_QUERY_THROW);
    // Paragraph styles are tried before character styles, so a name found in both families is
    // applied as a paragraph style. A name found in neither raises a failure and changes nothing.
    if (paragraph->hasByName(toOU(name)))
        props->setPropertyValue(OUString("ParaStyleName"), uno::Any(toOU(name)));
    else if (character->hasByName(toOU(name)))
        props->setPropertyValue(OUString("CharStyleName"), uno::Any(toOU(name)));
    else
        raiseWord("The document has no style named \"" + name + "\".");
}

void cDocState::insertText(const Reference<text::XTextCursor>& cursor, const QString& value, bool atEnd) const
{
    // Whether the cursor was collapsed, and the edge opposite the insertion point, are recorded
    // before the text changes, because the cursor is rebuilt from them and the marks afterwards.
    const bool collapsed = cursor->isCollapsed();
    Reference<text::XTextRange> at = atEnd ? cursor->getEnd() : cursor->getStart();
    Reference<text::XTextCursor> otherEdge = copyOf(atEnd ? cursor->getStart() : cursor->getEnd());
    const cInsertionMarks marks(*this, at);

    Reference<text::XTextCursor> ins = copyOf(at);
    Reference<text::XText> target = ins->getText();
    // The value is split at line-break sequences: "\r\n", "\r" and "\n" become paragraph breaks,
    // and "\v" becomes a line break. "\r\n" comes first in the alternation, so "a\r\nb" gives "a",
    // one paragraph break, then "b".
    static const QRegularExpression breaks("(\r\n|\r|\n|\v)");
    qsizetype from = 0;
    for (auto it = breaks.globalMatch(value); it.hasNext();) {
        const auto match = it.next();
        target->insertString(ins.get(), toOU(value.mid(from, match.capturedStart() - from)), false);
        target->insertControlCharacter(ins.get(),
                                       match.captured() == "\v" ? text::ControlCharacter::LINE_BREAK
                                                                : text::ControlCharacter::PARAGRAPH_BREAK,
                                       false);
        from = match.capturedEnd();
    }
    target->insertString(ins.get(), toOU(value.mid(from)), false);

    Reference<text::XTextCursor> start = marks.start();
    Reference<text::XTextCursor> end = marks.end();
    // At the end, a collapsed cursor ends up over just the new text; a non-empty one keeps its old
    // start and reaches to the end of the new text. At the start the same holds the other way
    // round, with the old end kept.
    if (atEnd) {
        cursor->gotoRange(collapsed ? start->getStart() : otherEdge->getStart(), false);
        cursor->gotoRange(end->getStart(), true);
    } else {
        cursor->gotoRange(start->getStart(), false);
        cursor->gotoRange(collapsed ? end->getStart() : otherEdge->getEnd(), true);
    }
}

void cDocState::insertBreak(const Reference<text::XTextCursor>& cursor, WdBreakType type) const
{
    // A non-empty span is deleted first, so the break takes its place.
    if (!cursor->isCollapsed())
        cursor->setString(OUString());
    Reference<text::XTextCursor> ins = copyOf(cursor->getStart());
    Reference<text::XText> target = ins->getText();
    switch (type) {
    case wdLineBreak:
        target->insertControlCharacter(ins.get(), text::ControlCharacter::LINE_BREAK, false);
        break;
    case wdPageBreak:
    case wdColumnBreak: {
        // a paragraph that begins on a new page or column
        target->insertControlCharacter(ins.get(), text::ControlCharacter::PARAGRAPH_BREAK, false);
        // BreakType is set through ins after the paragraph break, on the paragraph that ins then
        // stands in.
        Reference<beans::XPropertySet> paragraph(ins, UNO_QUERY_THROW);
        paragraph->setPropertyValue(OUString("BreakType"),
                                    uno::Any(type == wdPageBreak ? style::BreakType_PAGE_BEFORE
                                                                 : style::BreakType_COLUMN_BEFORE));
        break;
    }
    // Any other break type raises a failure; by then a non-empty span has already been cleared.
    default:
        raiseWord(QString("Unknown kind of break %1.").arg(int(type)));
    }
    // The caller's cursor is collapsed at the place where ins stands after the insertion.
    cursor->gotoRange(ins->getStart(), false);
}

void cDocState::insertFile(const Reference<text::XTextCursor>& cursor, const QString& fileName,
                           const QString& filter) const
{
    // Only an existing regular file is accepted; a missing path or a directory raises a failure
    // before the document is touched.
    const QFileInfo info(fileName);
    if (!info.isFile())
        raiseWord("The file " + fileName + " to insert does not exist.");
    if (!cursor->isCollapsed())
        cursor->setString(OUString());
    const cInsertionMarks marks(*this, cursor->getStart());
    // the cursor itself is the insertion point; the marks place it afterwards
    Reference<document::XDocumentInsertable> insertable(cursor, UNO_QUERY_THROW);
    const QString suffix = info.suffix().toLower();
    // An explicit filter is used as given. Otherwise .htm and .html, in any case because the
    // suffix is lowered, use the "HTML (StarWriter)" filter, and any other suffix passes no
    // FilterName.
    const QString filterName = !filter.isEmpty()                      ? filter
                               : suffix == "htm" || suffix == "html" ? QStringLiteral("HTML (StarWriter)")
                                                                     : QString();
    uno::Sequence<beans::PropertyValue> args;
    if (!filterName.isEmpty()) {
        args.realloc(1);
        args[0].Name = OUString("FilterName");
        args[0].Value <<= toOU(filterName);
    }
    insertable->insertDocumentFromURL(fileUrl(fileName), args);
    // The cursor is placed again from the start mark to the end mark, covering what was inserted.
    cursor->gotoRange(marks.start()->getStart(), false);
    cursor->gotoRange(marks.end()->getStart(), true);
}

long cDocState::deleteSpan(const Reference<text::XTextCursor>& cursor, long count) const
{
    // A non-empty span is deleted whole and returns 1, whatever its length. A collapsed cursor
    // deletes count characters, forward when count is positive and backward when it is negative,
    // and returns the positions removed: count -2 at position 5 spans 3 to 5 and returns 2.
    if (!cursor->isCollapsed()) {
        cursor->setString(OUString());
        return 1;
    }
    if (count == 0)
        return 0;
    Reference<text::XTextCursor> span = copyOf(cursor->getStart());
    // The starting position is measured before deletion; once the characters are gone, the
    // distance could no longer be measured.
    const long before = positionOf(span);
    for (long rest = std::abs(count); rest > 0;) {
        const sal_Int16 step = sal_Int16(std::min(rest, 32767L));
        const bool moved = count > 0 ? span->goRight(step, true) : span->goLeft(step, true);
        if (!moved)
            break;
        rest -= step;
    }
    // When the span could not grow at all, nothing is deleted and 0 is returned.
    if (span->isCollapsed())
        return 0;
    const long after = positionOf(count > 0 ? span->getEnd() : span->getStart());
    span->setString(OUString());
    return std::abs(after - before);
}

QList<cWordInlineShape> cDocState::inlineShapesIn(const Reference<text::XTextRange>& r) const
{
    QList<cWordInlineShape> result;
    Reference<text::XTextCursor> span = copyOf(r);
    // A collapsed range gives an empty list without enumerating contents.
    if (span->isCollapsed())
        return result;
    Reference<text::XTextRangeCompare> compare(span->getText(), UNO_QUERY_THROW);
    // A picture alone in its paragraph is enumerated twice (as the
    // paragraph's content and as its text portion's): each counts once.
    std::vector<Reference<uno::XInterface>> seen;
    for (const auto& content : contentsIn(span)) {
        if (!isInlinePicture(content))
            continue;
        // Identity is compared through XInterface references, so two references to the same
        // picture are matched as one.
        const Reference<uno::XInterface> identity(content, UNO_QUERY);
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            continue;
        seen.push_back(identity);
        Reference<text::XTextRange> anchor = content->getAnchor();
        // A picture is skipped when its anchor starts before the range's start, or at or after the
        // range's end.
        if (compare->compareRegionStarts(anchor, span->getStart()) == 1
            || compare->compareRegionStarts(anchor, span->getEnd()) != 1)
            continue;
        auto state = std::make_shared<cShapeState>();
        // The shape state holds only a weak reference to this document; const_pointer_cast is
        // needed because shared_from_this in a const method yields a pointer to const.
        state->doc = std::const_pointer_cast<cDocState>(shared_from_this());
        state->shape.set(content, UNO_QUERY_THROW);
        Reference<graphic::XGraphic> graphic;
        state->shape->getPropertyValue(OUString("Graphic")) >>= graphic;
        // A picture with no Graphic is given a 0 by 0 natural size.
        const awt::Size natural = graphic.is() ? naturalSize(graphic) : awt::Size();
        state->naturalWidth = natural.Width;
        state->naturalHeight = natural.Height;
        result.append(cWordInlineShape(state));
    }
    return result;
}

cWordInlineShape cDocState::addPicture(const QString& fileName, const Reference<text::XTextCursor>& at) const
{
    if (!QFileInfo(fileName).isFile())
        raiseWord("The picture file " + fileName + " does not exist.");
    Reference<graphic::XGraphic> graphic;
    try {
        uno::Sequence<beans::PropertyValue> args(1);
        args[0].Name = OUString("URL");
        args[0].Value <<= fileUrl(fileName);
        graphic = graphic::GraphicProvider::create(session()->context)->queryGraphic(args);
    } catch (const lang::DisposedException&) {
        throw;
    } catch (const uno::Exception&) {
        graphic.clear();
    }
    awt::Size size = graphic.is() ? naturalSize(graphic) : awt::Size();
    // A graphic whose natural size is not positive in both directions is refused in the same way
    // as an unreadable file.
    if (!graphic.is() || size.Width <= 0 || size.Height <= 0)
        raiseWord("The file " + fileName + " is not a picture LibreOffice can read.");

    if (!at->isCollapsed())
        at->setString(OUString());
    Reference<text::XTextCursor> before = copyOf(at->getStart());
    // Whether the insertion point is the start of its text is recorded before the picture goes in;
    // otherwise before rests on the preceding character.
    const bool atStart = !before->goLeft(1, false);

    Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
    Reference<text::XTextContent> picture(
        factory->createInstance(OUString("com.sun.star.text.TextGraphicObject")), UNO_QUERY_THROW);
    Reference<beans::XPropertySet> props(picture, UNO_QUERY_THROW);
    // The picture is anchored as a character and sized to its natural size in hundredths of a
    // millimetre.
    props->setPropertyValue(OUString("AnchorType"), uno::Any(text::TextContentAnchorType_AS_CHARACTER));
    props->setPropertyValue(OUString("Graphic"), uno::Any(graphic));
    props->setPropertyValue(OUString("Size"), uno::Any(size));
    Reference<text::XTextCursor> ins = copyOf(at->getStart());
    ins->getText()->insertTextContent(ins.get(), picture, false);

    // before is moved to the position just after the preceding character, or to the text's start,
    // and at is collapsed there, in front of the new picture.
    if (atStart)
        before->gotoStart(false);
    else
        before->goRight(1, false);
    at->gotoRange(before->getStart(), false);

    auto state = std::make_shared<cShapeState>();
    state->doc = std::const_pointer_cast<cDocState>(shared_from_this());
    state->shape = props;
    state->naturalWidth = size.Width;
    state->naturalHeight = size.Height;
    return cWordInlineShape(state);
}

void setProp(const Reference<text::XTextCursor>& cursor, const char* name, const uno::Any& value)
{
    // The property name is converted from ASCII; a cursor without a property set makes the query
    // throw.
    Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW)->setPropertyValue(OUString::createFromAscii(name), value);
}

long moveCharacters(const cDocState& doc, const Reference<text::XTextCursor>& cursor, long count, bool expand)
{
    if (count == 0)
        return 0;
    // A single step is answered from the result of goRight or goLeft, without measuring positions:
    // count when the cursor moved, else 0.
    if (std::abs(count) == 1)
        return (count > 0 ? cursor->goRight(1, expand) : cursor->goLeft(1, expand)) ? count : 0;
    // A longer move is measured by the position of the cursor's end before and after it, so
    // contents anchored as characters count as in positionOf.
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
    // Any unit other than wdCharacter raises a failure that names the unit's number.
    if (unit != wdCharacter)
        raiseWord(QString("Moving the selection by unit %1 is not supported; only by characters.").arg(int(unit)));
}

} // namespace wordImpl
