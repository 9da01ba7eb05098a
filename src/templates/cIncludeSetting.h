#pragma once

#include <QString>

#include <memory>
#include <vector>

// What of one liturgy line is printed under one page template, and in which
// styles. A new setting prints nothing.
class cIncludeSetting {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    QString pTeskBookmark; // the GUID cell of the line it applies to
    int pLiturgyTemplateID = 0;
    bool pIncludeScore = false;
    QString pContentMSWordStyle;
    bool pIncludeContent = false;
    QString pTitleMSWordStyle;
    bool pIncludeTitle = false;
    int pComponentID = 0;
    QString pPageTemplateGUID;
    QString pGUID;
    int pID = 0;
};

// The settings of one page template for one liturgy template and edition,
// keyed by their ID, in database order. Read each object once.
class cIncludeSettings {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    int pLiturgyTemplateID = 0;
    int pPageTemplateID = 0;
    QString pPageTemplateGUID;
    QString pRootPath;
    QString pSetupFile;
    QString pTeskIniFile;
    int pVersion = 0;
    std::vector<std::pair<QString, std::shared_ptr<cIncludeSetting>>> pIncludeSettings;

    bool mReadAll();

    // The setting of a line: the first whose bookmark is the line's GUID;
    // when its component differs from the line's, the first of the line's
    // component instead (when there is one). A line no bookmark names takes
    // the first setting of its component; nullptr when there is none.
    std::shared_ptr<cIncludeSetting> match(const QString& lineGuid, int lineComponent) const;
    // The first setting of the component; nullptr when there is none.
    std::shared_ptr<cIncludeSetting> overruleIncludeSetting(int component) const;
};
