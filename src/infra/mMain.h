#pragma once

#include <QString>

// Busy pointer and the host-file rules the whole component shares.

void showHourglass();
void restoreCursor();

// The liturgy database for the edition and the current sub-language.
QString resolveCurrentLiturgyFile(const QString& iniFile, int edition);

namespace sorvand {

// The same rule for a given sub-language; empty when the edition has no
// database for it.
QString resolveLiturgyFile(const QString& iniFile, int edition, int subLanguage);
// The template root: the given root when set; otherwise the INI's
// TemplatePath + "Sorvand/" (in file mode only when the setup file exists
// there), else the component's folder + "/Templates/<edition>/".
QString resolveTemplateRoot(const QString& rootPath, const QString& iniFile, bool sqlMode,
                            const QString& setupFile, int edition);

} // namespace sorvand
