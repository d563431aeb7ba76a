// What the adapter knows of one connection's objects: tables and views,
// their columns and declared types, read from the database itself (table
// info, then all_tab_columns for view columns without a declared type).
#pragma once

#include "platform/db/Value.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace sql {

struct CatalogColumn {
    QString name; // as the database spells it
    db::FieldType type = db::FieldType::Unknown;
};

struct CatalogObject {
    QString sqliteName;
    std::vector<CatalogColumn> columns;
};

// The field type an Oracle (or SQLite) type declaration stands for.
db::FieldType fieldTypeOfDeclaration(const QString& declaration);

// What the analyzer asks of a database's objects, whichever database it is.
class SchemaCatalog {
public:
    virtual ~SchemaCatalog() = default;
    // The object an Oracle name stands for, with its columns; null when the
    // database has none by that name.
    virtual const CatalogObject* find(const QStringList& name) = 0;
    // The database's object name for an Oracle name, found or not.
    virtual QString sqliteName(const QStringList& name) const = 0;
    // True when the database's schema changed since this catalog was read.
    virtual bool isStale() const = 0;
};

// The embedded SQLite database's catalog.
class Catalog final : public SchemaCatalog {
public:
    explicit Catalog(sqlite3* connection);

    // Finds SCHEMA.NAME as schema__name, and an unqualified NAME as written
    // or as the one <schema>__name ending in it. Columns are read on first use.
    const CatalogObject* find(const QStringList& name) override;
    QString sqliteName(const QStringList& name) const override;
    bool isStale() const override;

private:
    const CatalogObject* load(const QString& lowerName);
    int schemaVersion() const;

    sqlite3* db_;
    int version_ = 0;
    QHash<QString, QString> objects_;  // lower-case name -> name as stored
    QHash<QString, QString> suffixes_; // lower-case "name" -> "schema__name", empty when ambiguous
    QHash<QString, std::shared_ptr<const CatalogObject>> loaded_; // null: no columns
    QHash<QString, QHash<QString, QString>> typeTable_; // all_tab_columns by table, column
};

} // namespace sql
