// The summary statements' answer computed without their SQL: labels and the
// facts of the tables they join are read with plain SELECTs; every filter,
// branch rule, grouping and total is decided here.
#include "tests/reports/stock/core/support/SummaryStock.h"

#include "platform/db/Query.h"

#include <cmath>
#include <sqlite3.h>
#include <stdexcept>

namespace stocktest {

namespace {

using Row = sqlite3_stmt*;
bool isNull(Row r, int i) { return sqlite3_column_type(r, i) == SQLITE_NULL; }
// SQLite's getters turn null into 0, so the type is checked first to keep a null flag or id apart
// from a real zero.
Opt optInt(Row r, int i) { return isNull(r, i) ? Opt() : Opt(sqlite3_column_int64(r, i)); }
OptReal optReal(Row r, int i) { return isNull(r, i) ? OptReal() : OptReal(sqlite3_column_double(r, i)); }
OptText optText(Row r, int i)
{
    if (isNull(r, i))
        return std::nullopt;
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, i)));
    return t.isEmpty() ? OptText() : OptText(t); // an empty text is null, as in Oracle
}
QString orEmpty(const OptText& t) { return t.value_or(QString()); }
QString orEmpty(const Opt& v) { return v ? QString::number(*v) : QString(); }

// Columns are read by position; the order here is the order of kLabels.
const char* const kLabels = R"(
SELECT l.id, l.tipo, l.tipo_classificacao, l.especie_movimento, l.cancelado, l.expedido, l.bloqueado,
       l.liberado_entrada, l.liberado_saida, l.sequencial_produto, p.codigo_produto, l.peso, l.quantidade,
       l.data_movimentacao_saida, l.numero_caixa, l.codigo_sif, l.id_ordem_venda, l.id_camara,
       l.id_endereco_almoxarifado, l.id_pallet, p.sequencial_linha, p.id_tipo_conservacao, lo.numero_lote,
       l.data_producao, l.data_etiqueta, l.data_validade, l.codigo_almoxarifado,
       a.codigo_empresa, c.codigo_camara, c.nao_disponivel_venda,
       (SELECT COUNT(*) FROM vorna_ven__linha li WHERE li.sequencial_linha = p.sequencial_linha),
       (SELECT COUNT(*) FROM vorna_ven__tipo_conservacao tc WHERE tc.id_tipo_conservacao = p.id_tipo_conservacao),
       f.codigo_familia, g.codigo_grupo, it.rastreabilidade,
       cl.id_entidade, cl.razao_social, rp.id_entidade, en.nome, l.id_item_lote_devolucao,
       e.busca, q.banda, r.id_nomenclatura_abate, r.id_nomenclatura_abate_b, l.id_nomenclatura_abate,
       cp.id_qualidade_carcaca, l.id_qualidade_carcaca,
       (SELECT COUNT(*) FROM vorna_pec__qualidade_carcaca x WHERE x.id_qualidade_carcaca = cp.id_qualidade_carcaca),
       (SELECT COUNT(*) FROM vorna_pec__qualidade_carcaca x WHERE x.id_qualidade_carcaca = l.id_qualidade_carcaca)
  FROM vorna_pcp__lote_entrada l
  JOIN vorna_ven__produto p ON p.sequencial_produto = l.sequencial_produto
  LEFT JOIN vorna_mat__almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  LEFT JOIN vorna_mat__camara c ON c.id_camara = l.id_camara
  LEFT JOIN vorna_mat__material m ON m.codigo_material = p.codigo_material
  LEFT JOIN vorna_mat__familia f ON f.codigo_familia = m.codigo_familia
  LEFT JOIN vorna_mat__grupo g ON g.codigo_grupo = m.codigo_grupo AND g.codigo_familia = f.codigo_familia
  LEFT JOIN vorna_pcp__item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp
  LEFT JOIN vorna_ven__item_lote_devolucao ild ON ild.id_item_lote_devolucao = l.id_item_lote_devolucao
  LEFT JOIN vorna_ven__boletim_ocorrencia_dev_item bi ON bi.id_boletim_ocorrencia_dev_item = ild.id_boletim_ocorrencia_dev_item
  LEFT JOIN vorna_ven__boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = bi.id_boletim_ocorrencia_dev
  LEFT JOIN vorna_fin__cliente cl ON cl.codigo_cliente = bo.codigo_cliente
  LEFT JOIN vorna_ven__item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
  LEFT JOIN vorna_ven__recepcao_produto rp ON rp.id_recepcao_produto = ir.id_recepcao_produto
  LEFT JOIN vorna_ven__entidade en ON en.id_entidade = rp.id_entidade
  LEFT JOIN vorna_mat__endereco_almoxarifado e ON e.id_endereco_almoxarifado = l.id_endereco_almoxarifado
  LEFT JOIN vorna_pcp__quarteio q ON q.id_lote_entrada = l.id
  LEFT JOIN vorna_pec__registro_abate r ON r.id_registro_abate = q.id_registro_abate
  LEFT JOIN vorna_pec__lote_abate lo ON lo.id_lote_abate = r.id_lote_abate
  LEFT JOIN vorna_pec__carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
)";

// Separation-lot rows per label: the pre-label chain down to the slaughter
// destination, every link required.
const char* const kSeparationLots = R"(
SELECT pa.id_lote_entrada, COUNT(*)
  FROM vorna_pcp__producao_automatica pa
  JOIN vorna_pcp__pre_etiqueta t ON t.id_pre_etiqueta = pa.id_pre_etiqueta
  JOIN vorna_pcp__lote_separacao s ON s.id_lote_separacao = t.id_lote_separacao
  JOIN vorna_pcp__item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp AND it.sequencial_produto = t.sequencial_produto
  JOIN vorna_ven__ordem_venda ov ON ov.id_ordem_venda = it.id_ordem_venda
  JOIN vorna_pec__destino_abate d ON d.id_destino_abate = ov.id_destino_abate
  JOIN vorna_pcp__lote_entrada l ON l.id = pa.id_lote_entrada AND l.sequencial_produto = t.sequencial_produto
 GROUP BY pa.id_lote_entrada
)";

// Prepares the SELECT and calls back once per row. The Row handed over is the live statement,
// valid only during the callback, so callers must copy out what they need.
void forEachRow(sqlite3* db, const char* sql, const std::function<void(Row)>& each)
{
    sqlite3_stmt* s = nullptr;
    // A failed prepare throws with SQLite's own message, so a missing table or column does not
    // pass for an empty stock.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot read the labels: ") + sqlite3_errmsg(db));
    while (sqlite3_step(s) == SQLITE_ROW)
        each(s);
    sqlite3_finalize(s);
}

Opt nomenclatureCode(sqlite3* db, const Opt& id)
{
    static QHash<qint64, qint64> codes;
    static sqlite3* loadedFor = nullptr;
    if (loadedFor != db) {
        codes.clear();
        forEachRow(db, "SELECT id_nomenclatura_abate, codigo_nomenclatura FROM vorna_pec__nomenclatura_abate",
                   [](Row r) { codes.insert(sqlite3_column_int64(r, 0), sqlite3_column_int64(r, 1)); });
        loadedFor = db;
    }
    // A null id and an id without a row both give no value; readLabel turns that into 0.
    if (id && codes.contains(*id))
        return codes.value(*id);
    return std::nullopt;
}

// Turns one row of kLabels into a label, resolving what the statements derive from joins:
// existence flags, supplier, nomenclature and quality. The indexes follow the SELECT, so a column
// added in its middle shifts those after it; new ones are easiest to append.
Label readLabel(sqlite3* db, Row r)
{
    Label l;
    l.id = sqlite3_column_int64(r, 0);
    l.tipo = orEmpty(optText(r, 1));
    l.classe = optText(r, 2);
    l.especie = optText(r, 3);
    l.cancelado = optInt(r, 4);
    l.expedido = optInt(r, 5);
    l.bloqueado = optInt(r, 6);
    l.liberadoEntrada = optInt(r, 7);
    l.liberadoSaida = optInt(r, 8);
    l.produto = sqlite3_column_int64(r, 9);
    l.codigoProduto = orEmpty(optText(r, 10));
    l.peso = optReal(r, 11);
    l.quantidade = optReal(r, 12);
    l.saida = optReal(r, 13);
    l.numeroCaixa = optInt(r, 14);
    l.sif = optInt(r, 15);
    l.contrato = optInt(r, 16);
    l.camara = optInt(r, 17);
    l.endereco = optInt(r, 18);
    l.pallet = optInt(r, 19);
    l.linha = optInt(r, 20);
    l.conservacao = optInt(r, 21);
    l.loteAbate = optInt(r, 22);
    // The three dates are read without a null check, so a null date would arrive as day 0. The
    // exit date above stays optional because its absence has a meaning in base-date mode.
    l.producao = sqlite3_column_double(r, 23);
    l.etiqueta = sqlite3_column_double(r, 24);
    l.validade = sqlite3_column_double(r, 25);
    l.almoxarifado = sqlite3_column_int64(r, 26);
    // Null when the left join finds no warehouse; the statement definitions use that as their join
    // test.
    l.empresa = optInt(r, 27);
    l.codigoCamara = optInt(r, 28);
    l.naoDisponivelVenda = optInt(r, 29);
    // The subquery counts the matching line rows, so a product whose line id points nowhere is
    // told apart from one whose line exists, without the count multiplying the label rows.
    l.linhaExiste = sqlite3_column_int64(r, 30) > 0;
    l.conservacaoExiste = sqlite3_column_int64(r, 31) > 0;
    // Set as a pair or left empty as a pair, since the group's join depends on the family as well.
    if (!isNull(r, 32) && !isNull(r, 33)) {
        l.familia = optInt(r, 32);
        l.grupo = optInt(r, 33);
    }
    l.rastreabilidade = optText(r, 34);
    // The supplier column: the returning client for a return, else the
    // receipt's entity when there is one above 0.
    if (l.especie == QStringLiteral("DEV")) {
        // A return takes its supplier only when it has a return item. Otherwise the supplier stays
        // empty, even if the label also carries a receipt.
        if (!isNull(r, 39))
            l.fornecedor = orEmpty(optInt(r, 35)) + "  " + orEmpty(optText(r, 36));
    } else if (optInt(r, 37).value_or(0) > 0) {
        l.fornecedor = orEmpty(optInt(r, 37)) + "  " + orEmpty(optText(r, 38));
    }
    l.codigoEndereco = optInt(r, 40);
    // The half of the carcass, null when the label has no quartering row.
    const Opt banda = optInt(r, 41);
    // Type G labels carry their own nomenclature and quality. The others get theirs from the
    // slaughter record reached through the quartering, so this branch and the next read different
    // columns.
    if (l.tipo == QStringLiteral("G")) {
        l.nomenclatura = nomenclatureCode(db, optInt(r, 44)).value_or(0);
        // The id counts only if its quality row exists, as an inner join would demand.
        if (sqlite3_column_int64(r, 48) > 0)
            l.qualidade = optInt(r, 46);
    } else {
        const Opt a = optInt(r, 42), b = optInt(r, 43);
        // Half 1, or no half at all, uses the first nomenclature. Any other half uses the second
        // and falls back to the first when the second is null: half 2 with ids 5 and null looks up
        // 5. A lookup that fails gives 0.
        l.nomenclatura = (banda.value_or(1) == 1 ? nomenclatureCode(db, a) : nomenclatureCode(db, b ? b : a)).value_or(0);
        // The classification statement reads halves 1 (or ungraded) and 2.
        if (sqlite3_column_int64(r, 47) > 0 && (banda.value_or(1) == 1 || banda == 2))
            l.qualidade = optInt(r, 45);
    }
    return l;
}

// Fifteen significant digits give whole numbers no decimal part, 45000 becoming "45000", and hide
// the last-digit noise of doubles. Both sides build their keys with this, so a change here keeps
// them equal.
QString num(double v) { return QString::number(v, 'g', 15); }

// Sums of doubles depend on the order of adding, and the database and this code add in different
// orders, hence a tolerance and not equality.
bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

} // namespace

// Box counts must match exactly, weights and pieces within the tolerance. The row count is part of
// the comparison so that a group split over two result rows fails even when its sums are right.
bool Totals::operator==(const Totals& o) const
{
    return caixas == o.caixas && caixasEnd == o.caixasEnd && near(peso, o.peso) && near(pesoEnd, o.pesoEnd)
        && near(pecas, o.pecas) && near(pecasEnd, o.pecasEnd) && rows == o.rows;
}

std::ostream& operator<<(std::ostream& os, const Totals& t)
{
    return os << "{caixas " << t.caixas << " (end " << t.caixasEnd << "), peso " << t.peso << " (end " << t.pesoEnd
              << "), pecas " << t.pecas << " (end " << t.pecasEnd << "), rows " << t.rows << "}";
}

QString keyText(const OptReal& v) { return v ? num(*v) : QStringLiteral("-"); }
// Null and empty text share the "-" mark, the same one cellKey gives, so the two sides agree on a
// missing value.
QString keyText(const OptText& v) { return v && !v->isEmpty() ? *v : QStringLiteral("-"); }

SummaryStock SummaryStock::load(sqlite3* db)
{
    SummaryStock stock;
    // Read ahead of the labels and joined by id in memory, so separation lots do not multiply the
    // label rows. A label not found gets 0, which expected() treats as falling out of the
    // statement.
    QHash<qint64, int> lots;
    forEachRow(db, kSeparationLots, [&](Row r) { lots.insert(sqlite3_column_int64(r, 0), sqlite3_column_int(r, 1)); });
    forEachRow(db, kLabels, [&](Row r) {
        Label l = readLabel(db, r);
        l.lotesSeparacao = lots.value(l.id);
        stock.labels_.append(l);
    });
    stock.codes_ = PlantCodes::load(db);
    return stock;
}

// Decides whether a label passes the filters, stopping at the first that fails. The label's type
// picks a branch with its own class, release and age rules, then the common filters apply. The
// joins are not checked here: expected() asks the definition's key for those.
bool SummaryStock::selected(const Label& l, const SummaryDefinition& s, const Reading& f, double today) const
{
    const bool carcass = s.name == QLatin1String("qryLinhaAbate");
    const bool base = f.dataBase.has_value();
    // A null never matches a list, as in SQL. The list is dereferenced unchecked, so callers test
    // that the filter is set before calling this.
    auto in = [](const Opt& v, const std::optional<QList<qint64>>& list) { return v && list->contains(*v); };

    bool packingApplies = true;
    if (l.tipo == QLatin1String("E")) {
        const QString c = l.classe.value_or(QString());
        // A label of type E needs its class switched on; a null class becomes empty text and
        // matches none. The carcass statement accepts only CCO, whatever the other three switches
        // say.
        const bool classOk = carcass ? (c == "CCO" && f.tendal)
                                     : ((c == "CCO" && f.tendal) || (c == "CSO" && f.desossa)
                                        || (c == "MIU" && f.miudo) || (c == "SUB" && f.subProduto));
        if (!classOk)
            return false;
        // Age is counted in whole days with both limits included: a clock of 45000.4 and
        // production on 44990 give 10, which passes a range of 10 to 20 and fails one of 11 to 20.
        if (std::floor(today) - std::floor(l.producao) < f.diaIni || std::floor(today) - std::floor(l.producao) > f.diaFim)
            return false;
    } else if (l.tipo == QLatin1String("G") && s.tendalBranch) {
        // The single switch for type G labels; their class is not looked at.
        if (!f.tendal)
            return false;
        // Outside base-date mode only labels released in and not out; in it
        // the flags must merely be there (null never compares equal).
        const bool baseForBranch = base && !carcass; // the run gives that statement no FILTRA_DATA_BASE
        // A null flag is refused in both modes; only the demand for the value 1 is lifted by the
        // base date.
        if (!l.liberadoEntrada || (!baseForBranch && *l.liberadoEntrada != 1))
            return false;
        if (!l.liberadoSaida || ((carcass || !baseForBranch) && *l.liberadoSaida != 0))
            return false;
        const double day = std::floor(today);
        // The two forms differ when production carries an hour. With today at 45000 and a range
        // starting at 0, production at 45000.5 fails the range form, being later than 45000, but
        // passes the day-difference form, where the floor makes the age 0.
        const bool aged = s.tendalAgeRange ? (l.producao >= day - f.diaFim && l.producao <= day - f.diaIni)
                                           : (day - std::floor(l.producao) >= f.diaIni && day - std::floor(l.producao) <= f.diaFim);
        if (!aged)
            return false;
        // For type G labels in the carcass statement the packing period is ignored further down;
        // in the others it still applies.
        packingApplies = !carcass;
    } else {
        // Reached by types other than E and G, and by type G where the statement has no branch for
        // it.
        return false;
    }
    // An empty optional compares unequal to 0, so a label with a null flag is dropped too, just as
    // a null fails an equality in SQL.
    if (!base && (l.cancelado != 0 || l.expedido != 0))
        return false;
    // The code is stored as text but compared as a number, so "00123" matches 123. Text that is
    // not a number converts to 0 and cannot match, since 0 means no filter.
    if (f.produto != 0 && l.codigoProduto.toDouble() != f.produto)
        return false;
    if (f.sifs && !in(l.sif, f.sifs))
        return false;
    // Value 1 keeps labels whose blocked flag is 0 and value 2 those whose flag is 1, so a null
    // flag fails both; value 0 lets each through.
    if (f.producaoBloqueada == 1 && l.bloqueado != 0)
        return false;
    if (f.producaoBloqueada == 2 && l.bloqueado != 1)
        return false;
    if (f.empresa > 0 && l.empresa != f.empresa)
        return false;
    if (f.linha > 0 && l.linha != f.linha)
        return false;
    if (f.contrato == -1 && l.contrato)
        return false;
    if (f.contrato >= 1 && l.contrato != f.contrato)
        return false;
    if (f.camara == -1 && l.camara)
        return false;
    // The filter holds the chamber's code, not its id, so it is compared with the joined code,
    // while the -1 case above looks at the label's own chamber id.
    if (f.camara >= 1 && l.codigoCamara != f.camara)
        return false;
    // The period includes its start and excludes its end, so a single day 45000 is given as 45000
    // to 45001. The packing period below works the same way.
    if (f.periodo && (l.producao < f.periodo->first || l.producao >= f.periodo->second))
        return false;
    if (packingApplies && f.embalagem && (l.etiqueta < f.embalagem->first || l.etiqueta >= f.embalagem->second))
        return false;
    if (f.almoxarifado > 0 && l.almoxarifado != f.almoxarifado)
        return false;
    if (f.especies && !(l.especie && f.especies->contains(*l.especie)))
        return false;
    if (f.mix && !f.mix->contains(l.produto))
        return false;
    if (f.lotes && !in(l.loteAbate, f.lotes))
        return false;
    // In stock at the base moment means labelled by then and not yet gone. With base 45000.5, a
    // label of 44999 that left at 45000.75 counts, one that left at exactly 45000.5 does not, and
    // one with no exit does.
    if (base && !((!l.saida || *l.saida > *f.dataBase) && l.etiqueta <= *f.dataBase))
        return false;
    if (f.conservacao > 0 && l.conservacao != f.conservacao)
        return false;
    // A null flag counts as available, so labels outside any chamber pass.
    if (f.disponivelVenda && l.naoDisponivelVenda.value_or(0) != 0)
        return false;
    return true;
}

// Builds the independent answer: filter, then key, then multiplicity, then totals. The result has
// the same shape as that of actual(), so a test can compare the two maps directly.
Groups SummaryStock::expected(const SummaryDefinition& s, const Reading& f, double today) const
{
    Groups groups;
    for (const Label& l : labels_) {
        if (!selected(l, s, f, today))
            continue;
        const auto key = s.key(l, f, today);
        if (!key)
            continue;
        const int times = s.multiplicity(l);
        // Must come before the group is looked up, because the lookup creates it; a label counted
        // zero times would otherwise leave an empty group the database does not return.
        if (times == 0)
            continue;
        Totals& t = groups[*key];
        // Set, not counted: however many labels fall in a group, the statement should return a
        // single row for it.
        t.rows = 1;
        const double peso = l.peso.value_or(0) * times;
        const double pecas = l.quantidade.value_or(0) * times;
        t.caixas += times;
        t.peso += peso;
        t.pecas += pecas;
        // Addressed here means that the label has a chamber; its address within the chamber plays
        // no part.
        if (s.addressed && l.camara) {
            t.caixasEnd += times;
            t.pesoEnd += peso;
            t.pecasEnd += pecas;
        }
    }
    return groups;
}

namespace {

// Gives a result cell the same text the definitions give a label's value. Dates become day numbers
// first, so that a date column meets the plain doubles read by readLabel.
QString cellKey(db::Query& q, const QString& column)
{
    const db::Value v = q.fieldByName(column).value();
    switch (v.kind()) {
    case db::Value::Kind::Null: return QStringLiteral("-");
    case db::Value::Kind::Text: return v.toText().isEmpty() ? QStringLiteral("-") : v.toText();
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime: return num(v.toDayNumber());
    default: return num(v.toFloat());
    }
}

double cell(db::Query& q, const QString& column)
{
    const db::Value v = q.fieldByName(column).value();
    // A null total reads as 0, which is what expected() holds when nothing was added to it.
    return v.isNull() ? 0 : v.toFloat();
}

} // namespace

// Reads an open query into the same map as expected(), starting from its first row, so it can be
// called again on the same result.
Groups actual(db::Query& q, const SummaryDefinition& s)
{
    Groups groups;
    for (q.first(); !q.eof(); q.next()) {
        QStringList key;
        for (const QString& c : s.keyColumns)
            key << cellKey(q, c);
        Totals& t = groups[key];
        // Rows with the same key are added together but still counted, so a group returned twice
        // shows rows 2 against the expected 1.
        ++t.rows;
        t.caixas += qint64(cell(q, "CAIXAS"));
        t.peso += cell(q, "PESO");
        t.pecas += cell(q, s.pecas);
        if (s.addressed) {
            // The not-addressed columns must make up the rest of each total.
            const QString pecasNao = s.pecas == "QTD_PC" ? "QTD_PC_NAO_END" : "QTDE_NAO_ENDERECADAS";
            t.caixasEnd += qint64(cell(q, "CAIXAS_END"));
            t.pesoEnd += cell(q, "PESO_END");
            t.pecasEnd += cell(q, s.pecasEnd);
            // Checks the split within a single row: 10 boxes with 4 addressed need 6 not
            // addressed. Comparing the groups would not reveal an error there, since Totals has no
            // place for the not-addressed figures.
            if (qint64(cell(q, "CAIXAS_NAO_END")) + qint64(cell(q, "CAIXAS_END")) != qint64(cell(q, "CAIXAS"))
                || !near(cell(q, "PESO_NAO_END") + cell(q, "PESO_END"), cell(q, "PESO"))
                || !near(cell(q, pecasNao) + cell(q, s.pecasEnd), cell(q, s.pecas)))
                t.rows += 1000; // shows as a row mismatch in the comparison
        }
    }
    return groups;
}

} // namespace stocktest
