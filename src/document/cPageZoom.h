#pragma once

#include "document/word/cWordDocument.h"

#include <optional>

// The window's zoom codes (1-9) applied to the zoom of the shown document's
// view: page columns and rows (the office's multi-page layout takes the
// columns), then a percentage or the page width. Any other code changes
// nothing.
class cPageZoom {
public:
    std::optional<cWordZoom> pZoom;
    short pPercentage = 0;
    short pPageRows = 0;
    short pPageColumns = 0;

    bool mResolve(int code);
};
