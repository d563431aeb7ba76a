// Translation time of a statement the size of the module's largest: a
// three-branch union, ten outer joins per branch and twenty optional blocks,
// wrapped and grouped. Prints the median of a full translation, of a cache
// hit with the same text object and with an equal copy, and the ratio of a
// translation to SQLite preparing its output.
#include "platform/sql/OracleTranslator.h"

#include "platform/db/DbError.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kJoins = 10;
constexpr int kBlocks = 20;

void createSchema(sqlite3* db)
{
    // The names answer to those in branch: VORNA.V_POSICAO there is vorna__v_posicao here, and
    // VORNA_X.T3 is vorna_x__t3. SQLite accepts type names such as VARCHAR2(20) as written. A
    // table or column added to the statement must be added here too, or the final prepare has
    // nothing to resolve it against.
    QString ddl = QStringLiteral("CREATE TABLE vorna__v_posicao (ID NUMBER, TIPO VARCHAR2(1), PESO NUMBER, QUANTIDADE NUMBER,"
                                 " DATA_PRODUCAO DATE, CODIGO_PRODUTO VARCHAR2(20), DESCRICAO_PRODUTO VARCHAR2(60)");
    for (int j = 0; j < kJoins; ++j)
        ddl += QStringLiteral(", ID_T%1 NUMBER").arg(j);
    ddl += QStringLiteral(");");
    for (int j = 0; j < kJoins; ++j)
        ddl += QStringLiteral("CREATE TABLE vorna_x__t%1 (ID NUMBER, DESCRICAO VARCHAR2(40), CODIGO_EMPRESA NUMBER);").arg(j);
    ddl += QStringLiteral("CREATE TABLE vorna__clausula_in (CHAVE INTEGER, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(40));");
    sqlite3_exec(db, ddl.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// One arm of the union. The three arms differ in the tipo literal alone, so the whole statement
// has 30 outer joins and 60 optional blocks.
QString branch(const char* tipo)
{
    QString s = QStringLiteral("SELECT /*PRG#8303*/ V.ID, V.PESO, V.QUANTIDADE, TO_NUMBER(V.CODIGO_PRODUTO) CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,\r\n"
                               "       V.DATA_PRODUCAO, DECODE(T0.ID, 0, ' SEM', T0.DESCRICAO) DESCRICAO\r\n  FROM VORNA.V_POSICAO V");
    for (int j = 0; j < kJoins; ++j)
        s += QStringLiteral(", VORNA_X.T%1 T%1").arg(j);
    s += QStringLiteral("\r\n WHERE V.TIPO = '%1'\r\n").arg(QLatin1String(tipo));
    // Alternates the two ways of writing an outer join: T1.ID (+) = V.ID_T1 for odd numbers and
    // V.ID_T0 = T0.ID(+) for even ones, so the translator meets the mark on either side, with and
    // without a space.
    for (int j = 0; j < kJoins; ++j)
        s += j % 2 ? QStringLiteral("   AND T%1.ID (+) = V.ID_T%1\r\n").arg(j) : QStringLiteral("   AND V.ID_T%1 = T%1.ID(+)\r\n").arg(j);
    s += QStringLiteral("   AND (TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO)) BETWEEN :P_DIA_ESTOQUE_INI AND :P_DIA_ESTOQUE_FIM\r\n"
                        "   AND ((:FILTRA_SIF = 1) AND (V.ID IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 2)) OR (:FILTRA_SIF = 0))\r\n"
                        "   AND V.CODIGO_PRODUTO = DECODE(:P_CODIGO_PRODUTO,0,V.CODIGO_PRODUTO,:P_CODIGO_PRODUTO)\r\n");
    // Blocks wrap around the joined tables: block 13 filters T3 by :P_BLOCO13, and with twenty
    // blocks over ten tables each table is filtered twice. The comment marks carry the same number
    // as the parameter.
    for (int b = 0; b < kBlocks; ++b)
        s += QStringLiteral("   /*P_BLOCO%1(I)*/ AND T%2.CODIGO_EMPRESA = :P_BLOCO%1 /*P_BLOCO%1(F)*/\r\n").arg(b).arg(b % kJoins);
    return s;
}

QString largestStatement()
{
    return QStringLiteral("SELECT TM.DESCRICAO, TM.CODIGO_PRODUTO, TM.DESCRICAO_PRODUTO,\r\n"
                          "       COUNT(NVL(TM.PESO,0)) CAIXAS, SUM(NVL(TM.PESO,0)) PESO, SUM(NVL(TM.PESO,0)) / COUNT(NVL(TM.PESO,0)) MEDIA,\r\n"
                          "       SUM(TM.QUANTIDADE) QUANTIDADE, USER USUARIO, :P_LINHA P_LINHA\r\n  FROM (\r\n")
        + branch("E") + QStringLiteral(" UNION ALL\r\n") + branch("G") + QStringLiteral(" UNION ALL\r\n") + branch("X")
        + QStringLiteral(") TM\r\n GROUP BY TM.DESCRICAO, TM.CODIGO_PRODUTO, TM.DESCRICAO_PRODUTO\r\n ORDER BY TM.DESCRICAO, TM.CODIGO_PRODUTO");
}

// Passes the run number to f so that a caller can vary its input from run to run. The median keeps
// a few slow runs from moving the result. With an even count it is the upper of the two middle
// values, index 150 of 300; runs must be at least 1, or there is no element to return.
template<typename F>
double medianMicros(int runs, F&& f)
{
    std::vector<double> times;
    times.reserve(runs);
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        f(i);
        times.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    createSchema(db);
    sql::OracleTranslator translator;
    translator.attach(db);
    const QString text = largestStatement();
    try {
        // An untimed first translation, which gives the sizes to print and brings a translation
        // error to light before any measuring starts.
        const auto first = translator.translate(text, db);
        std::printf("statement: %lld characters of Oracle text, %lld of SQLite\n", (long long)text.size(),
                    (long long)first->statements.join(QString()).size());

        // Every run a different text (a counter in a comment), so each one
        // is a miss that lexes, parses, analyzes and generates.
        const double miss = medianMicros(300, [&](int i) {
            translator.translate(text + QStringLiteral("\r\n/* %1 */").arg(i), db);
        });
        // Should the 300 misses have pushed text out of the cache, the first of these calls puts
        // it back, and one slow run in 20000 does not move the median.
        const double hitSame = medianMicros(20000, [&](int) { translator.translate(text, db); });
        // Built from the characters to get a buffer of its own; a plain QString copy would share
        // the buffer of text and would not test an equal copy at another address.
        const QString copy(text.constData(), text.size());
        translator.translate(copy, db);
        // The extra space makes a second, different text. It is translated once here so that the
        // timed loop below finds it already cached.
        const QString other = text + QStringLiteral(" ");
        translator.translate(other, db);
        const QString copyAgain(text.constData(), text.size());
        const double hitCopy = medianMicros(20000, [&](int i) {
            // Alternate two texts so the address shortcut never applies.
            translator.translate(i % 2 ? copyAgain : other, db);
        });

        // The conversion to UTF-8 is done beforehand, so the timing below covers just SQLite's
        // prepare and finalize.
        const QByteArray sqlite = translator.translate(text, db)->statements.last().toUtf8();
        const double prepare = medianMicros(300, [&](int) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sqlite.constData(), -1, &s, nullptr);
            sqlite3_finalize(s);
        });

        std::printf("translation (cache miss): median %.1f us (target < 1000 us)\n", miss);
        std::printf("cache hit, same text object: median %.3f us (target < 5 us)\n", hitSame);
        std::printf("cache hit, equal copy of the text: median %.3f us (target < 5 us)\n", hitCopy);
        // A ratio above 1 means that translating costs more than preparing: 900 us against 300 us
        // prints 3.00.
        std::printf("SQLite prepare of the output: median %.1f us; translation / prepare = %.2f\n", prepare, miss / prepare);
    } catch (const db::DbError& e) {
        std::printf("translation failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
