// The host system's routines that the module calls: error wording,
// accounting inconsistencies, company permission, contract reference,
// product-code digits, traceability and separation-lot labels.
#include "hostdb/Formats.h"
#include "hostdb/RoutineCall.h"
#include "hostdb/Routines.h"
#include "hostdb/SqliteUtil.h"

#include <initializer_list>

namespace hostdb {

namespace {

void mensagemErro(RoutineCall& c)
{
    if (c.isNull(0))
        c.setNull();
    else
        c.setText(userErrorMessage(c.text(0)));
}

// Runs the statements in turn, as statements of the call; the first that
// fails stops the rest.
void runAll(Session& s, std::initializer_list<QString> statements)
{
    withInnerStatements(s, [&] {
        for (const QString& sql : statements)
            s.statements.statement(sql).run();
    });
}

// Records what the last failed accounting run found, replacing an earlier
// record so that a second call does not list it twice.
void gravaInconsistencia(RoutineCall& c)
{
    // ORDER BY rowid copies the errors in their rowid order. The source table is left as it is, so
    // repeating the call gives the same record.
    runAll(c.session(), {QStringLiteral("DELETE FROM vorna_fis__inconsistencia_contabilizacao"),
                         QStringLiteral("INSERT INTO vorna_fis__inconsistencia_contabilizacao "
                                        "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                        "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                                        "FROM vorna_fis__ctb_online_erro ORDER BY rowid")});
    // Called for its effect only; as an SQL function it still has to give a result, hence the
    // null.
    c.setNull();
}

// Both tables have to be emptied: with ctb_online_erro left filled, the next gravaInconsistencia
// would bring the old errors back.
void zeraInconsistencia(RoutineCall& c)
{
    runAll(c.session(), {QStringLiteral("DELETE FROM vorna_fis__inconsistencia_contabilizacao"),
                         QStringLiteral("DELETE FROM vorna_fis__ctb_online_erro")});
    c.setNull();
}

QString currentUser(Session& s)
{
    // host_user() decides; run it as SQL so both paths stay one rule.
    return withInnerStatements(s, [&] {
        Statement q = s.statements.statement(QStringLiteral("SELECT host_user()"));
        return q.step() ? q.text(0) : QString();
    });
}

// Answers 1 or 0 and not null, so a caller can compare the result directly. A null company is
// refused without a query.
void permissaoEmpresa(RoutineCall& c)
{
    const auto company = c.number(0);
    if (!company) {
        c.setInteger(0);
        return;
    }
    Session& s = c.session();
    const QString user = currentUser(s);
    const bool allowed = withInnerStatements(s, [&] {
        Statement q = s.statements.statement(QStringLiteral(
            "SELECT 1 FROM vorna__usuario_empresa WHERE usuario = ? AND codigo_empresa = ?"));
        q.bind(1, user).bind(2, *company);
        // The row's existence is the whole answer; its content is not read.
        return q.step();
    });
    c.setInteger(allowed ? 1 : 0);
}

// A null id returns null before any query. An id that matches no order passes a null QString to
// setText instead.
void numeroReferenciaCliente(RoutineCall& c)
{
    const auto id = c.number(0);
    if (!id) {
        c.setNull();
        return;
    }
    Session& s = c.session();
    const QString reference = withInnerStatements(s, [&] {
        Statement q = s.statements.statement(QStringLiteral(
            "SELECT numero_referencia_cliente FROM vorna_ven__ordem_venda WHERE id_ordem_venda = ?"));
        q.bind(1, *id);
        return q.step() ? q.text(0) : QString();
    });
    c.setText(reference);
}

void soNumero(RoutineCall& c)
{
    if (c.isNull(0))
        c.setNull();
    else
        c.setText(digitsOnly(c.text(0)));
}

// Cached: the routine runs once per label row in the traceability report.
std::optional<QString> traceabilityMask(Session& s, qint64 company)
{
    // The lookup follows this call, so that it sees the map as the refresh leaves it.
    refreshCaches(s);
    auto it = s.masks.constFind(company);
    if (it != s.masks.constEnd())
        return *it;
    const std::optional<QString> mask = withInnerStatements(s, [&]() -> std::optional<QString> {
        Statement q = s.statements.statement(QStringLiteral(
            "SELECT mascara_rastreabilidade FROM vorna_pcp__parametros WHERE codigo_empresa = ?"));
        q.bind(1, company);
        if (q.step() && !q.isNull(0))
            return q.text(0);
        return std::nullopt;
    });
    // The absence of a mask is stored too: a company with no parameters row, or with a null mask,
    // gets nullopt here and is not queried again for each label.
    s.masks.insert(company, mask);
    return mask;
}

// Argument 0 is the company and argument 1 the code. Only a null code gives null; with a null
// company or no mask, applyTraceabilityMask receives an empty mask and returns the code unchanged.
void reformataCodRastreabilidade(RoutineCall& c)
{
    if (c.isNull(1)) {
        c.setNull();
        return;
    }
    const QString code = c.text(1);
    const auto company = c.number(0);
    const auto mask = company ? traceabilityMask(c.session(), qint64(*company)) : std::nullopt;
    c.setText(applyTraceabilityMask(mask.value_or(QString()), code));
}

// Day and product code are required, while the other two have defaults: a null sequence counts as
// 0 and a null format selects the default template. For 9 March 2026 and product "1045" alone, the
// label is "09/03/2026-1045-000".
void etiquetaLote(RoutineCall& c)
{
    const auto day = c.number(0);
    if (!day || c.isNull(1)) {
        c.setNull();
        return;
    }
    const auto sequence = c.number(2);
    c.setText(separationLotLabel(*day, c.text(1), sequence ? qint64(*sequence) : 0,
                                 c.isNull(3) ? QString() : c.text(3)));
}

} // namespace

// The number after each name is its argument count and must cover the indexes the body reads:
// etiquetaLote reads 0 to 3, hence 4. The final true is given only to routines whose result
// depends on their arguments alone; those that read or write tables go without it.
void installHostRoutines(Session& s)
{
    registerRoutine(s, "vorna__pkg_erro__mensagem_erro", 1, mensagemErro, true);
    registerRoutine(s, "vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0, gravaInconsistencia);
    registerRoutine(s, "vorna_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, zeraInconsistencia);
    registerRoutine(s, "vorna__permissao_empresa", 1, permissaoEmpresa);
    registerRoutine(s, "vorna_pcp__numero_referencia_cliente", 1, numeroReferenciaCliente);
    registerRoutine(s, "vorna__so_numero", 1, soNumero, true);
    registerRoutine(s, "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade", 2, reformataCodRastreabilidade);
    registerRoutine(s, "vorna_pcp__pkg_lote_separacao__etiqueta_lote", 4, etiquetaLote, true);
}

} // namespace hostdb
