#include "infra/cPrompt.h"

#include <cstdio>

ePromptAnswer cConsolePrompt::show(const QString& text, const QString& title, ePromptIcon,
                                   ePromptButtons buttons)
{
    const QString line = title.isEmpty() ? text : title + ": " + text;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    switch (buttons) {
    case ePromptButtons::YesNo:
    case ePromptButtons::YesNoCancel:
        return ePromptAnswer::Yes;
    default:
        return ePromptAnswer::Ok;
    }
}
