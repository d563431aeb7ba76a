/*
 * Keeps one static table from format name to writer factory; the lookup and the name listing both
 * walk it, so a format added there can at once be created and is listed in table order.
 */
#include "reports/stock/cli/OutputWriter.h"

#include "reports/stock/cli/CsvWriters.h"

#include <functional>
#include <utility>
#include <vector>

namespace stock::cli {

namespace {

using Factory = std::function<std::unique_ptr<OutputWriter>()>;

const std::vector<std::pair<QString, Factory>>& formats()
{
    static const std::vector<std::pair<QString, Factory>> table{
        {QStringLiteral("csv"), [] { return std::make_unique<CsvRowsWriter>(); }},
        {QStringLiteral("csv-labels"), [] { return std::make_unique<CsvLabelsWriter>(); }},
    };
    return table;
}

} // namespace

std::unique_ptr<OutputWriter> writerFor(const QString& format)
{
    // The match is exact and case-sensitive: "CSV" finds no entry and gives null.
    for (const auto& [name, make] : formats())
        if (name == format)
            return make();
    return nullptr;
}

QStringList formatNames()
{
    QStringList names;
    for (const auto& entry : formats())
        names << entry.first;
    return names;
}

} // namespace stock::cli
