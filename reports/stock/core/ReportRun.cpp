// The report run: the checks, the value lists, the base-date guard, then the
// variant of the break with its main statement bound and open. Every query
// of the run lives on the stack or in the prepared report, so none outlives
// the path that created it.
#include "reports/stock/core/ReportRun.h"

#include "reports/stock/core/Binding.h"
#include "reports/stock/core/FieldText.h"
#include "reports/stock/core/RunChecks.h"
#include "reports/stock/core/ValueLists.h"

#include "module/data/QueryHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ReadSnapshot.h"

#include <stdexcept>

namespace stock {

namespace {

db::Value number(double v) { return db::Value::fromFloat(v); }
// Statements receive a check box as the number 1 or 0.
db::Value flag(bool v) { return db::Value::fromFloat(v ? 1 : 0); }

// Holds one run's statements together with its own copies of the filters and state. The statements
// are given pointers to those members and to main_, so the object must stay where it was built; it
// is created on the heap and handed on by pointer. Construction only prepares, and open() must
// follow before rows are read.
class PreparedVariant final : public PreparedReport {
public:
    PreparedVariant(db::Database& database, const StockFilters& filters, const RunState& state, const Variant& variant,
                    std::unique_ptr<db::ReadSnapshot> snapshot)
        : filters_(filters), state_(state), variant_(variant), snapshot_(std::move(snapshot)), main_(&database),
          analytic_(&database), addressed_(&database)
    {
        // The addresses are those of the members, not of the constructor's arguments, because the
        // statements are opened again after the constructor has returned. The main statement has
        // no summary above it, hence the null.
        prepareStatement(main_, QString::fromLatin1(variant.mainQuery), {&filters_, &state_, nullptr});
        const bool analytic = filters_.rgTipoRelatorio == Analitico;
        // A label list is given main_ as its summary, since its keys come from the current row
        // there. The flag makes analyticList() return null when no list was prepared.
        if (analytic && variant.analyticList) {
            prepareStatement(analytic_, QString::fromLatin1(variant.analyticList), {&filters_, &state_, &main_});
            hasAnalytic_ = true;
        }
        // Needs all three: the analytic type, the grouping option and a variant that has such a
        // list. Otherwise addressedList() returns null.
        if (analytic && filters_.chkAgruparEnderecadas && variant.addressedList) {
            prepareStatement(addressed_, QString::fromLatin1(variant.addressedList), {&filters_, &state_, &main_});
            hasAddressed_ = true;
        }
    }

    const StockFilters& filters() const override { return filters_; }
    const RunState& state() const override { return state_; }
    const Variant& variant() const override { return variant_; }
    Layout layout() const override { return layoutFor(variant_, filters_.rgTipoRelatorio); }
    db::Query& mainQuery() override { return main_; }
    db::Query* analyticList() override { return hasAnalytic_ ? &analytic_ : nullptr; }
    db::Query* addressedList() override { return hasAddressed_ ? &addressed_ : nullptr; }
    // Call after the main statement has moved to another row. Closing and opening again makes each
    // list take its keys from the new row; lists that were not prepared are skipped.
    void reopenLists() override
    {
        for (db::Query* list : {analyticList(), addressedList()}) {
            if (list) {
                list->close();
                list->open();
            }
        }
    }
    // Releases the snapshot before the report itself goes; a second call does nothing.
    void endSnapshot() override { snapshot_.reset(); }

    // Steps 12.1 to 12.3: the run's parameters by name, then the open that
    // runs the statement's handler.
    void open()
    {
        main_.close();
        bindRunParameters();
        main_.open();
    }

private:
    void bindRunParameters()
    {
        if (variant_.parameters == RunParameters::None)
            return;
        const StockFilters& f = filters_;
        // The variant's own list decides what is bound, so the calls below can name every
        // parameter without testing the variant. Under CarcassOnly, for example, P_DESOSSA is
        // passed to set() and ignored. The values are worked out either way, including the product
        // code's.
        const QStringList names = runParameterNames(variant_.parameters);
        auto set = [this, &names](const char* name, const db::Value& v) {
            if (names.contains(QLatin1String(name)))
                main_.setParam(QString::fromLatin1(name), v);
        };
        set("P_CODIGO_PRODUTO", productCodeValue(main_.database(), f.EdtProduto));
        set("P_CODIGO_EMPRESA", codeValue(f.edt_empresa));
        set("P_LINHA", number(state_.v_sequencialLinha));
        set("P_CAMARA", codeValue(f.edCamara));
        set("P_CONTRATO", codeValue(f.edContrato));
        // Bound also with "Data Produção" off: edits never filled give null.
        set("P_DATA_INICIAL", dateValue(f.DT_Inicial));
        set("P_DATA_FINAL", periodEndValue(f.DT_Final));
        set("P_DIA_ESTOQUE_INI", number(f.EdtDiasEstoqueIni.value()));
        set("P_DIA_ESTOQUE_FIM", number(f.EdtDiasEstoqueFim.value()));
        set("P_TENDAL", flag(f.chkTendal));
        set("P_DESOSSA", flag(f.chkDesossa));
        set("P_MIUDO", flag(f.chkMiudos));
        set("P_SUBPRODUTO", flag(f.chkSubProduto));
        set("FILTRA_SIF", flag(state_.vUtilizaFiltroSIF));
        set("FILTRA_PROD_BLOQ", number(f.grpbxProducaoBloqueada));
        set("DATA_BASE", f.edtDataBase && f.edtDataBase->isValid()
                             ? db::Value::fromDateTime(db::dayNumberFromDate(*f.edtDataBase))
                             : db::Value());
        set("P_ID_TIPO_CONSERVACAO", codeValue(f.edtConservacao));
        set("FILTRA_DATA_BASE", flag(state_.vUtilizaFiltroDataBase));
        set("AGRUPA_SIF", number(variant_.agrupaSif));
        set("AGRUPA_VALIDADE", number(variant_.agrupaValidade));
    }

    StockFilters filters_;
    RunState state_;
    // Held by reference, not copied, so the variant must outlive the report.
    const Variant& variant_;
    // Before the statements: it ends after they have closed.
    std::unique_ptr<db::ReadSnapshot> snapshot_;
    // Members are destroyed in reverse order, so the two lists, which point at main_, go before it
    // does.
    db::Query main_;
    db::Query analytic_;
    db::Query addressed_;
    bool hasAnalytic_ = false;
    bool hasAddressed_ = false;
};

std::unique_ptr<PreparedReport> openSnapshotVariant(db::Database& database, const StockFilters& filters,
                                                    const RunState& state, std::unique_ptr<db::ReadSnapshot> snapshot)
{
    auto prepared = std::make_unique<PreparedVariant>(database, filters, state, variantFor(filters.cmbQuebra),
                                                      std::move(snapshot));
    // If opening throws, the unique_ptr destroys the half-open report, which closes its statements
    // and then ends the snapshot.
    prepared->open();
    return prepared;
}

} // namespace

QStringList runParameterNames(RunParameters parameters)
{
    if (parameters == RunParameters::None)
        return {};
    // The full list has 18 names. CarcassOnly takes 4 away and leaves 14, keeping DATA_BASE
    // although FILTRA_DATA_BASE goes; WithGrouping adds 2 and makes 20.
    QStringList names{"P_CODIGO_PRODUTO", "P_CODIGO_EMPRESA", "P_LINHA",     "P_CAMARA",     "P_CONTRATO",
                      "P_DATA_INICIAL",   "P_DATA_FINAL",     "P_DIA_ESTOQUE_INI", "P_DIA_ESTOQUE_FIM",
                      "P_TENDAL",         "P_DESOSSA",        "P_MIUDO",     "P_SUBPRODUTO", "FILTRA_SIF",
                      "FILTRA_PROD_BLOQ", "DATA_BASE",        "P_ID_TIPO_CONSERVACAO", "FILTRA_DATA_BASE"};
    if (parameters == RunParameters::CarcassOnly)
        for (const char* n : {"P_DESOSSA", "P_MIUDO", "P_SUBPRODUTO", "FILTRA_DATA_BASE"})
            names.removeAll(QLatin1String(n));
    if (parameters == RunParameters::WithGrouping)
        names << "AGRUPA_SIF" << "AGRUPA_VALIDADE";
    return names;
}

// The order of the steps matters: check, write the value lists, take the snapshot, guard the base
// date, then open the variant. Filters and state are passed by reference because the checks may
// change them, and the caller sees those changes even when the run is refused.
RunOutcome runReport(StockFilters& filters, RunState& state, const RunEnvironment& environment)
{
    if (!environment.database)
        throw std::invalid_argument("runReport: no database");
    db::Database& database = *environment.database;
    // A new run reads a new moment; the lists below are written outside any.
    database.endReadSnapshot();

    const double today = module::DataServidor(database);
    // Passed as a function so that checkFilters() decides whether the line has to be looked up.
    auto lineKey = [&database](const QString& code) {
        return module::ValorCampo(database, QStringLiteral("VORNA_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                  QStringLiteral("CODIGO_LINHA"), QString(), code);
    };
    // Comes before the value lists, so a run refused here has written none.
    if (auto refused = checkFilters(filters, state, today, lineKey))
        return *refused;

    // Written before the snapshot is taken, so the statements that read under it can find these
    // rows.
    writeValueLists(database, filters, state, environment.warn);
    // Written: from here to the last page the run reads one moment.
    auto snapshot = std::make_unique<db::ReadSnapshot>(database);
    if (auto refused = checkBaseDate(database, filters, state))
        return *refused;

    // Tested only now, so a run without a break still goes through the checks and the base-date
    // guard, and their refusals come first.
    if (filters.cmbQuebra == Break::None)
        return NothingToShow{};
    // Ownership of the snapshot moves into the report, which keeps it until endSnapshot() or its
    // own destruction. On the earlier returns the local pointer ends it.
    std::unique_ptr<PreparedReport> prepared = openSnapshotVariant(database, filters, state, std::move(snapshot));
    const Variant& variant = prepared->variant();
    // Only a variant with a message refuses an empty result; the others return a report without
    // rows. A refusal destroys the prepared report on the way out, and its snapshot with it.
    if (variant.noRowMessage && prepared->mainQuery().eof())
        return Refusal{QString::fromUtf8(variant.noRowMessage), variant.noRowBox, QString()};
    return prepared;
}

// Opens the break's variant directly, without the checks, the value lists or the base-date guard.
// The caller must supply a state already filled in, since the line key and list flags are bound
// from it.
std::unique_ptr<PreparedReport> openVariant(db::Database& database, const StockFilters& filters, const RunState& state)
{
    return openSnapshotVariant(database, filters, state, std::make_unique<db::ReadSnapshot>(database));
}

} // namespace stock
