// The stock statements on a generated plant (1,000,000 labels unless a
// count is given; an existing database file may be given instead): the
// contract and product summaries run the module's way (designed text, block
// switch, binds by name, adapter, Query) against the same query written by
// hand for SQLite and run with raw sqlite3; then one label list re-opened
// for a thousand summary rows, against raw sqlite3 running its translation.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "hostdb/HostDatabase.h"
#include "module/data/QueryHelpers.h"
#include "module/data/SqlBlocks.h"
#include "reports/stock/core/StatementCatalogue.h"
#include "platform/sql/OracleTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const QStringList kSummaryBlocks{"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA",
                                 "P_CODIGO_EMPRESA", "P_ALMOXARIFADO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO",
                                 "P_MIX_PRODUTO", "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA",
                                 "P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ORDER_VALIDADECOD", "P_ORDER_VALIDADEDESC",
                                 "P_DATA_EMBALAGEM", "P_CANCELADO", "P_EXPEDIDO"};
const QStringList kListBlocks{"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA",
                              "P_CODIGO_EMPRESA", "P_ALMOXARIFADO", "P_QUEBRA_ENDERECAMENTO", "P_LOTE_ABATE",
                              "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO", "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO",
                              "P_DISPONIVEL_VENDA", "P_DATA_EMBALAGEM", "P_CANCELADO", "P_EXPEDIDO"};

// The default filter panel: every class, any age, no list, every label.
const std::vector<std::pair<const char*, double>> kRunValues{
    {"P_CODIGO_PRODUTO", 0}, {"P_CODIGO_EMPRESA", 0}, {"P_LINHA", 0},     {"P_CAMARA", 0},
    {"P_CONTRATO", 0},       {"P_DIA_ESTOQUE_INI", 0}, {"P_DIA_ESTOQUE_FIM", 9999}, {"P_TENDAL", 1},
    {"P_DESOSSA", 1},        {"P_MIUDO", 1},          {"P_SUBPRODUTO", 1}, {"FILTRA_SIF", 0},
    {"FILTRA_PROD_BLOQ", 0}, {"P_ID_TIPO_CONSERVACAO", 0}, {"FILTRA_DATA_BASE", 0}, {"AGRUPA_SIF", 0},
    {"AGRUPA_VALIDADE", 0}};

void bindIfHeld(db::Query& q, const QString& name, const db::Value& v)
{
    if (q.hasParam(name))
        q.setParam(name, v);
}

// The module's way: the run binds, the before-open step switches.
int runModule(db::Query& q, const QString& statement)
{
    q.close();
    q.setText(stock::statementText(statement));
    q.beforeOpen = [](db::Query& query) {
        module::AtivaBlocoSQL(query, kSummaryBlocks, false);
        for (const char* on : {"P_ORDER_CODIGO", "P_CANCELADO", "P_EXPEDIDO"})
            module::AtivaBlocoSQL(query, {QString::fromLatin1(on)}, true);
    };
    for (const auto& [name, value] : kRunValues)
        bindIfHeld(q, QString::fromLatin1(name), db::Value::fromFloat(value));
    for (const char* name : {"P_DATA_INICIAL", "P_DATA_FINAL", "DATA_BASE"})
        bindIfHeld(q, QString::fromLatin1(name), db::Value());
    q.open();
    int rows = 0;
    for (q.first(); !q.eof(); q.next())
        ++rows;
    return rows;
}

// The same selection and grouping written for SQLite by hand.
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

const char* const kStandardBranch =
    "v.tipo = 'E' AND ((v.tipo_classificacao = 'CCO' AND :tendal = 1) OR (v.tipo_classificacao = 'CSO' AND :desossa = 1)"
    " OR (v.tipo_classificacao = 'MIU' AND :miudo = 1) OR (v.tipo_classificacao = 'SUB' AND :subproduto = 1))";
const char* const kTendalBranch = "v.tipo = 'G' AND :tendal = 1 AND v.liberado_entrada = 1 AND v.liberado_saida = 0";

const char* const kHeader = R"(
       (SELECT '(' || printf('%3s', printf('%02d', codigo_empresa)) || ') - ' || razao_social FROM vorna_fis__empresa
         WHERE codigo_empresa = :empresa UNION SELECT '(0) - Todas ' WHERE :empresa = 0) AS p_empresa,
       host_user() AS usuario)";

QString handContrato()
{
    const QString branch = QString::fromLatin1(kContratoBranch);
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

QString handProduto()
{
    const QString branch = QString::fromLatin1(kProdutoBranch);
    const QString standardAge = QStringLiteral("(floor(:hoje) - floor(v.data_producao)) BETWEEN :dia_ini AND :dia_fim");
    const QString rangeAge = QStringLiteral("v.data_producao BETWEEN floor(:hoje) - :dia_fim AND floor(:hoje) - :dia_ini");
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

int runRaw(sqlite3* db, const QString& text, double today)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "hand-written query: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    const std::vector<std::pair<const char*, double>> values{
        {":produto", 0}, {":hoje", today}, {":dia_ini", 0}, {":dia_fim", 9999}, {":filtra_sif", 0}, {":bloq", 0},
        {":tendal", 1}, {":desossa", 1}, {":miudo", 1}, {":subproduto", 1}, {":empresa", 0}, {":agrupa_sif", 0},
        {":agrupa_validade", 0}, {":filtra_data_base", 0}};
    for (const auto& [name, value] : values)
        if (const int i = sqlite3_bind_parameter_index(s, name))
            sqlite3_bind_double(s, i, value);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(s);
    return rows;
}

// The adapter's translation of the query's current text, with its current
// values, stepped on raw sqlite3: what the module adds beyond the adapter.
int runTranslated(sqlite3* db, sql::OracleTranslator& translator, const db::Query& q)
{
    const auto translation = translator.translate(q.text(), db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, translation->statements.last().toUtf8().constData(), -1, &s, nullptr);
    for (int p = 1; p <= sqlite3_bind_parameter_count(s); ++p) {
        const db::Value v = q.param(QString::fromUtf8(sqlite3_bind_parameter_name(s, p)).mid(1));
        if (v.isNull())
            sqlite3_bind_null(s, p);
        else
            sqlite3_bind_double(s, p, v.toFloat());
    }
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(s);
    return rows;
}

template <typename F>
double medianMs(int runs, F f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double serverToday(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT host_sysdate()", -1, &s, nullptr);
    sqlite3_step(s);
    const double today = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    return today;
}

// The contract list re-opened for one summary row, as the detail band does.
void openList(db::Query& q, double produto, const db::Value& contrato)
{
    q.close();
    q.beforeOpen = [produto, contrato](db::Query& query) {
        module::AtivaBlocoSQL(query, kListBlocks, false);
        query.setParam("P_SEQUENCIAL_PRODUTO", db::Value::fromFloat(produto));
        for (const auto& [name, value] : kRunValues)
            bindIfHeld(query, QString::fromLatin1(name), db::Value::fromFloat(value));
        if (!contrato.isNull()) {
            module::AtivaBlocoSQL(query, {"P_CONTRATO"}, true);
            query.setParam("P_CONTRATO", contrato);
        } else {
            module::AtivaBlocoSQL(query, {"SEM_CONTRATO"}, true);
        }
        module::AtivaBlocoSQL(query, {"P_CANCELADO"}, true);
        module::AtivaBlocoSQL(query, {"P_EXPEDIDO"}, true);
    };
    q.open();
    for (q.first(); !q.eof(); q.next()) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray arg = argc > 1 ? QByteArray(argv[1]) : QByteArray("1000000");
    QTemporaryDir dir;
    QString path;
    bool ok = false;
    const qint64 labels = arg.toLongLong(&ok);
    if (ok) {
        path = dir.filePath(QStringLiteral("plant.db"));
        hostdb::CreateOptions options;
        options.settings.rolePassword = QStringLiteral("BENCH-ROLE-PW");
        options.sample.labels = labels;
        QElapsedTimer t;
        t.start();
        hostdb::createDatabase(path, options);
        std::printf("generated %lld labels in %.1f s\n", static_cast<long long>(labels), t.elapsed() / 1000.0);
    } else {
        path = QString::fromLocal8Bit(arg);
    }
    hostdb::SqliteHandle handle = hostdb::openDatabase(path);
    sqlite3* db = handle.get();
    const double today = serverToday(db);

    db::Database database(QString::fromLatin1(module::kDatabaseName));
    auto translator = std::make_shared<sql::OracleTranslator>();
    database.setTranslator(translator);
    database.attachHandle(db);
    db::Query query(&database);
    constexpr int kRuns = 3;

    int contractRows = 0;
    for (const auto& [statement, hand] : {std::pair{QStringLiteral("Q_Contrato"), handContrato()},
                                          std::pair{QStringLiteral("Q_Produto"), handProduto()}}) {
        int moduleRows = 0, rawRows = 0;
        const double moduleMs = medianMs(kRuns, [&] { moduleRows = runModule(query, statement); });
        const double rawMs = medianMs(kRuns, [&] { rawRows = runRaw(db, hand, today); });
        const double translatedMs = medianMs(kRuns, [&] { runTranslated(db, *translator, query); });
        std::printf("%s: module %.1f ms (%d rows), hand-written raw sqlite3 %.1f ms (%d rows), ratio %.2fx (target 1.1x);"
                    " the adapter's translation on raw sqlite3 %.1f ms (%.2fx)\n",
                    qPrintable(statement), moduleMs, moduleRows, rawMs, rawRows, moduleMs / rawMs, translatedMs,
                    translatedMs / rawMs);
        if (statement == QLatin1String("Q_Contrato"))
            contractRows = moduleRows;
    }

    // One label list for 1,000 summary rows: the contract report's rows, cycled.
    runModule(query, QStringLiteral("Q_Contrato"));
    std::vector<std::pair<double, db::Value>> keys;
    for (query.first(); !query.eof(); query.next())
        keys.emplace_back(query.fieldByName("SEQUENCIAL_PRODUTO").value().toFloat(),
                          query.fieldByName("ID_ORDEM_VENDA").value());
    if (keys.empty()) {
        std::printf("no contract rows: label list not measured\n");
        return 0;
    }
    constexpr int kOpens = 1000;
    db::Query list(&database);
    list.setText(stock::statementText(QStringLiteral("Q_ContratoAna")));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kOpens; ++i)
        openList(list, keys[i % keys.size()].first, keys[i % keys.size()].second);
    const double moduleMs = t.nsecsElapsed() / 1e6;

    // The same opens on raw sqlite3: the translated text of one open,
    // prepared once per open and stepped to the end.
    const auto withContract = translator->translate(list.text(), db);
    t.restart();
    for (int i = 0; i < kOpens; ++i) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, withContract->statements.last().toUtf8().constData(), -1, &s, nullptr);
        for (int p = 1; p <= sqlite3_bind_parameter_count(s); ++p) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s, p)).mid(1);
            const db::Value v = list.param(name);
            if (v.isNull())
                sqlite3_bind_null(s, p);
            else
                sqlite3_bind_double(s, p, v.toFloat());
        }
        if (const int at = sqlite3_bind_parameter_index(s, ":P_SEQUENCIAL_PRODUTO"))
            sqlite3_bind_double(s, at, keys[i % keys.size()].first);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_finalize(s);
    }
    const double rawMs = t.nsecsElapsed() / 1e6;
    std::printf("Q_ContratoAna re-opened %d times over %zu summary rows (of %d): module %.1f ms (%.2f ms per open),"
                " raw sqlite3 on its translation %.1f ms, ratio %.2fx\n",
                kOpens, keys.size(), contractRows, moduleMs, moduleMs / kOpens, rawMs, moduleMs / rawMs);
    return 0;
}
