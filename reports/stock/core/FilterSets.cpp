/*
 * Keeps a user's named filter sets and the filters of the last run as two members of one JSON
 * document, which FilterSetFile reads and writes. Lookups take what they need from a fresh read. A
 * change reads the whole document, replaces one member and writes it all back, so the other member
 * is carried over. Names pass through checkedName() before a save and are trimmed on lookup, so
 * both sides use the same key.
 */
#include "reports/stock/core/FilterSets.h"

#include "reports/stock/core/FilterSetJson.h"

#include <algorithm>

namespace stock {

namespace {

const QString kSets = QStringLiteral("sets");
const QString kLast = QStringLiteral("last");

// Being noreturn lets open() use its iterator right after the missing-name branch.
[[noreturn]] void unknown(const QString& name)
{
    throw FilterSetError(QString::fromUtf8("Não há filtro salvo com o nome \"%1\".").arg(name));
}

// which: the set as a message names it.
StockFilters readSet(const QJsonObject& json, const QString& which)
{
    try {
        return filtersFromJson(json);
    } catch (const FilterSetError& e) {
        // The JSON error alone does not say which set is broken, so it is rethrown with the set's
        // name in front.
        throw FilterSetError(QString::fromUtf8("%1 está danificado: %2").arg(which, e.text()));
    }
}

// The name as a list orders it, whatever the system's locale: without case
// or accents ("álamo" before "Alfa", "Alfa" before "alfa" before "beta").
QString sortKey(const QString& name)
{
    // Form D splits an accented letter into its base and combining marks, and the loop drops the
    // marks: "Álamo" gets the key "alamo".
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString key;
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            key += c.toCaseFolded();
    return key;
}

} // namespace

QString FilterSets::checkedName(const QString& typed)
{
    // Trimming comes first, so a line break at either end is removed and only one inside the name
    // is refused. The length is also that of the trimmed name.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        throw FilterSetError(QString::fromUtf8("Informe um nome para o filtro."));
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        throw FilterSetError(QString::fromUtf8("O nome do filtro não pode ter quebras de linha nem tabulações."));
    if (name.size() > kMaxNameLength)
        throw FilterSetError(QString::fromUtf8("O nome do filtro pode ter até %1 caracteres.").arg(kMaxNameLength));
    return name;
}

QStringList FilterSets::names() const
{
    QStringList names = file_.read().value(kSets).toObject().keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString x = sortKey(a), y = sortKey(b);
        // Names with equal keys fall back to their exact text, which keeps "Alfa" and "alfa" in a
        // fixed order.
        return x != y ? x < y : a < b;
    });
    return names;
}

bool FilterSets::contains(const QString& name) const
{
    return file_.read().value(kSets).toObject().contains(name.trimmed());
}

StockFilters FilterSets::open(const QString& name) const
{
    const QJsonObject sets = file_.read().value(kSets).toObject();
    const auto found = sets.constFind(name.trimmed());
    if (found == sets.constEnd())
        unknown(name);
    return readSet(found->toObject(), QString::fromUtf8("O filtro salvo \"%1\"").arg(name.trimmed()));
}

void FilterSets::save(const QString& name, const StockFilters& f)
{
    const QString kept = checkedName(name);
    QJsonObject document = file_.read();
    QJsonObject sets = document.value(kSets).toObject();
    sets.insert(kept, filtersToJson(f));
    // The inner object is a copy, so the change reaches the document only through this insert.
    document.insert(kSets, sets);
    file_.write(document);
}

void FilterSets::remove(const QString& name)
{
    QJsonObject document = file_.read();
    QJsonObject sets = document.value(kSets).toObject();
    if (!sets.contains(name.trimmed()))
        unknown(name);
    sets.remove(name.trimmed());
    document.insert(kSets, sets);
    file_.write(document);
}

std::optional<StockFilters> FilterSets::last() const
{
    const QJsonObject document = file_.read();
    // A missing member means no run yet, while one that is present but unreadable throws from
    // readSet().
    if (!document.contains(kLast))
        return std::nullopt;
    return readSet(document.value(kLast).toObject(), QString::fromUtf8("O filtro da última execução"));
}

void FilterSets::saveLast(const StockFilters& f)
{
    QJsonObject document = file_.read();
    document.insert(kLast, filtersToJson(f));
    file_.write(document);
}

} // namespace stock
