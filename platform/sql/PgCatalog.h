// The catalog of a PostgreSQL connection: host schemas are real schemas
// (VORNA_PCP.LOTE_ENTRADA is vorna_pcp.lote_entrada), and a TEMP table of
// the session shadows the host table of the same last name.
#pragma once

#include "platform/sql/Catalog.h"

struct pg_conn;

namespace sql {

// The field type of a column PostgreSQL describes (format_type's text),
// the same as for the Oracle declaration the column was made from.
db::FieldType fieldTypeOfPgType(const QString& pgType);

class PgCatalog final : public SchemaCatalog {
public:
    // Reads the tables and views and all their columns at once; throws
    // db::DbError when the server does not answer, or while another
    // statement's rows are arriving on the connection.
    explicit PgCatalog(pg_conn* connection);

    const CatalogObject* find(const QStringList& name) override;
    // "schema"."name" as the server stores them, quoted; an Oracle name the
    // catalog does not know, quoted part by part.
    QString sqliteName(const QStringList& name) const override;
    bool isStale() const override;

private:
    struct Entry {
        QString qualified; // "schema"."name" as stored, quoted
        QString oid;
    };
    const Entry* entryOf(const QStringList& name) const;
    const CatalogObject* load(const Entry& entry);
    void readColumns();
    QString signature() const;

    pg_conn* conn_;
    QString signature_;
    QHash<QString, Entry> objects_;    // lower-case "schema.name"
    QHash<QString, Entry> temporary_;  // lower-case name of this session's TEMP tables
    QHash<QString, QString> suffixes_; // lower-case name -> "schema.name"; empty when ambiguous
    QHash<QString, std::shared_ptr<const CatalogObject>> loaded_; // by oid
};

} // namespace sql
