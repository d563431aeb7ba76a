/*
 * Converts between a break and its variant's command name, using variantFor in both directions;
 * names match exactly, case included, and an out-of-range break yields an empty string.
 */
#include "reports/stock/cli/BreakNames.h"

#include "reports/stock/core/Variants.h"

namespace stock::cli {

QString breakName(Break quebra)
{
    const int index = breakIndex(quebra);
    return index < 0 || index >= kBreakCount ? QString() : QString::fromLatin1(variantFor(quebra).commandName);
}

std::optional<Break> breakNamed(const QString& name)
{
    for (int i = 0; i < kBreakCount; ++i)
        if (name == QLatin1String(variantFor(breakAt(i)).commandName))
            return breakAt(i);
    return std::nullopt;
}

} // namespace stock::cli
