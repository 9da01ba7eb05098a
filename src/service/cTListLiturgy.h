#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class cTList;
class iBrelSettings;

// Loads the stored liturgy order of a service or of a liturgy template into a
// list, normalises the columns the rest of the system reads, and for edition
// 1011 splits the Eucharistic prayer.
class cTListLiturgy {
public:
    ~cTListLiturgy();

    // The host's settings object of the hosting mode; it names the order's
    // template. (The entry object's own property, handed down so that this
    // layer does not reach up into the entry object.)
    std::shared_ptr<iBrelSettings> pBrelSettings;
    QString pConnectionString;
    bool pSQLMode = false;
    int pVersion = 0;
    int pServiceID = 0;
    cTList* pTList = nullptr;
    bool pLoadTemplate = false;
    int pID = 0;
    QString pTeskIniFile;

    bool mLoad();
    // The hosting mode without a plan database: the order comes from the
    // host's service data file.
    bool mLoadRBService(const QString& file);

    // The standard template a user template was made from.
    int getOriginalLiturgyTemplateID(int id);
    // The service's sermon document.
    int getSermonDocID(int serviceID);

    // The stored order is copied out of the database in chunks of this size.
    static constexpr int kChunkSize = 100;

private:
    bool getBinaryToFile(const QString& file);
    bool loadTListData(const QString& file);
    void normalise(bool fromOlderColumns);
    void customizeOutput();

    QString mDatabase;
    QString mStatement;
    QString mCaptionStatement;
};

namespace sorvand {

// The system liturgy template behind a template: IDs below 1000 are the
// system's own; a user's copy (1000 and above) names its original in the
// plan database, and 1 stands in when that cannot be read.
int originalLiturgyTemplateID(const QString& iniFile, bool sqlMode, const QString& serverConnectionString, int id);

// A loaded order as the host writes its service data file (what
// mLoadRBService reads): the saved list with each item's component as its
// mark and its content as its long value.
QByteArray serviceDataOf(const cTList& order);

} // namespace sorvand
