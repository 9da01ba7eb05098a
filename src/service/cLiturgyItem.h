#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class cIncludeSetting;

// One item of a service's liturgy order: its component (what kind of item),
// its content reference, and on request its content as plain text and as an
// HTML file, what of it can be printed, and its score pictures.
class cLiturgyItem {
public:
    // Bits of pTypeOfRead.
    static constexpr int kReadHtml = 32;
    static constexpr int kReadText = 64;
    // Bits of mIncludeParam.
    static constexpr int kIncludeTitle = 1;
    static constexpr int kIncludeContent = 2;
    static constexpr int kIncludeScore = 4;

    int pUser = 0;
    QString pConnectionString;
    bool pSQLMode = false;
    bool pRemoveLineBreakesInHymns = false;
    QStringList pScoreFiles;
    std::shared_ptr<cIncludeSetting> pIncludeSetting;
    int pVersion = 0;
    int pTypeOfRead = 0;
    QString pItemContent;
    QString pTeskIniFile;
    QString pHTMLFile;
    QString pDataFile;
    int pContentID = 0;
    int pComponentID = 0;
    QString pTitle;

    bool mCreateContent();
    int mIncludeParam();
    bool mResolveScoreFiles();

    static bool isBibleReading(int componentID);
    static bool isTitleOnly(int componentID);

    // The lyrics row of a composite hymn content ID.
    int resolveHymnValue(int contentID);
    // The lyrics table of a hymnal database.
    QString resolveHymnTableName(const QString& dataFile);
    QString removeLineBreakes(const QString& text);
    QString removeLineBreakesHTM(const QString& text);

private:
    struct cStatement {
        QString database;
        QString sql;
        bool singleColumn = false; // the one column is both text and HTML
        bool trimHtml = false;
    };

    bool statementFor(cStatement& statement);
    QString bibleTableFor();
    void resolveBibleTextFields();
    bool documentContent();
    QString getTmpFile();
    QString musicFolderForHymn();
    QString scorePath(const QString& folder, const QString& name);
    QString setting(const QString& key) const;

    QString mTextColumn = QStringLiteral("Text");
    QString mHtmlColumn = QStringLiteral("HTM_Data");
};
