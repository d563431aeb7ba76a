#include "reports/stock/core/FilterSetJson.h"

#include <QJsonValue>
#include <tuple>
#include <utility>

namespace stock {

namespace {

[[noreturn]] void wrongField(const char* name, const QString& expected)
{
    throw FilterSetError(QString::fromUtf8("O campo %1 não é %2.").arg(QLatin1String(name), expected));
}

// How each kind of field is written and read back.
QJsonValue put(const QString& v) { return v; }
void take(const QJsonValue& v, QString& out, const char* name)
{
    if (!v.isString())
        wrongField(name, QString::fromUtf8("um texto"));
    out = v.toString();
}

template<class T, T (*parse)(const QString&)>
QJsonValue put(const FieldValue<T, parse>& v)
{
    return v.text();
}
template<class T, T (*parse)(const QString&)>
void take(const QJsonValue& v, FieldValue<T, parse>& out, const char* name)
{
    // The text as typed: an empty code or one that is no number comes back
    // as it was, and the run judges it as it would the field's.
    if (!v.isString())
        wrongField(name, QString::fromUtf8("um texto"));
    out = FieldValue<T, parse>(v.toString());
}

QJsonValue put(bool v) { return v; }
void take(const QJsonValue& v, bool& out, const char* name)
{
    if (!v.isBool())
        wrongField(name, QString::fromUtf8("verdadeiro ou falso"));
    out = v.toBool();
}

QJsonValue put(const std::optional<QDate>& v)
{
    return v ? QJsonValue(v->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}
void take(const QJsonValue& v, std::optional<QDate>& out, const char* name)
{
    if (v.isNull()) {
        out.reset();
        return;
    }
    const QDate d = v.isString() ? QDate::fromString(v.toString(), Qt::ISODate) : QDate();
    if (!d.isValid())
        wrongField(name, QString::fromUtf8("uma data AAAA-MM-DD ou vazio"));
    out = d;
}

// The list indices each option takes.
std::pair<int, int> range(ProducaoBloqueada*) { return {Listar, SomenteBloqueadas}; }
std::pair<int, int> range(TipoRelatorio*) { return {Analitico, Sintetico}; }
std::pair<int, int> range(Ordenacao*) { return {OrdemCodigo, OrdemAlfabetica}; }
std::pair<int, int> range(Break*) { return {breakIndex(Break::None), kBreakCount - 1}; }

template<class E>
    requires std::is_enum_v<E>
QJsonValue put(E v)
{
    return int(v);
}
template<class E>
    requires std::is_enum_v<E>
void take(const QJsonValue& v, E& out, const char* name)
{
    const auto [low, high] = range(static_cast<E*>(nullptr));
    const double d = v.isDouble() ? v.toDouble() : low - 1;
    if (d != int(d) || d < low || d > high)
        wrongField(name, QString::fromUtf8("um número inteiro de %1 a %2").arg(low).arg(high));
    out = static_cast<E>(int(d));
}

template<class T>
struct Field {
    const char* name;
    T StockFilters::*member;
};
template<class T>
constexpr Field<T> field(const char* name, T StockFilters::*member)
{
    return {name, member};
}

using F = StockFilters;

// Every field of the filters, each once.
// clang-format off
const auto kFields = std::make_tuple(
    field("edt_empresa", &F::edt_empresa), field("Label4", &F::Label4),
    field("Edt_Almoxarifado", &F::Edt_Almoxarifado), field("lbl_AlmoxarifadoDescricao", &F::lbl_AlmoxarifadoDescricao),
    field("edLinha", &F::edLinha), field("lblLinha", &F::lblLinha),
    field("edCamara", &F::edCamara), field("lblCamara", &F::lblCamara),
    field("edContrato", &F::edContrato), field("lblContrato", &F::lblContrato),
    field("edtConservacao", &F::edtConservacao), field("txtConservacao", &F::txtConservacao),
    field("EdtProduto", &F::EdtProduto), field("Label8", &F::Label8),
    field("ckbMixProduto", &F::ckbMixProduto), field("edtMixProduto", &F::edtMixProduto),
    field("txtMixProduto", &F::txtMixProduto),
    field("MemoSIF", &F::MemoSIF),
    field("chkTendal", &F::chkTendal), field("chkDesossa", &F::chkDesossa),
    field("chkMiudos", &F::chkMiudos), field("chkSubProduto", &F::chkSubProduto),
    field("ckbDataBase", &F::ckbDataBase), field("edtDataBase", &F::edtDataBase),
    field("Chk_Periodo", &F::Chk_Periodo), field("DT_Inicial", &F::DT_Inicial), field("DT_Final", &F::DT_Final),
    field("chk_dataEmbalagem", &F::chk_dataEmbalagem),
    field("DT_EmbalagemInicio", &F::DT_EmbalagemInicio), field("DT_EmbalagemFim", &F::DT_EmbalagemFim),
    field("EdtDiasEstoqueIni", &F::EdtDiasEstoqueIni), field("EdtDiasEstoqueFim", &F::EdtDiasEstoqueFim),
    field("edtEspecieMovimento", &F::edtEspecieMovimento), field("memoLoteAbate", &F::memoLoteAbate),
    field("chkListarSomenteCaixasDisponivel", &F::chkListarSomenteCaixasDisponivel),
    field("grpbxProducaoBloqueada", &F::grpbxProducaoBloqueada),
    field("cmbQuebra", &F::cmbQuebra),
    field("Edt_Endereco", &F::Edt_Endereco), field("Lbl_Endereco", &F::Lbl_Endereco),
    field("Pnl_EstruturaEnderecoVisible", &F::Pnl_EstruturaEnderecoVisible),
    field("Edt_CamaraRua", &F::Edt_CamaraRua), field("Edt_CamaraColuna", &F::Edt_CamaraColuna),
    field("Edt_CamaraNivel", &F::Edt_CamaraNivel), field("Edt_CamaraApto", &F::Edt_CamaraApto),
    field("rgTipoRelatorio", &F::rgTipoRelatorio), field("rgOrdenacao", &F::rgOrdenacao),
    field("chkAgruparEnderecadas", &F::chkAgruparEnderecadas),
    field("V_Id_EnderecoAlmoxarifado", &F::V_Id_EnderecoAlmoxarifado), field("V_CodigoCamara", &F::V_CodigoCamara));
// clang-format on

template<class Fn>
void eachField(Fn&& fn)
{
    std::apply([&](const auto&... f) { (fn(f), ...); }, kFields);
}

} // namespace

QJsonObject filtersToJson(const StockFilters& f)
{
    QJsonObject json;
    eachField([&](const auto& x) { json.insert(QLatin1String(x.name), put(f.*(x.member))); });
    return json;
}

StockFilters filtersFromJson(const QJsonObject& json)
{
    StockFilters f;
    eachField([&](const auto& x) {
        const auto found = json.constFind(QLatin1String(x.name));
        if (found != json.constEnd())
            take(*found, f.*(x.member), x.name);
    });
    return f;
}

} // namespace stock
