// The variant choice table as data: one row per break, in list order, with
// everything a break is (its caption, its command-line name, its statements
// and layouts).
#include "reports/stock/core/Variants.h"

#include <array>
#include <stdexcept>

namespace stock {

namespace {

// The nomenclature and chamber-address rows carry a text for an empty result; the other fifteen
// leave noRowMessage null, and their noRowBox then has no message to go with.
constexpr const char* kNoRowNomenclatura = "Não existe dados para Impressão";
// Paired with an Information box in its row, where the nomenclature text goes with a Warning.
constexpr const char* kNoRowCamaraEndereco =
    "Atenção! Para os parâmetros informados não existe dados para ser impresso!";

using P = RunParameters;
using L = Layout;

// clang-format off
constexpr std::array<Variant, kBreakCount> kVariants{{
    {Break::Linha, "por Linha de Produto", "line",
     "Q_Linha", L::Linha, std::nullopt,
     "ppSRL", "Q_LinhaAna", "ppSubReportEnderecadas", "Q_LinhaAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::Contrato, "por Contrato", "contract",
     "Q_Contrato", L::Contrato, std::nullopt,
     "ppSROP", "Q_ContratoAna", "ppSubReportContratoEnderecados", "Q_ContratoAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::DataProducao, "por Data de Produção", "production-date",
     "Q_Data", L::Data, std::nullopt,
     "ppSRData", "Q_DataAna", "ppSubReportDataEnderecadas", "Q_DataAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::DataEmbalagem, "por Data de Embalagem e Data de Produção", "packing-date",
     "Q_DataEmbalagem", L::DataEmbalagem, std::nullopt,
     "ppSubReport7", "Q_DataEmbalagemAna", "ppSubReport8", "Q_DataEmbalagemAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::Produto, "por Produto e Data de Produção", "product",
     "Q_Produto", L::Produto, std::nullopt,
     "ppSRProdutoAna", "Q_ProdutoAna", "ppSRProdutoAnaEnderecadas", "Q_ProdutoAnaEnderecadas", P::WithGrouping, 0, 0, nullptr, BoxType::Warning},
    {Break::Camara, "por Câmara", "chamber",
     "Q_Camara", L::Camara, std::nullopt,
     "ppSRCamara", "Q_CamaraAna", nullptr, nullptr, P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::Rastreabilidade, "por Código de Rastreabilidade", "traceability",
     "Q_Rastreabilidade", L::Rastreabilidade, std::nullopt,
     "ppSRR", "Q_RastreabilidadeAna", "ppSubReportRastreabilidadeEnderecadas", "Q_RastreabilidadeAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::ProdutoValidade, "por Produto, Data de Produção e Validade", "product-validity",
     "Q_Produto", L::Produto, std::nullopt,
     "ppSRProdutoAna", "Q_ProdutoAna", "ppSRProdutoAnaEnderecadas", "Q_ProdutoAnaEnderecadas", P::WithGrouping, 0, 1, nullptr, BoxType::Warning},
    {Break::ProdutoSif, "por Produto, Data de Produção e SIF", "product-sif",
     "Q_Produto", L::Produto, std::nullopt,
     "ppSRProdutoAna", "Q_ProdutoAna", "ppSRProdutoAnaEnderecadas", "Q_ProdutoAnaEnderecadas", P::WithGrouping, 1, 0, nullptr, BoxType::Warning},
    {Break::FamiliaGrupo, "por Família e Grupo", "family-group",
     "Q_Grupo", L::Grupo, std::nullopt,
     "ppSubReport1", "Q_GrupoAna", "ppSubReport2", "Q_GrupoAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::TipoConservacao, "por Tipo Conversão", "conservation",
     "Q_TipoConservacao", L::TipoConservacao, std::nullopt,
     "ppSubReport3", "Q_TipoConservacaoAna", "ppSubReport4", "Q_TipoConservacaoAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::ClassificacaoAbate, "por Classificação Abate", "slaughter-class",
     "qryLinhaAbate", L::LinhaAbate, std::nullopt,
     "ppSubReport5", "qryLinhaAbateAnalitico", "ppSubReport6", "qryLinhaAbateAnaliticoEnd", P::CarcassOnly, 0, 0, nullptr, BoxType::Warning},
    {Break::Nomenclatura, "por Nomenclatura e Linha de Produto", "nomenclature-line",
     "Q_Nomenclatura", L::Nomenclatura, std::nullopt,
     "ppSRL_Nomenclatura", "Q_NomenclaturaAna", "ppSubReportEnderecadas_Nomenclatura", "Q_NomenclaturaAnaEnderecada", P::Standard, 0, 0, kNoRowNomenclatura, BoxType::Warning},
    {Break::LoteSeparacao, "por Lote Separação", "separation-lot",
     "Q_LoteSeparacao", L::LoteSeparacao, std::nullopt,
     "ppSRLoteSeparacaoAna", "Q_LoteSeparacaoAna", "ppSRLoteSeparacaoAnaEnderecadas", "Q_LoteSeparacaoAnaEnderecadas", P::WithGrouping, 0, 0, nullptr, BoxType::Warning},
    {Break::CamaraEndereco, "por Camara e Endereço", "chamber-address",
     "Q_CamaraEndereco", L::CamaraEnderecoSintetico, L::CamaraEnderecoAnalitico,
     nullptr, nullptr, nullptr, nullptr, P::None, 0, 0, kNoRowCamaraEndereco, BoxType::Information},
    {Break::Almoxarifado, "por Almoxarifado", "warehouse",
     "Q_Almoxarifado", L::Almoxarifado, std::nullopt,
     "ppSubReportAlmoxarifadoAna", "Q_AlmoxarifadoAna", "ppSubReportAlmoxarifadoAnaEnderecadas", "Q_AlmoxarifadoAnaEnderecadas", P::Standard, 0, 0, nullptr, BoxType::Warning},
    {Break::DataFornecedor, "por Data de Produção e Fornecedor", "production-date-supplier",
     "Q_DataFornecedor", L::DataFornecedor, std::nullopt,
     "SRCamaraForn", "Q_DataAnaFornecedor", "ppSubReport10Forn", "Q_DataAnaEnderecadasFornecedor", P::Standard, 0, 0, nullptr, BoxType::Warning},
}};
// clang-format on

// A break's row is found by its position: the rows keep the list's order.
constexpr bool rowsInBreakOrder()
{
    // Compares the break stored in a row with the row's own index. A swapped pair fails here, and
    // so does a row missing at the end: the array fills it with zeros, and break 0 does not belong
    // at the last index.
    for (int i = 0; i < kBreakCount; ++i)
        if (kVariants[std::size_t(i)].quebra != static_cast<Break>(i))
            return false;
    return true;
}
// Evaluated while compiling, so the lookups below can index the table directly without searching
// for the break.
static_assert(rowsInBreakOrder(), "the variant rows must follow the break list's order");

} // namespace

// Gives an empty caption for a break without a row, such as Break::None, where variantFor throws.
// Suits callers that just want a text to show.
QString breakCaption(Break quebra)
{
    const int index = breakIndex(quebra);
    if (index < 0 || index >= kBreakCount)
        return {};
    // Captions hold accented letters ("por Câmara") and must be read as UTF-8; the names elsewhere
    // in the table are plain ASCII and are read as Latin-1.
    return QString::fromUtf8(kVariants[std::size_t(index)].caption);
}

// The reference points into the constant table, which lives as long as the program, so a caller
// may keep it without copying the row.
const Variant& variantFor(Break quebra)
{
    const int index = breakIndex(quebra);
    // Checked on both sides before the cast to size_t, since a negative index would turn into a
    // huge one.
    if (index < 0 || index >= kBreakCount)
        throw std::out_of_range("no variant for break " + std::to_string(index));
    return kVariants[std::size_t(index)];
}

// Just the chamber-address row has a second layout: with Analitico it gives
// CamaraEnderecoAnalitico, otherwise CamaraEnderecoSintetico. A row such as Break::Linha prints
// with Layout::Linha for either type, its detail coming from the label lists named in the row.
Layout layoutFor(const Variant& variant, TipoRelatorio tipoRelatorio)
{
    if (variant.analyticLayout && tipoRelatorio == Analitico)
        return *variant.analyticLayout;
    return variant.layout;
}

QString layoutName(Layout layout)
{
    // Indexed by the enum value, so the names must stand in the order of Layout: LinhaAbate is
    // value 9 and takes the tenth name. They are written out because they follow no single
    // pattern, as "ppR_CamaraEnderecoSintetico" and "ppReportAlmoxarifado" show.
    static constexpr std::array<const char*, kLayoutCount> kNames{
        "ppReport_Linha",          "ppReport_Contrato",       "ppReport_Data",
        "ppReport_DataEmbalagem",  "ppReport_Produto",        "ppReport_Camara",
        "ppReport_Rastreabilidade", "ppReport_Grupo",         "ppReport_TipoConservacao",
        "ppReport_LinhaAbate",     "ppReport_Nomenclatura",   "ppReport_LoteSeparacao",
        "ppR_CamaraEnderecoSintetico", "ppR_CamaraEnderecoAnalitico", "ppReportAlmoxarifado",
        "ppReport_DataFornecedor",
    };
    // A layout inserted before DataFornecedor stops the build here until kLayoutCount is raised;
    // its name then goes into the array at the same position.
    static_assert(int(Layout::DataFornecedor) + 1 == kLayoutCount, "one name per layout");
    // at() throws std::out_of_range for a value cast from outside the enum.
    return QString::fromLatin1(kNames.at(std::size_t(layout)));
}

// Searches the table backwards, from a label list to its main statement. The name cannot simply be
// shortened: "Q_DataAnaFornecedor" belongs to "Q_DataFornecedor".
QString summaryOfList(const QString& list)
{
    // The first match wins. The three product breaks share their lists, but they share "Q_Produto"
    // as well, so the answer is the same whichever row is met first.
    for (const Variant& v : kVariants) {
        // The null tests come first because the chamber row has no addressed list and the
        // chamber-address row has neither list.
        if ((v.analyticList && list == QLatin1String(v.analyticList))
            || (v.addressedList && list == QLatin1String(v.addressedList)))
            return QString::fromLatin1(v.mainQuery);
    }
    // The chamber row leaves its addressed list null, so the loop cannot find this name.
    if (list == QLatin1String("Q_CamaraAnaEnderecadas")) // a copy of the chamber list no variant opens
        return QStringLiteral("Q_Camara");
    // A main statement passed in, such as "Q_Contrato", also ends here, since the loop compares
    // list names alone.
    return {};
}

} // namespace stock
