#pragma once

#include <QString>

#include <functional>
#include <memory>

class cIncludeSetting;
class cLiturgyItem;
class cTList;

// The include rules the outline applies when a page template is chosen:
// settings matched from the template, the score check, optional items,
// defaults for the lines no setting covers, the edition 1011 adjustment and
// "Find scores...". Works on the liturgy list; the window only calls it and
// draws the marks.
class cOutlineIncludeRules {
public:
    cTList* pTList = nullptr;
    int pLiturgyTemplateID = 0;
    QString pTeskIniFile;
    QString pRootPath;
    QString pSetupFile;
    int pVersion = 0;
    bool pSQLMode = false;
    QString pConnectionString;
    // "Remove optional items when document is generated"
    bool pRemoveOptionalItems = false;
    // Called when the outline's marks must be redrawn.
    std::function<void()> mUdatePrintVisibility;

    // True when the page template has settings for the liturgy template.
    bool loadIncludeSettings(const QString& pageTemplateGUID);
    void testIncludeSettings();
    void customizeIncludeSettings();
    // False for editions that have no score search.
    bool findScores();
    static bool offersFindScores(int version);

    // The row's include setting (made when the row has none).
    std::shared_ptr<cIncludeSetting> settingOf(int row);

private:
    std::shared_ptr<cLiturgyItem> itemOf(int row);
    bool hasMusicFile(const cLiturgyItem& item, int contentID);
    void keepScoreIfAllowed(int row, cIncludeSetting& setting);
};
