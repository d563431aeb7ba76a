// One report, one moment: while another session ships, moves and labels
// boxes as fast as it can, every analytic report still lists under each row
// exactly the row's boxes, and its rows add up to its totals. Without the
// run's snapshot the lists, re-opened row after row, read later moments than
// the summary did and disagree with it. Run on a database file and on the
// test server.
#include "hostdb/HostDatabase.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/core/Variants.h"

#include "tests/support/PgServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using stock::Break;

namespace {

// Runs analytic reports through one connection while a thread changes the same table through
// another, and compares the box count of each summary row with the entries its lists return. Both
// tests plant sample data from the same options, open two connections and hand them to
// checkUnderWrites(), which starts the Writer, cycles through the breaks with checkReport() and
// gathers mismatches in a Tally. Once started, the writer's connection belongs to its thread until
// stop() has joined it.
constexpr int kLabels = 1500;
constexpr qint64 kRunMs = 2500;

hostdb::CreateOptions plantOptions()
{
    hostdb::CreateOptions options;
    options.data = hostdb::CreateOptions::Data::Sample;
    options.sample.labels = kLabels;
    options.sample.seed = 7;
    options.sample.today = QDate(2026, 6, 30);
    options.settings.rolePassword = QStringLiteral("SNAPSHOT-TEST-PW");
    return options;
}

// A non-null file handle decides for SQLite and leaves server unread; a null one opens the server
// named. The translator is set for both, since the statements here use Oracle forms such as NVL.
std::unique_ptr<db::Database> connectTo(const QString& name, sqlite3* file, const QString& server)
{
    auto database = std::make_unique<db::Database>(name);
    database->setTranslator(std::make_shared<sql::OracleTranslator>());
    if (file) {
        database->attachHandle(file);
    } else {
        database->setParams({QStringLiteral("SERVER NAME=") + server});
        database->open();
    }
    return database;
}

std::vector<qint64> column(db::Database& database, const QString& sql)
{
    db::Query q(&database);
    q.setText(sql);
    std::vector<qint64> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back(q.currentInteger(0));
    return out;
}

// The other session: one autocommitted change after another until stopped.
class Writer {
public:
    // The ids are read once, so labels inserted later are never picked for a change or a copy.
    // Both lists must hold something: step() takes a remainder by their sizes.
    explicit Writer(db::Database& database) : database_(database)
    {
        ids_ = column(database, QStringLiteral("SELECT ID FROM VORNA_PCP.LOTE_ENTRADA ORDER BY ID"));
        chambers_ = column(database, QStringLiteral("SELECT DISTINCT ID_CAMARA FROM VORNA_PCP.LOTE_ENTRADA "
                                                    "WHERE ID_CAMARA IS NOT NULL ORDER BY 1"));
        // Turns the flag over: null or 0 becomes 1, and 1 becomes 0, so the same box can be
        // changed again and again.
        ship_.setText(QStringLiteral("UPDATE VORNA_PCP.LOTE_ENTRADA SET EXPEDIDO = 1 - NVL(EXPEDIDO, 0) WHERE ID = :ID"));
        move_.setText(QStringLiteral("UPDATE VORNA_PCP.LOTE_ENTRADA SET ID_CAMARA = :CAMARA WHERE ID = :ID"));
        // Copies the box :ID under a new id and box number, not cancelled, not shipped and with no
        // exit date, whatever the source row holds.
        label_.setText(QStringLiteral(
            "INSERT INTO VORNA_PCP.LOTE_ENTRADA (ID, TIPO, TIPO_CLASSIFICACAO, CANCELADO, EXPEDIDO, BLOQUEADO,"
            " LIBERADO_ENTRADA, LIBERADO_SAIDA, SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, NUMERO_CAIXA, DATA_PRODUCAO,"
            " DATA_ETIQUETA, DATA_VALIDADE, DATA_MOVIMENTACAO_SAIDA, CODIGO_SIF, ESPECIE_MOVIMENTO, ID_ORDEM_VENDA,"
            " ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, ID_PALLET, CODIGO_ALMOXARIFADO, ID_ITEM_TABELA_PCP,"
            " ID_NOMENCLATURA_ABATE, ID_QUALIDADE_CARCACA, ID_ITEM_LOTE_DEVOLUCAO, ID_ITEM_RECEPCAO_PRODUTO)"
            " SELECT :NOVO, TIPO, TIPO_CLASSIFICACAO, 0, 0, BLOQUEADO, LIBERADO_ENTRADA, LIBERADO_SAIDA,"
            " SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, :NOVO, DATA_PRODUCAO, DATA_ETIQUETA, DATA_VALIDADE, NULL,"
            " CODIGO_SIF, ESPECIE_MOVIMENTO, ID_ORDEM_VENDA, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, ID_PALLET,"
            " CODIGO_ALMOXARIFADO, ID_ITEM_TABELA_PCP, ID_NOMENCLATURA_ABATE, ID_QUALIDADE_CARCACA,"
            " ID_ITEM_LOTE_DEVOLUCAO, ID_ITEM_RECEPCAO_PRODUTO FROM VORNA_PCP.LOTE_ENTRADA WHERE ID = :ID"));
        step(); // the statements prepared here, before another thread runs
    }

    void start()
    {
        thread_ = std::thread([this] {
            // An exception leaving a thread's function would end the whole program, so its text is
            // kept for stop() to report.
            try {
                while (!stop_.load())
                    step();
            } catch (const std::exception& e) {
                error_ = e.what();
            }
        });
    }
    // The number of changes made; the error that stopped the writer fails the test.
    qint64 stop()
    {
        // Only the flag is atomic: writes_ and error_ are read after join(), which orders them
        // after the thread's last write. A second call, from the destructor, finds nothing to
        // join.
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
        EXPECT_EQ(error_, std::string());
        return writes_;
    }
    ~Writer() { stop(); }

private:
    void step()
    {
        const qint64 id = ids_[random_() % ids_.size()];
        switch (random_() % 3) {
        case 0:
            ship_.setInteger(QStringLiteral("ID"), id);
            ship_.exec();
            break;
        case 1:
            move_.setInteger(QStringLiteral("ID"), id);
            move_.setInteger(QStringLiteral("CAMARA"), chambers_[random_() % chambers_.size()]);
            move_.exec();
            break;
        default:
            label_.setInteger(QStringLiteral("ID"), id);
            // writes_ grows with each change, so no two inserts share an id: a ship, a label, a
            // move and a label, counted from zero, give 90000001 and 90000003.
            label_.setInteger(QStringLiteral("NOVO"), 90000000 + writes_);
            label_.exec();
            break;
        }
        ++writes_;
    }

    db::Database& database_;
    std::vector<qint64> ids_, chambers_;
    // The queries take the address of database_, so they must stay declared after it.
    db::Query ship_{&database_}, move_{&database_}, label_{&database_};
    std::mt19937 random_{42};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    qint64 writes_ = 0;
    std::string error_;
};

qint64 listed(db::Query* list)
{
    qint64 n = 0;
    if (list)
        for (list->first(); !list->eof(); list->next())
            ++n;
    return n;
}

struct Tally {
    int reports = 0;
    int rows = 0;
    int rowsOff = 0; // rows whose lists disagree with their CAIXAS
    std::string first;
};

// One analytic report of the break: every row's lists against its boxes,
// the report's total against its listed labels.
void checkReport(db::Database& database, Break quebra, Tally& tally)
{
    stock::StockFilters f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = stock::Analitico;
    f.chkAgruparEnderecadas = true;
    stock::RunState state;
    stock::RunOutcome outcome = stock::runReport(f, state, {&database, {}});
    auto* prepared = std::get_if<std::unique_ptr<stock::PreparedReport>>(&outcome);
    // get_if gives null when the run ended in another outcome. ASSERT returns from this function
    // alone, so the caller has to look for the fatal failure.
    ASSERT_TRUE(prepared && *prepared) << stock::breakCaption(quebra).toStdString();
    stock::PreparedReport& report = **prepared;
    db::Query& summary = report.mainQuery();
    // Counted first, as the outputs do: the summary's statement is done
    // before the first list opens.
    const int rows = summary.recordCount();
    qint64 totalBoxes = 0, totalListed = 0;
    for (summary.first(); !summary.eof(); summary.next()) {
        const qint64 caixas = summary.fieldByName(QStringLiteral("CAIXAS")).asInteger();
        // The lists follow the summary's current row, so they are opened anew after each move and
        // before counting.
        report.reopenLists();
        const qint64 boxes = listed(report.analyticList()) + listed(report.addressedList());
        totalBoxes += caixas;
        totalListed += boxes;
        ++tally.rows;
        // rowsOff goes up only on a mismatch, and its old value decides the text: a row of 12
        // boxes listing 11 moves it from 0 to 1 and is kept, later ones are just counted.
        if (boxes != caixas && tally.rowsOff++ == 0)
            tally.first = QStringLiteral("%1: a row of %2 boxes lists %3")
                              .arg(stock::breakCaption(quebra))
                              .arg(caixas)
                              .arg(boxes)
                              .toStdString();
    }
    // Totals alone would miss errors that cancel out: rows of 12 and 5 boxes listing 11 and 6 both
    // sum to 17, while rowsOff becomes 2.
    EXPECT_EQ(totalListed, totalBoxes) << stock::breakCaption(quebra).toStdString();
    EXPECT_EQ(summary.recNo(), rows);
    ++tally.reports;
}

void checkUnderWrites(db::Database& reader, db::Database& writerDatabase)
{
    Writer writer(writerDatabase);
    writer.start();
    Tally tally;
    const Break breaks[] = {Break::Produto, Break::Camara, Break::Linha, Break::Contrato, Break::DataProducao};
    QElapsedTimer clock;
    clock.start();
    // Runs for at least kRunMs and at least one full round: reports of 1 second each stop after
    // the fifth, reports of 100 ms after about 25.
    for (int i = 0; clock.elapsed() < kRunMs || i < int(std::size(breaks)); ++i) {
        checkReport(reader, breaks[i % std::size(breaks)], tally);
        if (::testing::Test::HasFatalFailure())
            break;
    }
    const qint64 writes = writer.stop();
    EXPECT_EQ(tally.rowsOff, 0) << tally.rowsOff << " of " << tally.rows << " rows in " << tally.reports
                                << " reports disagree with their lists; first: " << tally.first;
    // With no rows read, rowsOff would be 0 as well and prove nothing.
    EXPECT_GT(tally.rows, 0);
    EXPECT_GT(writes, 0) << "the writer made no change while the reports ran";
}

TEST(SnapshotConsistency, ReportsOnAFileAgreeWithTheirListsWhileBoxesMove)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    hostdb::createDatabase(path, plantOptions());
    // Two handles on one file, since a SQLite connection sees its own changes at once, committed
    // or not. Declared before the databases, they outlive them.
    hostdb::SqliteHandle readerHandle = hostdb::openDatabase(path);
    hostdb::SqliteHandle writerHandle = hostdb::openDatabase(path);
    auto reader = connectTo(QStringLiteral("SnapshotReader"), readerHandle.get(), {});
    auto writer = connectTo(QStringLiteral("SnapshotWriter"), writerHandle.get(), {});
    checkUnderWrites(*reader, *writer);
}

// The plant's login role, dropped once the database that names it is gone
// (roles belong to the whole cluster).
struct RoleDropper {
    QString role;
    ~RoleDropper()
    {
        try {
            if (!role.isEmpty())
                hostdb::pg::Connection(pgTestServer()).exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot drop role " << role.toStdString() << ": " << e.what();
        }
    }
};

TEST(SnapshotConsistency, ReportsOnTheServerAgreeWithTheirListsWhileBoxesMove)
{
    // Locals are destroyed in reverse: the connections, then the scratch database, then the role,
    // which PostgreSQL will not drop while objects depend on it.
    RoleDropper role;
    PgScratchDatabase scratch(QStringLiteral("s_snapshot_"));
    if (!scratch.isValid())
        return;
    hostdb::pg::ServerCreateOptions options;
    options.plant = plantOptions();
    // The name is stored for the drop before anything is created, so a creation that fails halfway
    // still has its role dropped.
    options.loginRole = role.role = scratch.name();
    hostdb::pg::createServerDatabase(scratch.conninfo(), options);
    auto reader = connectTo(QStringLiteral("SnapshotReader"), nullptr, scratch.conninfo());
    auto writer = connectTo(QStringLiteral("SnapshotWriter"), nullptr, scratch.conninfo());
    checkUnderWrites(*reader, *writer);
}

} // namespace
