/*
 * Maps laid-out columns to output positions on the printed sheet. resolve stamps each column's
 * pPrintOrder and the position count for the print format; outputOrder then turns that into one
 * column per position, so it relies on resolve having run first.
 */
#include "document/cPrintOrder.h"

#include "templates/cPageTemplate.h"

QList<int> cPrintOrder::bookletPositions(int panels)
{
    QList<int> positions;
    // For 8 panels this gives 2, 3, 6, 7, then 8, then 5, 4, then 1.
    for (int j = 2; j <= panels - 2; j += 4)
        positions << j << j + 1;
    if (panels > 0)
        positions << panels;
    for (int m = panels / 4 - 1; m >= 1; --m)
        positions << 4 * m + 1 << 4 * m;
    if (panels > 0)
        positions << 1;
    return positions;
}

bool cPrintOrder::resolve(int printFormat, std::vector<cPrintColumn>& columns, int& panelCount)
{
    switch (printFormat) {
    case cPageTemplate::kPlain:
        return true;
    case cPageTemplate::kBooklet: {
        const int count = int(columns.size());
        // Rounds up to whole sheets of four: 5 columns give 8 positions, and the extra ones stay
        // empty.
        panelCount = (count + 3) / 4 * 4;
        const QList<int> positions = bookletPositions(panelCount);
        for (cPrintColumn& column : columns)
            column.pPrintOrder = column.pColumnID >= 1 && column.pColumnID <= positions.size()
                                     ? positions[column.pColumnID - 1]
                                     : 0;
        return true;
    }
    case cPageTemplate::kTriFold: {
        // outside: the inner flap, the back and the cover; inside: 2, 3, 4
        static const int kPositions[] = {3, 4, 5, 6, 1, 2};
        for (cPrintColumn& column : columns)
            column.pPrintOrder = column.pColumnID >= 1 && column.pColumnID <= 6 ? kPositions[column.pColumnID - 1] : 0;
        panelCount = 6;
        return true;
    }
    case cPageTemplate::kHalfSheet:
        // pPrintOrder is left as it was; one column fills two positions, any other count four.
        panelCount = columns.size() == 1 ? 2 : 4;
        return true;
    default:
        return false;
    }
}

QList<int> cPrintOrder::outputOrder(const std::vector<cPrintColumn>& columns, int panelCount)
{
    QList<int> order;
    for (int k = 1; k <= panelCount; ++k) {
        // Stays 0 when no column claims position k.
        int id = 0;
        for (const cPrintColumn& column : columns) {
            if (column.pPrintOrder == k) {
                id = column.pColumnID;
                break;
            }
        }
        order << id;
    }
    return order;
}
