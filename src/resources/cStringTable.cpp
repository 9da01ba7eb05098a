/*
 * Turns a stored identifier into a message text: the identifier's range picks a base (above 9000
 * gives 8000, above 5000 gives 4000, above 3000 gives 2000, else 1000), the rest is the message
 * number, and the base picks the text column; an unknown message gives an empty string.
 */
#include "resources/cStringTable.h"

#include "infra/cGlobals.h"
#include "resources/cMessages.h"

QString LoadResString(int storedId)
{
    const int base = storedId > 9000 ? 8000 : storedId > 5000 ? 4000 : storedId > 3000 ? 2000 : 1000;
    const cMessage* message = sorvand::findMessage(storedId - base);
    if (message == nullptr)
        return {};
    switch (base) {
    case 1000:
        return QString::fromUtf8(message->norwegian);
    case 2000:
        return QString::fromUtf8(message->finnish);
    case 4000:
        return QString::fromUtf8(message->swedish);
    default:
        return QString::fromUtf8(message->english);
    }
}

QString sorvand::uiText(int messageNumber)
{
    // With no current globals object the base is 8000.
    const int base = cGlobals::current() != nullptr ? gLanguageBase() : 8000;
    return LoadResString(base + messageNumber);
}

int sorvand::languageBaseForVersion(int version)
{
    switch (version) {
    case 47:
        return 1000;
    case 358:
        return 2000;
    case 46:
    case 3580:
        return 4000;
    default:
        return 8000;
    }
}
