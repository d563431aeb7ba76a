// Splits scripts of one long statement (a block and a raw SQLite insert,
// as support staff paste them) and one long line of many statements, of
// 0.5 MB and 1 MB, into statements and prints the times and their ratio:
// about 2 when the splitter's time grows in proportion to the script,
// about 4 when it grows with its square.
#include "hostdb/SqlScript.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

QString longBlock(int bytes)
{
    QString s = QStringLiteral("BEGIN\n");
    while (s.size() < bytes)
        s += QStringLiteral("  VORNA.PKG_VORNA.SET_EMPRESA(1);\n");
    return s + QStringLiteral("END;\n");
}

QString longInsert(int bytes)
{
    QString s = QStringLiteral("INSERT INTO t VALUES\n");
    while (s.size() < bytes)
        s += QStringLiteral("  (1, 'abc', 2.5),\n");
    return s + QStringLiteral("  (0, '', 0);\n");
}

QString manyOnOneLine(int bytes, int* count)
{
    QString s;
    *count = 0;
    while (s.size() < bytes) {
        s += QStringLiteral("select 'a;b' from dual; ");
        ++*count;
    }
    return s + u'\n';
}

double splitMs(const QString& script, bool sqlite, int expected = 1)
{
    QElapsedTimer t;
    t.start();
    const QStringList parts = hostdb::splitStatements(script, sqlite);
    if (parts.size() != expected)
        std::fprintf(stderr, "unexpected split into %lld parts\n", static_cast<long long>(parts.size()));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    for (const bool sqlite : {false, true}) {
        const double half = splitMs(sqlite ? longInsert(500000) : longBlock(500000), sqlite);
        const double full = splitMs(sqlite ? longInsert(1000000) : longBlock(1000000), sqlite);
        std::printf("%s: 0.5 MB %.1f ms, 1 MB %.1f ms, ratio %.2f\n", sqlite ? "raw insert" : "oracle block", half, full,
                    full / half);
    }
    int halfCount = 0, fullCount = 0;
    const QString halfLine = manyOnOneLine(500000, &halfCount);
    const QString fullLine = manyOnOneLine(1000000, &fullCount);
    const double half = splitMs(halfLine, false, halfCount);
    const double full = splitMs(fullLine, false, fullCount);
    std::printf("one line of statements: 0.5 MB %.1f ms, 1 MB %.1f ms, ratio %.2f\n", half, full, full / half);
    return 0;
}
