/*
 * Reads statement texts from the Qt resources: one function loads a name's .sql file whole, the
 * other lists the same folder.
 */
#include "reports/stock/core/StatementCatalogue.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace stock {

namespace {
const QString kFolder = QStringLiteral(":/stock/sql/");
}

QString statementText(const QString& name)
{
    QFile file(kFolder + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("Unknown statement: " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

QStringList statementNames()
{
    QStringList names;
    const QStringList files = QDir(kFolder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // Drops the four characters of ".sql", so "Q_Contrato.sql" becomes a name statementText
    // accepts.
    for (const QString& f : files)
        names << f.chopped(4);
    return names;
}

} // namespace stock
