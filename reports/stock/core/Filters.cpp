// The break list's order; its captions are the variant table's.
#include "reports/stock/core/Filters.h"

namespace stock {

Break breakAt(int index)
{
    if (index < 0 || index >= kBreakCount)
        return Break::None;
    return static_cast<Break>(index);
}

} // namespace stock
