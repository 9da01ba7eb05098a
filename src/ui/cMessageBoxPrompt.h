#pragma once

#include "infra/cPrompt.h"

// Messages and questions as message boxes over the active window, and the
// busy pointer as the application's override cursor.
class cMessageBoxPrompt : public iPrompt {
public:
    ePromptAnswer show(const QString& text, const QString& title, ePromptIcon icon, ePromptButtons buttons) override;
    void beep() override;
    void setBusy(bool busy) override;

private:
    bool mBusy = false;
};
