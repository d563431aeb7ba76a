// Report sheet: one walk over the main pipeline in the engine's order,
// closing and opening groups where their break values change.
#include "reports/stock/sheet/ReportSheet.h"
#include "reports/stock/sheet/BandTexts.h"
#include "reports/stock/sheet/SheetPlan.h"

#include "platform/report/Controls.h"
#include "platform/report/Layout.h"
#include "platform/report/Pipeline.h"
#include "platform/xlsx/Workbook.h"

#include <algorithm>
#include <stdexcept>

namespace stock {

namespace {

constexpr int kMaxLevel = 7; // the spreadsheet's deepest outline
constexpr int kProgressEvery = 256;
constexpr int kMaxRows = 1048576; // rows of one sheet

xlsx::CellStyle boldStyle(int fill = -1)
{
    xlsx::CellStyle s;
    s.bold = true;
    s.fill = fill;
    return s;
}

class SheetWriter {
public:
    SheetWriter(report::Layout& layout, xlsx::Sheet& sheet, const SheetOptions& options)
        : layout_(layout), sheet_(sheet), options_(options),
          time_(options.printTime.isValid() ? options.printTime : QDateTime::currentDateTime())
    {
    }

    bool write();

private:
    struct OpenGroup {
        int headerRow = 0;
        QString text;
        std::vector<double> sums;
    };

    int groupCount() const { return int(layout_.groups().size()); }
    std::vector<QString> breakKeys();
    void writeHeadings();
    void openGroup(int level, const QString& key);
    void closeGroup(int level);
    int labelColumn() const;
    void writeDetail();
    void writeLabelLists();
    void writeTotals(int row, int firstRow, const std::vector<double>& sums, const xlsx::CellStyle& style);
    void level(int row, int depth) { sheet_.setRowLevel(row, std::min(depth, kMaxLevel)); }
    // Says so plainly when the report outgrows a sheet, before a cell fails.
    void room() const
    {
        if (row_ >= kMaxRows)
            throw std::runtime_error(QString::fromUtf8("O relatório tem mais linhas do que uma planilha comporta (%1).")
                                         .arg(kMaxRows)
                                         .toStdString());
    }

    report::Layout& layout_;
    xlsx::Sheet& sheet_;
    const SheetOptions& options_;
    QDateTime time_;
    report::Pipeline* main_ = nullptr;
    SheetPlan plan_;
    std::vector<xlsx::CellStyle> columnStyles_;
    std::vector<OpenGroup> open_;
    std::vector<double> grand_;
    int row_ = 0;
    int captionRow_ = 0;
    int firstDataRow_ = 0;
};

std::vector<QString> SheetWriter::breakKeys()
{
    std::vector<QString> keys;
    for (const auto& g : layout_.groups()) {
        if (!g->breakControl.isEmpty())
            keys.push_back(layout_.control<report::DBText>(g->breakControl).text(*main_));
        else
            keys.push_back(main_->field(g->breakField).value().toText());
    }
    return keys;
}

void SheetWriter::writeHeadings()
{
    plan_ = planLayoutSheet(layout_, main_, time_);
    bool first = true;
    for (const TextRow& line : plan_.summary) {
        int column = 0;
        for (const report::TextItem& t : line.items)
            sheet_.writeText(row_, column++, t.text.simplified(), first ? boldStyle() : xlsx::CellStyle{});
        first = false;
        ++row_;
    }
    if (!plan_.summary.empty())
        ++row_;
    if (!plan_.groups.empty()) {
        xlsx::CellStyle heading = boldStyle(0xFFFF80);
        heading.align = xlsx::HAlign::Center;
        for (const ColumnGroup& g : plan_.groups) {
            if (g.first == g.last)
                sheet_.writeText(row_, g.first, g.heading, heading);
            else
                sheet_.mergeRange(row_, g.first, row_, g.last, g.heading, heading);
        }
        ++row_;
    }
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

void SheetWriter::openGroup(int depth, const QString& key)
{
    report::Group& g = *layout_.groups()[std::size_t(depth)];
    if (g.header.beforePrint)
        g.header.beforePrint(g.header);
    room();
    QString text = g.header.visible ? bandText(g.header, main_, time_) : QString();
    if (text.isEmpty())
        text = key;
    sheet_.writeText(row_, 0, text, boldStyle(0xEFEFEF));
    level(row_, depth);
    open_.push_back({row_, text, std::vector<double>(plan_.columns.size(), 0.0)});
    ++row_;
}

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

void SheetWriter::closeGroup(int depth)
{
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

void SheetWriter::writeDetail()
{
    room();
    for (int c = 0; c < int(plan_.columns.size()); ++c) {
        const SheetColumn& col = plan_.columns[std::size_t(c)];
        const db::Value v = main_->field(col.field).value();
        xlsx::CellStyle style = columnStyles_[std::size_t(c)];
        switch (v.kind()) {
        case db::Value::Kind::Null: sheet_.writeBlank(row_, c, style); break;
        case db::Value::Kind::Integer:
        case db::Value::Kind::Float: {
            const double x = v.toFloat();
            sheet_.writeNumber(row_, c, x, style);
            if (col.total) {
                grand_[std::size_t(c)] += x;
                for (OpenGroup& g : open_)
                    g.sums[std::size_t(c)] += x;
            }
            break;
        }
        case db::Value::Kind::Date:
        case db::Value::Kind::DateTime:
            if (style.numberFormat.isEmpty())
                style.numberFormat = v.kind() == db::Value::Kind::Date ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm");
            sheet_.writeNumber(row_, c, v.toDayNumber(), style);
            break;
        case db::Value::Kind::Text:
        case db::Value::Kind::Bytes: sheet_.writeText(row_, c, v.toText(), style); break;
        }
    }
    level(row_, groupCount());
    ++row_;
}

// The label lists the detail band prints under its row, one label a row, as
// printed text: numbers in them must not join the column sums.
void SheetWriter::writeLabelLists()
{
    for (const auto& c : layout_.detail.controls()) {
        auto* sub = dynamic_cast<report::SubReport*>(c.get());
        if (!sub || !sub->visible)
            continue;
        report::Layout& child = sub->child();
        report::Pipeline* pipe = child.pipeline.get();
        if (!pipe)
            continue;
        pipe->prepare();
        const int rows = pipe->rowCount();
        if (rows == 0)
            continue;
        pipe->moveTo(0);
        std::vector<report::DBText*> fields;
        for (const auto& f : child.detail.controls())
            if (auto* t = dynamic_cast<report::DBText*>(f.get()); t && t->visible)
                fields.push_back(t);
        std::stable_sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->left < b->left; });

        const int depth = groupCount() + 1;
        room();
        if (child.title.beforePrint)
            child.title.beforePrint(child.title);
        const QString title = child.title.visible ? bandText(child.title, pipe, time_) : QString();
        sheet_.writeText(row_, 1, title, boldStyle());
        int column = 2;
        for (const TextRow& line : textRows(renderBandTexts(child.columnHeader, pipe, time_)))
            for (const report::TextItem& t : line.items)
                if (column - 2 < int(fields.size()))
                    sheet_.writeText(row_, column++, t.text.simplified(), boldStyle());
        level(row_, depth);
        ++row_;
        for (int r = 0; r < rows; ++r) {
            room();
            pipe->moveTo(r);
            if (child.detail.beforePrint)
                child.detail.beforePrint(child.detail);
            for (int f = 0; f < int(fields.size()); ++f)
                sheet_.writeText(row_, 2 + f, fields[std::size_t(f)]->text(*pipe));
            level(row_, depth);
            ++row_;
        }
    }
}

bool SheetWriter::write()
{
    main_ = layout_.pipeline.get();
    report::Pipeline none(QStringLiteral("(none)"));
    if (!main_)
        main_ = &none;
    else
        main_->prepare();
    const int rows = layout_.pipeline ? main_->rowCount() : 0;
    if (rows > 0)
        main_->moveTo(0);
    writeHeadings();

    std::vector<QString> keys;
    for (int i = 0; i < rows; ++i) {
        if (options_.progress && i % kProgressEvery == 0 && !options_.progress(i, rows))
            return false;
        main_->moveTo(i);
        std::vector<QString> now = breakKeys();
        int changed = 0;
        if (i > 0) {
            changed = groupCount();
            for (int l = 0; l < groupCount(); ++l)
                if (now[std::size_t(l)] != keys[std::size_t(l)]) {
                    changed = l;
                    break;
                }
            for (int l = groupCount() - 1; l >= changed; --l)
                closeGroup(l);
        }
        keys = std::move(now);
        for (int l = changed; l < groupCount(); ++l)
            openGroup(l, keys[std::size_t(l)]);
        if (layout_.detail.beforePrint)
            layout_.detail.beforePrint(layout_.detail);
        writeDetail();
        writeLabelLists();
    }
    for (int l = int(open_.size()) - 1; l >= 0; --l)
        closeGroup(l);

    room();
    xlsx::CellStyle total = boldStyle(0xFFFF80);
    total.topBorder = true;
    total.bottomBorder = true;
    sheet_.writeText(row_, labelColumn(), QStringLiteral("TOTAL"), total);
    if (row_ > firstDataRow_)
        writeTotals(row_, firstDataRow_, grand_, total);
    const int lastRow = row_;
    ++row_;
    if (!plan_.columns.empty())
        sheet_.setAutoFilter(captionRow_, 0, lastRow, int(plan_.columns.size()) - 1);
    sheet_.fitColumnWidths();
    if (options_.progress && !options_.progress(rows, rows))
        return false;
    return true;
}

} // namespace

bool writeReportSheet(report::Layout& layout, io::OutputTarget& target, const SheetOptions& options)
{
    xlsx::Workbook book(target);
    SheetWriter writer(layout, book.addSheet(options.sheetName), options);
    if (!writer.write())
        return false; // the workbook goes unsaved: no file
    book.save();
    return true;
}

} // namespace stock
