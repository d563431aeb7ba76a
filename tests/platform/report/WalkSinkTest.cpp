// The walk for outputs without pages: a sink is told the rows, group breaks
// and label-list rows of the sample report in the order the page output's
// band events meet them, right after those events, and a cancelled walk
// stops where it was told to.
#include "platform/report/WalkSink.h"
#include "tests/platform/report/SampleReport.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

SampleRow row(int order, const QString& product, double kilos)
{
    return {order, product, {1, 10, kilos, 0, 0, 0, 1, 10, kilos, kilos / 10}};
}

QString text(Pipeline& pipe, const char* field) { return pipe.field(QLatin1String(field)).value().toText(); }

// Writes each event as the band events of the fixture below write theirs.
class Recorder final : public WalkSink {
public:
    explicit Recorder(QStringList& log) : log_(log) {}
    void started(Pipeline&) override { log_ << "start"; }
    void groupOpened(int level, const QString& key, Pipeline& main) override
    {
        log_ << QStringLiteral("open %1 %2@%3").arg(level).arg(key, text(main, "CODIGO_PRODUTO"));
    }
    void detail(Pipeline& main) override { log_ << "row " + text(main, "CODIGO_PRODUTO"); }
    void subReportOpened(SubReport& sub, Pipeline&) override
    {
        log_ << "list " + sub.child().control<Label>("ppLblEtiquetasContrato").caption;
    }
    void subReportRow(SubReport&, Pipeline& rows) override { log_ << "label " + text(rows, "NUMERO_CAIXA"); }
    void subReportClosed(SubReport&) override { log_ << "end list"; }
    void groupClosed(int level, Pipeline& main) override
    {
        log_ << QStringLiteral("close %1 @%2").arg(level).arg(text(main, "CODIGO_PRODUTO"));
    }
    void finished() override { log_ << "end"; }

private:
    QStringList& log_;
};

// The sample report with a second group breaking on the weight as printed
// (rounded), every band event writing down what it sees; the title of the
// label list names the product it lists, as its title event leaves it.
class ReportWalk : public ::testing::Test {
protected:
    ReportWalk()
    {
        Layout& l = s.layout();
        Group& weight = l.addGroup("ppGroupPeso");
        auto& rounded = weight.header.add<DBText>("ppDBTextPeso", "PESO");
        rounded.setBounds(100, 0, 30, 4);
        rounded.displayFormat = "#,0";
        weight.breakControl = "ppDBTextPeso";
        weight.footer.height = 2;

        for (int level = 0; level < 2; ++level) {
            Group& g = *l.groups()[std::size_t(level)];
            g.header.beforePrint = [this, level, &rounded = rounded](Band&) {
                const QString key = level == 0 ? field("ID_ORDEM_VENDA") : rounded.text(main());
                events << QStringLiteral("open %1 %2@%3").arg(level).arg(key, field("CODIGO_PRODUTO"));
            };
            g.footer.beforePrint = [this, level](Band&) { events << QStringLiteral("close %1 @%2").arg(level).arg(field("CODIGO_PRODUTO")); };
        }
        l.title.beforePrint = [this](Band&) { events << "start"; };
        l.summary.beforePrint = [this](Band&) { events << "end"; };
        l.detail.beforePrint = [this, reopenLabels = l.detail.beforePrint](Band& b) {
            reopenLabels(b);
            events << "row " + field("CODIGO_PRODUTO");
        };
        Layout& child = s.labels().child();
        child.title.beforePrint = [this, &title = child.control<Label>("ppLblEtiquetasContrato")](Band&) {
            title.caption = "Etiquetas " + field("CODIGO_PRODUTO");
            events << "list " + title.caption;
        };
        child.detail.beforePrint = [this, &labels = *child.pipeline](Band&) { events << "label " + text(labels, "NUMERO_CAIXA"); };

        // Orders 1 and 2; the weights print 5, 5 | 5, 7; A and C have labels.
        s.addRow(row(1, "A", 5.2));
        s.addRow(row(1, "B", 4.9));
        s.addRow(row(2, "C", 5.1));
        s.addRow(row(2, "D", 7));
        s.addLabels("A", 2);
        s.addLabels("C", 1);
    }

    Pipeline& main() { return *s.layout().pipeline; }
    QString field(const char* name) { return text(main(), name); }

    SampleReport s;
    QStringList events;
};

TEST_F(ReportWalk, TheSinkMeetsWhatThePagesPrintInTheSameOrder)
{
    const QStringList expected = {
        "start",
        "open 0 1@A", "open 1 5@A", "row A", "list Etiquetas A", "label 1001", "label 1002", "end list",
        "row B", "close 1 @B", "close 0 @B",
        "open 0 2@C", "open 1 5@C", "row C", "list Etiquetas C", "label 1001", "end list",
        "close 1 @C", "open 1 7@D", "row D", "close 1 @D", "close 0 @D",
        "end",
    };
    QStringList bandEvents = expected;
    bandEvents.removeAll("end list"); // the end of a list is the sink's alone

    s.run();
    EXPECT_EQ(events, bandEvents) << "the page output";
    EXPECT_EQ(s.report.document().pageCount(), 1) << "no header printed again on a new page";

    events.clear();
    QStringList sink;
    Recorder recorder(sink);
    ASSERT_EQ(walkReport(s.layout(), recorder), GenerateStatus::Completed);
    EXPECT_EQ(sink, expected);
    EXPECT_EQ(events, bandEvents) << "the walk runs the same band events";
}

TEST_F(ReportWalk, EachEventFollowsTheBandEventsOfItsPart)
{
    // Handler and sink write to one log: a sink event right after its band
    // event sees what that event did (the list title above).
    Recorder recorder(events);
    ASSERT_EQ(walkReport(s.layout(), recorder), GenerateStatus::Completed);
    for (const char* e : {"start", "open 0 1@A", "row A", "list Etiquetas A", "label 1002", "close 1 @D", "end"}) {
        const int at = events.indexOf(e);
        ASSERT_GE(at, 0) << e;
        EXPECT_EQ(events.value(at + 1), e) << "the sink's event follows the band's";
    }
}

TEST_F(ReportWalk, ProgressIsToldEachRowAndCanStopTheWalk)
{
    QStringList sink;
    Recorder recorder(sink);
    WalkOptions options;
    std::vector<std::pair<int, int>> told;
    options.progress = [&](int row, int rows) {
        told.emplace_back(row, rows);
        return row < 2;
    };
    EXPECT_EQ(walkReport(s.layout(), recorder, options), GenerateStatus::Cancelled);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(sink.filter("row "), QStringList({"row A", "row B"}));
    EXPECT_FALSE(sink.contains("end")) << "a cancelled walk does not finish";
}

} // namespace
