// The labels of the sample plant, with what hangs from them: planning
// tables and items with traceability codes, quarters tying carcass labels to
// slaughter records (and so to slaughter lots), separation lots with their
// pre-labels. Stock is mostly young; older labels have mostly left, shipped
// or cancelled, with exit dates spread over the year, so a past base date
// finds stock that has since gone. A few recent shipped or cancelled labels
// of two warehouses have no exit date, which the base-date guard refuses.
// A production date is a day: the reports group by it, list a row's labels
// by it and count stock ages from it. The box is packed at a time of that
// day (sometimes the next), and exits carry their time too, so a stock age
// counted from the clock's exact time differs from one counted in whole days.
#include "hostdb/SamplePlant.h"
#include "hostdb/SqliteUtil.h"

#include <cmath>

namespace hostdb {

namespace {

class LabelWriter {
public:
    LabelWriter(sqlite3* db, Rng& rng, const SamplePlant& plant)
        : rng_(rng), plant_(plant),
          label_(db, QStringLiteral("INSERT INTO vorna_pcp__lote_entrada VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                    " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          quarter_(db, QStringLiteral("INSERT INTO vorna_pcp__quarteio VALUES (?, ?, ?)")),
          table_(db, QStringLiteral("INSERT INTO vorna_pcp__tabela_pcp VALUES (?, ?, ?)")),
          item_(db, QStringLiteral("INSERT INTO vorna_pcp__item_tabela_pcp VALUES (?, ?, ?, ?, ?, ?)")),
          lot_(db, QStringLiteral("INSERT INTO vorna_pcp__lote_separacao VALUES (?, ?, ?)")),
          preLabel_(db, QStringLiteral("INSERT INTO vorna_pcp__pre_etiqueta VALUES (?, ?, ?, ?)")),
          automatic_(db, QStringLiteral("INSERT INTO vorna_pcp__producao_automatica VALUES (?, ?)"))
    {
    }

    void write(qint64 id, bool forceNoExit);
    qint64 noExitWritten = 0;

private:
    struct Item {
        qint64 id;
        qint64 table;
        qint64 contract; // 0: none
    };
    Item planningItem(int company, int day, const SampleProduct& product);
    qint64 preLabel(int company, int day, const Item& item, qint64 product);

    Rng& rng_;
    const SamplePlant& plant_;
    Statement label_, quarter_, table_, item_, lot_, preLabel_, automatic_;
    QHash<qint64, qint64> tables_;
    QHash<qint64, Item> items_;
    QHash<qint64, qint64> lots_;
    QHash<qint64, qint64> preLabels_;
    qint64 nextTable_ = 0, nextItem_ = 0, nextLot_ = 0, nextPreLabel_ = 0;
};

LabelWriter::Item LabelWriter::planningItem(int company, int day, const SampleProduct& product)
{
    const qint64 tableKey = qint64(company) * 100000 + day;
    qint64 table = tables_.value(tableKey);
    if (!table) {
        table = ++nextTable_;
        tables_.insert(tableKey, table);
        table_.bind(1, table).bind(2, company).bind(3, double(day)).run();
    }
    const qint64 itemKey = table * 100000 + product.id;
    auto it = items_.constFind(itemKey);
    if (it != items_.constEnd())
        return *it;
    const auto& contracts = plant_.contractsOfCompany[company];
    const qint64 contract = rng_.chance(0.6) ? contracts[rng_.below(int(contracts.size()))] : 0;
    const Item item{++nextItem_, table, contract};
    // Traceability: year, day of year and product, as the planning prints it.
    QString code;
    if (!rng_.chance(0.05))
        code = QStringLiteral("%1%2%3").arg(company).arg(day % 100000, 5, 10, QChar(u'0')).arg(product.id % 100000, 5, 10, QChar(u'0'));
    item_.bind(1, item.id).bind(2, table).bind(3, product.id).bind(4, code).bind(5, company);
    if (contract)
        item_.bind(6, contract);
    else
        item_.bind(6, nullptr);
    item_.run();
    items_.insert(itemKey, item);
    return item;
}

qint64 LabelWriter::preLabel(int company, int day, const Item& item, qint64 product)
{
    if (qint64 existing = preLabels_.value(item.id))
        return existing;
    const qint64 lotKey = qint64(company) * 100000 + day;
    qint64 lot = lots_.value(lotKey);
    if (!lot) {
        lot = ++nextLot_;
        lots_.insert(lotKey, lot);
        lot_.bind(1, lot).bind(2, double(day)).bind(3, 1 + rng_.below(3)).run();
    }
    const qint64 id = ++nextPreLabel_;
    preLabel_.bind(1, id).bind(2, lot).bind(3, item.table).bind(4, product).run();
    preLabels_.insert(item.id, id);
    return id;
}

// GCC 12 reports engaged-only reads of std::optional as maybe uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void LabelWriter::write(qint64 id, bool forceNoExit)
{
    const double today = plant_.today;
    const bool carcassLabel = rng_.chance(0.08);
    static const double classWeights[] = {0.15, 0.70, 0.88, 1.0};
    int cls = 0;
    if (!carcassLabel) {
        const double u = rng_.unit();
        while (u >= classWeights[cls])
            ++cls;
    }
    const auto& pool = plant_.products[cls];
    const SampleProduct& product = pool[rng_.skewed(int(pool.size()), 1.6)];

    const double cu = rng_.unit();
    const int company = cu < 0.6 ? 1 : (cu < 0.9 ? 2 : 3);
    // Labels without an exit date are recent, so the base-date guard sees them.
    const int age = forceNoExit ? rng_.below(60) : int(std::pow(rng_.unit(), 1.4) * 365);
    const int day = int(today) - age;
    const double produced = day;
    const double packedAt = rng_.chance(0.1) ? 0.0 : std::round(rng_.range(0.05, 0.9) * 1440) / 1440;
    const double labelled = std::min(day + packedAt + rng_.range(0.01, 0.2), day + 0.99) + (rng_.chance(0.1) ? 1 : 0);
    static const int shelfDays[] = {0, 30, 365, 90};
    const double expiry = day + shelfDays[product.conservation] + (rng_.chance(0.1) ? rng_.below(10) : 0);

    const double stockChance = age < 15 ? 0.85 : age < 60 ? 0.45 : age < 180 ? 0.15 : 0.04;
    bool inStock = forceNoExit ? false : rng_.chance(stockChance);
    bool cancelled = !inStock && (forceNoExit ? noExitWritten % 3 == 2 : rng_.chance(0.08));
    bool shipped = !inStock && !cancelled;
    std::optional<double> exitDate;
    if (!inStock && !forceNoExit) {
        const double end = std::max(labelled + 0.1, today);
        exitDate = std::min(labelled + rng_.unit() * (end - labelled) + 0.01, end);
    }

    int warehouse;
    if (forceNoExit) {
        // Alternately the warehouse that holds only these and one that holds
        // ordinary stock too, so the guard's warehouse test decides both ways.
        warehouse = noExitWritten % 2 == 0 ? plant_.noExitWarehouse : plant_.warehousesOfCompany[1].back();
    } else {
        const auto& ws = plant_.warehousesOfCompany[company];
        warehouse = ws[rng_.below(int(ws.size()))];
        if (warehouse == plant_.noExitWarehouse)
            warehouse = ws.front();
    }
    std::optional<qint64> chamber, address, pallet;
    const auto& chambers = plant_.chambersOfWarehouse.value(warehouse);
    if (!chambers.isEmpty() && rng_.chance(0.75)) {
        const SampleChamber& c = plant_.chambers[chambers[rng_.below(int(chambers.size()))]];
        chamber = c.id;
        if (rng_.chance(0.8)) {
            address = c.addresses[rng_.below(int(c.addresses.size()))];
            if (rng_.chance(0.6))
                pallet = c.id * 1000000 + (day % 1000) * 10 + rng_.below(4);
        }
    }

    double weight;
    int pieces;
    switch (carcassLabel ? 4 : cls) {
    case 4: weight = rng_.range(90, 140); pieces = 1; break;
    case 0: weight = rng_.range(15, 35); pieces = rng_.between(1, 4); break;
    case 1: weight = rng_.range(10, 30); pieces = rng_.between(1, 20); break;
    case 2: weight = rng_.range(5, 20); pieces = rng_.between(1, 10); break;
    default: weight = rng_.range(10, 25); pieces = 1; break;
    }
    weight = std::round(weight * 1000) / 1000;

    static const int sifs[][2] = {{1234, 4321}, {2468, 2468}, {337, 1234}};
    const int sif = sifs[company - 1][rng_.chance(0.8) ? 0 : 1];
    const double ku = rng_.unit();
    const QString kind = ku < 0.84 ? QStringLiteral("PRD") : ku < 0.92 ? QStringLiteral("REC") : ku < 0.98 ? QStringLiteral("DEV") : QStringLiteral("TRF");

    std::optional<qint64> contract;
    const double ou = rng_.unit();
    if (ou < 0.03)
        contract = 0;
    else if (ou < 0.48)
        contract = plant_.contractsOfCompany[company][rng_.below(int(plant_.contractsOfCompany[company].size()))];

    std::optional<Item> item;
    if (!carcassLabel && rng_.chance(0.85))
        item = planningItem(company, day, product);

    // Carcass labels of a slaughtering company come from one of the day's carcasses.
    std::optional<SampleCarcass> carcass;
    int half = 1;
    if (carcassLabel || cls == 0) {
        const auto it = plant_.carcassesOfDay.constFind(qint64(company) * 100000 + day);
        if (it != plant_.carcassesOfDay.constEnd() && !it->isEmpty()) {
            carcass = (*it)[rng_.below(int(it->size()))];
            half = rng_.chance(0.5) ? 1 : 2;
        }
    }

    // Columns in table order; each value is drawn here, in this order, so
    // the seed decides them all.
    static const char* classes[] = {"CCO", "CSO", "MIU", "SUB"};
    const std::optional<int> blocked = rng_.chance(0.005) ? std::nullopt : std::optional<int>(rng_.chance(0.03) ? 1 : 0);
    std::optional<int> releasedIn, releasedOut;
    if (carcassLabel) {
        releasedIn = rng_.chance(0.01) ? std::nullopt : std::optional<int>(rng_.chance(0.95) ? 1 : 0);
        // Mostly released when shipped, but not always either way, so that
        // the carcass branch's shipped test decides on its own.
        releasedOut = rng_.chance(0.01) ? std::nullopt : std::optional<int>(rng_.chance(shipped ? 0.85 : 0.05) ? 1 : 0);
    }
    const std::optional<double> storedWeight = rng_.chance(0.002) ? std::nullopt : std::optional<double>(weight);
    const std::optional<int> storedPieces = rng_.chance(0.01) ? std::nullopt : std::optional<int>(pieces);
    std::optional<qint64> nomenclature, quality;
    if (carcassLabel && carcass) {
        nomenclature = half == 1 ? carcass->nomenclatureA : carcass->nomenclatureB;
        quality = carcass->quality;
    } else if (carcassLabel) {
        quality = 5;
    }
    std::optional<qint64> returnItem, receiptItem;
    if (kind == QLatin1String("DEV") && rng_.chance(0.9))
        returnItem = plant_.returnItems[rng_.below(int(plant_.returnItems.size()))];
    if (kind == QLatin1String("REC"))
        receiptItem = plant_.receiptItems[rng_.below(int(plant_.receiptItems.size()))];

    int b = 0;
    label_.bind(++b, id);
    label_.bind(++b, carcassLabel ? QStringLiteral("G") : QStringLiteral("E"));
    label_.bind(++b, carcassLabel ? QString() : QString::fromLatin1(classes[cls]));
    label_.bind(++b, cancelled ? 1 : 0);
    label_.bind(++b, shipped ? 1 : 0);
    label_.bind(++b, blocked);
    label_.bind(++b, releasedIn);
    label_.bind(++b, releasedOut);
    label_.bind(++b, product.id);
    label_.bind(++b, storedWeight);
    label_.bind(++b, storedPieces);
    label_.bind(++b, id % 1000000 + 1);
    label_.bind(++b, produced);
    label_.bind(++b, labelled);
    label_.bind(++b, expiry);
    label_.bind(++b, exitDate);
    label_.bind(++b, sif);
    label_.bind(++b, kind);
    label_.bind(++b, contract);
    label_.bind(++b, chamber);
    label_.bind(++b, address);
    label_.bind(++b, pallet);
    label_.bind(++b, warehouse);
    label_.bind(++b, item ? std::optional<qint64>(item->id) : std::nullopt);
    label_.bind(++b, nomenclature);
    label_.bind(++b, quality);
    label_.bind(++b, returnItem);
    label_.bind(++b, receiptItem);
    label_.run();

    if (carcass)
        quarter_.bind(1, id).bind(2, carcass->record).bind(3, half).run();
    if (item && cls == 1 && item->contract && rng_.chance(0.4))
        automatic_.bind(1, id).bind(2, preLabel(company, day, *item, product.id)).run();
    if (forceNoExit)
        ++noExitWritten;
}
#pragma GCC diagnostic pop

} // namespace

void writeLabels(sqlite3* db, Rng& rng, const SamplePlant& plant, std::int64_t count)
{
    LabelWriter writer(db, rng, plant);
    const std::int64_t noExit = std::max<std::int64_t>(3, count / 100000);
    const std::int64_t step = std::max<std::int64_t>(1, count / (noExit + 1));
    for (std::int64_t id = 1; id <= count; ++id)
        writer.write(id, count >= 20 && id % step == 0 && writer.noExitWritten < noExit);
}

} // namespace hostdb
