/*
 * Fills the placeholders of the document shown in the preview with the service's data, using the
 * office's find-and-replace on the window's selection. mdoMerge first replaces the fixed fields,
 * then puts the readings and the prayer of the day at their placeholders, then fills each
 * minister's function placeholder, then turns the marked "<<" back, and last places the picture of
 * the day at the "Picture" bookmark. Each lookup (feast name, insertion mode, staff name) opens
 * its database per call and catches its own failures in an error frame, so a failed lookup gives
 * an empty or fallback value instead of stopping the merge.
 */
#include "document/cMergeServiceData.h"

#include "document/cDocumentPreview.h"
#include "document/cPrepareDocument.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cHostContext.h"
#include "infra/cSystemFormats.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "service/cLiturgicalPicture.h"
#include "service/cLiturgyItem.h"
#include "service/cService.h"

namespace {

// The component IDs that getAllReadings counts as readings. The list is fixed here; any other ID
// is not a reading, including 201, which getPrayerOfTheDay uses.
bool isReading(int component)
{
    switch (component) {
    case 202: case 203: case 204: case 208: case 209:
    case 211: case 212: case 213: case 214: case 215: case 216: case 217:
        return true;
    default:
        return false;
    }
}

// What the merge writes is never read as a placeholder again: "<<" in a
// value stands as this private character until every field is written.
const QChar kWrittenOpening(0xE000);

// Removes any private character already in the value first, so that the final replacement turns
// back only the marks made here. Example: "a<<b" becomes "a", U+E000, "b", which no later
// "<<Name>>" search can match; once every field is in, mdoMerge restores "a<<b".
QString asWritten(QString value)
{
    value.remove(kWrittenOpening);
    value.replace(QLatin1String("<<"), QString(kWrittenOpening));
    return value;
}

} // namespace

// Replaces every occurrence in the document. wdFindContinue lets the search wrap past the end, so
// occurrences before the selection are found too. An empty value deletes every occurrence.
void cMergeServiceData::replaceAll(cWordSelection& selection, const QString& placeholder, const QString& value)
{
    cWordFind find = selection.Find();
    find.Text = placeholder;
    find.ReplacementText = value;
    find.Wrap = wdFindContinue;
    find.Execute(wdReplaceAll);
}

// Finds the placeholder, removes every occurrence and writes the text where
// the first one was.
bool cMergeServiceData::insertAtPlaceholder(cWordSelection& selection, const QString& placeholder, const QString& text)
{
    // This first search only checks that the placeholder is there. A successful Execute on the
    // selection's Find also moves the selection onto the first match, which is where the text will
    // go.
    cWordFind find = selection.Find();
    find.Text = placeholder;
    find.Wrap = wdFindContinue;
    // When the placeholder is missing, nothing changes; mdoMerge ignores the result.
    if (!find.Execute(wdReplaceNone))
        return false;
    // Removing every occurrence empties the selected match. Collapsing to its start then leaves
    // the insertion point where the first placeholder stood, and the text and a paragraph end go
    // in there.
    replaceAll(selection, placeholder, QString());
    selection.Collapse(wdCollapseStart);
    selection.InsertAfter(text + "\r\n");
    return true;
}

// Returns true only when every step ran. A failure raised inside goes to the error frame and gives
// false, and the document stays as far as it was merged.
bool cMergeServiceData::mdoMerge()
{
    cErrFrame frame("cMergeServiceData.mdoMerge");
    bool result = false;
    try {
        if (pService == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the service"));
        if (pBrowser == nullptr || !pBrowser->Document())
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no document is shown"));
        cWordDocument doc = *pBrowser->Document();
        cWordSelection selection = doc.ActiveWindow().Selection();
        const cService& service = *pService;

        // The same clock rule as document names: a missing or midnight time gives empty text.
        const QString time = sorvand::documentTimeText(service.pTime, pVersion);
        const std::pair<const char*, QString> fields[] = {
            {"<<FeastName>>", getLongFeastName(service.pFeastID)},
            {"<<Time>>", time},
            {"<<Location>>", service.pLocation},
            {"<<Date>>", cSystemFormats::shortDate(service.pDate)},
            {"<<ServType>>", service.pServiceType},
            {"<<Theme>>", service.pTheme},
            {"<<BibRef>>", service.pBibleReference},
            {"<<Donation>>", service.pDonation},
            {"<<Collection>>", service.pDonation},
            {"<<Music>>", service.pMusic},
            {"<<DayColor>>", getDayColor(service.pDayColor)},
        };
        // Fields are replaced in array order. Because each value passes through asWritten, a value
        // that contains for example "<<Theme>>" is not replaced by a later field.
        for (const auto& [placeholder, value] : fields)
            replaceAll(selection, QString::fromLatin1(placeholder), asWritten(value));

        insertAtPlaceholder(selection, "<<Readings>>", asWritten(getAllReadings()));
        insertAtPlaceholder(selection, "<<PrayerOfTheDay>>", asWritten(getPrayerOfTheDay()));

        // Mode 2 writes the stored name. Any other mode looks up a full name, except that an empty
        // name just clears the placeholder. The function gives the placeholder, so "Organist"
        // gives "<<Organist>>". A second minister with the same function finds nothing left to
        // replace.
        const int mode = getStaffInsertionMode();
        for (const cMinister& member : service.pcolMinisters) {
            const QString placeholder = "<<" + member.pFunction + ">>";
            if (mode == 2)
                replaceAll(selection, placeholder, asWritten(member.pName));
            else if (member.pName.isEmpty())
                replaceAll(selection, placeholder, QString());
            else
                replaceAll(selection, placeholder, asWritten(resolveStaffFullName(mode, member)));
        }
        // Only after every value is in may the marks become "<<" again. Otherwise a restored "<<"
        // followed by a field name would be replaced by a later field.
        replaceAll(selection, QString(kWrittenOpening), QStringLiteral("<<"));

        // When GoToBookmark raises because the template has no "Picture" bookmark, the check gives
        // false and no picture is placed.
        if (SelectPictureBookmark("Picture", selection))
            insertPictureOfTheDay(selection);
        selection.GoToBookmark("\\StartOfDoc");
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Uses the first picture that the liturgical-picture lookup resolves for the service's date and
// feast. Nothing is inserted when none resolves or its file is missing.
void cMergeServiceData::insertPictureOfTheDay(cWordSelection& selection)
{
    cLiturgicalPictures pictures;
    pictures.pDate = pService->pDate;
    pictures.pFeast = pService->pFeastID;
    sorvand::setHostValues(pictures, sorvand::hostContextOf(*this));
    if (!pictures.mResolveCurrent() || pictures.pcolPictures.empty())
        return;
    const QString file = pictures.pcolPictures.front().pFileName;
    if (!FileExists(file))
        return;
    cWordDocument doc = *pBrowser->Document();
    const long at = selection.Start();
    cWordInlineShape picture = doc.InlineShapes().AddPicture(file, selection.Range());
    // The "Picture" bookmark is set again over the one character of the inline picture, and the
    // selection is put on it.
    doc.Bookmarks().Add("Picture", doc.Range(at, at + 1));
    selection.SetRange(at, at + 1);
    const double width = picture.Width();
    const double height = picture.Height();
    // The height is fixed at kPictureHeight with the aspect lock off, and the width follows the
    // original ratio: a 400 x 200 picture becomes 350 x 175. A zero original height keeps the
    // inserted width.
    picture.setLockAspectRatio(false);
    picture.setHeight(kPictureHeight);
    if (height > 0)
        picture.setWidth(kPictureHeight * width / height);
    // as with the scores: a picture wider than its column would be cut off
    const double column = doc.Range(at, at).ColumnWidth();
    // With the aspect lock on again, setting the width also scales the height: 350 points in a
    // 300-point column becomes 300 x 150. A column width of zero or less skips this step.
    if (column > 0 && picture.Width() > column) {
        picture.setLockAspectRatio(true);
        picture.setWidth(column);
    }
}

bool cMergeServiceData::SelectPictureBookmark(const QString& name, cWordSelection& selection)
{
    cErrFrame frame("cMergeServiceData.SelectPictureBookmark");
    bool result = false;
    try {
        selection.GoToBookmark(name);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Looks up the feast's name in the current liturgy database, with the query passed through
// resolveLanguageTables. A database that cannot be opened gives an empty name.
QString cMergeServiceData::getLongFeastName(int feastID)
{
    cErrFrame frame("cMergeServiceData.getLongFeastName");
    QString result;
    try {
        const cConnectionRef connection =
            sorvand::openDatabase(resolveCurrentLiturgyFile(pTeskIniFile, pVersion), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        result = getResData(connection,
                            resolveLanguageTables("SELECT FeastName FROM tbFeasts WHERE ID=" + QString::number(feastID),
                                                  pSQLMode),
                            kResText)
                     .text;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cMergeServiceData::getDayColor(int color)
{
    cErrFrame frame("cMergeServiceData.getDayColor");
    QString result;
    try {
        // Colors 0 to 6 take the UI texts 1157 to 1163. Any other value, negative ones included,
        // takes 1164.
        result = sorvand::uiText(color >= 0 && color <= 6 ? 1157 + color : 1164);
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Collects the titles of the reading items in service order and skips null items; gives empty text
// when there is none.
QString cMergeServiceData::getAllReadings()
{
    cErrFrame frame("cMergeServiceData.getAllReadings");
    QString result;
    try {
        QStringList titles;
        for (const auto& item : pService->pcolLiturgyItems) {
            if (item && isReading(item->pComponentID))
                titles << item->pTitle;
        }
        // Joined with carriage returns, so each title becomes its own paragraph.
        result = titles.join('\r');
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Only the first item with component 201 counts. When its content cannot be created, the loop
// still ends there and the result stays empty.
QString cMergeServiceData::getPrayerOfTheDay()
{
    cErrFrame frame("cMergeServiceData.getPrayerOfTheDay");
    QString result;
    try {
        for (const auto& item : pService->pcolLiturgyItems) {
            if (!item || item->pComponentID != 201)
                continue;
            item->pTypeOfRead = cLiturgyItem::kReadHtml | cLiturgyItem::kReadText;
            if (item->mCreateContent())
                result = item->pTitle + "\r\n" + item->pItemContent + "\r\n";
            break;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Reads the user's staff insertion setting from the system database. A missing or non-numeric
// value gives 0.
int cMergeServiceData::getStaffInsertionMode()
{
    cErrFrame frame("cMergeServiceData.getStaffInsertionMode");
    int result = 0;
    try {
        // In RB mode no database is read and the mode is 0.
        if (gRBMode())
            return result;
        const QString systemFile = ReadIni(pTeskIniFile, "Files", "SystemFile");
        const cConnectionRef connection = sorvand::openDatabase(systemFile, pSQLMode, pConnectionString);
        if (connection) {
            bool ok = false;
            const int mode =
                getResData(connection, "SELECT InsertStaffType FROM tbUserSettings WHERE UserID=" + QString::number(pUser), kResText)
                    .text.toInt(&ok);
            result = ok ? mode : 0;
        }
        // Runs whether or not the connection opened.
        closeConnection(systemFile);
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Gives back the stored name unless exactly one staff row matches it.
QString cMergeServiceData::resolveStaffFullName(int mode, const cMinister& member)
{
    cErrFrame frame("cMergeServiceData.resolveStaffFullName");
    QString result = member.pName;
    try {
        // The mode picks the tbStaff column that the stored name is matched against: 0 sign, 1
        // first name, 3 last name. Any other mode keeps the stored name.
        const char* column = mode == 0 ? "Sign" : mode == 1 ? "FirstName" : mode == 3 ? "LastName" : nullptr;
        if (column == nullptr)
            return result;
        const QString planFile = ReadIni(pTeskIniFile, "Files", "PlanFile");
        const cConnectionRef connection = sorvand::openDatabase(planFile, pSQLMode, pConnectionString);
        if (connection) {
            const cResData rows = getResData(
                connection,
                {"SELECT tbStaff.FirstName || ' ' || tbStaff.LastName FROM tbStaff WHERE " + QString::fromLatin1(column) + "=?",
                 {member.pName}},
                kResRows);
            // Only a single row with a single column replaces the name, so an unknown or ambiguous
            // name stays. Example: mode 3 with two staff named "Berg" keeps "Berg".
            if (!rows.isEmpty() && rows.rows.size() == 1 && rows.rows.front().size() == 1)
                result = rows.rows.front().front().toString();
        }
        closeConnection(planFile);
    } catch (...) {
        frame.handle();
    }
    return result;
}
