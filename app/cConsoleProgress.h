#pragma once

#include "infra/iProgress.h"

#include <QString>

#include <cstdio>

// Progress of a command on standard error. On a terminal it is one line,
// rewritten in place: the stage's status text and the percentage. Elsewhere
// (a pipe, a file) it is plain lines: each new status text, and "<what>: 40%"
// at most once per ten percent.
class cConsoleProgress : public iProgress {
public:
    explicit cConsoleProgress(QString what);
    cConsoleProgress(QString what, std::FILE* out, bool terminal);
    ~cConsoleProgress() override;

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    // The text of the stage now running.
    void setStatus(const QString& text);
    // A line of its own (a trace line with --verbose), above the progress line.
    void printLine(const QString& text);
    // Ends the progress line, so that what follows starts on a line of its own.
    void finish();

private:
    void draw();

    QString mWhat;
    std::FILE* mOut;
    bool mTerminal;
    QString mStatus;
    int mMinimum = 0;
    int mMaximum = 0;
    int mPercent = -1;
    int mShown = -1;
    bool mLineOpen = false;
};
