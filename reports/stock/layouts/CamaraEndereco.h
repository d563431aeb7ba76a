// What the two chamber-and-address layouts share: Letter paper, the frame
// with company, address and user labels, and their header handler.
#pragma once

#include "reports/stock/layouts/LayoutBuilders.h"
#include "reports/stock/layouts/PageFrame.h"

namespace stock {

struct CamaraEnderecoFrame {
    std::unique_ptr<report::Report> report;
    Frame frame;
};
CamaraEnderecoFrame buildCamaraEnderecoFrame(const QString& title, double footerHeight,
                                             const LayoutContext& context);

} // namespace stock
