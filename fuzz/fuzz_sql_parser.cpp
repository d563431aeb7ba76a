// Feeds arbitrary text to the Oracle lexer and parser, what parses on to
// the analyzer and generator over a small catalog, and what translates on
// to SQLite with the ora_* functions: none of them may crash, hang or leak;
// refusing the text with an error is fine.
#include "platform/sql/Analyzer.h"
#include "platform/sql/Catalog.h"
#include "platform/sql/Generator.h"
#include "platform/sql/OracleFunctions.h"
#include "platform/sql/Parser.h"

#include "platform/db/DbError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sqlite3.h>

namespace {

sqlite3* catalogDatabase()
{
    static sqlite3* db = [] {
        sqlite3* h = nullptr;
        sqlite3_open(":memory:", &h);
        sqlite3_exec(h,
                     "CREATE TABLE vorna__t (ID NUMBER, NOME VARCHAR2(10), DATA DATE);"
                     "CREATE TABLE vorna_x__u (ID NUMBER, T_ID NUMBER, VALOR NUMBER);",
                     nullptr, nullptr, nullptr);
        sql::registerOracleFunctions(h);
        // A statement may run for a bounded number of steps only, and build
        // texts of a bounded size, so that the fuzzer measures faults, not
        // the machine.
        sqlite3_progress_handler(h, 100000, [](void*) { return 1; }, nullptr);
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1 << 20);
        return h;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static sql::Catalog catalog(catalogDatabase());
    try {
        sql::StatementPtr statement = sql::parseStatement(text);
        sql::analyze(*statement, catalog);
        for (const QString& generated : sql::generate(*statement)) {
            const QByteArray utf8 = generated.toUtf8();
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(catalogDatabase(), utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                }
            sqlite3_finalize(stmt);
        }
    } catch (const db::DbError&) {
    }
    return 0;
}
