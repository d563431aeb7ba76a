// One PDF file per layout, written by the command line's path and read back
// with the poppler tools: the texts of the page are there and every font is
// embedded.
#include "tests/reports/stock/layouts/support/Fixture.h"
#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include "reports/stock/core/Variants.h"
#include "reports/stock/output/Output.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace layouttest;
using stock::Break;

namespace {

// Runs a tool and returns its output. A tool that is missing, exceeds 60 seconds or exits with an
// error yields "(name failed)" instead, which holds none of the expected texts and so fails the
// caller's checks.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A break and report type with the layout they must select. The layout name also serves as the
// PDF's file name and as the test's name.
struct PdfCase {
    Break quebra;
    stock::TipoRelatorio tipo;
    const char* layout;
    const char* text; // a text of the first page
};

class LayoutPdf : public ::testing::TestWithParam<PdfCase> {};

} // namespace

// Opens the case's report on the shared fixture, writes it as a PDF and inspects that file with
// pdftotext and pdffonts, which must be installed.
TEST_P(LayoutPdf, HoldsThePageTextsWithEmbeddedFonts)
{
    const PdfCase& c = GetParam();
    // The directory is deleted when this object goes out of scope, so the file has to be read back
    // within the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(c.layout));
    stock::StockRun stockRun(openFixtureRun(filtersFor(c.quebra, c.tipo, true)), Fixture::get().stand.database());
    // Checked before writing, because one break can lead to two layouts: CamaraEndereco gives
    // ppR_CamaraEnderecoSintetico or ppR_CamaraEnderecoAnalitico by report type.
    ASSERT_EQ(stockRun.prepared().layoutName(), c.layout);
    int pages = 0;
    stock::output::Job job{stockRun};
    // Keeps the last page count reported. A writer that never reports leaves it at 0 and fails the
    // check for at least one page.
    job.progress = [&pages](const stock::output::Progress& p) {
        pages = p.done;
        return true;
    };
    ASSERT_TRUE(stock::output::writeReport(*stock::output::formatNamed("pdf"), job, path));
    EXPECT_GE(pages, 1);

    // "-layout" keeps words of one line together as they stand on the page, and "-" sends the text
    // to standard output, where run() picks it up.
    const QString text = run("pdftotext", {"-layout", path, "-"});
    for (const QString& t : {QString::fromUtf8(c.text), QStringLiteral("EST03"), QStringLiteral("BRENZOLA Software")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();

    // The first two lines are the column headings and the row of dashes. The single line of a
    // failed run is dropped by this too, leaving an empty list that the next check catches.
    const QStringList fonts = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        // name type encoding emb sub uni object ID: the embedded column reads "yes".
        const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
        // Columns are counted from the end because a type such as "CID TrueType" splits in two.
        // The last five are emb, sub, uni and the two numbers of the object ID, so with 9 parts
        // the embedded flag is at index 4.
        ASSERT_GE(cols.size(), 7) << line.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], "yes") << line.toStdString();
    }
}

// Break and type pick the layout. The text is searched as a substring of the whole PDF's text, so
// part of a title is enough.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, LayoutPdf,
    ::testing::Values(PdfCase{Break::Contrato, stock::Analitico, "ppReport_Contrato", "Estoque Físico por Contrato (Analítico)"},
                      PdfCase{Break::Linha, stock::Sintetico, "ppReport_Linha", "Estoque Físico por Linha de Produto"},
                      PdfCase{Break::Camara, stock::Analitico, "ppReport_Camara", "Etiquetas"},
                      PdfCase{Break::DataProducao, stock::Analitico, "ppReport_Data", "Endereçadas"},
                      PdfCase{Break::Rastreabilidade, stock::Sintetico, "ppReport_Rastreabilidade", "Rastreabilidade"},
                      PdfCase{Break::ProdutoSif, stock::Analitico, "ppReport_Produto", "Data Produção e SIF"},
                      PdfCase{Break::FamiliaGrupo, stock::Sintetico, "ppReport_Grupo", "Família:"},
                      PdfCase{Break::TipoConservacao, stock::Sintetico, "ppReport_TipoConservacao", "Tipo Conservação:"},
                      PdfCase{Break::ClassificacaoAbate, stock::Sintetico, "ppReport_LinhaAbate", "Classificação Abate"},
                      PdfCase{Break::Nomenclatura, stock::Sintetico, "ppReport_Nomenclatura", "Nomenclatura:"},
                      PdfCase{Break::LoteSeparacao, stock::Analitico, "ppReport_LoteSeparacao", "Lote:"},
                      PdfCase{Break::CamaraEndereco, stock::Sintetico, "ppR_CamaraEnderecoSintetico", "SALDO ESTOQUE"},
                      PdfCase{Break::CamaraEndereco, stock::Analitico, "ppR_CamaraEnderecoAnalitico", "Total Câmara:"},
                      PdfCase{Break::DataEmbalagem, stock::Sintetico, "ppReport_DataEmbalagem", "Embalagem / Produção"},
                      PdfCase{Break::Almoxarifado, stock::Sintetico, "ppReportAlmoxarifado", "Almoxarifado"},
                      PdfCase{Break::DataFornecedor, stock::Sintetico, "ppReport_DataFornecedor", "Fornecedor"}),
    [](const auto& info) { return std::string(info.param.layout); });
