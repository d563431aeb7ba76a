// One libxlsxwriter format per distinct cell style of a workbook.
#pragma once

#include "platform/xlsx/CellStyle.h"

#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_format;

namespace xlsx {

class StyleCache {
public:
    // The format of style, made on first use; null for the default style.
    lxw_format* format(lxw_workbook* book, const CellStyle& style);

private:
    // Few styles per workbook: a linear search is enough.
    std::vector<std::pair<CellStyle, lxw_format*>> formats_;
};

} // namespace xlsx
