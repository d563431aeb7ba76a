// The builders of the sixteen layouts, one per kind of layout, and what
// they share while building. Internal to the layouts folder: the rest of
// the program asks StockReport.h for a layout by name.
#pragma once

#include "reports/stock/layouts/GridLayouts.h"
#include "reports/stock/layouts/HeaderTexts.h"

#include "platform/report/Report.h"

#include <memory>

namespace stock {

class PreparedReport;

struct LayoutContext {
    PreparedReport& prepared;
    // Taken once per run; the handlers of every page read it.
    std::shared_ptr<const HeaderTexts> texts;
};

std::unique_ptr<report::Report> buildGridReport(const GridDesign& design, const LayoutContext& context);
std::unique_ptr<report::Report> buildProdutoReport(const LayoutContext& context);
std::unique_ptr<report::Report> buildLoteSeparacaoReport(const LayoutContext& context);
std::unique_ptr<report::Report> buildCamaraEnderecoSinteticoReport(const LayoutContext& context);
std::unique_ptr<report::Report> buildCamaraEnderecoAnaliticoReport(const LayoutContext& context);

// A new report on the prepared run's main statement, named as its layout.
std::unique_ptr<report::Report> newStockReport(const LayoutContext& context);
// The height of one line of text at a size.
double lineHeight(double pointSize, bool bold = false);

} // namespace stock
