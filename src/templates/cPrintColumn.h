#pragma once

// One column of a laid-out document: the page it stands on and its place
// there, and its place in the printing order.
class cPrintColumn {
public:
    int pPrintOrder = 0;
    int pColumnID = 0;
    int pPage = 0;       // from 1
    int pPageColumn = 0; // from 0, left to right
};
