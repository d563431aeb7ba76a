// Band texts: a render context of our own, with no page and no sums, so a
// band can be rendered outside page generation.
#include "reports/stock/sheet/BandTexts.h"

#include "platform/report/Controls.h"
#include "platform/report/Layout.h"
#include "platform/report/Pipeline.h"

#include <algorithm>

namespace stock {

namespace {

// Stands in for the engine's page while controls render outside it. A null pipeline is swapped for
// the empty none_, so controls have one to ask. Every sum reads as 0, and no text counts as a
// repeat, so a value is rendered even where it equals the row before.
class TextContext final : public report::RenderContext {
public:
    TextContext(report::Pipeline* pipeline, QDateTime time) : pipeline_(pipeline), time_(std::move(time)) {}
    report::Pipeline* pipeline() override { return pipeline_ ? pipeline_ : &none_; }
    int pageNumber() const override { return 1; }
    QDateTime printDateTime() const override { return time_; }
    double calcValue(const report::DBCalc&) const override { return 0; }
    bool repeatsLastPrinted(const report::DBText&, const QString&) override { return false; }
    report::Document& document() override { return doc_; }

private:
    report::Pipeline* pipeline_;
    report::Pipeline none_{QStringLiteral("(none)")};
    QDateTime time_;
    report::Document doc_;
};

} // namespace

QStringList TextRow::texts() const
{
    QStringList out;
    for (const report::TextItem& t : items)
        out << t.text;
    return out;
}

std::vector<report::TextItem> renderBandTexts(report::Band& band, report::Pipeline* pipeline, const QDateTime& printTime)
{
    TextContext ctx(pipeline, printTime);
    report::Block block;
    for (const auto& c : band.controls()) {
        // A sub-report is left out here because the sheet writes its rows itself, from the walk's
        // subReport calls.
        if (!c->visible || dynamic_cast<report::SubReport*>(c.get()))
            continue;
        c->render(ctx, block);
    }
    std::vector<report::TextItem> out;
    // Lines, boxes and blank texts drop out. What stays keeps the order of the controls, not their
    // place on the band; textRows does the ordering.
    for (report::PageItem& item : block.items)
        if (auto* t = std::get_if<report::TextItem>(&item); t && !t->text.trimmed().isEmpty())
            out.push_back(std::move(*t));
    return out;
}

std::vector<TextRow> textRows(std::vector<report::TextItem> items, double tolerance)
{
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
    std::vector<TextRow> rows;
    for (report::TextItem& t : items) {
        // The distance is taken from the row's first item, not the previous one, so a row cannot
        // drift downwards: with tops 10.0, 10.8 and 11.5 and tolerance 1.0, 10.8 joins the first
        // row and 11.5 starts a second.
        if (rows.empty() || t.rect.top() - rows.back().top > tolerance)
            rows.push_back({t.rect.top(), {}});
        rows.back().items.push_back(std::move(t));
    }
    // Runs after the grouping, since items of one row may differ slightly in height and so arrive
    // out of reading order.
    for (TextRow& r : rows)
        std::stable_sort(r.items.begin(), r.items.end(), [](const auto& a, const auto& b) { return a.rect.left() < b.rect.left(); });
    return rows;
}

QString bandText(report::Band& band, report::Pipeline* pipeline, const QDateTime& printTime)
{
    QStringList parts;
    for (const TextRow& row : textRows(renderBandTexts(band, pipeline, printTime)))
        for (const report::TextItem& t : row.items)
            parts << t.text.simplified();
    return parts.join(u' ');
}

} // namespace stock
