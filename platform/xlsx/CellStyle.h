// How a cell looks: its number format, weight, alignment, fill and border.
// Styles are values; the workbook turns each distinct one into one format.
#pragma once

#include <QString>

namespace xlsx {

enum class HAlign { General, Left, Center, Right };

struct CellStyle {
    QString numberFormat; // Excel format code; empty: General
    bool bold = false;
    HAlign align = HAlign::General;
    int fill = -1;         // background as 0xRRGGBB; -1: none
    bool topBorder = false; // a thin line above, as under a column of figures
    bool bottomBorder = false;

    bool operator==(const CellStyle&) const = default;
};

} // namespace xlsx
