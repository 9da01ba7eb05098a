#pragma once

#include "cDemoFiles.h"
#include "cHostSchema.h"
#include "infra/cHostContext.h"

#include <QDir>
#include <QList>
#include <QString>

#include <utility>

namespace demoParish {

using cHostSchema::eStore;

// Where the demo parish puts everything.
struct cLayout {
    explicit cLayout(const QString& outDir, int edition)
        : root(QDir(outDir).absolutePath() + "/"), data(root + "Data/"), edition(edition)
    {
    }

    QString root;
    QString data;
    int edition;

    QString ini() const { return root + "Veldra.ini"; }
    QString serviceFile() const { return data + "Service.mdb"; }
    QString planFile() const { return data + "Plan.mdb"; }
    QString liturgyFile() const { return data + "Liturg.mdb"; }
    QString docFile() const { return data + "Doc.mdb"; }
    QString systemFile() const { return data + "System.mdb"; }
    QString hymnFile() const { return data + "BmHymn.mdb"; }
    QString dataFile() const { return data + cHostContext::resourcesFileName(edition); }
    QString songBooks() const { return data + "SongBooks/"; }
    QString songBookFile() const { return songBooks() + "VSanger.mdb"; }
    QString templatePath() const { return root + "Templates/"; }
    QString templateRoot() const { return templatePath() + "Sorvand/"; }
    QString documentPath() const { return root + "Documents/"; }
    QString musicPath() const { return data + "Music/"; }
    QString clipsPath() const { return data + "Clips/"; }
    QString symbolsPath() const { return data + "Symbols/"; }
    // Edition 47 keeps the scores of liturgical texts by sub-language; the
    // demo's score names carry a "B", which selects the first.
    QString liturgyScoreFolder() const
    {
        return edition == 47 ? musicPath() + "SUB_LANGUAGE_1/" : musicPath();
    }
    // Scores of a hymnal outside the liturgy database's folder lie in a
    // folder named like the hymnal file.
    QString songBookScoreFolder() const { return songBooks() + "VSanger/"; }

    // The host's INI file names where its own databases are; the placement
    // of the derived ones (print masks, publisher documents, the catalog)
    // follows the component's rules. The INI file is written first.
    QString fileOf(eStore store) const
    {
        cHostContext host;
        host.pTeskIniFile = ini();
        host.pVersion = edition;
        host.pRootPath = templateRoot();
        return host.storeFile(store);
    }

    // The host's INI file: section "Files" names every database and folder.
    void writeIni() const
    {
        const QList<std::pair<const char*, QString>> files = {
            {"ServiceFile", serviceFile()}, {"PlanFile", planFile()},
            {"LiturgyFile", liturgyFile()}, {"DocFile", docFile()},
            {"SystemFile", systemFile()},   {"HymnFile", hymnFile()},
            {"DataFile", dataFile()},       {"TemplatePath", templatePath()},
            {"DocumentPath", documentPath()}, {"MusicPath", musicPath()},
            {"ClipsPath", clipsPath()},     {"SymbolsPath", symbolsPath()},
        };
        QByteArray text = "[Files]\r\n";
        for (const auto& [key, value] : files)
            text += QByteArray(key) + "=" + value.toUtf8() + "\r\n";
        // The command line's edition when none is given.
        text += "[Sorvand]\r\nEdition=" + QByteArray::number(edition) + "\r\n";
        writeFile(ini(), text);
    }
};

} // namespace demoParish
