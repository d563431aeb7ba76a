// The Oracle-dialect adapter: db::Translator over the lexer, parser,
// analyzer and generator, with translations cached by source text and the
// catalog cached per connection.
#pragma once

#include "platform/db/Translator.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sql {

class SchemaCatalog;

// Which database a translation is written for.
enum class Dialect { Sqlite, Postgres };

class OracleTranslator final : public db::Translator {
public:
    OracleTranslator();
    ~OracleTranslator() override;

    // Registers the ora_* functions and forgets what was cached for a
    // connection that earlier had the same handle.
    void attach(sqlite3* connection) override;
    std::shared_ptr<const db::Translation> translate(const QString& text, sqlite3* connection) override;
    // Forgets what was cached for the connection and opens its session
    // (est03.open_session(), when the database has it).
    void attachPostgres(pg_conn* connection) override;
    std::shared_ptr<const db::Translation> translatePostgres(const QString& text, pg_conn* connection) override;
    // A SET ROLE statement loses everything after its role name.
    QString textForErrors(const QString& text) const override;

    // Translates without the cache and without a connection's catalog
    // (names resolve as written); for tools and tests.
    // Sets *secret for a statement whose translation holds a password.
    static db::Translation translateUncached(const QString& text, SchemaCatalog* catalog, bool* secret = nullptr,
                                             Dialect dialect = Dialect::Sqlite);

private:
    struct ConnectionCache {
        std::unique_ptr<SchemaCatalog> catalog;
        bool sessionFound = false;
        QHash<QString, std::shared_ptr<const db::Translation>> byText;
        // The same text object handed again (a query re-opened for every
        // row of a report) is found by its address, without hashing it.
        const QChar* lastData = nullptr;
        qsizetype lastSize = 0;
        QString lastText;
        std::shared_ptr<const db::Translation> last;
    };

    // The cached translation of a text, or a new one. On a miss onMiss()
    // runs first and tells whether the catalog may be read now; newCatalog()
    // reads it when there is none or the cached one is stale.
    template <typename OnMiss, typename NewCatalog>
    std::shared_ptr<const db::Translation> cached(ConnectionCache& cache, const QString& text, Dialect dialect,
                                                  OnMiss onMiss, NewCatalog newCatalog);

    std::mutex mutex_;
    std::unordered_map<sqlite3*, ConnectionCache> caches_;
    std::unordered_map<pg_conn*, ConnectionCache> pgCaches_;
};

} // namespace sql
