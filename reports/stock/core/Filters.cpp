// The break list's captions, in the order the list shows them.
#include "reports/stock/core/Filters.h"

#include <array>

namespace stock {

namespace {

const std::array<const char*, kBreakCount> kCaptions{
    "por Linha de Produto",
    "por Contrato",
    "por Data de Produção",
    "por Data de Embalagem e Data de Produção",
    "por Produto e Data de Produção",
    "por Câmara",
    "por Código de Rastreabilidade",
    "por Produto, Data de Produção e Validade",
    "por Produto, Data de Produção e SIF",
    "por Família e Grupo",
    "por Tipo Conversão",
    "por Classificação Abate",
    "por Nomenclatura e Linha de Produto",
    "por Lote Separação",
    "por Camara e Endereço",
    "por Almoxarifado",
    "por Data de Produção e Fornecedor",
};

} // namespace

QString breakCaption(Break quebra)
{
    const int index = breakIndex(quebra);
    if (index < 0 || index >= kBreakCount)
        return {};
    return QString::fromUtf8(kCaptions[std::size_t(index)]);
}

Break breakAt(int index)
{
    if (index < 0 || index >= kBreakCount)
        return Break::None;
    return static_cast<Break>(index);
}

} // namespace stock
