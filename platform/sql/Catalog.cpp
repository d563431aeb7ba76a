// Reads a connection's catalog through the SQLite C API.
#include "platform/sql/Catalog.h"

#include <sqlite3.h>

namespace sql {

namespace {

// Owns one prepared statement for the length of a scope. SQL that fails to compile leaves s null,
// so step() returns false at once and the caller's loop sees an empty result instead of an error.
struct Stmt {
    Stmt(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            s = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    bool step() { return s && sqlite3_step(s) == SQLITE_ROW; }
    // SQLite keeps the column text valid just until the next step, so it is copied into a QString
    // here. An SQL NULL arrives as a null pointer and becomes a null QString.
    QString text(int c) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); }
    sqlite3_stmt* s = nullptr;
};

QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

} // namespace

db::FieldType fieldTypeOfDeclaration(const QString& declaration)
{
    const QString d = declaration.trimmed().toUpper();
    if (d.isEmpty())
        return db::FieldType::Unknown;
    // The tests run in order and the first match wins. After the prefixes they look for fragments:
    // VARCHAR2(20) is Text through CHAR, and NUMBER(10) is Float through NUM, even without a
    // scale.
    if (d.startsWith(u"DATE") || d.startsWith(u"TIMESTAMP"))
        return db::FieldType::DateTime; // an Oracle DATE always carries a time of day
    if (d.contains(u"INT"))
        return db::FieldType::Integer;
    if (d.contains(u"CHAR") || d.contains(u"TEXT") || d.contains(u"CLOB"))
        return db::FieldType::Text;
    if (d.contains(u"BLOB") || d.contains(u"RAW"))
        return db::FieldType::Blob;
    if (d.contains(u"NUM") || d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB") || d.contains(u"DEC"))
        return db::FieldType::Float;
    return db::FieldType::Unknown;
}

Catalog::Catalog(sqlite3* connection) : db_(connection)
{
    // Read before the listing: if the schema changes between the two, version_ is the older number
    // and isStale() reports the change.
    version_ = schemaVersion();
    Stmt list(db_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('table','view')"));
    while (list.step()) {
        const QString name = list.text(0);
        const QString lower = name.toLower();
        objects_.insert(lower, name);
        // The first separator splits the name, so hr__emp is filed under emp and a__b__c under
        // b__c. A name that starts with the separator has no schema part and is skipped.
        const qsizetype cut = lower.indexOf(QStringLiteral("__"));
        if (cut > 0) {
            const QString tail = lower.mid(cut + 2);
            auto it = suffixes_.find(tail);
            if (it == suffixes_.end())
                suffixes_.insert(tail, name);
            else
                it->clear(); // two schemas hold it: the short name is ambiguous
        }
    }
    if (objects_.contains(QStringLiteral("all_tab_columns"))) {
        Stmt types(db_, QStringLiteral("SELECT table_name, column_name, data_type FROM all_tab_columns"));
        while (types.step())
            typeTable_[types.text(0).toLower()].insert(types.text(1).toLower(), types.text(2));
    }
}

int Catalog::schemaVersion() const
{
    Stmt v(db_, QStringLiteral("PRAGMA schema_version"));
    return v.step() ? sqlite3_column_int(v.s, 0) : 0;
}

bool Catalog::isStale() const { return schemaVersion() != version_; }

// HR.EMP becomes hr__emp and has to match in full. A lone EMP tries the exact name first, then the
// suffix. An unknown or ambiguous name comes back lower-cased and joined, a key that find() then
// does not see in objects_.
QString Catalog::sqliteName(const QStringList& name) const
{
    QStringList lower;
    for (const QString& p : name)
        lower << p.toLower();
    const QString joined = lower.join(QStringLiteral("__"));
    if (name.size() == 1) {
        if (auto it = objects_.find(joined); it != objects_.end())
            return *it;
        if (auto it = suffixes_.find(joined); it != suffixes_.end() && !it->isEmpty())
            return *it;
    } else if (auto it = objects_.find(joined); it != objects_.end()) {
        return *it;
    }
    return joined;
}

const CatalogObject* Catalog::find(const QStringList& name)
{
    const QString lower = sqliteName(name).toLower();
    if (!objects_.contains(lower))
        return nullptr;
    return load(lower);
}

// Entries of loaded_ are not removed or replaced, so the returned pointer lasts as long as this
// Catalog. A failed read is cached as null and not tried again.
const CatalogObject* Catalog::load(const QString& lowerName)
{
    auto it = loaded_.find(lowerName);
    if (it != loaded_.end())
        return it->get();
    CatalogObject obj;
    obj.sqliteName = objects_.value(lowerName);
    const auto typed = typeTable_.value(lowerName);
    Stmt info(db_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(obj.sqliteName)));
    while (info.step()) {
        CatalogColumn c;
        c.name = info.text(1);
        c.type = fieldTypeOfDeclaration(info.text(2));
        if (c.type == db::FieldType::Unknown)
            c.type = fieldTypeOfDeclaration(typed.value(c.name.toLower()));
        obj.columns.push_back(std::move(c));
    }
    if (obj.columns.empty()) { // a view that does not compile, say
        loaded_.insert(lowerName, nullptr);
        return nullptr;
    }
    auto shared = std::make_shared<const CatalogObject>(std::move(obj));
    loaded_.insert(lowerName, shared);
    return shared.get();
}

} // namespace sql
