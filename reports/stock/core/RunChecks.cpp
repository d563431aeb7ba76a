/*
 * Checks the report filters one after another and stops at the first that fails, handing back the
 * message, box type and focus field to show. On the way it changes its arguments: the upper stock
 * age is recomputed from the production start, and the production line's key goes into the run
 * state. An unknown line is thrown as a ConversionError instead of being returned as a refusal.
 */
#include "reports/stock/core/RunChecks.h"

#include "reports/stock/core/FieldText.h"

#include "platform/db/Value.h"

#include <cmath>

namespace stock {

namespace {

const char* const kMixRequired = "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.";
const char* const kCarcassOnly =
    "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.";
const char* const kProductionPeriod = "Período de Produção inválido!";
const char* const kPackingPeriod = "Período de Embalagem inválido!";
// Checked with no date, the base date would select no label at all and the
// user would read an empty report as an empty stock.
const char* const kBaseDate = "Data Base inválida!";
const char* const kAgeFromMissing =
    "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique.";
const char* const kAgeToMissing =
    "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.";
const char* const kAgeReversed = "ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de "
                                 "Dias Estoque Inicial. Por favor verifique.";

Refusal refusal(const char* message, BoxType box, const char* focus = "")
{
    return Refusal{QString::fromUtf8(message), box, QString::fromLatin1(focus)};
}

// A missing or invalid end counts as invalid, so the comparison sees two real dates. A period of a
// single day passes.
bool periodInvalid(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    if (!from || !to || !from->isValid() || !to->isValid())
        return true;
    return *to < *from;
}

} // namespace

std::optional<Refusal> checkFilters(StockFilters& f, RunState& state, double today,
                                    const std::function<db::Value(const QString&)>& lineKey)
{
    if (f.ckbMixProduto && f.edtMixProduto.isEmpty())
        return refusal(kMixRequired, BoxType::Warning);

    // The stock age follows the production start; a start still empty is
    // refused with the period below.
    if (f.Chk_Periodo && f.DT_Inicial && f.DT_Inicial->isValid()) {
        // The floor drops the time of day: a clock of 45000.7 and a start on day 44990 give 10
        // days. A start after today gives a negative age, which the range check at the end
        // compares like any other.
        const double days = std::trunc(std::floor(today) - db::dayNumberFromDate(*f.DT_Inicial));
        f.EdtDiasEstoqueFim = Number(days);
    }

    if (f.cmbQuebra == Break::ClassificacaoAbate
        && !(f.chkTendal && !f.chkDesossa && !f.chkMiudos && !f.chkSubProduto))
        return refusal(kCarcassOnly, BoxType::Warning);

    const QString line = f.edLinha.text().trimmed();
    // Blank and "0" both mean no line filter, kept as key 0. The trimmed text serves this test
    // alone; the lookup gets the field as typed.
    if (!line.isEmpty() && line != QLatin1String("0")) {
        const db::Value key = lineKey(f.edLinha.text());
        if (key.isNull())
            throw ConversionError(
                QStringLiteral("Linha de Produto não cadastrada: '%1'").arg(f.edLinha.text()).toStdString());
        state.v_sequencialLinha = key.toFloat();
    } else {
        state.v_sequencialLinha = 0;
    }

    if (f.Chk_Periodo && periodInvalid(f.DT_Inicial, f.DT_Final))
        return refusal(kProductionPeriod, BoxType::Error, "DT_Inicial");
    if (f.chk_dataEmbalagem && periodInvalid(f.DT_EmbalagemInicio, f.DT_EmbalagemFim))
        return refusal(kPackingPeriod, BoxType::Error, "DT_EmbalagemInicio");
    if (f.ckbDataBase && (!f.edtDataBase || !f.edtDataBase->isValid()))
        return refusal(kBaseDate, BoxType::Error, "edtDataBase");

    // Both bounds must be filled before their values are compared. Equal bounds pass, so 5 to 5
    // selects a single age.
    if (f.EdtDiasEstoqueIni.isEmpty())
        return refusal(kAgeFromMissing, BoxType::Warning, "EdtDiasEstoqueIni");
    if (f.EdtDiasEstoqueFim.isEmpty())
        return refusal(kAgeToMissing, BoxType::Warning, "EdtDiasEstoqueFim");
    if (f.EdtDiasEstoqueFim.value() < f.EdtDiasEstoqueIni.value())
        return refusal(kAgeReversed, BoxType::Warning, "EdtDiasEstoqueFim");
    return std::nullopt;
}

} // namespace stock
