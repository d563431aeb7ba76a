// The adapter's entry point and its caches.
#include "platform/sql/OracleTranslator.h"

#include "platform/sql/Analyzer.h"
#include "platform/sql/Catalog.h"
#include "platform/sql/Generator.h"
#include "platform/sql/Lexer.h"
#include "platform/sql/OracleFunctions.h"
#include "platform/sql/OracleSession.h"
#include "platform/sql/Parser.h"
#include "platform/sql/PgCatalog.h"
#include "platform/sql/PgGenerator.h"

#include "platform/db/DbError.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace sql {

namespace {

// Statements are designed texts, so the cache stays small; this bound only
// keeps generated texts from growing it without end.
constexpr int kMaxCachedTexts = 2000;

// True when the text is a SET ROLE statement; its translation and text hold
// a password, so it is neither cached nor shown whole.
bool isSetRole(const QString& text, int* roleEnd = nullptr)
{
    try {
        const std::vector<Token> toks = tokenize(text);
        if (toks.size() >= 3 && toks[0].isWord(u"SET") && toks[1].isWord(u"ROLE")) {
            // The statement may end right after ROLE, in which case the third token is the end
            // mark and the cut falls behind the word ROLE itself.
            if (roleEnd)
                *roleEnd = toks[2].kind == Tok::End ? toks[1].endOffset : toks[2].endOffset;
            return true;
        }
        return false;
    } catch (const db::DbError&) {
        // Unlexable text: look at the words the way a reader would.
        const QString simplified = text.simplified().toUpper();
        if (simplified.startsWith(QStringLiteral("SET ROLE"))) {
            // Without tokens the end of the role name is not known, so the cut falls right after
            // ROLE and the name is dropped with the rest.
            if (roleEnd)
                *roleEnd = int(text.toUpper().indexOf(QStringLiteral("ROLE")) + 4);
            return true;
        }
        return false;
    }
}

} // namespace

// Defined here and not in the header because the caches own a SchemaCatalog, which the header only
// declares; destroying one needs the full type.
OracleTranslator::OracleTranslator() = default;
OracleTranslator::~OracleTranslator() = default;

void OracleTranslator::attach(sqlite3* connection)
{
    // SQLite may reuse the address of a closed connection, so an old session must go before a new
    // one is looked for. The functions come next, because findHostSession() calls one of them in
    // SQL. Its answer is not needed here: a connection without a session yet is asked again by
    // translate().
    forgetSession(connection);
    if (!registerOracleFunctions(connection))
        throw db::DbError(sqlite3_extended_errcode(connection),
                          QStringLiteral("Cannot register the Oracle functions: %1").arg(QString::fromUtf8(sqlite3_errmsg(connection))));
    findHostSession(connection);
    std::lock_guard lock(mutex_);
    caches_.erase(connection);
}

db::Translation OracleTranslator::translateUncached(const QString& text, SchemaCatalog* catalog, bool* secret, Dialect dialect)
{
    StatementPtr statement = parseStatement(text);
    // Set before the analysis and generation, from the parsed statement kind; cached() reads it to
    // decide whether the result may be stored.
    if (secret)
        *secret = statement->kind == Statement::Kind::SetRole;
    if (catalog)
        analyze(*statement, *catalog);
    db::Translation t;
    t.statements = dialect == Dialect::Postgres ? generatePostgres(*statement) : generate(*statement);
    // For SQLite the role and password travel as named text bindings beside the statements. The
    // Postgres translation gets no bindings here.
    if (statement->kind == Statement::Kind::SetRole && dialect == Dialect::Sqlite)
        t.textBindings = {{QLatin1String(kRoleParameter), statement->role},
                          {QLatin1String(kRolePasswordParameter), statement->password}};
    if (statement->kind == Statement::Kind::Select && statement->query->columnsKnown) {
        // The three lists run in parallel: entry i of each describes result column i. They stay
        // empty for other statements and for queries whose columns are not known.
        for (const OutColumn& c : statement->query->columns) {
            t.columnNames << c.name;
            t.columnTypes.push_back(c.type);
            t.columnTypeParams << c.typeFromParam;
        }
    }
    return t;
}

// Looks first at the last text by address, then in the hash, and translates only when both fail.
// The caller must hold mutex_. Hits return without asking whether the catalog is stale; that is
// checked on a miss.
template <typename OnMiss, typename NewCatalog>
std::shared_ptr<const db::Translation> OracleTranslator::cached(ConnectionCache& cache, const QString& text, Dialect dialect,
                                                                OnMiss onMiss, NewCatalog newCatalog)
{
    // Comparing addresses is enough because lastText shares the buffer: it cannot be freed and
    // reused, and a caller that changes its string gets a buffer of its own.
    if (cache.last && text.constData() == cache.lastData && text.size() == cache.lastSize)
        return cache.last;
    if (auto it = cache.byText.constFind(text); it != cache.byText.cend()) {
        cache.lastText = text; // holding the caller's buffer keeps its address unique
        cache.lastData = text.constData();
        cache.lastSize = text.size();
        cache.last = it.value();
        return it.value();
    }
    // Runs before the cache is touched, so an exception from it leaves the cached entries as they
    // were.
    const bool catalogReadable = onMiss();
    if (!cache.catalog || (catalogReadable && cache.catalog->isStale())) {
        cache.catalog = newCatalog();
        // The old translations were resolved against the old catalog, so they go with it, and so
        // does the shortcut to the last one.
        cache.byText.clear();
        cache.last.reset();
        cache.lastText.clear();
        cache.lastData = nullptr;
    }
    bool secret = false;
    auto translation = std::make_shared<const db::Translation>(translateUncached(text, cache.catalog.get(), &secret, dialect));
    // Returns before any store, so neither the text nor the translation with the password stays in
    // the cache.
    if (secret)
        return translation;
    // Drops everything at once instead of picking entries. Translations already handed out live on
    // through their shared pointers.
    if (cache.byText.size() >= kMaxCachedTexts)
        cache.byText.clear();
    cache.byText.insert(text, translation);
    cache.lastText = text; // shares the caller's buffer, so its address identifies it
    cache.lastData = text.constData();
    cache.lastSize = text.size();
    cache.last = translation;
    return translation;
}

std::shared_ptr<const db::Translation> OracleTranslator::translate(const QString& text, sqlite3* connection)
{
    // Held for the whole translation, catalog reads included, so attach() cannot erase the cache
    // entry while it is in use.
    std::lock_guard lock(mutex_);
    ConnectionCache& cache = caches_[connection];
    auto onMiss = [&] {
        // Asks again on each miss until a session is found, and not after that.
        if (!cache.sessionFound)
            cache.sessionFound = findHostSession(connection); // the host may install its routines after attaching us
        return true;
    };
    return cached(cache, text, Dialect::Sqlite, onMiss, [&] { return std::make_unique<Catalog>(connection); });
}

void OracleTranslator::attachPostgres(pg_conn* connection)
{
    {
        // The lock ends with this block, so waiting for the server below does not hold up
        // translations on other connections.
        std::lock_guard lock(mutex_);
        pgCaches_.erase(connection);
    }
    // The session's private value-list table, where the database provides it.
    auto command = [&](const char* sql) {
        PGresult* res = PQexec(connection, sql);
        const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
        // The value belongs to the result, so it must be compared before PQclear(). The error text
        // is likewise copied and the result freed before anything is thrown.
        const bool yes = ok && PQntuples(res) == 1 && qstrcmp(PQgetvalue(res, 0, 0), "t") == 0;
        const QString message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        PQclear(res);
        if (!ok)
            throw db::DbError(1, QStringLiteral("Cannot open the database session: %1").arg(message));
        return yes;
    };
    // to_regprocedure() gives NULL for an unknown function instead of an error, so a database
    // without open_session() is left as it is. For the second command only failure matters; its
    // value is ignored.
    if (command("SELECT to_regprocedure('est03.open_session()') IS NOT NULL"))
        command("SELECT est03.open_session()");
}

std::shared_ptr<const db::Translation> OracleTranslator::translatePostgres(const QString& text, pg_conn* connection)
{
    std::lock_guard lock(mutex_);
    ConnectionCache& cache = pgCaches_[connection];
    auto onMiss = [&] {
        // While another statement's rows are still on the wire the catalog
        // cannot be asked whether it changed; the one read before serves.
        const bool readable = PQtransactionStatus(connection) != PQTRANS_ACTIVE;
        // Without this, cached() would go on to read a first catalog over the busy connection. The
        // text passes through textForErrors() so that the error does not show a password.
        if (!cache.catalog && !readable)
            throw db::DbError(1, QStringLiteral("Cannot read the database's catalog while a statement is running"), textForErrors(text));
        return readable;
    };
    return cached(cache, text, Dialect::Postgres, onMiss, [&] { return std::make_unique<PgCatalog>(connection); });
}

QString OracleTranslator::textForErrors(const QString& text) const
{
    int roleEnd = 0;
    if (!isSetRole(text, &roleEnd))
        return text;
    // The mark is added whether or not a password was given. 'set role clerk identified by x'
    // becomes 'set role clerk IDENTIFIED BY ********', with the kept part as it was typed.
    return text.left(roleEnd).trimmed() + QStringLiteral(" IDENTIFIED BY ********");
}

} // namespace sql
