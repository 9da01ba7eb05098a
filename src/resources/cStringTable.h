#pragma once

#include <QString>

// The user-interface string table: four language sets in one numbering.
// Language bases: 1000 Norwegian, 2000 Finnish, 4000 Swedish, 8000 English.

// The stored string with this identifier (language base + message number);
// empty when there is none.
QString LoadResString(int storedId);

namespace sorvand {

// Message n in the current language (gLanguageBase + n).
QString uiText(int messageNumber);
// The language base for a host edition code.
int languageBaseForVersion(int version);

} // namespace sorvand
