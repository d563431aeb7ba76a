// What the preview navigates by: the outline the generator records (each
// group's level, printed header and first page, also after keep-together
// moved a group) and text search over the generated pages.
#include "platform/report/TextMetrics.h"
#include "platform/report/TextSearch.h"
#include "tests/platform/report/SampleReport.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Runs the sample report with a second group level and checks the outline and the search hits
// against the text items on the pages. The fixture fills the rows and adds the inner group; each
// test may still change the layout, then calls run() and reads the resulting document. Outline
// entries and hits refer to pages and items by index, so the tests follow those indexes back into
// the document. Everything runs twice, with the outer group kept together and with it flowing.
SampleRow stockRow(int order, const QString& product)
{
    return {order, product, {1, 10, 2.5, 0, 0, 0, 1, 10, 2.5, 0.25}};
}

// Orders 1 to 3 with 30 products each, ten rows to a product: the second level
// names the product (its first three letters), the pages are several.
class Navigation : public ::testing::TestWithParam<bool> {
protected:
    Navigation()
    {
        // Only the outer group takes the parameter; the product group added next keeps its
        // default.
        s.group().keepTogether = GetParam();
        Group& product = s.layout().addGroup(QStringLiteral("ppGroupProduto"));
        product.breakField = QStringLiteral("CODIGO_PRODUTO");
        product.header.height = 5;
        product.header.add<DBText>(QStringLiteral("ppDBTextProduto"), QStringLiteral("DESCRICAO_PRODUTO")).setBounds(5, 0, 60, 4);
        for (int order = 1; order <= 3; ++order)
            for (int i = 0; i < 30; ++i)
                s.addRow(stockRow(order, QStringLiteral("P%1-%2").arg(order).arg(i / 10)));
    }
    SampleReport s;
};

TEST_P(Navigation, TheOutlineNamesEveryGroupOnTheFirstPageItPrintsOn)
{
    const Document& doc = s.run();
    // With fewer pages the page indexes of the outline would prove little, so the test stops here.
    ASSERT_GT(doc.pageCount(), 2);
    std::vector<std::pair<int, QString>> shape;
    for (const OutlineEntry& e : doc.outline)
        shape.emplace_back(e.level, e.text);
    // Three orders with three products each give 3 x (1 + 3) = 12 entries, each order followed
    // directly by its own products.
    std::vector<std::pair<int, QString>> expected;
    for (int order = 1; order <= 3; ++order) {
        expected.emplace_back(0, QStringLiteral("Contrato OV %1").arg(order));
        for (int p = 0; p < 3; ++p)
            expected.emplace_back(1, QStringLiteral("Produto P%1-%2").arg(order).arg(p));
    }
    EXPECT_EQ(shape, expected) << "every group once, also when keep-together printed it again";

    for (const OutlineEntry& e : doc.outline) {
        // The order header prints its label and its value as two controls, so no single run holds
        // the whole entry. Dropping the nine characters of "Contrato " turns "Contrato OV 1" into
        // "OV 1", which can be looked up.
        const QString header = e.level == 0 ? e.text.mid(9) : e.text;
        EXPECT_EQ(pageOf(doc, header), e.pageIndex) << e.text.toStdString();
    }
    EXPECT_EQ(doc.outline.front().pageIndex, 0);
    if (GetParam()) {
        // Entry 0 is the first order and 1 to 3 are its products, so entry 4 is the second order.
        EXPECT_GT(doc.outline[4].pageIndex, doc.outline[3].pageIndex) << "the second order moved to a page of its own";
    }
}

TEST_P(Navigation, AGroupWithoutAHeaderIsNamedByItsValue)
{
    // Has to be set before run(), since the outline is recorded while pages are generated. Groups
    // are indexed from the outside in, so 1 is the product group.
    s.layout().groups()[1]->header.visible = false;
    const Document& doc = s.run();
    ASSERT_EQ(doc.outline.size(), 12u);
    EXPECT_EQ(doc.outline[1].text, "P1-0");
    EXPECT_EQ(doc.outline[1].level, 1);
}

TEST_P(Navigation, SearchFindsEveryOccurrenceOnItsPage)
{
    const Document& doc = s.run();
    struct Case {
        QString needle;
        int hits;
    };
    int pagesWithThirdOrder = 0; // its header is repeated on every page it runs over
    for (const Page& p : doc.pages)
        pagesWithThirdOrder += p.findText("OV 3") ? 1 : 0;
    // Counts are occurrences over the whole document. A needle of blanks matches nothing, although
    // many runs contain spaces.
    const std::vector<Case> cases = {
        {"Produto P2-1", 1 + 10},  // the group header and its ten rows
        {"produto p2-1", 11},      // case does not matter
        {"OV 3", pagesWithThirdOrder},
        {QString::fromUtf8("NÃO"), 0},
        {QString::fromUtf8("Estoque Físico"), doc.pageCount()}, // the title of every page
        {QString::fromUtf8("estoque fisico"), doc.pageCount()}, // nor do accents
        {"P9-", 0},
        {"  ", 0},
    };
    for (const Case& c : cases) {
        const std::vector<TextHit> hits = findInDocument(doc, c.needle);
        EXPECT_EQ(int(hits.size()), c.hits) << c.needle.toStdString();
        for (const TextHit& h : hits) {
            const Page& page = doc.pages[std::size_t(h.pageIndex)];
            // std::get throws if the index leads to an item that is not text, so a wrong itemIndex
            // fails here too.
            const auto& item = std::get<TextItem>(page.items[std::size_t(h.itemIndex)]);
            EXPECT_TRUE(foldForSearch(item.text).contains(foldForSearch(c.needle)));
        }
    }
    const std::vector<TextHit> onFirst = findOnPage(doc, 0, "Contrato");
    ASSERT_FALSE(onFirst.empty());
    EXPECT_EQ(findOnPage(doc, doc.pageCount(), "Contrato").size(), 0u) << "a page past the end has no hits";
}

TEST_P(Navigation, AHitCoversTheMatchedPartOfItsRun)
{
    const Document& doc = s.run();
    // "OV 2" left-aligned after its label; the title "Estoque Físico por Contrato (Sintético)" right-aligned.
    const std::vector<TextHit> order = findInDocument(doc, "2");
    const auto it = std::find_if(order.begin(), order.end(), [&](const TextHit& h) {
        return std::get<TextItem>(doc.pages[std::size_t(h.pageIndex)].items[std::size_t(h.itemIndex)]).text == "OV 2";
    });
    ASSERT_NE(it, order.end());
    const auto& ov = std::get<TextItem>(doc.pages[std::size_t(it->pageIndex)].items[std::size_t(it->itemIndex)]);
    const FontDescription& font = doc.fonts[std::size_t(ov.font)];
    // The hit starts after the unmatched "OV ", measured in the run's own font, which the item
    // stores as an index into doc.fonts.
    EXPECT_NEAR(it->rect.left(), ov.rect.left() + TextMetrics::width(font, "OV "), 0.01);
    EXPECT_NEAR(it->rect.width(), TextMetrics::width(font, "2"), 0.01);

    // The needle is the end of the title, so the right edges of hit and run must meet. It is typed
    // without accent or capital, yet must still be located in the original text.
    const std::vector<TextHit> title = findOnPage(doc, 0, QString::fromUtf8("(sintetico)"));
    ASSERT_EQ(title.size(), 1u);
    const auto& run = std::get<TextItem>(doc.pages[0].items[std::size_t(title[0].itemIndex)]);
    EXPECT_NEAR(title[0].rect.right(), run.rect.right(), 0.01) << "a right-aligned run ends at its box's right edge";
}

INSTANTIATE_TEST_SUITE_P(Report, Navigation, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("KeepTogether") : std::string("Flowing");
});

} // namespace
