/*
 * Shows and hides the host's busy pointer, and works out two host file locations: the liturgy
 * database for an edition and sub-language, and the template root folder. The busy helpers act
 * only while a cGlobals instance exists. The liturgy rule reads Files/LiturgyFile from the INI,
 * and for some editions it swaps the file name for a fixed sibling in the same folder.
 */
#include "infra/mMain.h"

#include "infra/cAppInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"

void showHourglass()
{
    if (cGlobals::current() != nullptr)
        gPrompt().setBusy(true);
}

void restoreCursor()
{
    if (cGlobals::current() != nullptr)
        gPrompt().setBusy(false);
}

QString sorvand::resolveLiturgyFile(const QString& iniFile, int edition, int subLanguage)
{
    const QString value = ReadIni(iniFile, "Files", "LiturgyFile");
    const QString folder = getFolder(value);
    auto bySubLanguage = [&](const char* first, const char* second) -> QString {
        switch (subLanguage) {
        case 0:
            return value;
        case 1:
            return folder + QString::fromLatin1(first);
        case 2:
            return folder + QString::fromLatin1(second);
        default:
            return {};
        }
    };
    // For example, with LiturgyFile "C:\Data\Lit.mdb", edition 358 and sub-language 2 give
    // "C:\Data\SFLiturg.mdb", and edition 3580 gives "C:\Data\FILiturg.mdb". A sub-language above
    // 2 gives an empty name for these three editions. Every other edition ignores the
    // sub-language.
    switch (edition) {
    case 47:
        return bySubLanguage("BmLiturg.mdb", "NnLiturg.mdb");
    case 358:
        return bySubLanguage("FILiturg.mdb", "SFLiturg.mdb");
    case 3580:
        return bySubLanguage("SFLiturg.mdb", "FILiturg.mdb");
    default:
        return value;
    }
}

QString resolveCurrentLiturgyFile(const QString& iniFile, int edition)
{
    cErrFrame frame("mMain.resolveCurrentLiturgyFile");
    QString result;
    try {
        // If anything here throws, the frame handles it and the empty result is returned.
        result = sorvand::resolveLiturgyFile(iniFile, edition, gSubLanguage());
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString sorvand::resolveTemplateRoot(const QString& rootPath, const QString& iniFile, bool sqlMode,
                            const QString& setupFile, int edition)
{
    if (!rootPath.isEmpty())
        return rootPath;
    const QString candidate = ReadIni(iniFile, "Files", "TemplatePath") + "Sorvand/";
    // In SQL mode the candidate is taken without looking at the disk.
    if (sqlMode || FileExists(candidate + setupFile))
        return candidate;
    return cAppInfo::appPath() + "/Templates/" + QString::number(edition) + "/";
}
