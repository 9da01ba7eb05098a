#pragma once

#include "templates/cPrintColumn.h"

#include <QList>

#include <vector>

// Where each laid-out column goes on the printed sheet, so that the sheet
// reads in sequence once it is printed double-sided and folded. Plain
// arithmetic on the column list: the word processor is not involved.
//
// Output positions count from 1; the panels of the output are filled in
// position order, each sheet side taking as many positions as it has text
// columns (booklet and half-sheet 2, tri-fold 3).
class cPrintOrder {
public:
    // The output position of column i (1-based) of a booklet of `panels`
    // positions (a multiple of 4): 2, 3, 6, 7, ... up to panels - 2, then
    // panels, then 4m + 1, 4m for m = panels / 4 - 1 down to 1, then 1.
    static QList<int> bookletPositions(int panels);

    // Sets pPrintOrder of every column (0 for a column that gets no
    // position) and the number of output positions. False for an unknown
    // print format.
    static bool resolve(int printFormat, std::vector<cPrintColumn>& columns, int& panelCount);

    // The column (its pColumnID) at each output position 1 .. panelCount,
    // 0 where the position stays empty; the first column in list order wins.
    static QList<int> outputOrder(const std::vector<cPrintColumn>& columns, int panelCount);
};
