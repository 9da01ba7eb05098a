#pragma once

#include <QString>

// Message boxes, the beep and the busy pointer, behind one service so that the
// window, the command line and the tests each supply their own.
enum class ePromptIcon { None, Critical, Question, Exclamation, Information };
// YesNoDefaultNo: a question whose careless answer must be No (a deletion).
enum class ePromptButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class ePromptAnswer { Ok, Cancel, Yes, No };

class iPrompt {
public:
    virtual ~iPrompt() = default;
    virtual ePromptAnswer show(const QString& text, const QString& title, ePromptIcon icon,
                               ePromptButtons buttons) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
};

// Writes messages to standard error; questions get their default answer.
class cConsolePrompt : public iPrompt {
public:
    ePromptAnswer show(const QString& text, const QString& title, ePromptIcon icon,
                       ePromptButtons buttons) override;
    void beep() override {}
    void setBusy(bool) override {}
};
