// The summaries and the contract list as a person who knows the schema
// would write them for PostgreSQL on the server's base tables and indexes:
// the same selection, grouping, columns and order as the module's
// statements, with no adapter in between and no stock view (the labels and
// their product, and only the tables a summary needs). Written for the planner: the stock age is a range on the
// production time (an index can take it), parameters carry their types, and
// Oracle's concatenation (a null part counts as empty) is concat().
#include "bench/stock/HandWrittenPg.h"

namespace handwrittenpg {

namespace {

using namespace Qt::StringLiterals;

// A parameter as a number.
QString n(const QString& name) { return u"CAST(:"_s + name + u" AS numeric)"_s; }

// The labels of a branch that the panel keeps (see the SQLite forms).
QString labels(bool carcass, const QString& age)
{
    // The switch p_tendal governs two kinds of label: carcasses (type G) and boxes of class CCO.
    // With p_tendal = 1 and the other switches 0, a CCO box and a released carcass pass while a
    // MIU box does not. The outer brackets keep the OR list under the type test. linhaAbate()
    // finds this box text by its opening and by its closing "= 1))" and cuts it out, so a change
    // of wording here must be carried over there.
    const QString kind = carcass
        ? u"v.tipo = 'G' AND "_s + n(u"p_tendal"_s) + u" = 1 AND v.liberado_entrada = 1 AND v.liberado_saida = 0"_s
        : u"v.tipo = 'E' AND ((v.tipo_classificacao = 'CCO' AND "_s + n(u"p_tendal"_s)
            + u" = 1) OR (v.tipo_classificacao = 'CSO' AND "_s + n(u"p_desossa"_s)
            + u" = 1) OR (v.tipo_classificacao = 'MIU' AND "_s + n(u"p_miudo"_s)
            + u" = 1) OR (v.tipo_classificacao = 'SUB' AND "_s + n(u"p_subproduto"_s) + u" = 1))"_s;
    // A filter at 0 lets its labels through. For filtra_prod_bloq, 1 keeps the unblocked labels, 2
    // the blocked ones, and another value or a null keeps none. The table pg_temp.clausula_in must
    // exist in the session even with filtra_sif at 0, since PostgreSQL resolves table names before
    // it runs the statement; an empty list with the filter on selects nothing. The product code is
    // read as a number for the test against 0 and as text for the comparison.
    return u"v.cancelado = 0 AND v.expedido = 0 AND "_s + kind + u"\n     AND ("_s + n(u"p_codigo_produto"_s)
        + u" = 0 OR p.codigo_produto = CAST(:p_codigo_produto AS text))\n     AND "_s + age + u"\n     AND ("_s
        + n(u"filtra_sif"_s) + u" = 0 OR v.codigo_sif IN (SELECT numero FROM pg_temp.clausula_in WHERE chave = 2))\n     AND ("_s
        + n(u"filtra_prod_bloq"_s) + u" = 0 OR ("_s + n(u"filtra_prod_bloq"_s) + u" = 1 AND v.bloqueado = 0) OR ("_s
        + n(u"filtra_prod_bloq"_s) + u" = 2 AND v.bloqueado = 1))"_s;
}

// The server's day, and a day that many days before it.
const QString kToday = u"CAST(CAST(:hoje AS timestamp) AS date)"_s;
// A date minus an integer is a date in PostgreSQL, hence the integer cast. With today the 10th and
// 3 days the result is the 7th. The text carries no brackets: the "+ 1" that kAge appends is taken
// left to right, giving the 8th. This runs while kAge and kAgeRange are initialised, so kToday
// must stay defined above them.
QString daysBefore(const QString& days) { return kToday + u" - CAST(:"_s + days + u" AS integer)"_s; }

// Stock age in whole days between the bounds: the production time within
// the days, as a range.
const QString kAge = u"v.data_producao >= "_s + daysBefore(u"p_dia_estoque_fim"_s) + u" AND v.data_producao < "_s
    + daysBefore(u"p_dia_estoque_ini"_s) + u" + 1"_s;
// The statements' other form: the production time itself between the days.
const QString kAgeRange = u"v.data_producao BETWEEN "_s + daysBefore(u"p_dia_estoque_fim"_s) + u" AND "_s
    + daysBefore(u"p_dia_estoque_ini"_s);

// One SELECT over the labels of one type. The sources must bring the aliases v and p, because
// labels() names columns of both. The text in more goes straight behind the last condition and so
// has to start with its own space or line break and its AND.
QString branch(const QString& columns, const QString& sources, bool carcass, const QString& age, const QString& more = {})
{
    return u"\n  SELECT "_s + columns + u"\n    FROM "_s + sources + u"\n   WHERE "_s + labels(carcass, age) + more;
}

// Boxes take the whole-day range kAge here, and the caller picks the form for the carcasses. The
// forms differ on the newest day: kAgeRange ends at that day's midnight, so a carcass produced at
// 08:00 on it is out, while kAge runs up to the next midnight and keeps it.
QString bothBranches(const QString& columns, const QString& sources, const QString& carcassAge)
{
    // UNION ALL is needed because the columns carry no label id: two boxes of one product with
    // equal weight and chamber are equal rows, and a plain UNION would count them as one. Columns
    // are matched by position, which holds here as both branches get the same list.
    return branch(columns, sources, false, kAge) + u"\n UNION ALL"_s + branch(columns, sources, true, carcassAge);
}

// The split into addressed and not addressed rests on id_camara being null. The value of pieces is
// the name of the piece count's column and also picks its form: under the default name the sum is
// plain, under another name null pieces count as 0. The two forms differ when a whole group has
// null pieces, giving null or 0; plainWeight makes the same difference for the weight.
QString measures(bool plainWeight = false, const QString& pieces = u"quantidade"_s)
{
    // Take three labels: 10 kg in a chamber, 20 kg and a null weight outside one. They give
    // caixas_end 1, peso_end 10, caixas_nao_end 2, peso_nao_end 20, caixas 3, peso 30 and media
    // 10, so a label without weight still lowers the mean. The CASE parts have no ELSE, so a group
    // with nothing in a chamber has null, not 0, in peso_end and qtde_enderecada. A group holds at
    // least one row, so count(*) is never a zero divisor.
    return u"count(CASE WHEN tm.id_camara IS NULL THEN 1 END) AS caixas_nao_end,"
           " sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.peso, 0) END) AS peso_nao_end,"
           " count(tm.id_camara) AS caixas_end,"
           " sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.peso, 0) END) AS peso_end,"
           " sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.quantidade, 0) END) AS qtde_enderecada,"
           " sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.quantidade, 0) END) AS qtde_nao_enderecadas,"
           " count(*) AS caixas, sum("_s
        + (plainWeight ? u"tm.peso"_s : u"coalesce(tm.peso, 0)"_s) + u") AS peso, "_s
        + (pieces == u"quantidade" ? u"sum(tm.quantidade)"_s : u"sum(coalesce(tm.quantidade, 0))"_s) + u" AS "_s + pieces
        + u", sum(coalesce(tm.peso, 0)) / count(*) AS media"_s;
}

// A subquery used as a value, so it may yield one row at most. Code 7 gives '( 07) - ' and the
// company's name, as lpad fills with a blank; code 0 is answered by the second half with '(0) -
// Todas '. A code other than 0 that the table lacks gives null.
const QString kCompany =
    u"(SELECT '(' || lpad(to_char(codigo_empresa, 'FM00'), 3) || ') - ' || razao_social FROM vorna_fis.empresa"
    " WHERE codigo_empresa = CAST(:p_codigo_empresa AS numeric)"
    " UNION SELECT '(0) - Todas ' WHERE CAST(:p_codigo_empresa AS numeric) = 0) AS p_empresa"_s;

// The argument is a piece of SQL, not a user's name: rastreabilidade() passes the same call
// wrapped in trim().
QString echoes(const QString& user = u"est03.host_user()"_s)
{
    // These columns repeat the run's parameters on each row. They read no column of tm, so they
    // can stand beside aggregates without being named in GROUP BY. The casts give the parameters a
    // type where nothing else would. p_linha, p_camara, p_contrato and the two period dates are
    // echoed here and take no part in the selection.
    return kCompany + u", "_s
        + u"CAST(:p_linha AS numeric) AS p_linha, CAST(:p_camara AS numeric) AS p_camara,"
          " CAST(:p_contrato AS numeric) AS p_contrato, CAST(:p_data_inicial AS timestamp) AS p_data_inicial,"
          " CAST(:p_data_final AS timestamp) AS p_data_final, CAST(:data_base AS timestamp) AS data_base, "_s
        + user + u" AS usuario, CAST(:p_id_tipo_conservacao AS numeric) AS p_id_tipo_conservacao"_s;
}

// The labels with their product: the two tables the stock view starts from.
// The product gives the code, description, line, material and
// conservation type; nothing else the view joins is read unless a summary
// joins it itself.
const QString kLabels = u"vorna_pcp.lote_entrada v JOIN vorna_ven.produto p ON p.sequencial_produto = v.sequencial_produto"_s;
// The code becomes a number so that 9 sorts before 10; as text it would come after. Each code that
// reaches this cast must therefore be numeric.
const QString kProductColumns = u"v.sequencial_produto, CAST(p.codigo_produto AS numeric) AS codigo_produto, p.descricao AS descricao_produto"_s;
// measures() needs id_camara, peso and quantidade from the inner rows, so a summary that uses it
// has to start its column list from these or supply them itself.
const QString kLabelColumns = u"v.id_camara, "_s + kProductColumns + u", v.peso, v.quantidade"_s;
// These are inner joins: a label without a matching store, or whose product has no matching line,
// drops out of the summary. The store is joined for that effect even where no column of it is
// read, as in linha().
const QString kLineSources =
    kLabels + u" JOIN vorna_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado"
    " JOIN vorna_ven.linha li ON li.sequencial_linha = p.sequencial_linha"_s;
// For the breaks that need no product line: here a product without a line keeps its labels.
const QString kStoreSources =
    kLabels + u" JOIN vorna_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado"_s;

// Puts the common frame around a break: the branches become tm, and the outer parts can name only
// columns of tm, since v and p end inside the brackets. A column used bare in leading or orderBy
// must also be in groupBy, or PostgreSQL rejects the statement. The column order of the result is
// leading, then tail.
QString summaryOver(const QString& leading, const QString& tail, const QString& branches, const QString& groupBy,
                    const QString& orderBy)
{
    return u"SELECT "_s + leading + u",\n       "_s + tail + u"\n  FROM ("_s + branches + u") tm\n GROUP BY "_s + groupBy
        + u"\n ORDER BY "_s + orderBy;
}

// The measures followed by the echoed parameters, with both arguments handed on to measures(). The
// breaks with their own measures call echoes() directly instead.
QString standardTail(bool plainWeight = false, const QString& pieces = u"quantidade"_s)
{
    return measures(plainWeight, pieces) + u",\n       "_s + echoes();
}

QString linha()
{
    // The line's id, code and name are carried through the branches because the outer query groups
    // by them; its joined label is built outside, once for a group.
    const QString cols = kLabelColumns + u", p.sequencial_linha, li.codigo_linha, li.descricao AS descricao_linha"_s;
    return summaryOver(u"tm.sequencial_linha, tm.codigo_linha, concat(tm.codigo_linha, ' ', tm.descricao_linha) AS descricao_linha,"
                       " tm.descricao_linha AS desc_linha, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(), bothBranches(cols, kLineSources, kAgeRange),
                       u"tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha, tm.sequencial_produto, tm.codigo_produto,"
                       " tm.descricao_produto"_s,
                       u"tm.codigo_linha, tm.codigo_produto, tm.descricao_produto"_s);
}

// Labels without a sales order stay in this summary. An id of 0 shows as ' SEM CONTRATO'; a null
// id misses that test, gets a null name and forms groups of its own, which PostgreSQL sorts last.
QString contrato()
{
    const QString cols = kLabelColumns
        + u", v.id_ordem_venda, CASE WHEN o.id_ordem_venda = 0 THEN ' SEM CONTRATO' ELSE o.descricao END AS ordem_venda"_s;
    // Both joins are outer, so neither a missing order nor a missing store removes a label. In
    // this the break differs from those built on kStoreSources.
    const QString sources = kLabels + u" LEFT JOIN vorna_ven.ordem_venda o ON o.id_ordem_venda = v.id_ordem_venda"
                            " LEFT JOIN vorna_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado"_s;
    // The name is cut to 34 characters for output, while grouping and sorting use the full text
    // through tm. The reference function is called on the grouped id and is skipped for id 0,
    // where a blank stands in its place. The piece count is named quantidade_pecas, which also
    // makes measures() count null pieces as 0.
    return summaryOver(u"tm.id_ordem_venda, substr(tm.ordem_venda, 1, 34) AS ordem_venda,"
                       " CASE WHEN tm.id_ordem_venda = 0 THEN ' '"
                       " ELSE trim(substr(vorna_pcp.numero_referencia_cliente(tm.id_ordem_venda), 1, 10)) END AS ordem_venda_numero,"
                       " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(false, u"quantidade_pecas"_s), bothBranches(cols, sources, kAge),
                       u"tm.id_ordem_venda, tm.ordem_venda, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       u"tm.id_ordem_venda, tm.ordem_venda, tm.codigo_produto"_s);
}

// One builder for three breaks by production time; summary() sets at most one of the two flags.
// Rows are grouped by the production time as stored, so two different times on one day give two
// rows.
QString data(bool packing, bool supplier)
{
    QString cols = kLabelColumns + u", p.sequencial_linha, v.data_producao, li.codigo_linha, li.descricao AS descricao_linha"_s;
    QString sources = kLineSources;
    // The label time is cut to its day, so labels of one day, production time and product share a
    // row.
    if (packing)
        cols += u", date_trunc('day', v.data_etiqueta) AS data_etiqueta"_s;
    // The supplier depends on the kind of movement. A return (DEV) names the customer, and one
    // without a return item stays null even if it has a reception, as the outer CASE has already
    // been decided. Other labels name the entity of their reception when its id is above 0. Entity
    // 40 gives '40', two blanks and the name. A return item whose chain finds no customer gives
    // just the two blanks, not null.
    if (supplier) {
        cols += u", CASE WHEN v.especie_movimento = 'DEV' THEN CASE WHEN v.id_item_lote_devolucao IS NOT NULL"
                " THEN concat(c.id_entidade, '  ', c.razao_social) END"
                " WHEN rp.id_entidade > 0 THEN concat(rp.id_entidade, '  ', e.nome) END AS fornecedor"_s;
        // Two chains of outer joins, one through the reception and one through the return. A label
        // normally has use for one of them, so an inner join in either would drop the labels that
        // belong to the other.
        sources += u" LEFT JOIN vorna_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = v.id_item_recepcao_produto"
                   " LEFT JOIN vorna_ven.recepcao_produto rp ON rp.id_recepcao_produto = ir.id_recepcao_produto"
                   " LEFT JOIN vorna_ven.entidade e ON e.id_entidade = rp.id_entidade"
                   " LEFT JOIN vorna_ven.item_lote_devolucao i ON i.id_item_lote_devolucao = v.id_item_lote_devolucao"
                   " LEFT JOIN vorna_ven.boletim_ocorrencia_dev_item bi"
                   " ON bi.id_boletim_ocorrencia_dev_item = i.id_boletim_ocorrencia_dev_item"
                   " LEFT JOIN vorna_ven.boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = bi.id_boletim_ocorrencia_dev"
                   " LEFT JOIN vorna_fin.cliente c ON c.codigo_cliente = bo.codigo_cliente"_s;
    }
    // The piece brings its own leading blank and closing comma, so it can be set into the select
    // and group lists alike, or be empty, without breaking either.
    const QString extra = (packing ? u" tm.data_etiqueta,"_s : QString());
    // The plain weight sum is used for the production date break alone. The supplier comes behind
    // the echoed parameters, as the last column. Sorting uses neither the label day nor the
    // supplier, so rows that differ just in these come in no fixed order.
    return summaryOver(u"tm.sequencial_linha, tm.data_producao,"_s + extra
                           + u" tm.codigo_linha, concat(tm.codigo_linha, ' ', tm.descricao_linha) AS descricao_linha,"
                             " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(!packing && !supplier) + (supplier ? u", tm.fornecedor"_s : QString()),
                       bothBranches(cols, sources, kAgeRange),
                       u"tm.data_producao,"_s + extra
                           + u" tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha, tm.sequencial_produto,"
                             " tm.codigo_produto, tm.descricao_produto"_s
                           + (supplier ? u", tm.fornecedor"_s : QString()),
                       u"tm.codigo_linha, tm.codigo_produto, tm.data_producao"_s);
}

QString camara()
{
    const QString cols = kLabelColumns
        + u", c.codigo_camara, c.numero_camara, coalesce(c.descricao, 'Sem Câmara') AS descricao_camara"_s;
    // The outer join keeps the labels that lie in no chamber, the very ones measures() counts as
    // not addressed. They appear as 'Sem Câmara'.
    const QString sources = kStoreSources + u" LEFT JOIN vorna_mat.camara c ON c.id_camara = v.id_camara"_s;
    // The grouping includes id_camara, so a row is either wholly addressed or wholly not: the row
    // without a chamber has caixas_end 0 and a null peso_end. With a null chamber number concat()
    // leaves ' Sem Câmara' with its leading blank, and the null chamber code sorts last.
    return summaryOver(u"tm.id_camara, tm.codigo_camara, concat(tm.numero_camara, ' ', tm.descricao_camara) AS descricao_camara,"
                       " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(), bothBranches(cols, sources, kAge),
                       u"tm.id_camara, tm.codigo_camara, tm.numero_camara, tm.descricao_camara, tm.sequencial_produto,"
                       " tm.codigo_produto, tm.descricao_produto"_s,
                       u"tm.codigo_camara, tm.codigo_produto"_s);
}

// Grouped by the store's code and name over kStoreSources. Since that join is inner, no row for
// labels without a store can appear.
QString almoxarifado()
{
    const QString cols = kLabelColumns + u", v.codigo_almoxarifado, a.nome AS nome_almoxarifado"_s;
    return summaryOver(u"tm.codigo_almoxarifado, concat(tm.codigo_almoxarifado, ' ', tm.nome_almoxarifado) AS descricao_almoxarifado,"
                       " tm.nome_almoxarifado, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(), bothBranches(cols, kStoreSources, kAgeRange),
                       u"tm.codigo_almoxarifado, tm.nome_almoxarifado, tm.sequencial_produto, tm.codigo_produto,"
                       " tm.descricao_produto"_s,
                       u"tm.codigo_almoxarifado, tm.codigo_produto, tm.descricao_produto"_s);
}


// The group is matched on its code and on the family. Where one group code occurs in several
// families, the code alone would join a label once for each of them and multiply its weight and
// count.
const QString kGroupSources =
    kLabels + u" JOIN vorna_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado"
    " JOIN vorna_mat.material m ON m.codigo_material = p.codigo_material"
    " JOIN vorna_mat.familia f ON f.codigo_familia = m.codigo_familia"
    " JOIN vorna_mat.grupo g ON g.codigo_grupo = m.codigo_grupo AND g.codigo_familia = f.codigo_familia"_s;

// Family and group, with or without the conservation type. The flag also changes the carcasses'
// age form and the sort order, not just the columns.
QString grupo(bool conservation)
{
    QString cols = kLabelColumns + u", f.nome AS nome_familia, g.codigo_grupo, g.nome AS nome_grupo, f.codigo_familia"_s;
    QString sources = kGroupSources;
    QString leading = u"tm.codigo_familia, tm.nome_familia, tm.codigo_grupo, tm.nome_grupo, tm.sequencial_produto,"
                      " tm.codigo_produto, tm.descricao_produto"_s;
    // The select and group lists start equal and are extended by the same text below. They have to
    // stay in step, since a column added to leading alone would be ungrouped.
    QString group = leading;
    if (conservation) {
        cols += u", t.id_tipo_conservacao, t.descricao AS desc_tipo_conservacao"_s;
        // An inner join: with this break on, products without a conservation type lose their
        // labels.
        sources += u" JOIN vorna_ven.tipo_conservacao t ON t.id_tipo_conservacao = p.id_tipo_conservacao"_s;
        leading += u", tm.id_tipo_conservacao, tm.desc_tipo_conservacao"_s;
        group += u", tm.id_tipo_conservacao, tm.desc_tipo_conservacao"_s;
    }
    return summaryOver(leading, standardTail(), bothBranches(cols, sources, conservation ? kAgeRange : kAge), group,
                       conservation ? u"tm.id_tipo_conservacao, tm.codigo_produto"_s
                                    : u"tm.codigo_familia, tm.codigo_grupo, tm.codigo_produto"_s);
}

// Breaks the lines down by traceability code, taken from the PCP table item of the label. A label
// without such an item stays and is shown with '-'.
QString rastreabilidade()
{
    const QString cols = kLabelColumns
        + u", p.sequencial_linha, li.codigo_linha, li.descricao AS descricao_linha,"
          " vorna_pcp.pkg_parametros__reformata_cod_rastreabilidade(i.codigo_empresa, i.rastreabilidade) AS rastreabilidade,"
          " i.rastreabilidade AS rastreabilidade_original"_s;
    // No store is joined here, so unlike with kLineSources a label without a store is counted.
    const QString sources = kLabels + u" JOIN vorna_ven.linha li ON li.sequencial_linha = p.sequencial_linha"
                            " LEFT JOIN vorna_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = v.id_item_tabela_pcp"_s;
    // This local text hides the function measures() for the rest of the body. It differs in the
    // piece counts, which have other names and leave null pieces null, so a group whose pieces are
    // all null shows null.
    const QString measures =
        u"count(CASE WHEN tm.id_camara IS NULL THEN 1 END) AS caixas_nao_end,"
        " sum(CASE WHEN tm.id_camara IS NULL THEN coalesce(tm.peso, 0) END) AS peso_nao_end,"
        " count(tm.id_camara) AS caixas_end,"
        " sum(CASE WHEN tm.id_camara IS NOT NULL THEN coalesce(tm.peso, 0) END) AS peso_end,"
        " count(*) AS caixas, sum(tm.quantidade) AS qtd_pc,"
        " sum(CASE WHEN tm.id_camara IS NULL THEN tm.quantidade END) AS qtd_pc_nao_end,"
        " sum(CASE WHEN tm.id_camara IS NOT NULL THEN tm.quantidade END) AS qtd_pc_end,"
        " sum(coalesce(tm.peso, 0)) AS peso, sum(coalesce(tm.peso, 0)) / count(*) AS media"_s;
    // Both the reformatted and the original code are grouped, so two originals that reformat to
    // the same text remain two rows. The sort reads tm.rastreabilidade, the value before '-' is
    // put in, so rows without a code come last within their product.
    return summaryOver(u"tm.sequencial_linha, tm.rastreabilidade_original, coalesce(tm.rastreabilidade, '-') AS rastreabilidade,"
                       " tm.codigo_linha, concat(tm.codigo_linha, ' ', tm.descricao_linha) AS descricao_linha,"
                       " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       measures + u", "_s + echoes(u"trim(est03.host_user())"_s), bothBranches(cols, sources, kAgeRange),
                       u"tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha, tm.sequencial_produto, tm.codigo_produto,"
                       " tm.descricao_produto, tm.rastreabilidade, tm.rastreabilidade_original"_s,
                       u"tm.codigo_linha, tm.codigo_produto, tm.rastreabilidade"_s);
}

// Serves three breaks with one text: the parameters agrupa_sif and agrupa_validade decide what is
// told apart. It has its own short measures and does not use the chamber.
QString produto()
{
    // A switch that is not 1 turns its column into null, and nulls form one group, so the labels
    // are no longer split by it. The days of validity count both ends, from data_base when
    // filtra_data_base is 1 and from today otherwise: expiry on the 20th seen from the 15th gives
    // 20 - 15 + 1 = 6, expiry on the day itself gives 1, the day before gives 0.
    const QString cols =
        u"v.data_producao, v.sequencial_produto, vorna.so_numero(p.codigo_produto) AS n_codigo_produto,"
        " p.codigo_produto, p.descricao AS descricao_produto, v.peso, v.quantidade,"
        " CASE WHEN CAST(:agrupa_sif AS numeric) = 1 THEN v.codigo_sif END AS codigo_sif,"
        " CASE WHEN CAST(:agrupa_validade AS numeric) = 1 THEN v.data_validade END AS data_validade,"
        " CASE WHEN CAST(:filtra_data_base AS numeric) = 1"
        " THEN CAST(v.data_validade AS date) - CAST(CAST(:data_base AS timestamp) AS date)"
        " ELSE CAST(v.data_validade AS date) - "_s + kToday + u" END + 1 AS dias_validade"_s;
    // qtde_dias needs no place in GROUP BY, as it depends on today and the grouped production
    // time; goods produced today show 0. dias_validade is grouped whatever agrupa_validade says,
    // so different expiry days still give separate rows. The cast of codigo_produto must be
    // written alike in the select and group lists for PostgreSQL to see one expression.
    return summaryOver(u"tm.sequencial_produto, CAST(tm.codigo_produto AS numeric) AS codigo_produto, tm.descricao_produto,"
                       " tm.data_producao, tm.data_validade, tm.n_codigo_produto, tm.codigo_sif,"_s
                           + kToday + u" - CAST(tm.data_producao AS date) AS qtde_dias, tm.dias_validade,"
                       " sum(tm.peso) AS peso, count(*) AS caixas, sum(tm.quantidade) AS quantidade"_s,
                       echoes(), bothBranches(cols, kLineSources, kAgeRange),
                       u"tm.sequencial_produto, CAST(tm.codigo_produto AS numeric), tm.descricao_produto, tm.data_producao,"
                       " tm.n_codigo_produto, tm.codigo_sif, tm.data_validade, tm.dias_validade"_s,
                       u"CAST(tm.n_codigo_produto AS numeric), tm.data_producao, tm.codigo_sif"_s);
}

// Joins three branches: boxes from the first half of a carcass, boxes from the second, and hanging
// carcasses. Boxes reach their quality class through the slaughter record, carcasses have it on
// the label.
QString linhaAbate()
{
    const QString cols = kLabelColumns
        + u", p.sequencial_linha, li.codigo_linha, li.descricao AS descricao_linha, qc.id_qualidade_carcaca,"
          " qc.descricao AS desc_classificacao"_s;
    // The quarter and slaughter joins are outer, but the inner joins behind them need a weighing,
    // so a box without a quarter does not come through. The condition on the half is added by the
    // caller.
    const QString firstHalf = kLineSources
        + u" LEFT JOIN vorna_pcp.quarteio q ON q.id_lote_entrada = v.id"
          " LEFT JOIN vorna_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate"
          " JOIN vorna_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem"
          " JOIN vorna_pec.qualidade_carcaca qc ON qc.id_qualidade_carcaca = cp.id_qualidade_carcaca"_s;
    // Here the half is fixed at 2 in the join itself. A box with quarters of both halves is found
    // by both queries and counts in each.
    const QString secondHalf = kLineSources
        + u" JOIN vorna_pcp.quarteio q ON q.id_lote_entrada = v.id AND q.banda = 2"
          " JOIN vorna_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate"
          " JOIN vorna_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem"
          " JOIN vorna_pec.qualidade_carcaca qc ON qc.id_qualidade_carcaca = cp.id_qualidade_carcaca"_s;
    const QString hanging = kLineSources
        + u" JOIN vorna_pec.qualidade_carcaca qc ON qc.id_qualidade_carcaca = v.id_qualidade_carcaca"_s;
    // Boxes of carcass class only: the class list of the panel is not asked.
    const auto boxes = [&](const QString& sources, const QString& more) {
        // The CCO test and p_tendal = 1 are appended to the usual box conditions, followed by what
        // the caller adds. The class list that labels() wrote is then redundant and is cut out
        // below.
        QString b = branch(cols, sources, false, kAge, u"\n     AND v.tipo_classificacao = 'CCO' AND "_s + n(u"p_tendal"_s) + u" = 1"_s + more);
        // The search texts must match the wording in labels() to the letter; otherwise indexOf
        // gives -1 and the cut would be made at the wrong place.
        const qsizetype from = b.indexOf(u"v.tipo = 'E' AND (("_s);
        // The first "= 1))" after the start closes the class list: the alternatives before it end
        // in "= 1) OR", with a single bracket.
        const qsizetype to = b.indexOf(u"= 1))"_s, from);
        // The 5 is the length of "= 1))", so the cut includes both brackets. What remains is the
        // bare type test, and the AND that follows in the text still fits.
        return b.replace(from, to + 5 - from, u"v.tipo = 'E'"_s);
    };
    // A quarter with no half noted counts as the first, so it is not lost between the two queries.
    // Boxes use the whole-day range, carcasses the form that ends at midnight.
    const QString branches = boxes(firstHalf, u" AND coalesce(q.banda, 1) = 1"_s) + u"\n UNION ALL"_s + boxes(secondHalf, {})
        + u"\n UNION ALL"_s + branch(cols, hanging, true, kAgeRange);
    // The output column descricao_linha holds the quality class here, not the line's name, and a
    // class described by a single blank shows as 'Não Identificada'. The line's own name is still
    // part of the grouping.
    return summaryOver(u"tm.sequencial_linha, tm.codigo_linha, tm.id_qualidade_carcaca,"
                       " CASE WHEN tm.desc_classificacao = ' ' THEN 'Não Identificada' ELSE tm.desc_classificacao END"
                       " AS descricao_linha, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       standardTail(), branches,
                       u"tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha, tm.sequencial_produto, tm.codigo_produto,"
                       " tm.descricao_produto, tm.desc_classificacao, tm.id_qualidade_carcaca"_s,
                       u"tm.codigo_linha, tm.id_qualidade_carcaca, tm.codigo_produto"_s);
}

// The two branches find the nomenclature by different ways and so have their own columns and
// sources, instead of going through bothBranches().
QString nomenclatura()
{
    const QString common = kLabelColumns + u", p.sequencial_linha, li.codigo_linha, li.descricao AS descricao_linha, "_s;
    // Half 1, or no half, takes the record's first nomenclature; another half takes the second.
    // What is not found becomes code 0 and 'Não Identificada', so these boxes form one group
    // instead of a null one.
    const QString boxes = common
        + u"CASE WHEN coalesce(q.banda, 1) = 1 THEN coalesce(na_a.codigo_nomenclatura, 0)"
          " ELSE coalesce(na_b.codigo_nomenclatura, 0) END AS codigo_nomenclatura,"
          " CASE WHEN coalesce(q.banda, 1) = 1 THEN coalesce(na_a.nomenclatura, 'Não Identificada')"
          " ELSE coalesce(na_b.nomenclatura, 'Não Identificada') END AS nomenclatura"_s;
    // Outer joins throughout the slaughter part keep boxes without a quarter, unlike in
    // linhaAbate(). When the record has no second nomenclature, na_b falls back to the first. A
    // box with several quarters is joined, and counted, once for each.
    const QString boxSources = kLineSources
        + u" LEFT JOIN vorna_pcp.quarteio q ON q.id_lote_entrada = v.id"
          " LEFT JOIN vorna_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate"
          " LEFT JOIN vorna_pec.nomenclatura_abate na_a ON na_a.id_nomenclatura_abate = r.id_nomenclatura_abate"
          " LEFT JOIN vorna_pec.nomenclatura_abate na_b"
          " ON na_b.id_nomenclatura_abate = coalesce(r.id_nomenclatura_abate_b, r.id_nomenclatura_abate)"_s;
    // These two columns must stand in the same positions as those of the boxes, because UNION ALL
    // pairs columns by place and takes the names from the first branch.
    const QString carcasses = common
        + u"coalesce(na.codigo_nomenclatura, 0) AS codigo_nomenclatura,"
          " coalesce(na.nomenclatura, 'Não Identificada') AS nomenclatura"_s;
    const QString carcassSources =
        kLineSources + u" LEFT JOIN vorna_pec.nomenclatura_abate na ON na.id_nomenclatura_abate = v.id_nomenclatura_abate"_s;
    const QString branches =
        branch(boxes, boxSources, false, kAge) + u"\n UNION ALL"_s + branch(carcasses, carcassSources, true, kAge);
    return summaryOver(u"tm.sequencial_linha, tm.codigo_linha, concat(tm.codigo_linha, ' ', tm.descricao_linha) AS descricao_linha,"
                       " tm.descricao_linha AS desc_linha, tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto,"
                       " tm.codigo_nomenclatura, tm.nomenclatura"_s,
                       standardTail(), branches,
                       u"tm.codigo_nomenclatura, tm.nomenclatura, tm.sequencial_linha, tm.codigo_linha, tm.descricao_linha,"
                       " tm.sequencial_produto, tm.codigo_produto, tm.descricao_produto"_s,
                       u"tm.codigo_nomenclatura, tm.codigo_linha, tm.codigo_produto, tm.descricao_produto"_s);
}

// Close to produto(), with the separation lot's label as the leading key and without the days of
// validity.
QString loteSeparacao()
{
    // The numeric code is cast already here, so the outer sort needs no cast of its own. The lot
    // label is computed for each label before the grouping, as it is one of the keys.
    const QString cols =
        u"v.data_producao, v.sequencial_produto, CAST(vorna.so_numero(p.codigo_produto) AS numeric) AS n_codigo_produto,"
        " p.codigo_produto, p.descricao AS descricao_produto, v.peso, v.quantidade,"
        " CASE WHEN CAST(:agrupa_sif AS numeric) = 1 THEN v.codigo_sif END AS codigo_sif,"
        " CASE WHEN CAST(:agrupa_validade AS numeric) = 1 THEN v.data_validade END AS data_validade,"
        " vorna_pcp.pkg_lote_separacao__etiqueta_lote(s.data_lote, p.codigo_produto, s.sequencia_lote, d.formatacao_lote)"
        " AS etiqueta_lote"_s;
    // Inner joins from the label through its automatic production to the lot, the order and the
    // slaughter destination, which gives the format of the lot label. A label missing a step is
    // not in the report. The product is matched again at the pre-label and at the table item, so
    // that one with several items joins the item of this product.
    const QString sources = kLineSources
        + u" JOIN vorna_pcp.producao_automatica pa ON pa.id_lote_entrada = v.id"
          " JOIN vorna_pcp.pre_etiqueta t ON t.id_pre_etiqueta = pa.id_pre_etiqueta AND t.sequencial_produto = v.sequencial_produto"
          " JOIN vorna_pcp.lote_separacao s ON s.id_lote_separacao = t.id_lote_separacao"
          " JOIN vorna_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp AND it.sequencial_produto = t.sequencial_produto"
          " JOIN vorna_ven.ordem_venda ov ON ov.id_ordem_venda = it.id_ordem_venda"
          " JOIN vorna_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate"_s;
    return summaryOver(u"tm.etiqueta_lote, tm.sequencial_produto, CAST(tm.codigo_produto AS numeric) AS codigo_produto,"
                       " tm.descricao_produto, tm.data_producao, tm.data_validade, tm.n_codigo_produto, tm.codigo_sif,"_s
                           + kToday + u" - CAST(tm.data_producao AS date) AS qtde_dias,"
                       " sum(tm.peso) AS peso, count(*) AS caixas, sum(tm.quantidade) AS quantidade"_s,
                       echoes(), bothBranches(cols, sources, kAgeRange),
                       u"tm.etiqueta_lote, tm.sequencial_produto, CAST(tm.codigo_produto AS numeric), tm.descricao_produto,"
                       " tm.data_producao, tm.data_validade, tm.n_codigo_produto, tm.codigo_sif"_s,
                       u"tm.etiqueta_lote, tm.n_codigo_produto, tm.data_producao, tm.codigo_sif"_s);
}

// Boxes by chamber and address: the per-label level, its grouping, and the
// window totals over the groups.
QString camaraEndereco()
{
    // With tipo_relatorio 0 the detail column is kept; with another value it is null, and the
    // grouping shrinks to chamber and product. Each use below fills %1 with its own column.
    const QString byAddress = u"CASE WHEN CAST(:tipo_relatorio AS numeric) = 0 THEN %1 END"_s;
    // Boxes alone: labels() is called for type E and there is no carcass branch. ordem_camara is 0
    // without a chamber code and 1 with one, which puts the boxes outside the chambers first; by
    // the null code they would sort last.
    const QString labelsLevel =
        u"\n  SELECT v.id_camara, v.sequencial_produto, p.codigo_produto, p.descricao AS descricao_produto, v.peso, c.codigo_camara,"
        " c.numero_camara, coalesce(c.descricao, 'Sem Câmara') AS descricao_camara, v.quantidade, "_s
        + byAddress.arg(u"v.id_endereco_almoxarifado"_s) + u" AS id_endereco_almoxarifado, "_s
        + byAddress.arg(u"e.busca"_s) + u" AS codigo_endereco, "_s
        + byAddress.arg(u"coalesce(e.descricao, 'Sem Endereço')"_s) + u" AS descricao_endereco, "_s
        + byAddress.arg(u"v.numero_caixa"_s) + u" AS numero_caixa, "_s
        + byAddress.arg(u"coalesce(v.id_pallet, 0)"_s) + u" AS id_pallet, "_s
        + byAddress.arg(u"v.data_producao"_s) + u" AS data_producao, "_s
        + byAddress.arg(u"v.data_validade"_s) + u" AS data_validade,"
          " CASE WHEN c.codigo_camara IS NULL THEN 0 ELSE 1 END AS ordem_camara"
          "\n    FROM "_s
        + kStoreSources
        + u" LEFT JOIN vorna_mat.camara c ON c.id_camara = v.id_camara"
          " LEFT JOIN vorna_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = v.id_endereco_almoxarifado"
          "\n   WHERE "_s
        + labels(false, kAge);
    // Used as the select list and as the GROUP BY list, so it may hold bare column names but no
    // aliases or aggregates. The box number is among them: in the detailed form boxes with
    // different numbers are separate rows.
    const QString keys = u"id_camara, codigo_camara, numero_camara, descricao_camara, id_endereco_almoxarifado, codigo_endereco,"
                         " descricao_endereco, id_pallet, sequencial_produto, codigo_produto, descricao_produto, numero_caixa,"
                         " ordem_camara, data_producao, data_validade"_s;
    // The middle level, one row for each set of keys. The window totals outside add up these rows,
    // so they need the sums under the names given here.
    const QString groups = u"SELECT "_s + keys
        + u", count(*) AS caixas, sum(coalesce(peso, 0)) AS peso, sum(coalesce(peso, 0)) / count(*) AS media,"
          " sum(quantidade) AS quantidade\n  FROM ("_s
        + labelsLevel + u") l\n GROUP BY "_s + keys;
    // Window partitions treat nulls as equal, so the boxes of a chamber without an address code
    // share one total. When tipo_relatorio is not 0 the address code is null throughout and the
    // address totals equal the chamber totals.
    const QString byChamberAddress = u"OVER (PARTITION BY g.id_camara, g.codigo_endereco)"_s;
    const QString byChamber = u"OVER (PARTITION BY g.id_camara)"_s;
    // The total means divide total weight by total boxes and do not average the rows' means: one
    // box of 10 kg and three of 90 kg together give 100 / 4 = 25, not 20. Product codes are filled
    // with zeros to ten places, '123' to '0000000123', and a longer one would be cut. Pallet 0
    // reads 'Sem Pallet'; in the short form the pallet is null and so is its description.
    return u"SELECT g.id_camara, g.codigo_camara, g.numero_camara,"
           " CASE WHEN g.numero_camara IS NULL THEN g.descricao_camara ELSE concat(g.codigo_camara, ' ', g.descricao_camara) END"
           " AS descricao_camara, g.codigo_endereco,"
           " CASE WHEN g.codigo_endereco IS NULL THEN g.descricao_endereco ELSE concat(g.codigo_endereco, ' ', g.descricao_endereco) END"
           " AS descricao_endereco, g.id_pallet,"
           " CASE WHEN g.id_pallet = 0 THEN 'Sem Pallet' ELSE CAST(g.id_pallet AS text) END AS descricao_pallet,"
           " g.sequencial_produto, g.codigo_produto, g.descricao_produto,"
           " concat(lpad(g.codigo_produto, 10, '0'), ' ', g.descricao_produto) AS descricao_codigo_produto,"
           " g.caixas, g.quantidade, g.peso, g.media,"
           " sum(g.caixas) "_s
        + byChamberAddress + u" AS total_caixa_endereco, sum(g.quantidade) "_s + byChamberAddress
        + u" AS total_quantidade_endereco, sum(g.peso) "_s + byChamberAddress + u" AS total_peso_endereco, sum(g.peso) "_s
        + byChamberAddress + u" / sum(g.caixas) "_s + byChamberAddress + u" AS total_media_endereco, sum(g.caixas) "_s + byChamber
        + u" AS total_caixa_camara, sum(g.quantidade) "_s + byChamber + u" AS total_quantidade_camara, sum(g.peso) "_s + byChamber
        + u" AS total_peso_camara, sum(g.peso) "_s + byChamber + u" / sum(g.caixas) "_s + byChamber
        + u" AS total_media_camara, sum(g.caixas) OVER () AS total_geral_caixa, sum(g.quantidade) OVER () AS total_geral_quantidade,"
          " sum(g.peso) OVER () AS total_geral_peso, sum(g.peso) OVER () / sum(g.caixas) OVER () AS total_geral_media,"
          " g.numero_caixa, g.ordem_camara, g.data_producao, g.data_validade\n  FROM ("_s
        + groups + u") g\n ORDER BY g.ordem_camara, g.codigo_camara, g.codigo_produto, g.codigo_endereco, g.id_pallet"_s;
}

} // namespace

// The three product breaks share one text, so the caller tells them apart by the values it binds
// to agrupa_sif and agrupa_validade. A break without a case returns an empty string, which must be
// tested for before running it.
QString summary(stock::Break b)
{
    switch (b) {
    case stock::Break::Linha: return linha();
    case stock::Break::Contrato: return contrato();
    case stock::Break::DataProducao: return data(false, false);
    case stock::Break::DataEmbalagem: return data(true, false);
    case stock::Break::DataFornecedor: return data(false, true);
    case stock::Break::Camara: return camara();
    case stock::Break::Almoxarifado: return almoxarifado();
    case stock::Break::Produto:
    case stock::Break::ProdutoValidade:
    case stock::Break::ProdutoSif: return produto();
    case stock::Break::Rastreabilidade: return rastreabilidade();
    case stock::Break::FamiliaGrupo: return grupo(false);
    case stock::Break::TipoConservacao: return grupo(true);
    case stock::Break::ClassificacaoAbate: return linhaAbate();
    case stock::Break::Nomenclatura: return nomenclatura();
    case stock::Break::LoteSeparacao: return loteSeparacao();
    case stock::Break::CamaraEndereco: return camaraEndereco();
    default: break;
    }
    return {};
}

// The parameter :contrato occurs in the text only when withContract is true. Without it the list
// takes labels whose order is null; an order id of 0 is a value and does not match.
QString contractList(bool withContract)
{
    // The selection repeats that of labels() under the short names, with boxes and carcasses in
    // one WHERE and the product fixed instead of optional. Both types use the whole-day range:
    // with today the 10th, dia_ini 0 and dia_fim 3, it runs from the 7th at midnight up to, but
    // not including, the 11th. Labels with the same production time come in no fixed order.
    return QStringLiteral(
               "SELECT l.id, l.peso, l.numero_caixa, l.data_producao, est03.host_user() AS usuario"
               "  FROM vorna_pcp.lote_entrada l"
               " WHERE l.sequencial_produto = CAST(:produto AS numeric) AND l.cancelado = 0 AND l.expedido = 0 AND %1"
               "   AND ((l.tipo = 'E' AND ((l.tipo_classificacao = 'CCO' AND CAST(:tendal AS numeric) = 1)"
               "         OR (l.tipo_classificacao = 'CSO' AND CAST(:desossa AS numeric) = 1)"
               "         OR (l.tipo_classificacao = 'MIU' AND CAST(:miudo AS numeric) = 1)"
               "         OR (l.tipo_classificacao = 'SUB' AND CAST(:subproduto AS numeric) = 1)))"
               "     OR (l.tipo = 'G' AND CAST(:tendal AS numeric) = 1 AND l.liberado_entrada = 1 AND l.liberado_saida = 0))"
               "   AND l.data_producao >= CAST(CAST(:hoje AS timestamp) AS date) - CAST(:dia_fim AS integer)"
               "   AND l.data_producao < CAST(CAST(:hoje AS timestamp) AS date) - CAST(:dia_ini AS integer) + 1"
               "   AND (CAST(:filtra_sif AS numeric) = 0 OR l.codigo_sif IN (SELECT numero FROM pg_temp.clausula_in WHERE chave = 2))"
               "   AND (CAST(:bloq AS numeric) = 0 OR (CAST(:bloq AS numeric) = 1 AND l.bloqueado = 0)"
               "        OR (CAST(:bloq AS numeric) = 2 AND l.bloqueado = 1))"
               " ORDER BY l.data_producao")
        .arg(withContract ? QStringLiteral("l.id_ordem_venda = CAST(:contrato AS numeric)")
                          : QStringLiteral("l.id_ordem_venda IS NULL"));
}

} // namespace handwrittenpg
