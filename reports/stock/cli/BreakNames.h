// The breaks by the readable names the command line takes.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>
#include <optional>

namespace stock::cli {

QString breakName(Break quebra);
std::optional<Break> breakNamed(const QString& name);

} // namespace stock::cli
