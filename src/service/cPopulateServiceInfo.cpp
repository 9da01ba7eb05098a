/*
 * Fills the information pane's cTList with either the service's facts or the staff of the
 * service's church. Each entry is a line of text with a picture number. Both populate methods need
 * pTList and pService set, clear the list before adding to it, and report failures through
 * cErrFrame rather than to the caller. Day colour names and time formats come from the two static
 * helpers.
 */
#include "service/cPopulateServiceInfo.h"

#include "infra/cErrFrame.h"
#include "infra/cHostContext.h"
#include "infra/cSystemFormats.h"
#include "resources/cStringTable.h"
#include "service/cMinister.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <QLocale>

namespace {

// Add appends the text, and NewIndex is that new item's index, so the picture is attached to the
// entry just added. The picture number is stored as a string.
void addEntry(cTList& list, const QString& text, int picture)
{
    list.Add(text);
    list.setImage(list.NewIndex(), QString::number(picture));
}

} // namespace

QString cPopulateServiceInfo::getDayColor(int code)
{
    cErrFrame frame("cPopulateServiceData.getDayColor");
    QString result;
    try {
        // Codes 0 to 6 map to consecutive text IDs starting at 1157, so code 3 gives 1160. Any
        // other code, including a negative one, gives 1164.
        result = sorvand::uiText(code >= 0 && code <= 6 ? 1157 + code : 1164);
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cPopulateServiceInfo::formatServiceTime(const QTime& time, int version)
{
    // The listed versions show a 12-hour time with the locale's AM/PM marker. Every other version
    // shows a 24-hour time, so 14:05 stays "14:05".
    switch (version) {
    case 1:
    case 1002:
    case 1003:
    case 1005:
    case 1007:
        return QLocale().toString(time, QStringLiteral("hh:mm AP"));
    default:
        return QLocale().toString(time, QStringLiteral("HH:mm"));
    }
}

void cPopulateServiceInfo::mPopulateMinisters()
{
    cErrFrame frame("cPopulateServiceInfo.mPopulateMinisters");
    try {
        // A missing list or service is raised as an ObjectRequired failure inside the try, so
        // neither pointer is dereferenced.
        if (pTList == nullptr || pService == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the list or the service"));
        pTList->Clear();
        cMinisters ministers;
        // The directory reader takes this object's host values (connection, ini file and so on).
        // Its locality is then set to the service's location, so it reads only that church when
        // the church can be found.
        sorvand::setHostValues(ministers, sorvand::hostContextOf(*this));
        ministers.pLocality = pService->pLocation;
        // When nobody is found the list stays empty, because it was cleared above.
        if (ministers.mReadAll()) {
            for (const cMinister& minister : ministers.pcolMinisters)
                addEntry(*pTList, minister.pFunction + ": " + minister.pFullName, kStaffPicture);
        }
    } catch (...) {
        frame.handle();
    }
}

void cPopulateServiceInfo::mPopulateServiceInfo()
{
    cErrFrame frame("cPopulateServiceInfo.mPopulate");
    try {
        if (pTList == nullptr || pService == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the list or the service"));
        pTList->Clear();
        const cService& service = *pService;
        // Each fact is shown after its own label text in a fixed order. The date is formatted as a
        // short date and the time by edition.
        addEntry(*pTList, sorvand::uiText(1165) + cSystemFormats::shortDate(service.pDate), kFactPicture);
        addEntry(*pTList, sorvand::uiText(1166) + formatServiceTime(service.pTime, pVersion), kFactPicture);
        addEntry(*pTList, sorvand::uiText(1167) + service.pServiceType, kFactPicture);
        addEntry(*pTList, sorvand::uiText(1168) + service.pLocation, kFactPicture);
        addEntry(*pTList, sorvand::uiText(1169) + service.pFeast, kFactPicture);
        addEntry(*pTList, sorvand::uiText(1170) + getDayColor(service.pDayColor), kFactPicture);
        addEntry(*pTList, sorvand::uiText(1171) + service.pBibleReference, kFactPicture);
        addEntry(*pTList, sorvand::uiText(1172) + service.pTheme, kFactPicture);
    } catch (...) {
        frame.handle();
    }
}
