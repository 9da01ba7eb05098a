#pragma once

#include <QString>

// One column of a laid-out document: where its text starts and ends, and its
// place in the printing order.
class cPrintColumn {
public:
    int pPrintOrder = 0;
    QString pStyleLastLine;
    int pColumnID = 0;
    int pEnd = 0;
    int pStart = 0;
};
