// Loads the fixture script, gives company 1 its logo and pins the clock.
#include "hostdb/Fixture.h"
#include "hostdb/Logo.h"
#include "hostdb/Settings.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace hostdb {

double fixtureToday() { return db::dayNumberFromDateTime(QDateTime(QDate(2026, 3, 9), QTime(10, 0))); }

void buildFixture(sqlite3* db)
{
    QFile file(QStringLiteral(":/hostdb/sql/fixture.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(0, QStringLiteral("Missing embedded fixture script"));
    Transaction tx(db);
    execScript(db, QString::fromUtf8(file.readAll()));
    Statement logo(db, QStringLiteral("UPDATE vorna_fis__empresa SET logotipo = ? WHERE codigo_empresa = 1"));
    logo.bindBlob(1, companyLogoPng(1)).run();
    // The known answers hold on one day only: without this, the labels'
    // ages and days to expiry would follow the machine's date. In whole
    // seconds, as the server clock reads the machine's.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    setClockOffset(db, std::round((fixtureToday() - db::dayNumberFromDateTime(now)) * 86400.0));
    tx.commit();
}

} // namespace hostdb
