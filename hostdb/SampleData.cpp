// Sample data in one transaction with prepared inserts; indexes come after
// (finishSchema), which keeps a million labels well within a minute.
#include "hostdb/SampleData.h"
#include "hostdb/SamplePlant.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/Value.h"

namespace hostdb {

void generateSampleData(sqlite3* db, const SampleOptions& options)
{
    Rng rng(options.seed);
    Transaction tx(db);
    const SamplePlant plant = writeMasterData(db, rng, db::dayNumberFromDate(options.today));
    writeLabels(db, rng, plant, options.labels);
    tx.commit();
}

} // namespace hostdb
