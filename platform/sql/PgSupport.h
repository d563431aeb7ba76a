// The SQL text that creates the adapter's est03.ora_* functions on a
// PostgreSQL database (postgres/support.sql). It may run again at any time:
// it creates what is missing and replaces the rest. It needs orafce.
#pragma once

#include <QString>

namespace sql {

QString postgresSupportScript();

} // namespace sql
