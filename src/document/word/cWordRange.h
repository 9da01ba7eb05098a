#pragma once

#include "document/word/wdConstants.h"

#include <QList>
#include <QString>

#include <memory>

namespace wordImpl {
struct cDocState;
struct cRangeState;
struct cShapeState;
} // namespace wordImpl

// A picture in the text flow of a document, standing in a line like a
// character. Sizes are in points, scales in percent of the picture's own size.
class cWordInlineShape {
public:
    double Height() const;
    void setHeight(double points);
    double Width() const;
    void setWidth(double points);
    double ScaleHeight() const;
    void setScaleHeight(double percent);
    double ScaleWidth() const;
    void setScaleWidth(double percent);
    // While locked, setting the height or the width keeps the proportions.
    bool LockAspectRatio() const;
    void setLockAspectRatio(bool value);

    // Made by the layer.
    explicit cWordInlineShape(std::shared_ptr<wordImpl::cShapeState> state);

private:
    std::shared_ptr<wordImpl::cShapeState> mState;
};

// A span of the document's main text between two character positions. The
// span follows edits made elsewhere in the document, like the word
// processor's own ranges. Positions count characters from 0; a paragraph
// end, a line break and an inline picture each count as one character.
class cWordFragment;

class cWordRange {
public:
    long Start() const;
    void setStart(long position);
    long End() const;
    void setEnd(long position);
    void SetRange(long start, long end);
    // From the start of one range to the end of another. Like Duplicate,
    // MoveStart and MoveEnd it works without character positions, whose
    // cost grows with the document.
    void SetRange(const cWordRange& from, const cWordRange& to);
    // A new range over the same span that moves on its own.
    cWordRange Duplicate() const;
    // Moves only the start or the end by characters (the other edge stays);
    // returns the number moved.
    long MoveStart(WdUnits unit = wdCharacter, long count = 1);
    long MoveEnd(WdUnits unit = wdCharacter, long count = 1);
    // The covered text; paragraph ends and line breaks read as "\n",
    // inline pictures are left out.
    QString Text() const;
    // Replaces the covered text.
    void setText(const QString& text);

    // Paragraph style of the first covered paragraph.
    QString Style() const;
    // Gives every covered paragraph the named paragraph style of the
    // document; an unknown name is a failure.
    void setStyle(const QString& name);
    double SpaceBefore() const;
    void setSpaceBefore(double points);
    // Font size at the start, in points.
    double FontSize() const;
    // Gives every covered paragraph the named paragraph style and lets the
    // style govern: the paragraphs' own font, size, spacing and keeping (as
    // imported HTML brings, or the paragraph the text went into) go; bold,
    // italic and the like stay.
    void RestyleParagraphs(const QString& name);
    // A blank line inside a covered paragraph (two line breaks in a row)
    // becomes a paragraph end: the verses of a hymn written as lines become
    // paragraphs of their own, which their style can keep whole. Returns
    // the number of paragraphs made.
    long BreakParagraphsAtBlankLines();
    // The width a line of the range's paragraph has in the narrowest text
    // column of its page, in points.
    double ColumnWidth() const;

    // Adds text at the end; the range grows over it.
    void InsertAfter(const QString& text);
    // Adds text at the start; the range grows over it.
    void InsertBefore(const QString& text);
    // Adds a paragraph end at the end; the range grows over it.
    void InsertParagraphAfter();
    // Replaces the covered text with the break; the range ends up collapsed
    // behind it.
    void InsertBreak(WdBreakType type);
    // Inserts the content of a file (HTML or a word-processor document) in
    // place of the covered text; the range then covers what was inserted.
    void InsertFile(const QString& fileName);
    // When the covered text ends with a paragraph end, that paragraph end
    // goes (the paragraphs around it join); returns whether it did. The
    // paragraph behind a table belongs to the table and stays.
    bool TrimParagraphEnd();
    // Inserts the prepared text in place of the covered text and fills its
    // slots in order; the range then covers what was inserted.
    void InsertFragment(const cWordFragment& fragment);
    void Collapse(WdCollapseDirection direction = wdCollapseStart);
    // Collapses towards the direction of count and moves count units;
    // returns the number of units moved.
    long Move(WdUnits unit = wdCharacter, long count = 1);
    // Deletes the covered text; a collapsed range deletes count characters
    // after it (before it when count is negative). Returns what was deleted.
    long Delete(WdUnits unit = wdCharacter, long count = 1);
    QList<cWordInlineShape> InlineShapes() const;
    // Makes this span the document's selection.
    void Select();

    // Made by the layer.
    cWordRange(std::shared_ptr<wordImpl::cDocState> doc, std::shared_ptr<wordImpl::cRangeState> state);

private:
    friend class cWordBookmarks;
    friend class cWordInlineShapes;
    std::shared_ptr<wordImpl::cDocState> mDoc;
    std::shared_ptr<wordImpl::cRangeState> mState;
};

// Search (and replace) over the whole document, the way the merge finds its
// placeholders: plain text, no further options.
class cWordFind {
public:
    QString Text;
    QString ReplacementText;
    WdFindWrap Wrap = wdFindStop;

    // wdReplaceNone: selects the next occurrence after the selection (from
    // the start when Wrap is wdFindContinue and none follows).
    // wdReplaceOne: replaces that occurrence and selects the replacement.
    // wdReplaceAll: replaces every occurrence in the document.
    // Returns whether anything was found.
    bool Execute(WdReplace replace = wdReplaceNone);

    // Made by the layer.
    explicit cWordFind(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

// The selection of a document: what its view shows as selected, with the
// layout information the output code reads from it.
class cWordSelection {
public:
    long Start() const;
    void setStart(long position);
    long End() const;
    void setEnd(long position);
    void SetRange(long start, long end);
    QString Text() const;
    QString Style() const;
    void setStyle(const QString& name);
    double SpaceBefore() const;
    void setSpaceBefore(double points);

    // Collapses towards the direction of count and moves count characters;
    // returns the number moved.
    long Move(WdUnits unit = wdCharacter, long count = 1);
    // Moves only the start or the end; returns the number moved.
    long MoveStart(WdUnits unit = wdCharacter, long count = 1);
    long MoveEnd(WdUnits unit = wdCharacter, long count = 1);
    void Collapse(WdCollapseDirection direction = wdCollapseStart);

    // wdGoToBookmark with a name (also "\StartOfDoc", "\EndOfDoc", "\Page");
    // wdGoToPage with wdGoToAbsolute and the page number; wdGoToLine with
    // wdGoToNext and count 1. A missing bookmark or page is a failure; a
    // line that does not exist leaves the selection where it is.
    void GoTo(WdGoToItem what, WdGoToDirection which = wdGoToAbsolute, long count = 1,
              const QString& name = QString());
    void GoToBookmark(const QString& name) { GoTo(wdGoToBookmark, wdGoToAbsolute, 1, name); }

    void InsertBreak(WdBreakType type);
    void InsertAfter(const QString& text);
    void InsertParagraphAfter();
    void TypeText(const QString& text);
    // Copy keeps the selection in the application's own clipboard (never
    // the desktop's); Paste replaces the selection with it and leaves the
    // insertion point behind the pasted text. The range returned covers
    // what was pasted, found without counting positions.
    void Copy();
    cWordRange Paste();
    long Delete(WdUnits unit = wdCharacter, long count = 1);

    // 3: page of the selection's end; 4: number of pages; 5: horizontal
    // position of the selection's start from the page's left edge (points);
    // 8: vertical position from the top of the text column (points; 0 or
    // less on the top line of a column, more on later lines); 12: 1 when
    // the selection's start is inside a table, else 0.
    double Information(WdInformation type) const;


    // One step smaller or larger, as the word processor's own font size
    // steps.
    void FontShrink();
    void FontGrow();

    cWordRange Range() const;
    cWordFind Find() const;
    QList<cWordInlineShape> InlineShapes() const;

    // Made by the layer.
    explicit cWordSelection(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};
