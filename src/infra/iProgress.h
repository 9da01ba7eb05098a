#pragma once

// Progress of long work: the window draws a bar in its status bar, the
// command line prints to standard error, tests record.
class iProgress {
public:
    virtual ~iProgress() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
};
