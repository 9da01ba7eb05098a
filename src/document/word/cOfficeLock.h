#pragma once

#include <QString>

// The lock file LibreOffice keeps beside a document it has open
// (".~lock.NAME#": its user's name, the system user, the host, the time and
// the URL of its user profile, comma-separated, ended by ";"). It holds no
// process number, so a lock counts as live unless it was written on this
// host and no office of this host runs with its profile (an office started
// without a profile of its own might be the holder, so it keeps the lock
// live too).
class cOfficeLock {
public:
    explicit cOfficeLock(const QString& documentFile);

    QString lockFile() const { return mLockFile; }
    bool exists() const { return mExists; }
    bool live() const;
    // "LibreOffice of USER on HOST"
    QString holder() const;
    // Removes a lock that is not live; true when none is left.
    bool clearIfStale() const;

private:
    QString mLockFile;
    bool mExists = false;
    QString mUser;
    QString mSystemUser;
    QString mHost;
    QString mProfileUrl;
};
