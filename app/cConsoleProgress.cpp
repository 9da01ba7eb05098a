/*
 * Reports a command's progress on a stdio stream in one of two modes fixed at construction. On a
 * terminal, draw() rewrites a single line using a carriage return and the erase-to-end-of-line
 * escape, and mLineOpen records that such a line is pending. Elsewhere, setValue and setStatus
 * print whole lines instead. setRange resets the remembered percentages, so the next setValue
 * always prints. printLine and finish end an open line before other output, and the destructor
 * calls finish.
 */
#include "cConsoleProgress.h"

#include <unistd.h>

#include <algorithm>

// Defaults to standard error, and treats it as a terminal only when isatty reports that it is one.
cConsoleProgress::cConsoleProgress(QString what) : cConsoleProgress(std::move(what), stderr, isatty(STDERR_FILENO) == 1)
{
}

cConsoleProgress::cConsoleProgress(QString what, std::FILE* out, bool terminal)
    : mWhat(std::move(what)), mOut(out), mTerminal(terminal)
{
}

cConsoleProgress::~cConsoleProgress()
{
    finish();
}

void cConsoleProgress::setRange(int minimum, int maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
    mPercent = -1;
    mShown = -1;
}

void cConsoleProgress::setValue(int value)
{
    // The span is at least 1, so an empty or reversed range cannot divide by zero, and the clamp
    // keeps values outside the range within 0..100. For example, range 0..200 with value 50 gives
    // 50*100/200 = 25.
    const int span = std::max(1, mMaximum - mMinimum);
    const int percent = std::clamp((value - mMinimum) * 100 / span, 0, 100);
    // A full bar set back to its start is being cleared: that is no progress.
    if (percent == 0 && mPercent == 100)
        return;
    if (mTerminal) {
        // Redraws only when the percentage changes, or when finish has closed the line, in which
        // case the same value is drawn again on a new line.
        if (percent == mPercent && mLineOpen)
            return;
        mPercent = percent;
        draw();
        return;
    }
    mPercent = percent;
    // Only ten-percent steps are printed: 37 becomes 30, so every value from 30 to 39 prints
    // "<what>: 30%" once.
    if (percent / 10 * 10 == mShown)
        return;
    mShown = percent / 10 * 10;
    std::fprintf(mOut, "%s: %d%%\n", qPrintable(mWhat), mShown);
    std::fflush(mOut);
}

void cConsoleProgress::setStatus(const QString& text)
{
    // Empty text and a repeat of the current status are ignored in both modes.
    if (text.isEmpty() || text == mStatus)
        return;
    mStatus = text;
    if (mTerminal) {
        // The new stage has no percentage of its own yet.
        mPercent = -1;
        draw();
        return;
    }
    std::fprintf(mOut, "%s\n", qPrintable(text));
    std::fflush(mOut);
}

void cConsoleProgress::printLine(const QString& text)
{
    // Without an open progress line, or off a terminal, the text is a plain line and no progress
    // is redrawn.
    if (mTerminal && mLineOpen) {
        // Clear the progress line, write the line, and draw the progress below it.
        std::fprintf(mOut, "\r\033[K%s\n", qPrintable(text));
        mLineOpen = false;
        draw();
        return;
    }
    std::fprintf(mOut, "%s\n", qPrintable(text));
    std::fflush(mOut);
}

void cConsoleProgress::finish()
{
    // When no progress line is open there is nothing to end, so a second call, or any call in
    // plain-line mode, writes nothing.
    if (!mLineOpen)
        return;
    std::fputc('\n', mOut);
    std::fflush(mOut);
    mLineOpen = false;
}

void cConsoleProgress::draw()
{
    // The status text replaces the command's name once one is set, and the percentage is appended
    // only when it is known, that is, not -1.
    QString text = mStatus.isEmpty() ? mWhat : mStatus;
    if (mPercent >= 0)
        text += QStringLiteral(" %1%").arg(mPercent);
    std::fprintf(mOut, "\r\033[K%s", qPrintable(text));
    std::fflush(mOut);
    mLineOpen = true;
}
