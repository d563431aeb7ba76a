// The table of the 43 before-open handlers and their switch-off lists.
#include "reports/stock/core/HandlerTable.h"

#include <array>

namespace stock {

namespace {

// One-letter aliases for the shape column of the table below; SelfBound has a single row and is
// written out there.
constexpr Shape S = Shape::Summary;
constexpr Shape A = Shape::AnalyticList;
constexpr Shape E = Shape::AddressedList;

// Key sets are bit masks, so a row's keys combine with | and are tested one bit at a time. This
// one is 8 + 16 + 256 = 280. It is shared by the plain and the addressed product list, so both
// take the same keys from a Q_Produto row.
constexpr unsigned kProdutoKeys = KeyDia | KeySif | KeyValidade;
// Differs from the product keys in one bit: the separation lot replaces the validity, giving 8 +
// 16 + 512 = 536.
constexpr unsigned kLoteKeys = KeyDia | KeySif | KeyLoteSeparacao;

// clang-format off
const std::array<HandlerRow, 43> kHandlers{{
    {"Q_Contrato", S, nullptr, 0, 0},
    {"Q_Linha", S, nullptr, 0, 0},
    {"Q_Camara", S, nullptr, 0, 0},
    {"Q_Data", S, nullptr, 0, 0},
    {"Q_DataEmbalagem", S, nullptr, 0, BindsProdBloqFirst},
    {"Q_Produto", S, nullptr, 0, ExpiryOrderings},
    {"Q_Rastreabilidade", S, nullptr, 0, 0},
    {"Q_Grupo", S, nullptr, 0, 0},
    {"Q_TipoConservacao", S, nullptr, 0, 0},
    {"qryLinhaAbate", S, nullptr, 0, 0},
    {"Q_Nomenclatura", S, nullptr, 0, 0},
    {"Q_LoteSeparacao", S, nullptr, 0, ExpiryOrderings},
    {"Q_Almoxarifado", S, nullptr, 0, 0},
    {"Q_DataFornecedor", S, nullptr, 0, 0},
    {"Q_CamaraEndereco", Shape::SelfBound, nullptr, 0, 0},
    {"Q_ContratoAna", A, "Q_Contrato", KeyContrato, 0},
    {"Q_ContratoAnaEnderecadas", E, "Q_Contrato", KeyContrato, 0},
    {"Q_LinhaAna", A, "Q_Linha", KeyLinha, 0},
    {"Q_LinhaAnaEnderecadas", E, "Q_Linha", KeyLinha, 0},
    {"Q_DataAna", A, "Q_Data", KeyDia, 0},
    {"Q_DataAnaEnderecadas", E, "Q_Data", KeyDia, 0},
    {"Q_DataEmbalagemAna", A, "Q_DataEmbalagem", KeyDia | KeyDataEtiqueta, 0},
    {"Q_DataEmbalagemAnaEnderecadas", E, "Q_DataEmbalagem", KeyDia | KeyDataEtiqueta, 0},
    {"Q_ProdutoAna", A, "Q_Produto", kProdutoKeys, 0},
    {"Q_ProdutoAnaEnderecadas", E, "Q_Produto", kProdutoKeys, 0},
    {"Q_CamaraAna", A, "Q_Camara", KeyCamara, NoAddressSplit},
    {"Q_RastreabilidadeAna", A, "Q_Rastreabilidade", KeyLinha | KeyRastreabilidade, TraceBlocks},
    {"Q_RastreabilidadeAnaEnderecadas", E, "Q_Rastreabilidade", KeyLinha | KeyRastreabilidade, TraceBlocks},
    {"Q_GrupoAna", A, "Q_Grupo", 0, 0},
    {"Q_GrupoAnaEnderecadas", E, "Q_Grupo", 0, 0},
    {"Q_TipoConservacaoAna", A, "Q_TipoConservacao", 0, 0},
    {"Q_TipoConservacaoAnaEnderecadas", E, "Q_TipoConservacao", 0, 0},
    {"qryLinhaAbateAnalitico", A, "qryLinhaAbate", KeyLinha | KeyQualidade, TendalClassOnly},
    {"qryLinhaAbateAnaliticoEnd", E, "qryLinhaAbate", KeyLinha | KeyQualidade, TendalClassOnly},
    {"Q_NomenclaturaAna", A, "Q_Nomenclatura", KeyLinha | KeyNomenclatura, AgeDefaults},
    {"Q_NomenclaturaAnaEnderecada", E, "Q_Nomenclatura", KeyLinha | KeyNomenclatura, AgeDefaults},
    {"Q_LoteSeparacaoAna", A, "Q_LoteSeparacao", kLoteKeys, 0},
    {"Q_LoteSeparacaoAnaEnderecadas", E, "Q_LoteSeparacao", kLoteKeys, 0},
    {"Q_AlmoxarifadoAna", A, "Q_Almoxarifado", KeyAlmoxarifado, 0},
    {"Q_AlmoxarifadoAnaEnderecadas", E, "Q_Almoxarifado", KeyAlmoxarifado, 0},
    {"Q_DataAnaFornecedor", A, "Q_DataFornecedor", KeyDia | KeyFornecedor, 0},
    {"Q_DataAnaEnderecadasFornecedor", E, "Q_DataFornecedor", KeyDia | KeyFornecedor, 0},
    // Belongs to no variant: the chamber report prints no addressed list.
    {"Q_CamaraAnaEnderecadas", E, "Q_Camara", KeyCamara, NoAddressSplit},
}};
// clang-format on

const QString kSuffix = QStringLiteral("BeforeOpen");

} // namespace

// Searches the rows in order for an exact, case-sensitive match. The pointer refers to the
// constant table, so the caller does not own it and may keep it.
const HandlerRow* handlerRow(const QString& statement)
{
    for (const HandlerRow& h : kHandlers)
        if (statement == QLatin1String(h.statement))
            return &h;
    return nullptr;
}

const HandlerRow* handlerRowByHandlerName(const QString& handlerName)
{
    // The suffix is tested before it is cut, because chopped() needs a string at least as long as
    // the part removed. "Q_LinhaBeforeOpen" leads to the row of "Q_Linha"; a bare "BeforeOpen"
    // leaves an empty name, which matches no row.
    if (!handlerName.endsWith(kSuffix))
        return nullptr;
    return handlerRow(handlerName.chopped(kSuffix.size()));
}

QStringList handledStatementNames()
{
    // Keeps the table's order and includes Q_CamaraAnaEnderecadas, although no variant uses that
    // statement.
    QStringList names;
    for (const HandlerRow& h : kHandlers)
        names << QString::fromLatin1(h.statement);
    return names;
}

// Builds the list from the shape and three of the traits: ExpiryOrderings, NoAddressSplit and
// TraceBlocks. The row's keys play no part: Q_LinhaAna is keyed by the line only, yet its list
// also names the contract and chamber blocks. Optional names are added in the middle, not at the
// end, because the result is in call order.
QStringList switchOffList(const HandlerRow& def)
{
    // A plain summary gets 16 names here and 3 at the end, 19 in all. With ExpiryOrderings it gets
    // 21, as Q_Produto does, and the self-bound Q_CamaraEndereco gets 24.
    if (def.shape == Shape::Summary || def.shape == Shape::SelfBound) {
        QStringList names{"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA",
                          "P_CODIGO_EMPRESA", "P_ALMOXARIFADO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO",
                          "P_MIX_PRODUTO", "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA",
                          "P_ORDER_CODIGO", "P_ORDER_DESCRICAO"};
        if (def.traits & ExpiryOrderings)
            names << "P_ORDER_VALIDADECOD" << "P_ORDER_VALIDADEDESC";
        if (def.shape == Shape::SelfBound)
            names << "P_ENDERECO_ALMOXARIFADO" << "P_PESQUISA_CAMARA_RUA" << "P_PESQUISA_CAMARA_COLUNA"
                  << "P_PESQUISA_CAMARA_NIVEL" << "P_PESQUISA_CAMARA_APTO";
        names << "P_DATA_EMBALAGEM" << "P_CANCELADO" << "P_EXPEDIDO";
        return names;
    }
    // Label lists carry no ordering blocks. A plain addressed list has 17 names: these 6, then 2
    // and 9 below.
    QStringList names{"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA"};
    if (def.traits & TraceBlocks)
        names << "P_RASTREABILIDADE" << "SEM_RASTREABILIDADE";
    names << "P_CODIGO_EMPRESA" << "P_ALMOXARIFADO";
    // Only the analytic lists have this block, and Q_CamaraAna opts out by its trait. So
    // Q_LinhaAna gets 18 names, Q_CamaraAna 17 and Q_RastreabilidadeAna, with its two trace
    // blocks, 20.
    if (def.shape == Shape::AnalyticList && !(def.traits & NoAddressSplit))
        names << "P_QUEBRA_ENDERECAMENTO";
    names << "P_LOTE_ABATE" << "P_ESPECIE_MOVIMENTO" << "P_MIX_PRODUTO" << "P_DATA_BASE" << "P_ID_TIPO_CONSERVACAO"
          << "P_DISPONIVEL_VENDA" << "P_DATA_EMBALAGEM" << "P_CANCELADO" << "P_EXPEDIDO";
    return names;
}

} // namespace stock
