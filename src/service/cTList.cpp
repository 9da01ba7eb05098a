/*
 * Keeps the liturgy list as one flat vector in display order, with each item's level giving the
 * nesting. A subtree is an item plus the rows after it that have a greater level, and subtreeEnd
 * finds where it ends for every add, remove and move. Bookmarks come from a counter that only goes
 * up, so callers can find an item again with IndexByBM after rows shift. Save rebuilds nested JSON
 * from the levels. LoadAndAdd checks the whole document into a scratch list with cReader before it
 * appends anything, and bad rows or bad data raise cFailure.
 */
#include "service/cTList.h"

#include "infra/cFailure.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Save writes this as the root's "format" value and LoadAndAdd requires exactly it; any other
// value makes the data foreign.
const QString kFormatName = QStringLiteral("sorvand-liturgy-list");

// A row outside 0..count-1 is misuse, so it carries the general error number rather than
// kInvalidListData.
[[noreturn]] void raiseBadRow(int row, int count)
{
    raiseFailure(errNo::General,
                 QStringLiteral("Invalid row %1 (the list has %2 items).").arg(row).arg(count));
}

// Every data error carries kInvalidListData and a path such as items[2].children[0].mark, which
// points at the offending value; an empty path drops the " at " part.
[[noreturn]] void raiseBadData(const QString& where, const QString& what)
{
    raiseFailure(cTList::kInvalidListData,
                 "Invalid liturgy list data" + (where.isEmpty() ? QString() : " at " + where) + ": " + what);
}

// Turns a cell into JSON for Save. Null or invalid values become JSON null, which readCells skips
// on load, so the cell disappears. Integer types widen to 64 bits, floating types stay doubles,
// and anything else is saved as its toString text.
QJsonValue cellToJson(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString();
    }
}

// Writes '#' and eight zero-padded upper-case hex digits: 0xFF00FF00 gives "#FF00FF00" and 0x1
// gives "#00000001", the exact shape readColor accepts.
QString colorText(quint32 color)
{
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// Reads items from JSON into a flat list; nothing is kept when a value is wrong.
class cReader {
public:
    // One item as read, before it gets a bookmark; level is the depth of the array it was found
    // in.
    struct cRead {
        QString text;
        int level = 0;
        QMap<QString, QVariant> cells;
        qint32 mark = 0;
        qint32 lngValue = 0;
        quint32 backColor = 0;
        QString image;
    };

    // Kept in display order: readItem pushes each parent before it recurses into its children,
    // which matches the list's own parent-before-child order.
    std::vector<cRead> items;

    // where is the path for error messages and grows by one index per element.
    void readItems(const QJsonValue& value, const QString& where, int level)
    {
        if (!value.isArray())
            raiseBadData(where, QStringLiteral("a list of items was expected"));
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            readItem(array[i], where + "[" + QString::number(i) + "]", level);
    }

private:
    // Only text is required. A missing mark, longValue, backColor, image, cells or children reads
    // as 0, the default colour, no picture, no cells or no children.
    void readItem(const QJsonValue& value, const QString& where, int level)
    {
        if (!value.isObject())
            raiseBadData(where, QStringLiteral("an item was expected"));
        const QJsonObject object = value.toObject();
        cRead read;
        read.level = level;
        const QJsonValue text = object.value(QStringLiteral("text"));
        if (!text.isString())
            raiseBadData(where + ".text", QStringLiteral("the item's text is missing"));
        read.text = text.toString();
        read.mark = readInt32(object, "mark", where);
        read.lngValue = readInt32(object, "longValue", where);
        read.backColor = readColor(object, where);
        const QJsonValue image = object.value(QStringLiteral("image"));
        if (!image.isUndefined()) {
            if (!image.isString())
                raiseBadData(where + ".image", QStringLiteral("a picture key was expected"));
            read.image = image.toString();
        }
        read.cells = readCells(object.value(QStringLiteral("cells")), where + ".cells");
        items.push_back(std::move(read));
        const QJsonValue children = object.value(QStringLiteral("children"));
        if (!children.isUndefined())
            readItems(children, where + ".children", level + 1);
    }

    // Takes only JSON numbers that are whole and within qint32: 7 passes, while 7.5, "7" and
    // 3000000000 raise. The NaN default also makes a non-number fail the floor test.
    static qint32 readInt32(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return 0;
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::floor(number) != number
            || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            raiseBadData(where + "." + key, QStringLiteral("a 32-bit whole number was expected"));
        return qint32(number);
    }

    // Needs "#" plus eight hex digits: "#80FF0000" gives 0x80FF0000, while "#FF0000" (seven
    // characters) or a non-string raises. A missing key gives kDefaultBackColor.
    static quint32 readColor(const QJsonObject& object, const QString& where)
    {
        const QJsonValue value = object.value(QStringLiteral("backColor"));
        if (value.isUndefined())
            return cTList::kDefaultBackColor;
        const QString text = value.toString();
        bool ok = false;
        const quint32 color = text.mid(1).toUInt(&ok, 16);
        if (!value.isString() || text.size() != 9 || !text.startsWith('#') || !ok)
            raiseBadData(where + ".backColor", QStringLiteral("a colour \"#AARRGGBB\" was expected"));
        return color;
    }

    // A JSON null leaves the key out, just as setItemValues removes a cell set to null; arrays and
    // objects raise.
    static QMap<QString, QVariant> readCells(const QJsonValue& value, const QString& where)
    {
        QMap<QString, QVariant> cells;
        if (value.isUndefined())
            return cells;
        if (!value.isObject())
            raiseBadData(where, QStringLiteral("the cells were expected as keys and values"));
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonValue cell = it.value();
            switch (cell.type()) {
            case QJsonValue::Null:
                break;
            case QJsonValue::Bool:
                cells.insert(it.key(), cell.toBool());
                break;
            case QJsonValue::String:
                cells.insert(it.key(), cell.toString());
                break;
            case QJsonValue::Double: {
                const double number = cell.toDouble();
                // Whole numbers up to 2^53 in size are exact in a double, so they become integers:
                // 42 becomes an int and 5000000000 a qint64, while 2.5 or 1e20 stay double.
                constexpr double exactLimit = 9007199254740992.0; // 2^53
                if (std::floor(number) == number && std::fabs(number) <= exactLimit) {
                    const qint64 whole = cell.toInteger();
                    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                        cells.insert(it.key(), int(whole));
                    else
                        cells.insert(it.key(), whole);
                } else {
                    cells.insert(it.key(), number);
                }
                break;
            }
            default:
                raiseBadData(where + "." + it.key(), QStringLiteral("a number, text, true/false or null was expected"));
            }
        }
        return cells;
    }
};

} // namespace

// --- structure -----------------------------------------------------------

const cTList::cItem& cTList::item(int row) const
{
    // Every public accessor goes through item(), so a bad row raises before anything changes.
    if (row < 0 || row >= ListCount())
        raiseBadRow(row, ListCount());
    return mItems[size_t(row)];
}

cTList::cItem& cTList::item(int row)
{
    if (row < 0 || row >= ListCount())
        raiseBadRow(row, ListCount());
    return mItems[size_t(row)];
}

// Walks forward while rows are deeper than the item. For levels 0,1,2,1,0 it stops at row 4 for
// row 0, and at row 3 for row 1.
int cTList::subtreeEnd(int row) const
{
    const int level = item(row).level;
    int end = row + 1;
    while (end < ListCount() && mItems[size_t(end)].level > level)
        ++end;
    return end;
}

// Callers pass at from 0 to ListCount(). The new item takes the next bookmark and becomes the one
// NewIndex reports.
int cTList::insertItem(int at, int level, const QString& text)
{
    cItem made;
    made.text = text;
    made.level = level;
    made.bookmark = mNextBookmark++;
    mItems.insert(mItems.begin() + at, std::move(made));
    mNewBookmark = mItems[size_t(at)].bookmark;
    return at;
}

// Found by bookmark, not a stored row, so it follows later moves and gives -1 once that item is
// removed.
int cTList::NewIndex() const
{
    return IndexByBM(mNewBookmark);
}

int cTList::Add(const QString& text)
{
    // Always top level at the end, whatever the last row's level is.
    return insertItem(ListCount(), 0, text);
}

int cTList::AddChild(int row, const QString& text)
{
    // Placed at the end of the row's subtree, so it becomes the last child even when the row
    // already has deeper descendants.
    return insertItem(subtreeEnd(row), item(row).level + 1, text);
}

int cTList::AddAfter(int row, const QString& text)
{
    return insertItem(subtreeEnd(row), item(row).level, text);
}

void cTList::RemoveItem(int row)
{
    const int end = subtreeEnd(row);
    // Erases the whole branch; the removed bookmarks stop resolving and the list drops its shares
    // of their attached objects.
    mItems.erase(mItems.begin() + row, mItems.begin() + end);
}

void cTList::Clear()
{
    mItems.clear();
}

void cTList::MoveItem(int row, int target, int relationship)
{
    // subtreeEnd checks the source row and item(target) checks the target before anything moves,
    // so a refused move leaves the list as it was.
    const int end = subtreeEnd(row);
    item(target);
    if (relationship < tlFirst || relationship > tlChild)
        raiseFailure(errNo::General, QStringLiteral("Invalid relationship %1 for MoveItem.").arg(relationship));
    // Placing an item relative to itself changes nothing, except as its own child, which the next
    // check refuses because the target lies inside the branch.
    if (target == row && relationship != tlChild)
        return;
    if (target >= row && target < end)
        raiseFailure(errNo::General, QStringLiteral("An item cannot be moved into its own branch."));

    // The target is kept by bookmark because erasing the branch shifts rows: moving rows 1-2 puts
    // a target at row 5 at row 3.
    const qint32 targetBookmark = mItems[size_t(target)].bookmark;
    std::vector<cItem> moved(std::make_move_iterator(mItems.begin() + row),
                             std::make_move_iterator(mItems.begin() + end));
    mItems.erase(mItems.begin() + row, mItems.begin() + end);
    const int at = IndexByBM(targetBookmark);
    // Parent and level come from the target after the erase. tlFirst lands right after the parent,
    // which is row 0 at top level since the parent is -1; tlLast lands at the end of the parent's
    // subtree or of the list.
    const int parent = ItemParent(at);
    int position = 0;
    int level = mItems[size_t(at)].level;
    switch (relationship) {
    case tlFirst:
        position = parent + 1;
        break;
    case tlLast:
        position = parent < 0 ? ListCount() : subtreeEnd(parent);
        break;
    case tlNext:
        position = subtreeEnd(at);
        break;
    case tlPrevious:
        position = at;
        break;
    case tlChild:
        position = subtreeEnd(at);
        ++level;
        break;
    }
    // One shift for the whole branch keeps its inner nesting: a branch at levels 2,3 placed as a
    // top-level sibling becomes 0,1.
    const int shift = level - moved.front().level;
    for (cItem& each : moved)
        each.level += shift;
    mItems.insert(mItems.begin() + position, std::make_move_iterator(moved.begin()),
                  std::make_move_iterator(moved.end()));
}

int cTList::ItemLevel(int row) const
{
    return item(row).level;
}

// The nearest row above with a smaller level: for levels 0,1,2,1, row 3's parent is row 0.
int cTList::ItemParent(int row) const
{
    const int level = item(row).level;
    for (int above = row - 1; above >= 0; --above) {
        if (mItems[size_t(above)].level < level)
            return above;
    }
    return -1;
}

// --- members -------------------------------------------------------------

QVariant cTList::ItemValues(const QString& key, int row) const
{
    // A missing key gives an invalid QVariant, so toInt() reads 0 and toString() reads empty.
    return item(row).cells.value(key);
}

void cTList::setItemValues(const QString& key, int row, const QVariant& value)
{
    cItem& target = item(row);
    // Null or invalid values delete the cell instead of storing it, so it reads as missing and
    // Save leaves it out.
    if (!value.isValid() || value.isNull())
        target.cells.remove(key);
    else
        target.cells.insert(key, value);
}

QString cTList::ItemText(int row) const
{
    return item(row).text;
}

void cTList::setItemText(int row, const QString& text)
{
    item(row).text = text;
}

qint32 cTList::ItemMark(int row) const
{
    return item(row).mark;
}

void cTList::setItemMark(int row, qint32 mark)
{
    item(row).mark = mark;
}

qint32 cTList::ItemLngValue(int row) const
{
    return item(row).lngValue;
}

void cTList::setItemLngValue(int row, qint32 value)
{
    item(row).lngValue = value;
}

quint32 cTList::ItemBackColor(int row) const
{
    return item(row).backColor;
}

void cTList::setItemBackColor(int row, quint32 color)
{
    item(row).backColor = color;
}

QString cTList::Image(int row) const
{
    return item(row).image;
}

void cTList::setImage(int row, const QString& picture)
{
    item(row).image = picture;
}

qint32 cTList::ItemBM(int row) const
{
    return item(row).bookmark;
}

bool cTList::IsValidBM(qint32 bookmark) const
{
    return IndexByBM(bookmark) >= 0;
}

// Bookmarks start at 1, so 0 and negative values never match. The lookup scans every row in turn.
int cTList::IndexByBM(qint32 bookmark) const
{
    if (bookmark <= 0)
        return -1;
    for (size_t row = 0; row < mItems.size(); ++row) {
        if (mItems[row].bookmark == bookmark)
            return int(row);
    }
    return -1;
}

std::shared_ptr<cLiturgyItem> cTList::ItemObject(int row) const
{
    return item(row).object;
}

void cTList::setItemObject(int row, std::shared_ptr<cLiturgyItem> object)
{
    item(row).object = std::move(object);
}

// --- saved form ----------------------------------------------------------

QByteArray cTList::Save() const
{
    // Children are collected bottom-up: each item's JSON is finished once the
    // rows after it have been placed under it.
    std::vector<QJsonArray> open(1);
    // pending holds the open ancestors of the current row, one per level. open[k] collects the
    // finished children of pending[k-1], and open[0] holds the top-level items.
    std::vector<QJsonObject> pending;
    // Finishes items until only depth are still open. Each one gets its children (only when it has
    // any) and is added to its parent's array. For levels 0,1,1,0, the second level-1 row first
    // closes its sibling, and the last level-0 row closes both.
    auto closeTo = [&](size_t depth) {
        while (pending.size() > depth) {
            QJsonObject done = pending.back();
            pending.pop_back();
            if (!open.back().isEmpty())
                done.insert(QStringLiteral("children"), open.back());
            open.pop_back();
            open.back().append(done);
        }
    };
    for (const cItem& each : mItems) {
        closeTo(size_t(each.level));
        QJsonObject object;
        object.insert(QStringLiteral("text"), each.text);
        if (!each.cells.isEmpty()) {
            QJsonObject cells;
            for (auto it = each.cells.begin(); it != each.cells.end(); ++it)
                cells.insert(it.key(), cellToJson(it.value()));
            object.insert(QStringLiteral("cells"), cells);
        }
        // Zero values, the default colour and an empty picture are left out, and readItem reads a
        // missing key back as that same value.
        if (each.mark != 0)
            object.insert(QStringLiteral("mark"), each.mark);
        if (each.lngValue != 0)
            object.insert(QStringLiteral("longValue"), each.lngValue);
        if (each.backColor != kDefaultBackColor)
            object.insert(QStringLiteral("backColor"), colorText(each.backColor));
        if (!each.image.isEmpty())
            object.insert(QStringLiteral("image"), each.image);
        pending.push_back(object);
        open.emplace_back();
    }
    // Closes all that is still open so every item ends up under open.front().
    closeTo(0);

    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormatName);
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("items"), open.front());
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void cTList::Save(QIODevice& file) const
{
    const QByteArray saved = Save();
    // A short write raises errNo::PermissionDenied with the device's error text.
    if (file.write(saved) != saved.size())
        raiseFailure(errNo::PermissionDenied, "The liturgy list could not be written: " + file.errorString());
}

void cTList::LoadAndAdd(QIODevice& file)
{
    if (!file.isReadable())
        raiseFailure(errNo::General, QStringLiteral("The liturgy list's file is not open for reading."));
    // For devices with a known size the limit is checked before reading. Reading one byte past
    // kMaxSavedSize lets the byte-array overload also catch oversized data from sequential
    // devices.
    if (!file.isSequential() && file.size() - file.pos() > kMaxSavedSize)
        raiseBadData({}, QStringLiteral("the data is larger than any saved list"));
    LoadAndAdd(file.read(kMaxSavedSize + 1));
}

void cTList::LoadAndAdd(const QByteArray& saved)
{
    if (saved.size() > kMaxSavedSize)
        raiseBadData({}, QStringLiteral("the data is larger than any saved list"));
    // Whitespace-only data is reported as empty rather than as a parse error.
    if (saved.trimmed().isEmpty())
        raiseBadData({}, QStringLiteral("the data is empty"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(saved, &error);
    if (error.error != QJsonParseError::NoError)
        raiseBadData(QStringLiteral("byte %1").arg(error.offset),
                     error.errorString() + " (not a saved liturgy list, or cut short)");
    // document.object() is empty for an array document, and the isObject check rejects that along
    // with a wrong or missing format name.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormatName)
        raiseBadData({}, QStringLiteral("this is not a saved liturgy list"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a whole number of at least 1: 1 passes, while 1.5, 0 and "1" raise. A
    // version above kFormatVersion raises with its own message.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toInt() < 1)
        raiseBadData(QStringLiteral("version"), QStringLiteral("a format version was expected"));
    if (version.toInt() > kFormatVersion)
        raiseBadData(QStringLiteral("version"),
                     QStringLiteral("the list was saved in format version %1; this program reads up to version %2")
                         .arg(version.toInt())
                         .arg(kFormatVersion));

    // The whole document is checked into the reader first, so a raise there leaves mItems
    // untouched. Only after that are the items appended, each with a new bookmark.
    cReader reader;
    reader.readItems(root.value(QStringLiteral("items")), QStringLiteral("items"), 0);

    mItems.reserve(mItems.size() + reader.items.size());
    for (cReader::cRead& read : reader.items) {
        cItem made;
        made.text = std::move(read.text);
        made.level = read.level;
        made.cells = std::move(read.cells);
        made.mark = read.mark;
        made.lngValue = read.lngValue;
        made.backColor = read.backColor;
        made.image = std::move(read.image);
        made.bookmark = mNextBookmark++;
        // Once loading ends, NewIndex points at the last item appended; with no items it is
        // unchanged.
        mNewBookmark = made.bookmark;
        mItems.push_back(std::move(made));
    }
}
