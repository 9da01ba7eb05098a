#pragma once

#include <QString>

// Decides which file to use for one score picture: in edition 1002, when the
// installation asks for it, a copy with the church's song-reprint licence
// number stamped in by the external converter "UCVT.EXE".
class cFixMusicFiles {
public:
    QString pTeskIniFile;
    int pVersion = 0;

    // The file to use for the score at path (which exists).
    QString mGetMusicFile(const QString& path);

    // How long the converter may run before it is stopped.
    static constexpr int kConverterTimeoutMs = 120000;
};
