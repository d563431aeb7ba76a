// Company logos for sample data: a small PNG per company, drawn without
// text so that no font (and no GUI application object) is needed.
#pragma once

#include <QByteArray>

namespace hostdb {

// A PNG of a few kilobytes whose colours and shapes follow the number.
QByteArray companyLogoPng(int company);

} // namespace hostdb
