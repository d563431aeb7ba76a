// What the server tests share: a plant made on a scratch database next to
// the same plant in a SQLite file, and order-free checksums of a table on
// either side, taken on the values' common form.
#pragma once

#include "hostdb/HostDatabase.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgSchema.h"

#include "tests/support/PgServer.h"

#include <QTemporaryDir>
#include <memory>

namespace hostdb::pg::test {

// A login role name of its own for a test, dropped with the object (after
// the databases that name it are gone).
class ScratchRole {
public:
    ScratchRole();
    ~ScratchRole();
    const QString& name() const { return name_; }

private:
    QString name_;
};

CreateOptions fixtureOptions();
CreateOptions sampleOptions(qint64 labels);

// The plant as a SQLite file in a folder of its own.
struct FilePlant {
    QTemporaryDir folder;
    SqliteHandle db;
};
std::unique_ptr<FilePlant> makeFilePlant(const CreateOptions& options);

struct TableSum {
    qint64 rows = 0;
    quint64 sum = 0;
    bool operator==(const TableSum&) const = default;
};
TableSum fileChecksum(sqlite3* db, const TableDef& table);
TableSum serverChecksum(Connection& conn, const TableDef& table);

} // namespace hostdb::pg::test
