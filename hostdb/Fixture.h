// The small hand-made plant with known answers that tests build on; its
// contents are listed at the top of sql/fixture.sql.
#pragma once

struct sqlite3;

namespace hostdb {

// The fixture's today, 2026-03-09 10:00, as a day number: a week after its
// last production day, with labels on both sides of their expiry.
double fixtureToday();

// Fills a schema made by createSchema (before finishSchema) and sets the
// database's clock so that SYSDATE reads fixtureToday() at creation.
void buildFixture(sqlite3* db);

} // namespace hostdb
