/*
 * Turns the texts, switches and dates of the filter panel into plain numbers, lists and day ranges
 * from which expected results can be computed. PlantCodes::load has to run first, because
 * readFilters resolves the line and mix codes through the two tables it reads from SQLite. Text
 * that is not a number becomes 0, the same as an empty field, while a list or period that is not
 * in force stays an empty optional, so that "no filter" and "a filter without members" remain
 * different things.
 */
#include "tests/reports/stock/core/support/FilterReading.h"

#include "platform/db/Value.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace stocktest {

namespace {

// A blank or unreadable text gives 0: " 12 " reads as 12, "abc" as 0.
qint64 code(const QString& text) { return text.trimmed().toLongLong(); }

QStringList nonBlankLines(const QString& memo)
{
    QStringList lines;
    // The two-character line end stands first in the pattern so that it counts as one break. Lines
    // are returned untrimmed; blank ones are dropped.
    for (const QString& line : memo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// A list is in force when it has a line; lines that are no whole number
// add no member.
std::optional<QList<qint64>> numberList(const QString& memo)
{
    const QStringList lines = nonBlankLines(memo);
    if (lines.isEmpty())
        return std::nullopt;
    // "7001" followed by "abc" gives the one member 7001. "abc" alone gives an empty list that is
    // still in force, unlike a blank memo, which gives no list.
    QList<qint64> members;
    for (const QString& line : lines) {
        bool ok = false;
        const qint64 v = line.trimmed().toLongLong(&ok);
        if (ok)
            members << v;
    }
    return members;
}

std::optional<std::pair<double, double>> period(bool on, const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // The switch and both dates are needed; with one date missing the period is ignored as a
    // whole.
    if (!on || !from || !to)
        return std::nullopt;
    return std::pair{dayOf(*from), dayOf(to->addDays(1))};
}

} // namespace

double dayOf(const QDate& date) { return db::dayNumberFromDate(date); }

PlantCodes PlantCodes::load(sqlite3* db)
{
    PlantCodes codes;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT codigo_linha, sequencial_linha FROM vorna_ven__linha", -1, &s, nullptr);
    // The text SQLite hands out is valid only until the next step, so it is copied into a QString
    // at once.
    while (sqlite3_step(s) == SQLITE_ROW)
        codes.lineByCode.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                                sqlite3_column_int64(s, 1));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT id_produto_mix, sequencial_produto FROM vorna_ven__produto_mix_item", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        codes.mixItems[sqlite3_column_int64(s, 0)] << sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    return codes;
}

Reading readFilters(const stock::StockFilters& f, const PlantCodes& codes)
{
    Reading r;
    r.empresa = code(f.edt_empresa.text());
    const QString line = f.edLinha.text().trimmed();
    // An empty text or "0" means every line. A code the plant does not know becomes -999, to keep
    // it apart from that 0.
    r.linha = line.isEmpty() || line == QLatin1String("0") ? 0 : codes.lineByCode.value(line, -999);
    r.contrato = code(f.edContrato.text());
    r.camara = code(f.edCamara.text());
    r.almoxarifado = code(f.Edt_Almoxarifado.text());
    r.conservacao = code(f.edtConservacao.text());
    r.produto = f.EdtProduto.text().trimmed().toDouble();
    r.periodo = period(f.Chk_Periodo, f.DT_Inicial, f.DT_Final);
    r.embalagem = period(f.chk_dataEmbalagem, f.DT_EmbalagemInicio, f.DT_EmbalagemFim);
    r.disponivelVenda = f.chkListarSomenteCaixasDisponivel;
    r.lotes = numberList(f.memoLoteAbate);
    r.sifs = numberList(f.MemoSIF);
    const QStringList kinds = nonBlankLines(f.edtEspecieMovimento);
    if (!kinds.isEmpty())
        r.especies = kinds;
    // An empty or zero mix code takes the items of every mix. A code that names no mix leaves an
    // empty list, which is still in force.
    if (f.ckbMixProduto) {
        const qint64 mix = code(f.edtMixProduto.text());
        QList<qint64> items;
        for (auto it = codes.mixItems.begin(); it != codes.mixItems.end(); ++it)
            if (mix == 0 || it.key() == mix)
                items += it.value();
        r.mix = items;
    }
    // The base date counts only when its box is ticked and a date is given.
    if (f.ckbDataBase && f.edtDataBase)
        r.dataBase = dayOf(*f.edtDataBase);
    r.tendal = f.chkTendal;
    r.desossa = f.chkDesossa;
    r.miudo = f.chkMiudos;
    r.subProduto = f.chkSubProduto;
    r.diaIni = code(f.EdtDiasEstoqueIni.text());
    r.diaFim = code(f.EdtDiasEstoqueFim.text());
    r.producaoBloqueada = f.grpbxProducaoBloqueada;
    r.quebra = stock::breakIndex(f.cmbQuebra);
    // Any order other than by code reads as alphabetical.
    r.ordemAlfabetica = f.rgOrdenacao != stock::OrdemCodigo;
    r.tipoRelatorio = f.rgTipoRelatorio;
    r.agruparEnderecadas = f.chkAgruparEnderecadas;
    r.quebraSif = f.cmbQuebra == stock::Break::ProdutoSif;
    return r;
}

} // namespace stocktest
