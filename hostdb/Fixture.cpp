// Loads the fixture script and gives company 1 its logo.
#include "hostdb/Fixture.h"
#include "hostdb/Logo.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <QFile>

namespace hostdb {

void buildFixture(sqlite3* db)
{
    QFile file(QStringLiteral(":/hostdb/sql/fixture.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(0, QStringLiteral("Missing embedded fixture script"));
    Transaction tx(db);
    execScript(db, QString::fromUtf8(file.readAll()));
    Statement logo(db, QStringLiteral("UPDATE vorna_fis__empresa SET logotipo = ? WHERE codigo_empresa = 1"));
    logo.bindBlob(1, companyLogoPng(1)).run();
    tx.commit();
}

} // namespace hostdb
