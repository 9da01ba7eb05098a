#include "document/cPageZoom.h"

namespace {

struct cZoomCode {
    int columns;
    int rows;
    int percentage; // 0: page width, -1: whole pages
};

// Index: zoom code - 1.
constexpr cZoomCode kCodes[] = {
    {1, 1, 150}, {1, 1, 100}, {1, 1, 75}, {2, 1, 50}, {5, 1, 20},
    {1, 1, 100}, {1, 1, 0},   {2, 2, -1}, {1, 1, 0},
};

} // namespace

bool cPageZoom::mResolve(int code)
{
    if (!pZoom || code < 1 || code > int(std::size(kCodes)))
        return false;
    const cZoomCode& zoom = kCodes[code - 1];
    pZoom->setPageColumns(zoom.columns);
    pZoom->setPageRows(zoom.rows);
    if (zoom.percentage > 0)
        pZoom->setPercentage(zoom.percentage);
    else if (zoom.percentage == 0)
        pZoom->setPageFit(wdPageFitBestFit);
    else
        // Several pages side by side are shown whole, as many as fit.
        pZoom->setPageFit(wdPageFitFullPage);
    return true;
}
