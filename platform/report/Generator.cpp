// The band walker. One row at a time: close the groups whose break value
// changed (footers, inner first), open the new ones (headers, outer first),
// print the detail band and its sub-reports, add the row to the sums. A page
// that overflows is finished (page footer) and a new one started (page header,
// then the headers of the groups still open). Keep-together works by rolling
// back: the run state is saved before the group's header, and when the group
// spilled over a page it did not start at the top of, the output since is
// dropped and the group is printed again from a new page.
//
// The same walk serves outputs without pages: given a WalkSink, it runs the
// band events and the group breaks as above, lays out nothing, and tells the
// sink each row, group and sub-report row instead.
#include "platform/report/Generator.h"
#include "platform/report/Layout.h"
#include "platform/report/PageFlow.h"
#include "platform/report/WalkSink.h"

#include <optional>
#include <unordered_map>

namespace report {

namespace {

struct Cancelled {};

struct RunState {
    std::unordered_map<const DBCalc*, double> calcs;
    std::unordered_map<const DBText*, QString> lastPrinted;
    std::vector<QString> keys; // break values of the previous row, per group
    int openGroups = 0;
    bool firstRow = true;
};

struct Snapshot {
    RunState state;
    PageFlow flow;
    PageNumbering numbering;
    std::size_t pageCount = 0;
    std::size_t itemCount = 0;
    std::size_t outlineCount = 0;
    int row = 0;
    bool atTop = false;
};

struct Rollback {
    int row;
    int level;
};

class Generator final : public RenderContext {
public:
    // With a sink, the walk lays out no pages and tells the sink what it meets.
    Generator(Layout& layout, Document& doc, const GenerateOptions& options, WalkSink* sink = nullptr,
              RowProgressFn rowProgress = {})
        : layout_(layout), doc_(doc), options_(options),
          printTime_(options.printDateTime.isValid() ? options.printDateTime : QDateTime::currentDateTime()),
          sink_(sink), rowProgress_(std::move(rowProgress))
    {
        collect();
        snapshots_.resize(layout.groups().size());
        retrying_.assign(layout.groups().size(), false);
    }

    void run();

    // RenderContext
    Pipeline* pipeline() override { return pipelines_.back(); }
    int pageNumber() const override { return doc_.pages.back().pageNumber; }
    QDateTime printDateTime() const override { return printTime_; }
    double calcValue(const DBCalc& calc) const override
    {
        auto it = state_.calcs.find(&calc);
        return it == state_.calcs.end() ? 0 : it->second;
    }
    bool repeatsLastPrinted(const DBText& text, const QString& value) override
    {
        auto [it, inserted] = state_.lastPrinted.try_emplace(&text, value);
        if (inserted)
            return false;
        const bool same = it->second == value;
        it->second = value;
        return same;
    }
    Document& document() override { return doc_; }

private:
    struct Rendered {
        Block block;
        double contentBottom = 0;
    };

    void collect();
    int groupCount() const { return int(layout_.groups().size()); }
    bool drawing() const { return sink_ == nullptr; }
    std::vector<QString> breakKeys();

    Rendered renderBand(Band& band, bool skipSubReports = true);
    void place(const Block& block, double x, double y);
    void printBlock(const Block& block, double x, int reprintLimit);
    bool printBand(Band& band, int reprintLimit, QString* printedText = nullptr);

    void startPage();
    void finishPage();
    void flushPages(bool all);
    void newPage(int reprintLimit);

    void openGroup(int level, int row);
    std::optional<Rollback> closeGroups(int level);
    void printDetail();
    Pipeline* subReportRows(SubReport& sub);
    void printSubReport(SubReport& sub, double bandTop, std::size_t bandPage);
    void walkSubReport(SubReport& sub);
    Block columnLine(Band& band, const std::vector<double>& lefts, int firstRow, int rows, Pipeline& pipe);
    void accumulate();

    Snapshot snapshot(int row) const;
    void restore(const Snapshot& s);

    Layout& layout_;
    Document& doc_;
    const GenerateOptions& options_;
    QDateTime printTime_;
    WalkSink* sink_;
    RowProgressFn rowProgress_;

    std::vector<Pipeline*> pipelines_;
    std::vector<DBCalc*> calcs_;
    std::vector<DBText*> suppressing_;
    bool reprintsOnNewPage_ = false;
    RunState state_;
    PageFlow flow_;
    PageNumbering numbering_;
    std::vector<std::optional<Snapshot>> snapshots_;
    std::vector<bool> retrying_;
    std::size_t flushed_ = 0;
    std::size_t itemsHint_ = 0;
    Pipeline noData_{QStringLiteral("(none)")};
};

void Generator::collect()
{
    for (Band* band : layout_.bands())
        for (const auto& c : band->controls()) {
            if (auto* calc = dynamic_cast<DBCalc*>(c.get()))
                calcs_.push_back(calc);
            if (auto* text = dynamic_cast<DBText*>(c.get()); text && text->suppressRepeated) {
                suppressing_.push_back(text);
                reprintsOnNewPage_ = reprintsOnNewPage_ || text->reprintOnNewPage;
            }
        }
    // The cells of the label lists: their memory of the last value printed
    // is forgotten at a new page like the main row's.
    for (const auto& c : layout_.detail.controls())
        if (auto* sub = dynamic_cast<SubReport*>(c.get()))
            for (const auto& cell : sub->child().detail.controls())
                if (auto* text = dynamic_cast<DBText*>(cell.get()); text && text->suppressRepeated)
                    suppressing_.push_back(text);
}

// Runs the band's event; whether the band is then shown.
static bool shownAfterEvent(Band& band)
{
    if (band.beforePrint)
        band.beforePrint(band);
    return band.visible;
}

// Whether a line of the list band may print differently at the top of a page.
static bool reprintsOnNewPage(const Band& band)
{
    for (const auto& c : band.controls())
        if (const auto* text = dynamic_cast<const DBText*>(c.get()); text && text->suppressRepeated && text->reprintOnNewPage)
            return true;
    return false;
}

std::vector<QString> Generator::breakKeys()
{
    std::vector<QString> keys;
    for (const auto& g : layout_.groups()) {
        if (!g->breakControl.isEmpty())
            keys.push_back(layout_.control<DBText>(g->breakControl).text(*pipeline()));
        else
            keys.push_back(pipeline()->field(g->breakField).value().toText());
    }
    return keys;
}

template <class It>
void translateItems(It begin, It end, QPointF offset)
{
    for (; begin != end; ++begin)
        std::visit([&](auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, LineItem>)
                it.line.translate(offset);
            else
                it.rect.translate(offset);
        }, *begin);
}

void translateItems(std::vector<PageItem>& items, QPointF offset)
{
    translateItems(items.begin(), items.end(), offset);
}

// A control that shifts relative to another moves down by how far that one
// moved and grew; hidden controls pass their own shift on unchanged.
Generator::Rendered Generator::renderBand(Band& band, bool skipSubReports)
{
    Rendered r;
    std::vector<std::pair<const Control*, double>> moved; // control -> how far what follows it moves
    auto movedBy = [&](const Control* c) {
        for (const auto& [control, dy] : moved)
            if (control == c)
                return dy;
        return 0.0;
    };
    for (const auto& c : band.controls()) {
        const bool sub = dynamic_cast<SubReport*>(c.get()) != nullptr;
        const double dy = c->shiftRelativeTo && !sub ? movedBy(c->shiftRelativeTo) : 0.0;
        if (!c->visible || (skipSubReports && sub)) {
            if (dy > 0)
                moved.emplace_back(c.get(), dy);
            continue;
        }
        double used;
        if (dy > 0) {
            Block shifted;
            used = c->render(*this, shifted);
            translateItems(shifted.items, QPointF(0, dy));
            std::move(shifted.items.begin(), shifted.items.end(), std::back_inserter(r.block.items));
        } else {
            used = c->render(*this, r.block);
        }
        if (const double next = dy + std::max(0.0, used - c->height); next > 0)
            moved.emplace_back(c.get(), next);
        r.contentBottom = std::max(r.contentBottom, c->top + dy + used);
    }
    r.block.height = band.dynamic ? r.contentBottom : std::max(band.height, r.contentBottom);
    return r;
}

void Generator::place(const Block& block, double x, double y)
{
    auto& items = doc_.pages.back().items;
    const std::size_t first = items.size();
    items.insert(items.end(), block.items.begin(), block.items.end());
    translateItems(items.begin() + first, items.end(), QPointF(x, y));
}

void Generator::printBlock(const Block& block, double x, int reprintLimit)
{
    if (flow_.needsNewPage(block.height))
        newPage(reprintLimit);
    place(block, x, flow_.y());
    flow_.advance(block.height);
}

// Runs the band's event, then prints it unless the event (or the design) hid
// it. printedText, when given, receives the band's texts joined by spaces.
bool Generator::printBand(Band& band, int reprintLimit, QString* printedText)
{
    if (!shownAfterEvent(band) || !band.isUsed())
        return false;
    if (!drawing())
        return true;
    const Rendered r = renderBand(band);
    if (printedText) {
        QStringList texts;
        for (const PageItem& item : r.block.items)
            if (const auto* t = std::get_if<TextItem>(&item); t && !t->text.trimmed().isEmpty())
                texts << t->text.simplified();
        *printedText = texts.join(u' ');
    }
    printBlock(r.block, layout_.page.marginLeft, reprintLimit);
    return true;
}

void Generator::startPage()
{
    Page page;
    page.items.reserve(itemsHint_);
    page.pageNumber = numbering_.next();
    page.size = QSizeF(layout_.page.width(), layout_.page.height());
    doc_.pages.push_back(std::move(page));
    for (DBText* t : suppressing_)
        if (t->reprintOnNewPage)
            state_.lastPrinted.erase(t);
    const PageSetup& ps = layout_.page;
    double headerHeight = 0;
    Band& header = layout_.pageHeader;
    if (shownAfterEvent(header) && header.isUsed() && drawing()) {
        const Rendered r = renderBand(header);
        place(r.block, ps.marginLeft, ps.marginTop);
        headerHeight = r.block.height;
    }
    const double footerHeight = layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
    flow_.startPage(ps.marginTop + headerHeight, ps.height() - ps.marginBottom - footerHeight);
}

void Generator::finishPage()
{
    Band& footer = layout_.pageFooter;
    if (shownAfterEvent(footer) && footer.isUsed() && drawing()) {
        const PageSetup& ps = layout_.page;
        place(renderBand(footer).block, ps.marginLeft, ps.height() - ps.marginBottom - footer.height);
    }
    itemsHint_ = std::max(itemsHint_, doc_.pages.back().items.size());
    if (options_.progress && !options_.progress(int(doc_.pages.size())))
        throw Cancelled{};
    flushPages(false);
}

// Hands finished pages to the sink, unless a keep-together group may still
// take them back.
void Generator::flushPages(bool all)
{
    if (!options_.pageDone)
        return;
    if (!all)
        for (const auto& s : snapshots_)
            if (s)
                return;
    for (; flushed_ < doc_.pages.size(); ++flushed_) {
        options_.pageDone(doc_, int(flushed_));
        std::vector<PageItem>().swap(doc_.pages[flushed_].items);
    }
}

// reprintLimit: the headers of open groups below this level print again.
void Generator::newPage(int reprintLimit)
{
    // Page bands and group headers read the main pipeline, also when a
    // sub-report's rows are what overflowed.
    pipelines_.push_back(pipelines_.front());
    struct Pop {
        std::vector<Pipeline*>& v;
        ~Pop() { v.pop_back(); }
    } pop{pipelines_};
    finishPage();
    startPage();
    const int limit = std::min(reprintLimit, state_.openGroups);
    for (int level = 0; level < limit; ++level) {
        Group& g = *layout_.groups()[level];
        if (g.reprintHeaderOnNewPage)
            printBand(g.header, level);
    }
}

Snapshot Generator::snapshot(int row) const
{
    return Snapshot{state_, flow_, numbering_, doc_.pages.size(), doc_.pages.back().items.size(), doc_.outline.size(),
                    row, flow_.atBodyTop()};
}

void Generator::restore(const Snapshot& s)
{
    state_ = s.state;
    flow_ = s.flow;
    numbering_ = s.numbering;
    doc_.pages.resize(s.pageCount);
    doc_.pages.back().items.resize(s.itemCount);
    doc_.outline.resize(s.outlineCount);
}

void Generator::openGroup(int level, int row)
{
    Group& g = *layout_.groups()[level];
    for (DBText* t : suppressing_)
        if (!t->suppressResetGroup.isEmpty() && t->suppressResetGroup.compare(g.name(), Qt::CaseInsensitive) == 0)
            state_.lastPrinted.erase(t);
    if (g.resetPageNumber && !state_.firstRow) {
        numbering_.restartAtNextPage();
        if (flow_.atBodyTop())
            doc_.pages.back().pageNumber = numbering_.next();
        else
            newPage(level);
    }
    if (g.keepTogether && !retrying_[level] && drawing())
        snapshots_[level] = snapshot(row);
    QString printed;
    if (!printBand(g.header, level, &printed) || printed.isEmpty())
        printed = state_.keys[std::size_t(level)]; // a group without a header text is named by its value
    if (sink_)
        sink_->groupOpened(level, state_.keys[std::size_t(level)], *pipeline());
    doc_.outline.push_back({level, printed, int(doc_.pages.size()) - 1});
    state_.openGroups = level + 1;
}

std::optional<Rollback> Generator::closeGroups(int level)
{
    for (int l = state_.openGroups - 1; l >= level; --l) {
        Group& g = *layout_.groups()[l];
        printBand(g.footer, g.reprintHeaderAboveFooter ? l + 1 : l);
        if (sink_)
            sink_->groupClosed(l, *pipeline());
        for (DBCalc* c : calcs_)
            if (c->resetGroup.compare(g.name(), Qt::CaseInsensitive) == 0)
                state_.calcs.erase(c);
        state_.openGroups = l;
        if (auto& snap = snapshots_[l]) {
            const Snapshot s = std::move(*snap);
            snap.reset();
            if (doc_.pages.size() > s.pageCount && !s.atTop) {
                restore(s);
                newPage(l);
                retrying_[l] = true;
                return Rollback{s.row, l};
            }
        }
        retrying_[l] = false;
    }
    return std::nullopt;
}

void Generator::accumulate()
{
    for (DBCalc* c : calcs_) {
        double& v = state_.calcs[c];
        if (c->kind == CalcKind::Count)
            v += 1;
        else if (!c->dataField.isEmpty())
            v += pipeline()->field(c->dataField).value().isNull() ? 0 : pipeline()->field(c->dataField).asFloat();
    }
}

void Generator::printDetail()
{
    Band& band = layout_.detail;
    if (!shownAfterEvent(band) || !band.isUsed())
        return;
    std::vector<SubReport*> subs;
    double firstSubTop = -1;
    for (const auto& c : band.controls())
        if (auto* s = dynamic_cast<SubReport*>(c.get()); s && s->visible) {
            subs.push_back(s);
            firstSubTop = firstSubTop < 0 ? s->top : std::min(firstSubTop, s->top);
        }
    if (!drawing()) {
        sink_->detail(*pipeline());
        for (SubReport* s : subs)
            walkSubReport(*s);
        return;
    }
    auto render = [&] {
        Rendered r = renderBand(band);
        if (!subs.empty())
            r.block.height = std::max(firstSubTop, r.contentBottom);
        return r;
    };
    Rendered r = render();
    if (flow_.needsNewPage(r.block.height)) {
        newPage(state_.openGroups);
        if (reprintsOnNewPage_)
            r = render(); // the suppressed values of the row print again on the new page
    }
    printBlock(r.block, layout_.page.marginLeft, state_.openGroups);
    if (subs.empty())
        return;
    const double bandTop = flow_.y() - r.block.height;
    const std::size_t bandPage = doc_.pages.size();
    for (SubReport* s : subs)
        printSubReport(*s, bandTop, bandPage);
}

Block Generator::columnLine(Band& band, const std::vector<double>& lefts, int firstRow, int rows, Pipeline& pipe)
{
    Block line;
    const int columns = std::max<int>(1, int(lefts.size()));
    for (int i = 0; i < columns && (rows < 0 || firstRow + i < rows); ++i) {
        if (rows >= 0)
            pipe.moveTo(firstRow + i);
        if (band.beforePrint)
            band.beforePrint(band);
        if (!band.visible)
            continue;
        Rendered cell = renderBand(band, false);
        const double dx = lefts.empty() ? layout_.page.marginLeft : lefts[i];
        translateItems(cell.block.items, QPointF(dx, 0));
        std::move(cell.block.items.begin(), cell.block.items.end(), std::back_inserter(line.items));
        line.height = std::max(line.height, cell.block.height);
    }
    return line;
}

// The rows of a sub-report for the current parent row, standing on the
// first; null when there are none: an empty list prints nothing, not even
// its title.
Pipeline* Generator::subReportRows(SubReport& sub)
{
    Pipeline* pipe = sub.child().pipeline.get();
    if (!pipe)
        return nullptr;
    pipe->prepare();
    if (pipe->rowCount() == 0)
        return nullptr;
    pipe->moveTo(0);
    return pipe;
}

// A child layout printed for the current parent row: its title once, its
// column header, then its rows across the columns, left to right. When the
// page fills, the rows continue on the next page under a repeated column header.
void Generator::printSubReport(SubReport& sub, double bandTop, std::size_t bandPage)
{
    Pipeline* pipe = subReportRows(sub);
    if (!pipe)
        return;
    Layout& child = sub.child();
    const int rows = pipe->rowCount();
    if (!sub.shiftRelativeTo && doc_.pages.size() == bandPage)
        flow_.advanceTo(bandTop + sub.top);
    pipelines_.push_back(pipe);
    const std::vector<double>& lefts = child.columns.lefts;
    const double x0 = lefts.empty() ? layout_.page.marginLeft : lefts.front();
    const int perLine = std::max<int>(1, int(lefts.size()));

    if (shownAfterEvent(child.title) && child.title.isUsed())
        printBlock(renderBand(child.title, false).block, x0, state_.openGroups);

    auto header = [&] { return child.columnHeader.isUsed() ? columnLine(child.columnHeader, lefts, 0, -1, *pipe) : Block{}; };
    Block head = header();
    bool headerPending = true;
    const bool reprints = reprintsOnNewPage(child.detail);
    for (int row = 0; row < rows; row += perLine) {
        // A line that overflows the page prints on the next one; where a
        // cell reprints on a new page, it is laid out again there, from the
        // memory of what printed before it.
        std::unordered_map<const DBText*, QString> printedBefore;
        if (reprints)
            for (const auto& c : child.detail.controls())
                if (auto it = state_.lastPrinted.find(dynamic_cast<const DBText*>(c.get())); it != state_.lastPrinted.end())
                    printedBefore.insert(*it);
        Block line = columnLine(child.detail, lefts, row, rows, *pipe);
        const double needed = line.height + (headerPending ? head.height : 0);
        if (flow_.needsNewPage(needed)) {
            newPage(state_.openGroups);
            head = header();
            headerPending = true;
            if (reprints) {
                for (const auto& c : child.detail.controls())
                    if (const auto* text = dynamic_cast<const DBText*>(c.get())) {
                        const auto before = printedBefore.find(text);
                        if (text->reprintOnNewPage || before == printedBefore.end())
                            state_.lastPrinted.erase(text);
                        else
                            state_.lastPrinted[text] = before->second;
                    }
                line = columnLine(child.detail, lefts, row, rows, *pipe);
            }
        }
        if (headerPending) {
            place(head, 0, flow_.y());
            flow_.advance(head.height);
            headerPending = false;
        }
        place(line, 0, flow_.y());
        flow_.advance(line.height);
    }
    if (child.columnFooter.isUsed() && child.columnFooter.visible)
        printBlock(renderBand(child.columnFooter, false).block, x0, state_.openGroups);
    pipelines_.pop_back();
}

// The sub-report's rows one by one, with the events their printing runs (the
// column header's once, as there are no columns to lay out).
void Generator::walkSubReport(SubReport& sub)
{
    Pipeline* pipe = subReportRows(sub);
    if (!pipe)
        return;
    Layout& child = sub.child();
    pipelines_.push_back(pipe);
    shownAfterEvent(child.title);
    if (child.columnHeader.isUsed())
        shownAfterEvent(child.columnHeader);
    sink_->subReportOpened(sub, *pipe);
    for (int row = 0, rows = pipe->rowCount(); row < rows; ++row) {
        pipe->moveTo(row);
        if (shownAfterEvent(child.detail))
            sink_->subReportRow(sub, *pipe);
    }
    sink_->subReportClosed(sub);
    pipelines_.pop_back();
}

void Generator::run()
{
    Pipeline* main = layout_.pipeline ? layout_.pipeline.get() : &noData_;
    if (layout_.pipeline)
        main->prepare();
    pipelines_.push_back(main);
    const int rows = layout_.pipeline ? main->rowCount() : 1;

    if (rows > 0 && layout_.pipeline)
        main->moveTo(0);
    startPage();
    printBand(layout_.title, 0);
    if (sink_)
        sink_->started(*main);

    int row = 0;
    int resume = -1;
    while (true) {
        if (row < rows) {
            if (rowProgress_ && !rowProgress_(row, rows))
                throw Cancelled{};
            if (layout_.pipeline)
                main->moveTo(row);
            std::vector<QString> keys = layout_.pipeline ? breakKeys() : std::vector<QString>(groupCount());
            int level = groupCount();
            if (resume >= 0) {
                level = resume;
                resume = -1;
            } else if (state_.firstRow) {
                level = 0;
            } else {
                for (int i = 0; i < groupCount(); ++i)
                    if (keys[i] != state_.keys[i]) {
                        level = i;
                        break;
                    }
                if (level < groupCount()) {
                    // The footers print with the values of the last row of the closed group.
                    main->moveTo(row - 1);
                    if (auto rb = closeGroups(level)) {
                        row = rb->row;
                        resume = rb->level;
                        continue;
                    }
                    main->moveTo(row);
                }
            }
            state_.keys = std::move(keys);
            for (int l = level; l < groupCount(); ++l)
                openGroup(l, row);
            printDetail();
            if (drawing()) // the sums show only on the pages
                accumulate();
            state_.firstRow = false;
            ++row;
            continue;
        }
        if (rows > 0 && layout_.pipeline)
            main->moveTo(rows - 1);
        if (auto rb = closeGroups(0)) {
            row = rb->row;
            resume = rb->level;
            continue;
        }
        break;
    }
    printBand(layout_.summary, 0);
    finishPage();
    flushPages(true);
    if (sink_)
        sink_->finished();
}

GenerateStatus runToEnd(Generator& gen)
{
    try {
        gen.run();
    } catch (const Cancelled&) {
        return GenerateStatus::Cancelled;
    }
    return GenerateStatus::Completed;
}

} // namespace

GenerateStatus generatePages(Layout& layout, Document& doc, const GenerateOptions& options)
{
    doc.pages.clear();
    doc.fonts.clear();
    doc.outline.clear();
    Generator gen(layout, doc, options);
    return runToEnd(gen);
}

GenerateStatus walkReport(Layout& layout, WalkSink& sink, const WalkOptions& options)
{
    Document doc; // holds the one page the walk stands on; nothing is drawn on it
    const GenerateOptions pageless;
    Generator gen(layout, doc, pageless, &sink, options.progress);
    return runToEnd(gen);
}

} // namespace report
