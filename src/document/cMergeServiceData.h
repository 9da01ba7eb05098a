#pragma once

#include <QString>

class cDocumentPreview;
class cMinister;
class cService;
class cWordSelection;

// Fills a freshly loaded page template with the service: its placeholders
// ("<<Date>>", "<<Theme>>", the staff functions ...), the readings, the
// prayer of the day, and the liturgical picture of the day at the bookmark
// "Picture".
class cMergeServiceData {
public:
    cDocumentPreview* pBrowser = nullptr;
    cService* pService = nullptr;
    QString pTeskIniFile;
    int pUser = 0;
    int pVersion = 0;
    bool pSQLMode = false;
    QString pConnectionString;

    bool mdoMerge();

    // The height of the picture of the day, in points.
    static constexpr double kPictureHeight = 175;

private:
    QString getLongFeastName(int feastID);
    QString getDayColor(int color);
    QString getAllReadings();
    QString getPrayerOfTheDay();
    int getStaffInsertionMode();
    QString resolveStaffFullName(int mode, const cMinister& member);
    bool SelectPictureBookmark(const QString& name, cWordSelection& selection);
    void replaceAll(cWordSelection& selection, const QString& placeholder, const QString& value);
    bool insertAtPlaceholder(cWordSelection& selection, const QString& placeholder, const QString& text);
    void insertPictureOfTheDay(cWordSelection& selection);
};
