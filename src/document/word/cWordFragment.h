#pragma once

#include <QList>
#include <QString>

#include <functional>

class cWordRange;

// Text prepared outside the office and inserted in one go (cWordRange::
// InsertFragment): paragraphs with their style, text, line breaks and
// bookmarks over spans, plus slots where the office itself must put
// something once the text stands (a picture, a file). Every call over the
// pipe costs a round trip; a whole booklet written as one fragment costs a
// handful.
//
// It is written as a range is: text goes into the current paragraph, a
// paragraph end begins a new one with the same style, and setStyle gives a
// style to the paragraphs of the text written since a mark.
class cWordFragment {
public:
    using Fill = std::function<void(cWordRange& at)>;

    struct cRun {
        enum Kind { Text, LineBreak, Slot, BookmarkStart, BookmarkEnd };
        Kind kind = Text;
        QString value; // the text, or the bookmark's name
    };
    struct cParagraph {
        QString style; // empty: the style of the paragraph the fragment goes into
        QList<cRun> runs;
    };

    // The first paragraph continues the one the fragment is inserted into;
    // its style, when known, is what later paragraphs inherit from it.
    explicit cWordFragment(const QString& firstStyle = QString());

    // Text with "\r\n", "\r" or "\n" for paragraph ends and "\v" for line
    // breaks, as cWordRange::InsertAfter takes it.
    void addText(const QString& text);
    void addParagraph();
    void addLineBreak();
    // Where fill puts its part; it gets a collapsed range there.
    void addSlot(Fill fill);

    // A place in what was written so far, for a bookmark that begins there
    // once it is known to be needed.
    struct cPlace {
        int paragraph = 0;
        int run = 0;
    };
    cPlace place() const;
    void startBookmark(const QString& name) { startBookmarkAt(place(), name); }
    void startBookmarkAt(cPlace place, const QString& name);
    void endBookmark(const QString& name);

    // The index of the current paragraph: a mark for setStyle.
    int currentParagraph() const { return int(mParagraphs.size()) - 1; }
    // Gives the paragraphs from `from` to the current one the style.
    void setStyle(int from, const QString& style);

    const QList<Fill>& fills() const { return mFills; }

    // Stands in the text for each slot until it is filled: invisible
    // characters in an order no text has, found again by one search.
    static const QString kSlotMark;

    // The fragment as an OpenDocument text file (the office inserts files
    // only through its own reader of the zipped format).
    QByteArray toOdt() const;

private:
    void add(cRun::Kind kind, const QString& value = QString());

    QList<cParagraph> mParagraphs;
    QList<Fill> mFills;
};
