#pragma once

#include "infra/iProgress.h"

#include <QString>

#include <cstdio>

// Progress on standard error: "<what>: 40%", at most once per ten percent.
class cConsoleProgress : public iProgress {
public:
    explicit cConsoleProgress(QString what) : mWhat(std::move(what)) {}

    void setRange(int minimum, int maximum) override
    {
        mMinimum = minimum;
        mMaximum = maximum;
        mShown = -1;
    }

    void setValue(int value) override
    {
        const int span = std::max(1, mMaximum - mMinimum);
        const int percent = std::clamp((value - mMinimum) * 100 / span, 0, 100) / 10 * 10;
        if (percent == mShown)
            return;
        mShown = percent;
        std::fprintf(stderr, "%s: %d%%\n", qPrintable(mWhat), percent);
    }

private:
    QString mWhat;
    int mMinimum = 0;
    int mMaximum = 0;
    int mShown = -1;
};
