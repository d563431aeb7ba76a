// Statements over the stock view in the shapes the stock report gives its
// summaries (both label branches, grouped) and its label lists, in the
// module's Oracle text, for the file and the server alike. A statement that
// never names the slaughter lot must not read the quartering or slaughter
// tables behind it; one that filters or lists by it must.
#pragma once

namespace hostdb::test {

struct StockViewStatement {
    const char* name;
    const char* text;
    bool readsSlaughterLot;
};

#define EST03_STOCK_BRANCH(COLUMNS, SOURCES, MORE)                                                             \
    "SELECT " COLUMNS " FROM VORNA.V_POSICAO_ETIQUETA V" SOURCES                                               \
    " WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND V.TIPO = 'E' AND V.TIPO_CLASSIFICACAO IN ('CCO', 'CSO')" MORE \
    " UNION ALL SELECT " COLUMNS " FROM VORNA.V_POSICAO_ETIQUETA V" SOURCES                                    \
    " WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND V.TIPO = 'G' AND V.LIBERADO_ENTRADA = 1"                    \
    " AND V.LIBERADO_SAIDA = 0" MORE

#define EST03_LOT_FILTER " AND V.NUMERO_LOTE_ABATE IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 1)"

inline constexpr StockViewStatement kStockViewStatements[] = {
    {"ContractSummary",
     "SELECT TM.ID_ORDEM_VENDA, TM.ORDEM_VENDA, TM.SEQUENCIAL_PRODUTO, COUNT(*) AS CAIXAS, SUM(NVL(TM.PESO, 0)) AS PESO"
     " FROM (" EST03_STOCK_BRANCH("V.ID_ORDEM_VENDA, O.DESCRICAO ORDEM_VENDA, V.SEQUENCIAL_PRODUTO, V.PESO",
                                  ", VORNA_VEN.ORDEM_VENDA O", " AND O.ID_ORDEM_VENDA(+) = V.ID_ORDEM_VENDA") ") TM"
     " GROUP BY TM.ID_ORDEM_VENDA, TM.ORDEM_VENDA, TM.SEQUENCIAL_PRODUTO",
     false},
    {"LineSummaryByAge",
     "SELECT TM.CODIGO_LINHA, TM.CODIGO_PRODUTO, COUNT(*) AS CAIXAS, SUM(TM.PESO) AS PESO"
     " FROM (" EST03_STOCK_BRANCH("LI.CODIGO_LINHA, V.CODIGO_PRODUTO, V.PESO", ", VORNA_VEN.LINHA LI",
                                  " AND LI.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA"
                                  " AND TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN 0 AND 9999") ") TM"
     " GROUP BY TM.CODIGO_LINHA, TM.CODIGO_PRODUTO",
     false},
    {"ProductSummaryWithPlanningTable",
     "SELECT TM.ID_TABELA_PCP, TM.DESCRICAO_PRODUTO, COUNT(*) AS CAIXAS"
     " FROM (" EST03_STOCK_BRANCH("V.ID_TABELA_PCP, V.DESCRICAO_PRODUTO", "", "") ") TM"
     " GROUP BY TM.ID_TABELA_PCP, TM.DESCRICAO_PRODUTO",
     false},
    {"ContractSummaryFilteredByLot",
     "SELECT TM.ID_ORDEM_VENDA, TM.SEQUENCIAL_PRODUTO, COUNT(*) AS CAIXAS"
     " FROM (" EST03_STOCK_BRANCH("V.ID_ORDEM_VENDA, V.SEQUENCIAL_PRODUTO", "", EST03_LOT_FILTER) ") TM"
     " GROUP BY TM.ID_ORDEM_VENDA, TM.SEQUENCIAL_PRODUTO",
     true},
    {"LabelListWithLot",
     "SELECT V.ID, V.PESO, V.NUMERO_LOTE_ABATE FROM VORNA.V_POSICAO_ETIQUETA V"
     " WHERE V.SEQUENCIAL_PRODUTO = 1 AND V.EXPEDIDO = 0 ORDER BY V.ID",
     true},
};

#undef EST03_LOT_FILTER
#undef EST03_STOCK_BRANCH

// The lot number of every label as the chain of joins behind it gives it;
// the view must give the same.
inline constexpr const char* kLotNumberByJoins =
    "SELECT L.ID, LO.NUMERO_LOTE FROM VORNA_PCP.LOTE_ENTRADA L, VORNA_PCP.QUARTEIO Q, VORNA_PEC.REGISTRO_ABATE R,"
    " VORNA_PEC.LOTE_ABATE LO WHERE Q.ID_LOTE_ENTRADA(+) = L.ID AND R.ID_REGISTRO_ABATE(+) = Q.ID_REGISTRO_ABATE"
    " AND LO.ID_LOTE_ABATE(+) = R.ID_LOTE_ABATE ORDER BY L.ID";
inline constexpr const char* kLotNumberByView =
    "SELECT V.ID, V.NUMERO_LOTE_ABATE FROM VORNA.V_POSICAO_ETIQUETA V ORDER BY V.ID";

} // namespace hostdb::test
