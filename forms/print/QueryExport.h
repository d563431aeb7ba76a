// Writing a query's rows into a spreadsheet sheet: a header row of field
// names, then one row per record. The query is walked from its first record.
#pragma once

namespace db {
class Query;
}
namespace xlsx {
class Sheet;
}

namespace forms {


// Cells typed by the field's type: numbers, integers, date-times, else the
// displayed text. Null values leave their cell empty.
void writeTypedRows(db::Query& query, xlsx::Sheet& sheet);

// The first columnCount fields (every field when 0). Cells are typed by how
// their displayed text reads: a number, else a date, else text. Columns are
// widened to a name's length plus 3 and a value's length plus 5.
void writeRowsByText(db::Query& query, xlsx::Sheet& sheet, int columnCount);

} // namespace forms
