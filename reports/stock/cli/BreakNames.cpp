#include "reports/stock/cli/BreakNames.h"

#include <array>

namespace stock::cli {

namespace {

const std::array<const char*, kBreakCount> kNames{
    "line",           "contract",         "production-date", "packing-date",     "product",
    "chamber",        "traceability",     "product-validity", "product-sif",     "family-group",
    "conservation",   "slaughter-class",  "nomenclature-line", "separation-lot", "chamber-address",
    "warehouse",      "production-date-supplier",
};

} // namespace

QString breakName(Break quebra)
{
    const int index = breakIndex(quebra);
    return index < 0 || index >= kBreakCount ? QString() : QString::fromLatin1(kNames[std::size_t(index)]);
}

std::optional<Break> breakNamed(const QString& name)
{
    for (int i = 0; i < kBreakCount; ++i)
        if (name == QLatin1String(kNames[std::size_t(i)]))
            return breakAt(i);
    return std::nullopt;
}

} // namespace stock::cli
