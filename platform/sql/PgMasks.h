// Oracle date masks as PostgreSQL's to_char and to_timestamp read them.
// The elements are mostly the same; what differs: Oracle's FM switches fill
// mode for the rest of the mask (the server's only for the next element),
// RR and RRRR are the server's YY and YYYY, SSSSS is SSSS, FX is dropped.
#pragma once

#include <QString>

namespace sql {

// The server's form of an Oracle date mask; the mask as given when it holds
// something that is no date element (the server then reads it as it will).
QString pgDateMask(const QString& oracleMask);

// True when the server reads text with this mask as Oracle does. Oracle
// takes the year and month a mask leaves out from the clock and puts a
// two-digit year in a century of its own choosing; the server does
// neither, so such a mask is refused there.
bool pgReadsDateMask(const QString& oracleMask);

} // namespace sql
