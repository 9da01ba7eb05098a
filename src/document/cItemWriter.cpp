#include "document/cItemWriter.h"

#include "infra/cErrFrame.h"
#include "infra/cFailure.h"

namespace {

// The picture at the range, scaled to the template's percentage; the range
// then stands behind it. A picture that would still be wider than its
// column is scaled down to the column's width, keeping its proportions:
// the column would cut it off.
bool placePicture(cWordDocument& doc, cWordRange& range, const QString& file, int scale)
{
    cErrFrame frame("cTeskPublisherDocument.insertScorePicture");
    bool result = false;
    try {
        cWordInlineShape picture = doc.InlineShapes().AddPicture(file, range);
        picture.setLockAspectRatio(false);
        picture.setScaleWidth(scale);
        picture.setScaleHeight(scale);
        const double column = range.ColumnWidth();
        if (column > 0 && picture.Width() > column) {
            picture.setLockAspectRatio(true);
            picture.setWidth(column);
        }
        range.Move(wdCharacter, 1);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The range then stands right after the file's content. Where the file
// brought a paragraph end of its own behind its content, that goes: the
// content ends as a text insertion would, wherever in the document the item
// stands.
// Imported paragraphs would keep the style of the paragraph they went into
// (a title's, before content) or the importer's own: they take the item's
// content style. The verses of a hymn, separated by a blank line, become
// paragraphs of their own, so that the style keeps each verse whole.
void insertFileContent(cWordRange& range, const QString& path, const QString& style)
{
    range.InsertFile(path);
    range.TrimParagraphEnd();
    range.BreakParagraphsAtBlankLines();
    if (!style.isEmpty())
        range.RestyleParagraphs(style);
    range.Collapse(wdCollapseEnd);
}

} // namespace

// ------------------------------------------------------------ at a range

cRangeItemWriter::cRangeItemWriter(cWordDocument doc, cWordRange& range, int scalePercent)
    : mDoc(std::move(doc)), mRange(range), mScale(scalePercent)
{
}

void cRangeItemWriter::beginItem()
{
    mBefore = mRange.Duplicate();
    mAnchored = mBefore->MoveStart(wdCharacter, -1) == -1;
    mStart = mAnchored ? 0 : mRange.Start();
}

// The paragraph written into may carry settings of its own (the template's
// paragraph at "Start"): the style governs the item's paragraphs.
void cRangeItemWriter::text(const QString& text, const QString& style)
{
    mRange.InsertAfter(text);
    if (!style.isEmpty())
        mRange.RestyleParagraphs(style);
}

void cRangeItemWriter::paragraph()
{
    mRange.InsertParagraphAfter();
    mRange.Collapse(wdCollapseEnd);
}

void cRangeItemWriter::lineBreak()
{
    mRange.InsertBreak(wdLineBreak);
}

void cRangeItemWriter::picture(const QString& file, const QString& style, int lineBreaks)
{
    if (!style.isEmpty())
        mRange.RestyleParagraphs(style);
    if (!placePicture(mDoc, mRange, file, mScale))
        return;
    for (int i = 0; i < lineBreaks; ++i)
        lineBreak();
}

void cRangeItemWriter::file(const QString& path, const QString& style)
{
    insertFileContent(mRange, path, style);
}

void cRangeItemWriter::endItem(const QString& bookmark)
{
    cWordRange span = mRange.Duplicate();
    if (mAnchored) {
        span.SetRange(*mBefore, mRange);
        span.MoveStart(wdCharacter, 1);
    } else {
        span = mDoc.Range(mStart, mRange.End());
    }
    mDoc.Bookmarks().Add(bookmark, span);
    paragraph();
}

// ------------------------------------------------------------ one fragment

cFragmentItemWriter::cFragmentItemWriter(cWordDocument doc, const QString& firstStyle, int scalePercent)
    : mDoc(std::move(doc)), mFragment(firstStyle), mScale(scalePercent)
{
}

void cFragmentItemWriter::beginItem()
{
    mItemStart = mFragment.place();
}

// The office would give a paragraph of an unknown style its default style
// without a word; written part by part the item fails instead, and so it
// does here.
void cFragmentItemWriter::checkStyle(const QString& style)
{
    if (mKnownStyles.contains(style))
        return;
    if (!mDoc.Styles().Exists(style))
        raiseFailure(errNo::WordProcessor, "The document has no paragraph style named \"" + style + "\".");
    mKnownStyles << style;
}

void cFragmentItemWriter::text(const QString& text, const QString& style)
{
    if (!style.isEmpty())
        checkStyle(style);
    const int from = mFragment.currentParagraph();
    mFragment.addText(text);
    if (!style.isEmpty())
        mFragment.setStyle(from, style);
}

void cFragmentItemWriter::paragraph()
{
    mFragment.addParagraph();
}

void cFragmentItemWriter::lineBreak()
{
    mFragment.addLineBreak();
}

// Whether the office takes the file as a picture is known only when its
// slot is filled: a picture it refuses takes its line breaks along, as if
// it had been skipped while writing part by part.
void cFragmentItemWriter::picture(const QString& file, const QString& style, int lineBreaks)
{
    if (!style.isEmpty()) {
        checkStyle(style);
        mFragment.setStyle(mFragment.currentParagraph(), style);
    }
    mFragment.addSlot([doc = mDoc, file, scale = mScale, lineBreaks](cWordRange& at) mutable {
        if (!placePicture(doc, at, file, scale))
            at.Delete(wdCharacter, lineBreaks);
    });
    for (int i = 0; i < lineBreaks; ++i)
        mFragment.addLineBreak();
}

void cFragmentItemWriter::file(const QString& path, const QString& style)
{
    if (!style.isEmpty())
        checkStyle(style);
    mFragment.addSlot([path, style](cWordRange& at) {
        // a failing file ends only its own item's part, as when the item
        // is written on its own
        cErrFrame frame("cTeskPublisherDocument.doIncludeItem");
        try {
            insertFileContent(at, path, style);
        } catch (...) {
            frame.handle();
        }
    });
}

void cFragmentItemWriter::endItem(const QString& bookmark)
{
    mFragment.startBookmarkAt(mItemStart, bookmark);
    mFragment.endBookmark(bookmark);
    mFragment.addParagraph();
    mBookmarks << bookmark;
}

void cFragmentItemWriter::insertAt(cWordRange& range)
{
    cWordBookmarks bookmarks = mDoc.Bookmarks();
    const QStringList standing = bookmarks.Names();
    for (const QString& name : mBookmarks) {
        if (standing.contains(name))
            bookmarks.Delete(name);
    }
    range.InsertFragment(mFragment);
    // The fragment's first paragraph joins the one it went into, whose own
    // settings (the template's paragraph at "Start") would override its
    // style's spacing and keeping.
    cWordRange first = range.Duplicate();
    first.Collapse(wdCollapseStart);
    first.RestyleParagraphs(first.Style());
}
