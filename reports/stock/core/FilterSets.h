// A user's saved filter sets: the panel's filters under a name the user
// chose, and the set of the last run, which the window opens with. The
// window and est03-report share them through the user's file (FilterSetFile);
// every call reads the file afresh, so one sees what the other saved.
//
// A name is the user's text and nothing else: slashes, dots, quotes and
// accents are kept as typed inside the file and never reach a path. It is
// trimmed; an empty one, one with line breaks or control characters, or one
// longer than kMaxNameLength is refused.
#pragma once

#include "reports/stock/core/FilterSetFile.h"
#include "reports/stock/core/Filters.h"

#include <QStringList>
#include <optional>

namespace stock {

class FilterSets {
public:
    static constexpr int kMaxNameLength = 100;

    FilterSets() = default;
    explicit FilterSets(FilterSetFile file) : file_(std::move(file)) {}

    // The name as it is kept: trimmed. Throws FilterSetError when refused.
    static QString checkedName(const QString& typed);

    // The saved names, in the user's alphabetical order.
    QStringList names() const;
    bool contains(const QString& name) const;
    // Throws FilterSetError when no set has the name, or it cannot be read.
    StockFilters open(const QString& name) const;
    // Saves f under name, replacing a set of that name.
    void save(const QString& name, const StockFilters& f);
    // Removes the named set; throws FilterSetError when there is none.
    void remove(const QString& name);

    // The filters of the last run; nothing before the first.
    std::optional<StockFilters> last() const;
    void saveLast(const StockFilters& f);

    const FilterSetFile& file() const { return file_; }

private:
    FilterSetFile file_;
};

} // namespace stock
