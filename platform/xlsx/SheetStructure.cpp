// Styled cells, formulas, merged headings, row outline, frozen panes,
// auto-filter and fitted column widths of a sheet, and the style cache that
// gives each distinct style one libxlsxwriter format.
#include "platform/xlsx/StyleCache.h"
#include "platform/xlsx/Workbook.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

lxw_worksheet* sheetOf(void* handle) { return static_cast<lxw_worksheet*>(handle); }

uint8_t alignment(HAlign a)
{
    switch (a) {
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::General: break;
    }
    return LXW_ALIGN_NONE;
}

// The first section of a format code without its literals, and how many
// characters those literals show.
QString positiveSection(const QString& code, int* literalChars)
{
    // A semicolon ends the section only outside quotes, and a backslash makes the next character a
    // literal. The code 0.00" kg";-0 gives 0.00 with three literal characters: the space, k and g.
    QString out;
    bool quoted = false;
    *literalChars = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            ++*literalChars;
        else if (c == u';')
            break;
        else if (c == u'\\' && i + 1 < code.size())
            ++i, ++*literalChars;
        else
            out += c;
    }
    return out;
}

// How many characters value takes shown under numberFormat (an estimate:
// enough to size a column, not to render the cell).
double displayedChars(double value, const QString& numberFormat)
{
    // Takes -1234567.5 under #,##0.00 as follows: two decimals give the digits 1234567.50, ten
    // characters with seven before the point. The minus sign makes eleven, and (7 - 1) / 3 = 2
    // group separators make thirteen, the length of -1,234,567.50.
    int literals = 0;
    const QString section = positiveSection(numberFormat, &literals);
    if (section.isEmpty() || section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return QString::number(value, 'g', 10).size();
    // The section has lost its quoted text by now, so letters in a literal cannot make a number
    // format look like a date.
    if (section.contains(QRegularExpression(QStringLiteral("[dmyhsDMYHS]"))))
        return section.size();
    const int point = section.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < section.size() && (section[i] == u'0' || section[i] == u'#'); ++i)
            ++decimals;
    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    // Without decimals there is no point in digits either, so nothing is taken off.
    const int integerDigits = int(digits.size()) - (decimals > 0 ? decimals + 1 : 0);
    double chars = digits.size() + (value < 0 ? 1 : 0) + literals;
    if (section.contains(u','))
        chars += (integerDigits - 1) / 3;
    if (section.contains(u'%'))
        chars += 1;
    return chars;
}

} // namespace

// The cached pointers belong to book, so one cache serves one workbook only, and they must not be
// used once that workbook is freed.
lxw_format* StyleCache::format(lxw_workbook* book, const CellStyle& style)
{
    // The default style needs no format object; null tells libxlsxwriter to use the cell defaults.
    if (style == CellStyle{})
        return nullptr;
    for (const auto& [known, f] : formats_)
        if (known == style)
            return f;
    lxw_format* f = workbook_add_format(book);
    if (!f)
        throw XlsxError("Cannot add a cell format");
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    if (style.bold)
        format_set_bold(f);
    if (style.align != HAlign::General)
        format_set_align(f, alignment(style.align));
    // Negative values all count as no fill, so the cast to an unsigned colour never sees one.
    if (style.fill >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(style.fill));
    }
    if (style.topBorder)
        format_set_top(f, LXW_BORDER_THIN);
    if (style.bottomBorder)
        format_set_bottom(f, LXW_BORDER_THIN);
    // Stored only once every property is set, so a later match finds a finished format.
    formats_.emplace_back(style, f);
    return f;
}

void* Sheet::format(const CellStyle& style) const
{
    // handle() throws once the workbook is saved, before the cache can return a pointer into a
    // freed workbook. The styled writers rely on this and make no check of their own.
    return book_->styles_->format(static_cast<lxw_workbook*>(book_->handle()), style);
}

// Keeps the widest content seen in each column. The figure only grows: overwriting a long text
// with a short one does not lower it. Zero means that nothing with a width was written there.
void Sheet::noteWidth(int column, double characters)
{
    if (column < 0)
        return;
    if (int(contentWidths_.size()) <= column)
        contentWidths_.resize(column + 1, 0.0);
    contentWidths_[column] = std::max(contentWidths_[column], characters);
}

void Sheet::noteNumberWidth(int column, double value, const QString& numberFormat)
{
    noteWidth(column, displayedChars(value, numberFormat));
}

void Sheet::writeText(int row, int column, const QString& text, const CellStyle& style)
{
    // Fetched before the test for empty text, so a saved workbook refuses an empty cell too.
    lxw_format* f = static_cast<lxw_format*>(format(style));
    // An empty text still carries its style, so fill and borders show on cells without content.
    if (text.isEmpty()) {
        writeBlank(row, column, style);
        return;
    }
    check(worksheet_write_string(sheetOf(handle_), lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), f),
          row, column);
    // Bold letters are wider, so twenty bold characters count as 22. Noted after check(), so a
    // cell the library refused does not widen its column.
    noteWidth(column, text.size() * (style.bold ? 1.1 : 1.0));
}

void Sheet::writeNumber(int row, int column, double value, const CellStyle& style)
{
    lxw_format* f = static_cast<lxw_format*>(format(style));
    check(worksheet_write_number(sheetOf(handle_), lxw_row_t(row), lxw_col_t(column), value, f), row, column);
    noteNumberWidth(column, value, style.numberFormat);
}

void Sheet::writeBlank(int row, int column, const CellStyle& style)
{
    lxw_format* f = static_cast<lxw_format*>(format(style));
    // libxlsxwriter drops a blank cell without a format: nothing to write then.
    if (f)
        check(worksheet_write_blank(sheetOf(handle_), lxw_row_t(row), lxw_col_t(column), f), row, column);
    else
        book_->handle(); // still refuses a saved workbook
}

void Sheet::writeFormula(int row, int column, const QString& formula, double cachedValue, const CellStyle& style)
{
    lxw_format* f = static_cast<lxw_format*>(format(style));
    check(worksheet_write_formula_num(sheetOf(handle_), lxw_row_t(row), lxw_col_t(column),
                                      formula.toUtf8().constData(), f, cachedValue),
          row, column);
    // The column is sized by the cached value, since no result is calculated here; a poor
    // cachedValue gives a poor width.
    noteNumberWidth(column, cachedValue, style.numberFormat);
}

void Sheet::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                       const CellStyle& style)
{
    lxw_format* f = static_cast<lxw_format*>(format(style));
    check(worksheet_merge_range(sheetOf(handle_), lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                                lxw_col_t(lastColumn), text.toUtf8().constData(), f),
          firstRow, firstColumn);
}

void Sheet::setRowLevel(int row, int level)
{
    // Called only for its exception: handle_ points into the workbook that saving frees, and no
    // style lookup makes the check here.
    book_->handle();
    // Checked before the cast to uint8_t, which would turn 256 into 0 and -1 into 255.
    if (level < 0 || level > 7)
        throw XlsxError(QStringLiteral("Outline level %1 of row %2 is outside 0 to 7").arg(level).arg(row).toStdString());
    lxw_row_col_options options{};
    options.level = uint8_t(level);
    // The default height leaves the row's size alone. An outline level has no column, so an error
    // is reported against column 0.
    check(worksheet_set_row_opt(sheetOf(handle_), lxw_row_t(row), LXW_DEF_ROW_HEIGHT, nullptr, &options), row, 0);
}

void Sheet::freezePanes(int row, int column)
{
    book_->handle();
    // worksheet_freeze_panes returns no error, and the casts below would turn a negative index
    // into a large unsigned one, so negatives must stop here.
    if (row < 0 || column < 0)
        throw XlsxError("A frozen pane starts at a cell of the sheet");
    worksheet_freeze_panes(sheetOf(handle_), lxw_row_t(row), lxw_col_t(column));
}

void Sheet::setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    book_->handle();
    check(worksheet_autofilter(sheetOf(handle_), lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                               lxw_col_t(lastColumn)),
          firstRow, firstColumn);
}

// Call it after the cells are written, as it sees only the widths noted so far. It replaces a
// width set earlier for a column with content and leaves the others alone. minWidth must not
// exceed maxWidth, as std::clamp requires.
void Sheet::fitColumnWidths(double minWidth, double maxWidth)
{
    // With the default limits, content of 12.1 characters gives 13 + 2 = 15, content of 3 gives 5
    // and is raised to 6, and content of 80 is cut to 60.
    for (int c = 0; c < int(contentWidths_.size()); ++c)
        if (contentWidths_[c] > 0)
            // Two characters of margin, as a spreadsheet's own fitting leaves.
            setColumnWidth(c, std::clamp(std::ceil(contentWidths_[c]) + 2, minWidth, maxWidth));
}

QString Sheet::columnName(int column)
{
    QString name;
    // Column letters have no zero digit, hence the n - 1 in each step. Column 27 starts with n =
    // 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A in front, so the name is AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString Sheet::reference(int row, int column)
{
    // Rows are counted from 1 in a reference, so row 0 of column 27 is AB1.
    return columnName(column) + QString::number(row + 1);
}

} // namespace xlsx
