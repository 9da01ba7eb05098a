#pragma once

#include <QDate>
#include <QString>

#include <vector>

// One liturgical picture: a feast picture of a year or a period symbol.
class cLiturgicalPicture {
public:
    int pDayColor = 0;
    int pPeriod = 0;
    QString pFeastName;
    QString pTitle;
    QString pFileName; // full path
};

// Finds the liturgical pictures of a service in the liturgy database of the
// edition and the picture folders ("ClipsPath", "SymbolsPath"). Each
// operation appends what it finds to pcolPictures; files missing on disk
// are skipped.
class cLiturgicalPictures {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    int pPeriod = 0;
    int pFeast = 0;
    QDate pDate;
    QString pTeskIniFile;
    int pVersion = 0;
    int pUser = 0;
    std::vector<cLiturgicalPicture> pcolPictures;

    // The picture of the service's feast on its date (editions 358 and
    // 3580: the feast's symbol).
    bool mResolveCurrent();
    // The feast's pictures through the years, newest first.
    bool mResolveToFeast();
    // The symbols of the period, by title.
    bool mResolveToPeriod();

private:
    QVariant dateValue() const;
    QString setting(const QString& key) const;
};
