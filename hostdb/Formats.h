// Pure text rules behind some server routines: the digits of a product code,
// the printed form of a traceability code, a separation lot's label text,
// and the user's wording of a raw database error.
#pragma once

#include <QString>
#include <optional>

namespace hostdb {

// Every digit of the code, in order; null when there is none.
QString digitsOnly(const QString& code);

// '#' in the mask takes the next character of the code; any other mask
// character is written as it stands; characters of the code left over are
// appended. An empty mask gives the code unchanged.
QString applyTraceabilityMask(const QString& mask, const QString& code);

// The label of a separation lot from a template: YYYY, YY, MM and DD are the
// lot date's parts; a run of P is the product code's digits and a run of S
// the lot sequence, each left-padded with zeros to the run's length (never
// cut); other characters stand as they are. An empty template means
// "DD/MM/YYYY-PPPP-SSS".
QString separationLotLabel(double lotDay, const QString& productCode, qint64 sequence, const QString& format);

// A plain Portuguese sentence for the database errors a user meets (unique
// key, locked database, missing object); any other message is returned as
// it came.
QString userErrorMessage(const QString& raw);

} // namespace hostdb
