#include "infra/cPrompt.h"

#include <cstdio>

#include <unistd.h>

ePromptAnswer cConsolePrompt::show(const QString& text, const QString& title, ePromptIcon,
                                   ePromptButtons buttons)
{
    const QString line = title.isEmpty() ? text : title + ": " + text;
    // On a terminal the message takes the place of a progress line being
    // drawn there; the progress draws itself again below it.
    std::fprintf(stderr, "%s%s\n", isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "", qPrintable(line));
    switch (buttons) {
    case ePromptButtons::YesNo:
    case ePromptButtons::YesNoCancel:
        return ePromptAnswer::Yes;
    case ePromptButtons::YesNoDefaultNo:
        return ePromptAnswer::No;
    default:
        return ePromptAnswer::Ok;
    }
}
