// Reads a PostgreSQL connection's catalog through libpq.
#include "platform/sql/PgCatalog.h"

#include "platform/db/DbError.h"

#include <libpq-fe.h>

namespace sql {

namespace {

// One result, cleared when it goes out of scope.
class PgResult {
public:
    PgResult(pg_conn* conn, const char* sql, const QByteArray& param = {})
    {
        const char* values[1] = {param.constData()};
        res_ = param.isNull() ? PQexec(conn, sql) : PQexecParams(conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(res_) != PGRES_TUPLES_OK) {
            const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            PQclear(res_);
            throw db::DbError(1, QStringLiteral("Cannot read the database's catalog: %1").arg(message));
        }
    }
    ~PgResult() { PQclear(res_); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const { return PQntuples(res_); }
    QString text(int row, int column) const { return QString::fromUtf8(PQgetvalue(res_, row, column)); }

private:
    PGresult* res_ = nullptr;
};

const char* const kObjects =
    "SELECT n.nspname, c.relname, c.oid::text, n.oid = pg_my_temp_schema() FROM pg_class c"
    " JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f')"
    " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%'"
    " AND (n.nspname NOT LIKE 'pg_temp%' OR n.oid = pg_my_temp_schema())";

// A new or dropped table or view moves the count or the highest oid.
const char* const kSignature =
    "SELECT count(*)::text || ':' || coalesce(max(oid::int8), 0)::text FROM pg_class WHERE relkind IN ('r', 'v', 'm', 'p', 'f')";

const char* const kColumns =
    "SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute"
    " WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped ORDER BY attnum";

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

} // namespace

db::FieldType fieldTypeOfPgType(const QString& pgType)
{
    const QString t = pgType.trimmed().toLower();
    auto is = [&](const char* name) { return t == QLatin1String(name) || t.startsWith(QLatin1String(name) + u'('); };
    if (is("timestamp") || t.startsWith(QLatin1String("timestamp")) || is("date"))
        return db::FieldType::DateTime;
    if (is("smallint") || is("integer") || is("bigint"))
        return db::FieldType::Integer;
    if (is("numeric") || is("double precision") || is("real"))
        return db::FieldType::Float;
    if (is("character varying") || is("character") || is("text") || t.startsWith(QLatin1String("varchar")))
        return db::FieldType::Text;
    if (is("bytea"))
        return db::FieldType::Blob;
    return db::FieldType::Unknown;
}

PgCatalog::PgCatalog(pg_conn* connection) : conn_(connection)
{
    signature_ = signature();
    const PgResult list(conn_, kObjects);
    for (int r = 0; r < list.rows(); ++r) {
        const QString schema = list.text(r, 0);
        const QString name = list.text(r, 1);
        const Entry entry{quoted(schema) + u'.' + quoted(name), list.text(r, 2)};
        if (list.text(r, 3) == u"t") {
            temporary_.insert(name.toLower(), entry);
            continue;
        }
        const QString key = schema.toLower() + u'.' + name.toLower();
        objects_.insert(key, entry);
        auto it = suffixes_.find(name.toLower());
        if (it == suffixes_.end())
            suffixes_.insert(name.toLower(), key);
        else
            it->clear(); // two schemas hold it: the short name is ambiguous
    }
}

QString PgCatalog::signature() const
{
    const PgResult s(conn_, kSignature);
    return s.rows() ? s.text(0, 0) : QString();
}

bool PgCatalog::isStale() const { return signature() != signature_; }

const PgCatalog::Entry* PgCatalog::entryOf(const QStringList& name) const
{
    if (name.isEmpty() || name.size() > 2)
        return nullptr;
    const QString last = name.last().toLower();
    if (auto it = temporary_.constFind(last); it != temporary_.cend())
        return &*it;
    if (name.size() == 2) {
        auto it = objects_.constFind(name.first().toLower() + u'.' + last);
        return it == objects_.cend() ? nullptr : &*it;
    }
    if (auto it = objects_.constFind(QStringLiteral("public.") + last); it != objects_.cend())
        return &*it;
    if (auto it = suffixes_.constFind(last); it != suffixes_.cend() && !it->isEmpty())
        return &objects_.find(*it).value();
    return nullptr;
}

QString PgCatalog::sqliteName(const QStringList& name) const
{
    if (const Entry* e = entryOf(name))
        return e->qualified;
    QStringList parts;
    for (const QString& p : name)
        parts << quoted(p == p.toUpper() ? p.toLower() : p);
    return parts.join(u'.');
}

const CatalogObject* PgCatalog::find(const QStringList& name)
{
    const Entry* e = entryOf(name);
    return e ? load(*e) : nullptr;
}

const CatalogObject* PgCatalog::load(const Entry& entry)
{
    if (auto it = loaded_.constFind(entry.oid); it != loaded_.cend())
        return it->get();
    CatalogObject obj;
    obj.sqliteName = entry.qualified;
    const PgResult columns(conn_, kColumns, entry.oid.toUtf8());
    for (int r = 0; r < columns.rows(); ++r)
        obj.columns.push_back({columns.text(r, 0), fieldTypeOfPgType(columns.text(r, 1))});
    if (obj.columns.empty()) {
        loaded_.insert(entry.oid, nullptr);
        return nullptr;
    }
    auto shared = std::make_shared<const CatalogObject>(std::move(obj));
    loaded_.insert(entry.oid, shared);
    return shared.get();
}

} // namespace sql
