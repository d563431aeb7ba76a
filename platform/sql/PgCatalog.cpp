// Reads a PostgreSQL connection's catalog through libpq.
#include "platform/sql/PgCatalog.h"

#include "platform/db/DbError.h"

#include <libpq-fe.h>

namespace sql {

namespace {

// One result, cleared when it goes out of scope.
class PgResult {
public:
    // Runs the command at once and either holds a full set of rows or throws, so the accessors
    // below never meet a failed result.
    PgResult(pg_conn* conn, const char* sql)
    {
        if (PQtransactionStatus(conn) == PQTRANS_ACTIVE) // a command would take the other's rows
            throw db::DbError(1, QStringLiteral("Cannot read the database's catalog while another statement's rows are arriving"));
        res_ = PQexec(conn, sql);
        if (PQresultStatus(res_) != PGRES_TUPLES_OK) {
            const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            // Cleared by hand because a destructor does not run for an object whose constructor
            // throws.
            PQclear(res_);
            throw db::DbError(1, QStringLiteral("Cannot read the database's catalog: %1").arg(message));
        }
    }
    ~PgResult() { PQclear(res_); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const { return PQntuples(res_); }
    // libpq hands back an empty string for NULL, so the two look alike here.
    QString text(int row, int column) const { return QString::fromUtf8(PQgetvalue(res_, row, column)); }

private:
    PGresult* res_ = nullptr;
};

// The tables and views of the host's schemas and this session's TEMP ones.
const char* const kObjects =
    "SELECT n.nspname, c.relname, c.oid::text, n.oid = pg_my_temp_schema() FROM pg_class c"
    " JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f')"
    " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%'"
    " AND (n.nspname NOT LIKE 'pg_temp%' OR n.oid = pg_my_temp_schema())";

// A new or dropped table or view moves the count or the highest oid.
const char* const kSignature =
    "SELECT count(*)::text || ':' || coalesce(max(oid::int8), 0)::text FROM pg_class WHERE relkind IN ('r', 'v', 'm', 'p', 'f')";

// Every column of those objects at once: a statement may be prepared while
// another one's rows are still arriving, when no command can go out.
const char* const kColumns =
    "SELECT a.attrelid::text, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
    " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped"
    " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%'"
    " AND (n.nspname NOT LIKE 'pg_temp%' OR n.oid = pg_my_temp_schema())"
    " ORDER BY a.attrelid, a.attnum";

// Makes a delimited identifier, doubling inner quotes: a"b becomes "a""b". Case is kept, so the
// name must already be spelled as the catalog stores it.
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
    // Matches the bare name or the name with a modifier: numeric and numeric(10,2) both pass for
    // numeric, but integer[] does not pass for integer. Timestamps need the prefix test as well,
    // since their names go on with the time zone part.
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
    // Read before the lists, so an object created while they load makes the catalog stale later
    // instead of going unnoticed.
    signature_ = signature();
    const PgResult list(conn_, kObjects);
    for (int r = 0; r < list.rows(); ++r) {
        const QString schema = list.text(r, 0);
        const QString name = list.text(r, 1);
        const Entry entry{quoted(schema) + u'.' + quoted(name), list.text(r, 2)};
        // Temporary objects are keyed by name alone, because entryOf() looks for them before any
        // schema is considered.
        if (list.text(r, 3) == u"t") {
            temporary_.insert(name.toLower(), entry);
            continue;
        }
        const QString key = schema.toLower() + u'.' + name.toLower();
        objects_.insert(key, entry);
        // Maps a short name to its one full key. With a.t and b.t the value is cleared but the
        // entry stays, so a third schema's t finds it and the name remains ambiguous.
        auto it = suffixes_.find(name.toLower());
        if (it == suffixes_.end())
            suffixes_.insert(name.toLower(), key);
        else
            it->clear(); // two schemas hold it: the short name is ambiguous
    }
    // Needs both maps filled, as it takes each object's quoted name from them.
    readColumns();
}

// Loads the columns of all objects in one command and groups them by oid; the query's ordering by
// attnum puts them in table order. An object without columns gets no entry in loaded_.
void PgCatalog::readColumns()
{
    QHash<QString, QString> names; // oid -> "schema"."name"
    for (const Entry& e : std::as_const(objects_))
        names.insert(e.oid, e.qualified);
    for (const Entry& e : std::as_const(temporary_))
        names.insert(e.oid, e.qualified);
    QHash<QString, CatalogObject> objects;
    const PgResult columns(conn_, kColumns);
    for (int r = 0; r < columns.rows(); ++r) {
        const QString oid = columns.text(r, 0);
        CatalogObject& obj = objects[oid];
        obj.sqliteName = names.value(oid);
        obj.columns.push_back({columns.text(r, 1), fieldTypeOfPgType(columns.text(r, 2))});
    }
    for (auto it = objects.begin(); it != objects.end(); ++it)
        loaded_.insert(it.key(), std::make_shared<const CatalogObject>(std::move(it.value())));
}

QString PgCatalog::signature() const
{
    const PgResult s(conn_, kSignature);
    return s.rows() ? s.text(0, 0) : QString();
}

// Sends a command each time, so it throws while another statement's rows are still arriving on the
// connection.
bool PgCatalog::isStale() const { return signature() != signature_; }

// A temporary object wins, even over a name written with a schema. Then a two-part name must match
// exactly, while a single name tries public first and after that the only schema that holds it.
// Null means unknown, ambiguous or more than two parts.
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
    // A name the catalog does not know is still written out. A part all in capitals is folded to
    // PostgreSQL's lower case, EMP to "emp", while Emp keeps its spelling.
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
    // Sends no command, since the constructor has read everything, so lookups work while rows are
    // arriving. The pointer stays valid as long as loaded_ keeps its own share of the object.
    return loaded_.value(entry.oid).get(); // null: an object without columns
}

} // namespace sql
