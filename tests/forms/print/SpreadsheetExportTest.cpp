// Export of a query to .xlsx, read back from the file: the typed export with
// its question and the opening of the file, and the export typed by text with
// its column widths.
#include "tests/forms/print/PrintFormFixture.h"
#include "tests/platform/xlsx/XlsxContents.h"

#include <QDir>
#include <QFile>

using namespace forms;

using xlsx_test::XlsxContents;

namespace {

// Each test fills a stock table, runs one of the window's two export calls on a query over it, and
// checks the .xlsx read back through XlsxContents together with the messages and program starts
// that were recorded. exportar_excel2 types its cells by field and, when it succeeds, ends with a
// Yes/No question; exportar_excel types them by their text and takes a column count. Rows go in
// before openStock, and answers and startable programs are set before the export, because the
// export asks and starts within the call.
class SpreadsheetExportTest : public PrintFormTest {
protected:
    void SetUp() override
    {
        PrintFormTest::SetUp();
        // One column each for text, whole numbers, decimals and dates, so that a single row
        // exercises the different kinds of cell.
        exec("create table stock (PRODUTO VARCHAR2(20), CAIXAS INTEGER, PESO NUMBER(12,3), PRODUCAO DATE)");
    }
    void openStock()
    {
        // The order fixes the sheet rows: CAIXAS 12 lands in row 2 and 13 in row 3, below the
        // header in row 1.
        query.setText("select PRODUTO, CAIXAS, PESO, PRODUCAO from stock order by CAIXAS");
        query.open();
    }
    // Hidden entries are listed too, so a temporary file left under a dot name would also show up.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(SpreadsheetExportTest, AnEmptyQueryGivesTheHeaderRowOnly)
{
    openStock();
    prompts.messageAnswers = {ui::No};
    window->exportar_excel2(query, file("stock.xlsx"));

    XlsxContents x(file("stock.xlsx"));
    EXPECT_EQ(x.sheetNames, QStringList{QString::fromUtf8("Relatório")});
    const auto cells = x.cells();
    // The whole key list is compared, so a stray cell in row 2 would fail here.
    EXPECT_EQ(cells.keys(), (QStringList{"A1", "B1", "C1", "D1"}));
    EXPECT_EQ(cells["A1"].value, "PRODUTO");
    EXPECT_EQ(cells["D1"].value, "PRODUCAO");

    // Fatal on purpose: front() below must not be reached with an empty list.
    ASSERT_EQ(prompts.messages.size(), 1u);
    const ui::MessageRequest& question = prompts.messages.front();
    EXPECT_EQ(question.caption, QString::fromUtf8(".:: Processo Concluído ::."));
    EXPECT_EQ(question.text, QString::fromUtf8("Exportação concluída! \nDeseja visualizar a planilha?"));
    EXPECT_EQ(question.type, ui::MessageType::Confirmation);
    EXPECT_EQ(question.buttons, ui::Yes | ui::No);
    EXPECT_TRUE(programs.started.isEmpty()) << "answered No: nothing is opened";
}

TEST_F(SpreadsheetExportTest, ValuesLandAsCellsOfTheirFieldType)
{
    // Dates go in as day numbers: 45000 is a whole day, 45001.5 is noon of the day after. Both sit
    // in the same column, so the two formats expected below show that the format is chosen per
    // cell.
    exec("insert into stock values ('Picanha', 12, 250.125, 45000.0)");
    exec("insert into stock values ('007', 13, null, 45001.5)");
    openStock();
    prompts.messageAnswers = {ui::No};
    window->exportar_excel2(query, file("stock.xlsx"));

    const auto cells = XlsxContents(file("stock.xlsx")).cells();
    EXPECT_EQ(cells["A2"].kind, "text");
    EXPECT_EQ(cells["A2"].value, "Picanha");
    EXPECT_EQ(cells["A3"].kind, "text") << "a text field stays text, even when it reads as a number";
    EXPECT_EQ(cells["A3"].value, "007");
    EXPECT_EQ(cells["B2"].kind, "number");
    EXPECT_EQ(cells["B2"].value, "12");
    EXPECT_EQ(cells["B2"].format, "0");
    EXPECT_EQ(cells["C2"].kind, "number");
    EXPECT_EQ(cells["C2"].value, "250.125");
    EXPECT_FALSE(cells.contains("C3")) << "a null leaves its cell empty";
    EXPECT_EQ(cells["D2"].value, "45000");
    EXPECT_EQ(cells["D2"].format, "dd/mm/yyyy");
    EXPECT_EQ(cells["D3"].value, "45001.5");
    EXPECT_EQ(cells["D3"].format, "dd/mm/yyyy hh:mm:ss");
}

TEST_F(SpreadsheetExportTest, AnExistingFileIsReplacedWithoutAQuestion)
{
    {
        // The inner block destroys the QFile, which closes it, so the old bytes are on disk before
        // the export runs.
        QFile old(file("stock.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    exec("insert into stock values ('Alcatra', 1, 2, 45000)");
    openStock();
    prompts.messageAnswers = {ui::No};
    window->exportar_excel2(query, file("stock.xlsx"));
    EXPECT_EQ(XlsxContents(file("stock.xlsx")).cells()["A2"].value, "Alcatra");
    EXPECT_EQ(prompts.messages.size(), 1u) << "only the completion question";
    // Also proves that no temporary or backup file stays beside the result.
    EXPECT_EQ(filesInDir(), QStringList{"stock.xlsx"});
}

TEST_F(SpreadsheetExportTest, AnUnwritablePathGivesTheMessageAndNoFile)
{
    {
        // A regular file stands where the path needs a directory. Unlike a read-only folder, this
        // blocks the export even for a user whom permissions do not stop.
        QFile plain(file("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    openStock();
    window->exportar_excel2(query, file("plain/stock.xlsx"));
    ASSERT_EQ(prompts.messages.size(), 1u) << "no completion question after a failure";
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(kErroGerarArquivo));
    EXPECT_EQ(prompts.messages.front().type, ui::MessageType::Information);
    EXPECT_EQ(prompts.messages.front().buttons, int(ui::Ok));
    EXPECT_EQ(filesInDir(), QStringList{"plain"});
}

struct OpenCase {
    const char* name;
    // "\n" is an answer that names no program; nullopt is no answer at all.
    std::optional<QString> desktopDefault;
    QStringList startable;
    QStringList expectedStarts; // %1 stands for the file
    // True when a warning must follow the completion question, making two messages instead of one.
    bool warned;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OpeningTest : public SpreadsheetExportTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningTest, AnsweringYesOpensTheFile)
{
    const OpenCase& c = GetParam();
    programs.desktopDefault = c.desktopDefault;
    programs.startable = c.startable;
    openStock();
    prompts.messageAnswers = {ui::Yes};
    window->exportar_excel2(query, file("stock.xlsx"));

    QStringList expected;
    // Qt warns when arg() finds no place marker, so entries without %1 are taken as they are.
    for (const QString& s : c.expectedStarts)
        expected << (s.contains("%1") ? s.arg(file("stock.xlsx")) : s);
    // Comparing whole lists checks the order as well. Failed attempts count too: NeitherStarts
    // expects the libreoffice line although nothing is startable.
    EXPECT_EQ(programs.started, expected);
    if (c.warned) {
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages.back().caption, QString::fromUtf8(".:: Advertência ::."));
        EXPECT_EQ(prompts.messages.back().type, ui::MessageType::Warning);
        EXPECT_EQ(prompts.lastText(), QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                                        "Verifique se algum destes softwares estão instalado!"));
    } else {
        EXPECT_EQ(prompts.messages.size(), 1u);
    }
}

const QString kMime = QString::fromLatin1(kXlsxMimeType);
// A named default leads to xdg-open, a blank one to libreoffice --calc, and when that does not
// start either, the warning follows. The lambda turns each name into part of the test's name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, OpeningTest,
    ::testing::Values(
        OpenCase{"DesktopDefault", QString("libreoffice-calc.desktop\n"), {"xdg-open"},
                 {"xdg-mime query default " + kMime, "xdg-open %1"}, false},
        OpenCase{"NoDefaultThenLibreOffice", QString("\n"), {"libreoffice"},
                 {"xdg-mime query default " + kMime, "libreoffice --calc %1"}, false},
        OpenCase{"NeitherStarts", std::nullopt, {}, {"xdg-mime query default " + kMime, "libreoffice --calc %1"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpreadsheetExportTest, ExportByTextWidensColumnsAndTypesByTheText)
{
    exec("insert into stock values ('Contrafilé especial', 5, 1234.5, 45000)");
    exec("insert into stock values ('12', 6, null, null)");
    openStock();
    // No answer is prepared, since the target does not exist yet and there is nothing to replace.
    window->exportar_excel(query, file("stock.xlsx"), 3);

    XlsxContents x(file("stock.xlsx"));
    const auto cells = x.cells();
    EXPECT_FALSE(cells.contains("D1")) << "only the first three columns";
    EXPECT_EQ(cells["A2"].kind, "text");
    EXPECT_EQ(cells["A3"].kind, "number") << "a text that reads as a number becomes one";
    EXPECT_EQ(cells["C2"].value, "1234.5");
    const auto widths = x.widths();
    constexpr double padding = 0.7109375; // what the file format adds to a width in characters
    // Characters are counted, not bytes: the é is one, which gives 19, and 19 + 5 exceeds the
    // header's 7 + 3.
    EXPECT_DOUBLE_EQ(widths.value(0), 19 + 5 + padding) << "the longest value plus 5";
    // Here the header wins: CAIXAS needs 6 + 3 = 9, the value "5" only 1 + 5 = 6.
    EXPECT_DOUBLE_EQ(widths.value(1), 6 + 3 + padding) << "the name plus 3";
    EXPECT_DOUBLE_EQ(widths.value(2), 6 + 5 + padding) << "\"1234,5\" plus 5";
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(kRelatorioExportado));
}

TEST_F(SpreadsheetExportTest, ExportByTextAsksBeforeReplacingAFile)
{
    {
        QFile old(file("stock.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    openStock();
    prompts.messageAnswers = {ui::No};
    window->exportar_excel(query, file("stock.xlsx"), 0);
    QFile old(file("stock.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Reading the bytes back shows that the file was neither replaced nor emptied before the
    // question.
    EXPECT_EQ(old.readAll(), "old contents");
    // The question is the only message: after No, no completion message follows.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

} // namespace
