// Controls beyond plain texts: memos that grow their band, stretched images,
// counts, a second label list placed under the first, page set-ups, and data
// texts longer than their column.
#include "tests/platform/report/SampleReport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace report;

namespace {

SampleRow row(int order, const QString& product)
{
    return {order, product, {1, 1, 1, 0, 0, 0, 1, 1, 1, 1}};
}

const TextItem* textAt(const Page& page, double left, int nth = 0)
{
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item); t && std::abs(t->rect.left() - left) < 0.05 && nth-- == 0)
            return t;
    return nullptr;
}

} // namespace

TEST(ReportControls, AMemoWrapsAndGrowsItsBand)
{
    SampleReport s;
    auto& memo = s.group().header.add<Memo>("ppDBMemoNumero");
    memo.dataField = "DESCRICAO_PRODUTO";
    memo.wrap = WrapMode::AnyCharacter;
    memo.setBounds(120, 1, 8, 4);
    s.addRow(row(1, "ABCDEFGHIJKL"));
    const Document& doc = s.run();
    const Page& page = doc.pages[0];
    QString joined;
    double lastTop = 0;
    int lines = 0;
    for (const TextItem* t = textAt(page, SampleReport::kMargin + 120); t; t = textAt(page, SampleReport::kMargin + 120, lines)) {
        EXPECT_GT(t->rect.top(), lastTop);
        lastTop = t->rect.top();
        joined += t->text;
        ++lines;
    }
    EXPECT_GT(lines, 2);
    EXPECT_EQ(joined, "Produto ABCDEFGHIJKL");
    // The detail row starts below the memo's last line, not at the band's design height.
    EXPECT_GT(page.findText("ABCDEFGHIJKL")->rect.top(), lastTop);
}

TEST(ReportControls, ImagesStretchToTheirBoxUnlessToldOtherwise)
{
    SampleReport s;
    auto& logo = s.layout().pageHeader.add<ImageBox>("ppImage3");
    logo.setBounds(0, 0, 46.6, 14.6);
    logo.picture = QImage(100, 100, QImage::Format_RGB32);
    logo.picture.fill(Qt::red);
    s.addRow(row(1, "A"));
    auto image = [&] {
        for (const PageItem& item : s.run().pages[0].items)
            if (const auto* i = std::get_if<ImageItem>(&item))
                return i->rect;
        return QRectF();
    };
    EXPECT_EQ(image(), QRectF(SampleReport::kMargin, SampleReport::kMargin, 46.6, 14.6));
    logo.stretch = false;
    const QRectF kept = image();
    EXPECT_DOUBLE_EQ(kept.width(), 14.6);
    EXPECT_DOUBLE_EQ(kept.center().x(), SampleReport::kMargin + 23.3);
}

TEST(ReportControls, CountsCountRowsAndResetWithTheirGroup)
{
    SampleReport s;
    auto& inGroup = s.group().footer.add<DBCalc>("ppCountGroup", "CODIGO_PRODUTO", CalcKind::Count);
    inGroup.setBounds(40, 1, 10, 4);
    inGroup.resetGroup = s.group().name();
    auto& overall = s.layout().summary.add<DBCalc>("ppCountAll", "CODIGO_PRODUTO", CalcKind::Count);
    overall.setBounds(40, 1, 10, 4);
    for (int order : {1, 1, 1, 2, 2})
        s.addRow(row(order, "A"));
    const Document& doc = s.run();
    EXPECT_EQ(textsAtLeft(doc.pages[0], SampleReport::kMargin + 40), QStringList({"3", "2", "5"}));
}

TEST(ReportControls, ASecondLabelListPrintsRightBelowTheFirst)
{
    SampleReport s;
    auto& second = s.layout().detail.add<SubReport>("ppSubReportContratoEnderecados");
    second.setBounds(0, 9.8, 197.3, 4);
    second.shiftRelativeTo = &s.labels();
    Layout& child = second.child();
    child.pipeline = std::make_unique<Pipeline>("ppDBPipeline_ContratoAnaEnderecadas", &s.labelQuery);
    child.columns.lefts = {6.35, 55.674, 104.999, 154.323};
    child.title.height = 5.8;
    child.title.add<Label>("ppLblEnderecadas", "Endereçadas").setBounds(0, 1, 40, 4);
    child.detail.height = 3.2;
    child.detail.add<DBText>("ppDBTextCaixaEnd", "NUMERO_CAIXA").setBounds(22, 0, 20, 3.2);
    s.addRow(row(1, "A"));
    s.addLabels("A", 9); // three lines in the first list
    const Document& doc = s.run();
    const Page& page = doc.pages[0];
    const TextItem* lastOfFirst = page.findText("1009");
    const TextItem* title = page.findText("Endereçadas");
    ASSERT_TRUE(lastOfFirst && title);
    EXPECT_NEAR(title->rect.top() - 1, lastOfFirst->rect.bottom(), 1e-6);
}

TEST(ReportControls, PageSetUpGivesThePageSize)
{
    PageSetup landscape;
    landscape.landscape = true;
    EXPECT_DOUBLE_EQ(landscape.printableWidth(), 284.3);
    EXPECT_NEAR(PageSetup::a4().printableWidth(), 197.3, 1e-9);
    EXPECT_NEAR(PageSetup::letter().printableWidth(), 203.2, 1e-9);

    SampleReport s;
    s.layout().page = PageSetup::letter();
    s.addRow(row(1, "A"));
    const Document& doc = s.run();
    EXPECT_EQ(doc.pages[0].size, QSizeF(215.9, 279.4));
    // The page footer sits at the bottom margin of the shorter page.
    EXPECT_NEAR(doc.pages[0].findText("Página 1")->rect.top(), 279.4 - 6.35 - 4.3 + 0.5, 1e-9);
}

namespace {

// Whether any pixel between two x positions (mm from the page's left edge)
// within the vertical span of a box is darker than the paper.
bool inkBetween(const QImage& page, double pxPerMm, const QRectF& box, double fromMm, double toMm)
{
    for (int y = int(box.top() * pxPerMm); y < int(box.bottom() * pxPerMm); ++y)
        for (int x = std::max(0, int(fromMm * pxPerMm)); x < std::min(page.width(), int(toMm * pxPerMm)); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                return true;
    return false;
}

// The report's first page painted on white paper.
QImage firstPage(SampleReport& s, double pxPerMm)
{
    const QSizeF size = s.report.document().pages[0].size;
    QImage image(int(size.width() * pxPerMm), int(size.height() * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    s.report.paintPage(0, painter, pxPerMm);
    painter.end();
    return image;
}

} // namespace

// A stored value longer than its column is cut at the column's edge, on the
// side away from the one its alignment holds, and never runs over its
// neighbour; the display list keeps the whole value for search and export.
TEST(ReportControls, ADataTextLongerThanItsColumnIsCutAwayFromItsAnchoredSide)
{
    SampleReport s;
    const QString longCode = QString(40, u'W');
    s.addRow({1, longCode, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}});
    const Document& doc = s.run();
    const TextItem* code = doc.pages[0].findText(longCode);
    const TextItem* description = doc.pages[0].findText("Produto " + longCode);
    ASSERT_TRUE(code && description);
    ASSERT_GT(TextMetrics::width(doc.fonts[std::size_t(code->font)], code->text), 2 * code->rect.width());

    const double pxPerMm = 8;
    const QImage image = firstPage(s, pxPerMm);

    const struct {
        const char* column;
        const TextItem* text;
        double keptFrom, keptTo; // just inside the anchored edge
        double cutFrom, cutTo;   // just outside the other edge
    } cases[] = {
        {"right-aligned code", code, code->rect.right() - 2, code->rect.right(), 0, code->rect.left() - 0.3},
        {"left-aligned description", description, description->rect.left(), description->rect.left() + 2,
         description->rect.right() + 0.3, SampleReport::kMargin + SampleReport::kLefts[2] + 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(inkBetween(image, pxPerMm, c.text->rect, c.keptFrom, c.keptTo)) << c.column;
        EXPECT_FALSE(inkBetween(image, pxPerMm, c.text->rect, c.cutFrom, c.cutTo)) << c.column;
    }
}

// A number wider than its column is never cut, which would print another
// number: it is drawn smaller, whole and within its box.
TEST(ReportControls, ANumberWiderThanItsColumnIsDrawnSmallerNotCut)
{
    SampleReport s;
    s.addRow({1, "1001", {1, 0, 0, 0, 0, 0, 1, 0, 0, 123456789.25}});
    const Document& doc = s.run();
    const TextItem* average = nullptr;
    for (const auto& item : doc.pages[0].items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text.startsWith("123") && t->text.size() > 10)
            average = t;
    ASSERT_TRUE(average);
    ASSERT_EQ(average->fit, TextItem::Fit::Shrink);
    ASSERT_GT(TextMetrics::width(doc.fonts[std::size_t(average->font)], average->text), average->rect.width());

    const double pxPerMm = 8;
    const QImage image = firstPage(s, pxPerMm);
    const QRectF box = average->rect;
    EXPECT_TRUE(inkBetween(image, pxPerMm, box, box.left(), box.left() + 1)) << "the first digits are drawn";
    EXPECT_TRUE(inkBetween(image, pxPerMm, box, box.right() - 1, box.right())) << "the last digits are drawn";
    EXPECT_FALSE(inkBetween(image, pxPerMm, box, box.left() - 2, box.left() - 0.2)) << "nothing runs over the column before";
}
