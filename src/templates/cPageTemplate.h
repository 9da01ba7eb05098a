#pragma once

#include "infra/cHostContext.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One printable layout of the catalog: a word-processor template and what
// the window needs to offer it.
class cPageTemplate {
public:
    int pMusicScalePercentage = 100;
    QString pConnectionString;
    bool pSQLMode = false;
    QString pHTMLDescriptionFile;
    int pDisplayPriority = 0;
    int pPrintFormat = 0;
    int pPreviewBMP = 0;
    QString pFilterTemplateGUID;
    QString pMSWordTemplateFile; // relative to pRootPath
    int pID = 0;
    QString pTitle;
    QString pSetupFile;
    int pVersion = 0;
    QString pRootPath;
    QString pDescription;
    QString pGUID;
    QString pPreviewFile;

    // Print formats.
    static constexpr int kPlain = 0;
    static constexpr int kBooklet = 1;
    static constexpr int kTriFold = 2;
    static constexpr int kHalfSheet = 3;
};

// The page templates of one filter template, for one edition, ordered by ID.
class cPageTemplates {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    int pDisplayPriority = 0;
    int pFilterTemplateID = 0;
    QString pSetupFile;
    int pVersion = 0;
    QString pRootPath;
    std::vector<cPageTemplate> pPageTemplates;

    bool mReadAll();

    // Editions whose catalog carries the score scale.
    static bool hasMusicScale(int version);
    // The print format of the page template with the GUID; none when the
    // catalog has no such template.
    static std::optional<int> printFormatOf(const cHostContext& host, const QString& guid);
    // The score scale in percent for the stored MusicScalePercentage: 100
    // for editions without the column, and where the value is null or not
    // positive (a picture cannot be scaled to nothing).
    static int musicScale(int version, const QVariant& stored);
};
