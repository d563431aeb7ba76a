// Report sheet: a sink of the report engine's walk. The engine decides where
// groups open and close and runs the band events; the sheet writes a row for
// each thing the walk meets.
#include "reports/stock/sheet/ReportSheet.h"
#include "reports/stock/sheet/BandTexts.h"
#include "reports/stock/sheet/SheetPlan.h"

#include "platform/report/Controls.h"
#include "platform/report/Layout.h"
#include "platform/report/Pipeline.h"
#include "platform/report/WalkSink.h"
#include "platform/xlsx/Workbook.h"

#include <algorithm>
#include <stdexcept>

namespace stock {

namespace {

constexpr int kMaxLevel = 7; // the spreadsheet's deepest outline
// Main rows between two progress calls, and so also how far a cancelled walk may run on before it
// stops.
constexpr int kProgressEvery = 256;
constexpr int kMaxRows = 1048576; // rows of one sheet

xlsx::CellStyle boldStyle(int fill = -1)
{
    xlsx::CellStyle s;
    s.bold = true;
    s.fill = fill;
    return s;
}

// Keeps a cursor, row_, at the next free row, counted from 0: each callback writes there and then
// moves it on. started must come first, as it makes the plan and sizes the sums the others index
// by column. open_ is a stack of the groups now open, the innermost last. One writer serves one
// walk, because the row and the column styles carry on from where they stand.
class SheetWriter final : public report::WalkSink {
public:
    SheetWriter(report::Layout& layout, xlsx::Sheet& sheet, QDateTime printTime)
        : layout_(layout), sheet_(sheet), time_(std::move(printTime))
    {
    }

    // The main rows of the report, known once the walk has started.
    int rowCount() const { return rows_; }

    // WalkSink
    void started(report::Pipeline& main) override;
    void groupOpened(int level, const QString& key, report::Pipeline& main) override;
    void detail(report::Pipeline& main) override;
    void subReportOpened(report::SubReport& sub, report::Pipeline& rows) override;
    void subReportRow(report::SubReport& sub, report::Pipeline& rows) override;
    // The fields belong to the sub-report's layout; clearing them keeps one list's columns from
    // being used for another's rows.
    void subReportClosed(report::SubReport&) override { labelFields_.clear(); }
    void groupClosed(int level, report::Pipeline& main) override;
    void finished() override;

private:
    // What the closing row needs from the opening one: where the heading stands, its text for the
    // label, and one running sum per plan column.
    struct OpenGroup {
        int headerRow = 0;
        QString text;
        std::vector<double> sums;
    };

    int groupCount() const { return int(layout_.groups().size()); }
    int labelColumn() const;
    void writeTotals(int row, int firstRow, const std::vector<double>& sums, const xlsx::CellStyle& style);
    // Deeper nesting is flattened onto the last level the sheet can show, so its rows are still
    // written.
    void level(int row, int depth) { sheet_.setRowLevel(row, std::min(depth, kMaxLevel)); }
    // Says so plainly when the report outgrows a sheet, before a cell fails.
    void room() const
    {
        // row_ counts from 0, so the last row that fits is 1048575.
        if (row_ >= kMaxRows)
            throw std::runtime_error(QString::fromUtf8("O relatório tem mais linhas do que uma planilha comporta (%1).")
                                         .arg(kMaxRows)
                                         .toStdString());
    }

    report::Layout& layout_;
    xlsx::Sheet& sheet_;
    QDateTime time_;
    SheetPlan plan_;
    std::vector<xlsx::CellStyle> columnStyles_;
    std::vector<OpenGroup> open_;
    std::vector<double> grand_;
    std::vector<report::DBText*> labelFields_; // of the label list being written, left to right
    int rows_ = 0;
    int row_ = 0;
    int captionRow_ = 0;
    int firstDataRow_ = 0;
};

// The headings above the data: the filter summary, the column-group
// headings and the captions, from the page header as its event left it.
void SheetWriter::started(report::Pipeline& main)
{
    rows_ = main.rowCount();
    // The walk has already run the page header's event, so the plan is made without running it
    // again; planLayoutSheet would.
    plan_ = planWalkedSheet(layout_, &main, time_);
    bool first = true;
    for (const TextRow& line : plan_.summary) {
        int column = 0;
        for (const report::TextItem& t : line.items)
            sheet_.writeText(row_, column++, t.text.simplified(), first ? boldStyle() : xlsx::CellStyle{});
        first = false;
        ++row_;
    }
    // Leaves one empty row between the filter summary and the headings.
    if (!plan_.summary.empty())
        ++row_;
    if (!plan_.groups.empty()) {
        xlsx::CellStyle heading = boldStyle(0xFFFF80);
        heading.align = xlsx::HAlign::Center;
        for (const ColumnGroup& g : plan_.groups) {
            // Only a heading over two or more columns is merged; first and last are inclusive, so
            // 2 to 4 covers three columns.
            if (g.first == g.last)
                sheet_.writeText(row_, g.first, g.heading, heading);
            else
                sheet_.mergeRange(row_, g.first, row_, g.last, g.heading, heading);
        }
        ++row_;
    }
    // Kept for finished, where the auto-filter starts at the captions rather than at the headings
    // above them.
    captionRow_ = row_;
    xlsx::CellStyle caption = boldStyle();
    caption.bottomBorder = true;
    for (int c = 0; c < int(plan_.columns.size()); ++c)
        sheet_.writeText(row_, c, plan_.columns[std::size_t(c)].caption, caption);
    ++row_;
    sheet_.freezePanes(row_, 0);
    firstDataRow_ = row_;
    for (const SheetColumn& c : plan_.columns) {
        xlsx::CellStyle s;
        s.numberFormat = c.format;
        columnStyles_.push_back(s);
    }
    grand_.assign(plan_.columns.size(), 0.0);
}

void SheetWriter::groupOpened(int depth, const QString& key, report::Pipeline& main)
{
    report::Group& g = *layout_.groups()[std::size_t(depth)];
    room();
    // A hidden header, or one that prints no text, falls back to the group's key, so the heading
    // and its later total row are still named.
    QString text = g.header.visible ? bandText(g.header, &main, time_) : QString();
    if (text.isEmpty())
        text = key;
    sheet_.writeText(row_, 0, text, boldStyle(0xEFEFEF));
    level(row_, depth);
    open_.push_back({row_, text, std::vector<double>(plan_.columns.size(), 0.0)});
    ++row_;
}

// Writes a formula in each summed column over the rows firstRow to row - 1, together with the sum
// already gathered in detail as its value. With a heading in row 10 and data in rows 11 to 13, the
// total goes in row 14 and covers 11 to 13. The two must agree, so whatever is added to the sums
// has to be a numeric cell inside that range.
void SheetWriter::writeTotals(int row, int firstRow, const std::vector<double>& sums, const xlsx::CellStyle& base)
{
    for (int c = 0; c < int(plan_.columns.size()); ++c) {
        const SheetColumn& col = plan_.columns[std::size_t(c)];
        if (!col.total)
            continue;
        xlsx::CellStyle s = base;
        s.numberFormat = col.format;
        // SUBTOTAL leaves out the subtotals of inner groups inside its range.
        const QString range = xlsx::Sheet::reference(firstRow, c) + u':' + xlsx::Sheet::reference(row - 1, c);
        sheet_.writeFormula(row, c, QStringLiteral("SUBTOTAL(9,%1)").arg(range), sums[std::size_t(c)], s);
    }
}

// A total row's label goes in the first column that holds no sum, so that a
// layout opening with a summed column (boxes first) keeps both.
int SheetWriter::labelColumn() const
{
    for (int c = 0; c < int(plan_.columns.size()); ++c)
        if (!plan_.columns[std::size_t(c)].total)
            return c;
    return 0;
}

void SheetWriter::groupClosed(int depth, report::Pipeline&)
{
    // The group closing is the last one opened, so inner groups must close before outer ones. Its
    // range starts below the heading, and its row takes the heading's own level.
    const OpenGroup g = std::move(open_.back());
    open_.pop_back();
    room();
    xlsx::CellStyle style = boldStyle();
    style.topBorder = true;
    sheet_.writeText(row_, labelColumn(), QStringLiteral("Total %1").arg(g.text), style);
    writeTotals(row_, g.headerRow + 1, g.sums, style);
    level(row_, depth);
    ++row_;
}

void SheetWriter::detail(report::Pipeline& main)
{
    room();
    for (int c = 0; c < int(plan_.columns.size()); ++c) {
        const SheetColumn& col = plan_.columns[std::size_t(c)];
        const db::Value v = main.field(col.field).value();
        // A copy, so that a date format filled in below for one value does not stay with the
        // column.
        xlsx::CellStyle style = columnStyles_[std::size_t(c)];
        switch (v.kind()) {
        case db::Value::Kind::Null: sheet_.writeBlank(row_, c, style); break;
        case db::Value::Kind::Integer:
        case db::Value::Kind::Float: {
            const double x = v.toFloat();
            sheet_.writeNumber(row_, c, x, style);
            // Each value goes at once into the grand total and every open group: with two groups
            // open, a 5 is added to three sums. Nulls add nothing.
            if (col.total) {
                grand_[std::size_t(c)] += x;
                for (OpenGroup& g : open_)
                    g.sums[std::size_t(c)] += x;
            }
            break;
        }
        case db::Value::Kind::Date:
        case db::Value::Kind::DateTime:
            // Applies only when the layout names no format; without one the day number would show
            // as a plain number.
            if (style.numberFormat.isEmpty())
                style.numberFormat = v.kind() == db::Value::Kind::Date ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm");
            sheet_.writeNumber(row_, c, v.toDayNumber(), style);
            break;
        case db::Value::Kind::Text:
        case db::Value::Kind::Bytes: sheet_.writeText(row_, c, v.toText(), style); break;
        }
    }
    // One level below the innermost heading: with two groups the headings stand at 0 and 1, these
    // rows at 2 and label rows at 3.
    level(row_, groupCount());
    ++row_;
}

// The label lists the detail band prints under its row, one label a row, as
// printed text: numbers in them must not join the column sums.
void SheetWriter::subReportOpened(report::SubReport& sub, report::Pipeline& rows)
{
    report::Layout& child = sub.child();
    // Rebuilds the list's columns from its visible data texts, left to right. subReportRow relies
    // on this order, so both must start at column 2, with column 1 left to the title.
    labelFields_.clear();
    for (const auto& f : child.detail.controls())
        if (auto* t = dynamic_cast<report::DBText*>(f.get()); t && t->visible)
            labelFields_.push_back(t);
    std::stable_sort(labelFields_.begin(), labelFields_.end(), [](auto* a, auto* b) { return a->left < b->left; });

    room();
    const QString title = child.title.visible ? bandText(child.title, &rows, time_) : QString();
    sheet_.writeText(row_, 1, title, boldStyle());
    int column = 2;
    for (const TextRow& line : textRows(renderBandTexts(child.columnHeader, &rows, time_)))
        for (const report::TextItem& t : line.items)
            if (column - 2 < int(labelFields_.size()))
                sheet_.writeText(row_, column++, t.text.simplified(), boldStyle());
    level(row_, groupCount() + 1);
    ++row_;
}

void SheetWriter::subReportRow(report::SubReport&, report::Pipeline& rows)
{
    room();
    // Written as text even when the label is a number, so SUBTOTAL over the rows around it passes
    // it by.
    for (int f = 0; f < int(labelFields_.size()); ++f)
        sheet_.writeText(row_, 2 + f, labelFields_[std::size_t(f)]->text(rows));
    level(row_, groupCount() + 1);
    ++row_;
}

// The grand total under everything, and the auto-filter over it all.
void SheetWriter::finished()
{
    room();
    xlsx::CellStyle total = boldStyle(0xFFFF80);
    total.topBorder = true;
    total.bottomBorder = true;
    sheet_.writeText(row_, labelColumn(), QStringLiteral("TOTAL"), total);
    // With no row under the captions the range would end above its start and take in the formula's
    // own cell, so only the label is written.
    if (row_ > firstDataRow_)
        writeTotals(row_, firstDataRow_, grand_, total);
    const int lastRow = row_;
    ++row_;
    // The filter reaches from the captions to the total row; without columns its last column would
    // be -1.
    if (!plan_.columns.empty())
        sheet_.setAutoFilter(captionRow_, 0, lastRow, int(plan_.columns.size()) - 1);
    sheet_.fitColumnWidths();
}

} // namespace

bool writeReportSheet(report::Layout& layout, io::OutputTarget& target, const SheetOptions& options)
{
    xlsx::Workbook book(target);
    SheetWriter writer(layout, book.addSheet(options.sheetName),
                       options.printTime.isValid() ? options.printTime : QDateTime::currentDateTime());
    report::WalkOptions walk;
    // Rows between the steps answer true without asking, so the caller is told at multiples of
    // 256. The lambda holds options by reference, which lasts as long as the walk does.
    if (options.progress)
        walk.progress = [&options](int row, int rows) { return row % kProgressEvery != 0 || options.progress(row, rows); };
    if (report::walkReport(layout, writer, walk) == report::GenerateStatus::Cancelled)
        return false; // the workbook goes unsaved: no file
    // Reports the full count, which the steps of 256 can miss: 600 rows are told at 256 and 512,
    // then here as 600. Refusing here still cancels, as nothing has been saved yet.
    if (options.progress && !options.progress(writer.rowCount(), writer.rowCount()))
        return false;
    book.save();
    return true;
}

} // namespace stock
