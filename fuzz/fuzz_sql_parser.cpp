// Feeds arbitrary text to the Oracle lexer and parser, and what parses on
// to the analyzer and generator over a small catalog: none of them may
// crash, hang or leak; refusing the text with a DbError is fine.
#include "platform/sql/Analyzer.h"
#include "platform/sql/Catalog.h"
#include "platform/sql/Generator.h"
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
        (void)sql::generate(*statement);
    } catch (const db::DbError&) {
    }
    return 0;
}
