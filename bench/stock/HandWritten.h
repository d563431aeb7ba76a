// Hand-written SQLite forms of the stock statements, the yardstick of the
// module's way. Named parameters: :hoje (the server's day number), :produto,
// :contrato, :dia_ini, :dia_fim, :filtra_sif, :bloq, :tendal, :desossa,
// :miudo, :subproduto, :empresa, :agrupa_sif, :agrupa_validade,
// :filtra_data_base.
#pragma once

#include <QString>

namespace handwritten {

QString contrato();
QString produto();
QString lineSummary(bool byDate);
QString contractList(bool withContract);

} // namespace handwritten
