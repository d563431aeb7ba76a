// The nesting bound of the adapter's recursive passes.
#include "platform/sql/Nesting.h"

namespace sql {

void checkNesting(int height, Pos pos)
{
    if (height > kMaxNesting)
        fail(QStringLiteral("Statement nested too deeply (more than %1 levels)").arg(kMaxNesting), pos);
}

} // namespace sql
