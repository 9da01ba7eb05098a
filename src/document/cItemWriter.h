#pragma once

#include "document/word/cWordDocument.h"
#include "document/word/cWordFragment.h"
#include "document/word/cWordRange.h"

#include <QString>

#include <optional>

// Where the parts of a liturgy item are written: the rules of an item
// (which parts, in which style, with which breaks) state them in this
// order, and a writer puts them into the document. A single item goes
// straight into the document at a range; a whole generation is prepared as
// one fragment and inserted in one go, because every office call is a
// round trip over the pipe.
class iItemWriter {
public:
    virtual ~iItemWriter() = default;
    // Before the first part of an item.
    virtual void beginItem() = 0;
    // Text at the end of what was written, in the style when one is given
    // (every paragraph of the text takes it).
    virtual void text(const QString& text, const QString& style) = 0;
    virtual void paragraph() = 0;
    virtual void lineBreak() = 0;
    // A score picture in the paragraph, which takes the style when given,
    // scaled to the template's percentage (and further down to the width of
    // its column where it would be wider), and the line breaks behind it;
    // a picture that cannot be placed goes without its line breaks.
    virtual void picture(const QString& file, const QString& style, int lineBreaks) = 0;
    // The content of an HTML file or a word-processor document; every
    // paragraph of it takes the style when given.
    virtual void file(const QString& path, const QString& style) = 0;
    // The item's bookmark over all it wrote, then the separating paragraph.
    virtual void endItem(const QString& bookmark) = 0;
};

// Writes at a running range of the document, part by part.
class cRangeItemWriter : public iItemWriter {
public:
    cRangeItemWriter(cWordDocument doc, cWordRange& range, int scalePercent);
    void beginItem() override;
    void text(const QString& text, const QString& style) override;
    void paragraph() override;
    void lineBreak() override;
    void picture(const QString& file, const QString& style, int lineBreaks) override;
    void file(const QString& path, const QString& style) override;
    void endItem(const QString& bookmark) override;

private:
    cWordDocument mDoc;
    cWordRange& mRange;
    int mScale;
    // The character before the item keeps its place while the item is
    // written; the item's span is found from it without positions.
    std::optional<cWordRange> mBefore;
    bool mAnchored = false;
    long mStart = 0;
};

// Prepares a whole generation as one fragment. Pictures and files go into
// slots that are filled, in order, once the fragment stands in the
// document.
class cFragmentItemWriter : public iItemWriter {
public:
    cFragmentItemWriter(cWordDocument doc, const QString& firstStyle, int scalePercent);
    void beginItem() override;
    void text(const QString& text, const QString& style) override;
    void paragraph() override;
    void lineBreak() override;
    void picture(const QString& file, const QString& style, int lineBreaks) override;
    void file(const QString& path, const QString& style) override;
    void endItem(const QString& bookmark) override;

    // Inserts everything at the range, which then covers it. Item bookmarks
    // of the same names that stand in the document already give way.
    void insertAt(cWordRange& range);

private:
    void checkStyle(const QString& style);

    cWordDocument mDoc;
    cWordFragment mFragment;
    int mScale;
    cWordFragment::cPlace mItemStart;
    QStringList mBookmarks;
    QStringList mKnownStyles;
};
