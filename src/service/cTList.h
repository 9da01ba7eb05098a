#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QIODevice;
class cLiturgyItem;

// The liturgy list: the items of one liturgy order, nested, in display order.
// Rows count from 0 in that order (a parent comes before its children).
// Each item has cells by key (ComponentID, ContentID, GUID, Status, ...), a
// text, a mark and a long value (where older stored orders keep the component
// and the content), a back colour, a picture key, a bookmark that stays valid
// while items move, and an attached object that the list shares with its owner.
//
// The saved form (the bytes stored in TListData) is the versioned JSON format
// of docs/liturgy-list-format.md. Attached objects and bookmarks are not saved.
//
// Misuse (a row out of range, a move into the item's own subtree) and data
// that cannot be loaded raise cFailure; the caller's error frame reports it.
// A failing operation leaves the list as it was.
class cTList {
public:
    // MoveItem: where the item goes relative to the target item.
    enum eRelationship {
        tlFirst = 0,    // first sibling of the target
        tlLast = 1,     // last sibling of the target
        tlNext = 2,     // right after the target (and its children), as its sibling
        tlPrevious = 3, // right before the target, as its sibling
        tlChild = 4,    // last child of the target
    };

    // The error number of data that is no saved liturgy list.
    static constexpr long kInvalidListData = 321;
    static constexpr int kFormatVersion = 1;
    // The largest saved list that is read.
    static constexpr qint64 kMaxSavedSize = 64 * 1024 * 1024;
    // Back colour value for "the list's default".
    static constexpr quint32 kDefaultBackColor = 0;
    static constexpr quint32 kWhite = 0xFFFFFFFF;

    bool ShowCaption = false;
    QString Caption;

    int ListCount() const { return int(mItems.size()); }
    // Row of the item added last; -1 when there is none or it was removed.
    int NewIndex() const;

    // Appends a top-level item; returns its row.
    int Add(const QString& text);
    // Adds the item as the last child of the row; returns its row.
    int AddChild(int row, const QString& text);
    // Inserts the item after the row and its children, at the row's level.
    int AddAfter(int row, const QString& text);
    // Removes the item together with its children.
    void RemoveItem(int row);
    void Clear();
    // Moves the item with its children to the place the relationship gives.
    void MoveItem(int row, int target, int relationship);

    // An empty cell reads as an invalid QVariant (empty text, 0).
    QVariant ItemValues(const QString& key, int row) const;
    void setItemValues(const QString& key, int row, const QVariant& value);
    QString ItemText(int row) const;
    void setItemText(int row, const QString& text);
    qint32 ItemMark(int row) const;
    void setItemMark(int row, qint32 mark);
    qint32 ItemLngValue(int row) const;
    void setItemLngValue(int row, qint32 value);
    // 0xAARRGGBB; kDefaultBackColor for the list's own colour.
    quint32 ItemBackColor(int row) const;
    void setItemBackColor(int row, quint32 color);
    // The key of the item's picture (a resource number or a file); empty for none.
    QString Image(int row) const;
    void setImage(int row, const QString& picture);

    qint32 ItemBM(int row) const;
    bool IsValidBM(qint32 bookmark) const;
    // The current row of the bookmarked item; -1 when the bookmark is not valid.
    int IndexByBM(qint32 bookmark) const;

    // 0 for a top-level item.
    int ItemLevel(int row) const;
    // The row of the item's parent; -1 for a top-level item.
    int ItemParent(int row) const;

    std::shared_ptr<cLiturgyItem> ItemObject(int row) const;
    void setItemObject(int row, std::shared_ptr<cLiturgyItem> object);

    // Reads a saved list from the device's current position to its end and
    // appends its items. Refuses malformed, truncated and foreign data.
    void LoadAndAdd(QIODevice& file);
    void LoadAndAdd(const QByteArray& saved);
    QByteArray Save() const;
    void Save(QIODevice& file) const;

private:
    struct cItem {
        QString text;
        int level = 0;
        QMap<QString, QVariant> cells;
        qint32 mark = 0;
        qint32 lngValue = 0;
        quint32 backColor = kDefaultBackColor;
        QString image;
        qint32 bookmark = 0;
        std::shared_ptr<cLiturgyItem> object;
    };

    const cItem& item(int row) const;
    cItem& item(int row);
    // One past the last row of the item's subtree.
    int subtreeEnd(int row) const;
    int insertItem(int at, int level, const QString& text);

    std::vector<cItem> mItems;
    qint32 mNextBookmark = 1;
    qint32 mNewBookmark = 0;
};
