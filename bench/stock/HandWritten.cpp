// The summaries and the contract list as a person would write them for
// SQLite on the stand-in's tables and indexes: the same selection, grouping
// and order as the module's statements, with no adapter in between.
#include "bench/stock/HandWritten.h"

namespace handwritten {

namespace {

// The rows of one arm of the contract summary; %1 takes the condition that tells the arms apart. A
// filter value of 0 switches :produto, :filtra_sif and :bloq off, while :bloq 1 keeps unblocked
// labels and 2 blocked ones. Age counts whole days: with :hoje 100.6, a label of 97.9 is 100 - 97
// = 3 days old. A label that matches no contract has a null ordem_venda, since ' SEM CONTRATO' is
// for contract 0. The left joins drop no labels.
const char* const kContratoBranch = R"(
  SELECT v.id_ordem_venda, v.id_camara, v.sequencial_produto, CAST(v.codigo_produto AS INTEGER) AS codigo_produto,
         v.descricao_produto, v.peso, v.quantidade,
         CASE WHEN o.id_ordem_venda = 0 THEN ' SEM CONTRATO' ELSE o.descricao END AS ordem_venda
    FROM vorna__v_posicao_etiqueta v
    LEFT JOIN vorna_ven__ordem_venda o ON o.id_ordem_venda = v.id_ordem_venda
    LEFT JOIN vorna_mat__almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
    LEFT JOIN vorna_mat__camara ca ON ca.id_camara = v.id_camara
   WHERE v.cancelado = 0 AND v.expedido = 0 AND %1
     AND (:produto = 0 OR v.codigo_produto = CAST(:produto AS TEXT))
     AND (floor(:hoje) - floor(v.data_producao)) BETWEEN :dia_ini AND :dia_fim
     AND (:filtra_sif = 0 OR v.codigo_sif IN (SELECT numero FROM vorna__clausula_in WHERE chave = 2))
     AND (:bloq = 0 OR (:bloq = 1 AND v.bloqueado = 0) OR (:bloq = 2 AND v.bloqueado = 1)))";

// Each classification has its own switch, so with all four at 0 this arm gives no rows.
const char* const kStandardBranch =
    "v.tipo = 'E' AND ((v.tipo_classificacao = 'CCO' AND :tendal = 1) OR (v.tipo_classificacao = 'CSO' AND :desossa = 1)"
    " OR (v.tipo_classificacao = 'MIU' AND :miudo = 1) OR (v.tipo_classificacao = 'SUB' AND :subproduto = 1))";
// Shares the :tendal switch with the CCO labels above. The arms ask for different values of tipo,
// so no label passes both and UNION ALL cannot count one twice.
const char* const kTendalBranch = "v.tipo = 'G' AND :tendal = 1 AND v.liberado_entrada = 1 AND v.liberado_saida = 0";

// Two output columns that go at the end of a select list, after its last comma. Company 7 is shown
// as '( 07) - ' and its name; 0 takes the second arm, '(0) - Todas '. The %3s and %02d look like
// place markers to QString::arg, so this text must be joined on after arg has been applied to the
// other pieces, as the functions below do.
const char* const kHeader = R"(
       (SELECT '(' || printf('%3s', printf('%02d', codigo_empresa)) || ') - ' || razao_social FROM vorna_fis__empresa
         WHERE codigo_empresa = :empresa UNION SELECT '(0) - Todas ' WHERE :empresa = 0) AS p_empresa,
       host_user() AS usuario)";

} // namespace

QString contrato()
{
    const QString branch = QString::fromLatin1(kContratoBranch);
    // A null id_camara splits the totals. Two labels of 10 without one and one of 12 with one give
    // counts 2 and 1, weights 20 and 12, and in all 3 boxes, 32 and a mean of 10.67. A side with
    // no labels has count 0 but a null sum. The IS NULL sort keys put nulls last, as Oracle does
    // by default; SQLite would put them first.
    return QStringLiteral(
               "SELECT tm.id_ordem_venda, substr(tm.ordem_venda, 1, 34) AS ordem_venda,"
               " CASE WHEN tm.id_ordem_venda = 0 THEN ' ' ELSE trim(substr(vorna_pcp__numero_referencia_cliente(tm.id_ordem_venda), 1, 10)) END,"
               " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto,"
               " count(CASE WHEN tm.id_camara IS NULL THEN 1 END), sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.peso, 0) END),"
               " count(tm.id_camara), sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.peso, 0) END),"
               " sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.quantidade, 0) END),"
               " sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.quantidade, 0) END),"
               " count(*) AS caixas, sum(coalesce(tm.peso, 0)), sum(coalesce(tm.quantidade, 0)), sum(coalesce(tm.peso, 0)) / count(*),")
        + QString::fromLatin1(kHeader) + QStringLiteral("\n  FROM (") + branch.arg(QLatin1String(kStandardBranch))
        + QStringLiteral("\n UNION ALL") + branch.arg(QLatin1String(kTendalBranch))
        + QStringLiteral(") tm\n GROUP BY tm.id_ordem_venda, tm.ordem_venda, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"
                         "\n ORDER BY tm.id_ordem_venda IS NULL, tm.id_ordem_venda, tm.ordem_venda IS NULL, tm.ordem_venda, tm.codigo_produto");
}

// Here the joins to a and li are inner, so a label without a match in either is left out. A
// grouping switch that is not 1 turns its column into null, and GROUP BY treats nulls as equal,
// which merges those rows. The + 1 applies to both cases of dias_validade: valid until day 105 on
// day 100 gives 6, and the last valid day itself gives 1.
const char* const kProdutoBranch = R"(
  SELECT v.data_producao, v.sequencial_produto, vorna__so_numero(v.codigo_produto) AS n_codigo_produto,
         v.codigo_produto, v.descricao_produto, v.peso, v.quantidade,
         CASE WHEN :agrupa_sif = 1 THEN v.codigo_sif END AS codigo_sif,
         CASE WHEN :agrupa_validade = 1 THEN v.data_validade END AS data_validade,
         CASE WHEN :filtra_data_base = 1 THEN floor(v.data_validade) - floor(:data_base)
              ELSE floor(v.data_validade) - floor(:hoje) END + 1 AS dias_validade
    FROM vorna__v_posicao_etiqueta v
    JOIN vorna_mat__almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
    JOIN vorna_ven__linha li ON li.sequencial_linha = v.sequencial_linha
    LEFT JOIN vorna_mat__camara ca ON ca.id_camara = v.id_camara
   WHERE v.cancelado = 0 AND v.expedido = 0 AND %1
     AND (:produto = 0 OR v.codigo_produto = CAST(:produto AS TEXT))
     AND %2
     AND (:filtra_sif = 0 OR v.codigo_sif IN (SELECT numero FROM vorna__clausula_in WHERE chave = 2))
     AND (:bloq = 0 OR (:bloq = 1 AND v.bloqueado = 0) OR (:bloq = 2 AND v.bloqueado = 1)))";

QString produto()
{
    const QString branch = QString::fromLatin1(kProdutoBranch);
    // Computes the age from floor(v.data_producao), an expression that an index on the plain
    // column cannot narrow.
    const QString standardAge = QStringLiteral("(floor(:hoje) - floor(v.data_producao)) BETWEEN :dia_ini AND :dia_fim");
    // The same window with the column left bare, so that an index on it can serve: with today 100
    // and ages 0 to 30 it reads 70 to 100. Note that :dia_fim gives the lower bound. The two forms
    // agree as long as data_producao holds whole days.
    const QString rangeAge = QStringLiteral("v.data_producao BETWEEN floor(:hoje) - :dia_fim AND floor(:hoje) - :dia_ini");
    // dias_validade is a grouping key in its own right, so labels with different days left stay on
    // separate rows even when :agrupa_validade has set data_validade to null.
    return QStringLiteral(
               "SELECT tmp.sequencial_produto, CAST(tmp.codigo_produto AS INTEGER), tmp.descricao_produto, tmp.data_producao,"
               " tmp.data_validade, tmp.n_codigo_produto, tmp.codigo_sif, floor(:hoje) - floor(tmp.data_producao),"
               " tmp.dias_validade, sum(tmp.peso), count(*), sum(tmp.quantidade),")
        + QString::fromLatin1(kHeader) + QStringLiteral("\n  FROM (")
        + branch.arg(QLatin1String(kStandardBranch), standardAge) + QStringLiteral("\n UNION ALL")
        + branch.arg(QLatin1String(kTendalBranch), rangeAge)
        + QStringLiteral(") tmp\n GROUP BY tmp.sequencial_produto, CAST(tmp.codigo_produto AS INTEGER), tmp.descricao_produto,"
                         " tmp.data_producao, tmp.n_codigo_produto, tmp.codigo_sif, tmp.data_validade, tmp.dias_validade"
                         "\n ORDER BY CAST(tmp.n_codigo_produto AS INTEGER), tmp.data_producao, tmp.codigo_sif IS NULL, tmp.codigo_sif");
}


// As in the product rows, %1 takes the arm's condition and %2 its age test. The inner join to li
// supplies the line's code and description, and id_camara is carried along for the split by null
// in lineSummary.
const char* const kLineBranch = R"(
  SELECT v.id_camara, v.sequencial_linha, v.data_producao, v.sequencial_produto,
         CAST(v.codigo_produto AS INTEGER) AS codigo_produto, v.descricao_produto, v.peso,
         li.codigo_linha, li.descricao AS descricao_linha, v.quantidade
    FROM vorna__v_posicao_etiqueta v
    JOIN vorna_mat__almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
    JOIN vorna_ven__linha li ON li.sequencial_linha = v.sequencial_linha
   WHERE v.cancelado = 0 AND v.expedido = 0 AND %1
     AND (:produto = 0 OR v.codigo_produto = CAST(:produto AS TEXT))
     AND %2
     AND (:filtra_sif = 0 OR v.codigo_sif IN (SELECT numero FROM vorna__clausula_in WHERE chave = 2))
     AND (:bloq = 0 OR (:bloq = 1 AND v.bloqueado = 0) OR (:bloq = 2 AND v.bloqueado = 1)))";

// The line summary, and with byDate the production-day summary (the same
// rows split by production date).
QString lineSummary(bool byDate)
{
    const QString branch = QString::fromLatin1(kLineBranch);
    const QString standardAge = QStringLiteral("(floor(:hoje) - floor(v.data_producao)) BETWEEN :dia_ini AND :dia_fim");
    const QString rangeAge = QStringLiteral("v.data_producao BETWEEN floor(:hoje) - :dia_fim AND floor(:hoje) - :dia_ini");
    // The fragment brings its own trailing comma, so the empty form leaves the select list and the
    // GROUP BY well formed.
    const QString date = byDate ? QStringLiteral("tm.data_producao, ") : QString();
    // With byDate the date becomes the second column and moves all later ones along by one, which
    // matters to a caller that reads by position. The arg call binds to this first literal alone,
    // before kHeader is joined on.
    return QStringLiteral("SELECT tm.sequencial_linha, %1tm.codigo_linha, tm.codigo_linha || ' ' || tm.descricao_linha,"
                          " tm.descricao_linha, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto,"
                          " count(CASE WHEN tm.id_camara IS NULL THEN 1 END), sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.peso, 0) END),"
                          " count(tm.id_camara), sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.peso, 0) END),"
                          " sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.quantidade, 0) END),"
                          " sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.quantidade, 0) END),"
                          " count(*), sum(coalesce(tm.peso, 0)), sum(tm.quantidade), sum(coalesce(tm.peso, 0)) / count(*),")
               .arg(date)
        + QString::fromLatin1(kHeader) + QStringLiteral("\n  FROM (") + branch.arg(QLatin1String(kStandardBranch), standardAge)
        + QStringLiteral("\n UNION ALL") + branch.arg(QLatin1String(kTendalBranch), rangeAge)
        + QStringLiteral(") tm\n GROUP BY %1tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha, tm.sequencial_produto,"
                         " tm.codigo_produto, tm.descricao_produto\n ORDER BY tm.codigo_linha, tm.codigo_produto%2")
              .arg(date, byDate ? QStringLiteral(", tm.data_producao") : QString());
}

// One contract list: the labels in stock of one product and one contract
// (or none), in both branches, by production date.
QString contractList(bool withContract)
{
    // Reads the table directly and joins the two arms with OR, so one sort covers both. Here
    // :produto is compared with sequencial_produto and 0 does not mean all products, unlike in the
    // summaries. The text contains :contrato just when withContract is true; without a contract
    // the test has to be IS NULL, because a comparison with null is not true for any row.
    return QStringLiteral(
               "SELECT l.id, l.peso, l.numero_caixa, l.data_producao, host_user() AS usuario"
               "  FROM vorna_pcp__lote_entrada l"
               " WHERE l.sequencial_produto = :produto AND l.cancelado = 0 AND l.expedido = 0 AND %1"
               "   AND ((l.tipo = 'E' AND ((l.tipo_classificacao = 'CCO' AND :tendal = 1) OR (l.tipo_classificacao = 'CSO' AND :desossa = 1)"
               "         OR (l.tipo_classificacao = 'MIU' AND :miudo = 1) OR (l.tipo_classificacao = 'SUB' AND :subproduto = 1)))"
               "     OR (l.tipo = 'G' AND :tendal = 1 AND l.liberado_entrada = 1 AND l.liberado_saida = 0))"
               "   AND (floor(:hoje) - floor(l.data_producao)) BETWEEN :dia_ini AND :dia_fim"
               "   AND (:filtra_sif = 0 OR l.codigo_sif IN (SELECT numero FROM vorna__clausula_in WHERE chave = 2))"
               "   AND (:bloq = 0 OR (:bloq = 1 AND l.bloqueado = 0) OR (:bloq = 2 AND l.bloqueado = 1))"
               " ORDER BY l.data_producao")
        .arg(withContract ? QStringLiteral("l.id_ordem_venda = :contrato") : QStringLiteral("l.id_ordem_venda IS NULL"));
}

} // namespace handwritten
