// What the sample label generator needs to know of the master data that the
// generator wrote first: companies, warehouses, chambers and their
// addresses, products by class, contracts, slaughter records, receipt and
// return items.
#pragma once

#include "hostdb/Rng.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>

struct sqlite3;

namespace hostdb {

struct SampleProduct {
    qint64 id;
    QString code;
    int conservation;   // 1 chilled, 2 frozen, 3 tempered
};

struct SampleChamber {
    qint64 id;
    int warehouse;
    QVector<qint64> addresses;
};

struct SampleCarcass {
    qint64 record;
    qint64 nomenclatureA;
    qint64 nomenclatureB;
    qint64 quality;
};

struct SamplePlant {
    double today = 0;  // day number
    // Products by class: 0 CCO, 1 CSO, 2 MIU, 3 SUB.
    std::array<QVector<SampleProduct>, 4> products;
    QHash<int, QVector<int>> warehousesOfCompany;  // weighted lists
    QHash<int, QVector<int>> chambersOfWarehouse;  // indexes into chambers
    QVector<SampleChamber> chambers;
    QHash<int, QVector<qint64>> contractsOfCompany;
    QHash<qint64, qint64> destinationOfContract;
    QVector<qint64> receiptItems;
    QVector<qint64> returnItems;
    // Slaughter records of a company's lot of a day: key company * 100000 + day.
    QHash<qint64, QVector<SampleCarcass>> carcassesOfDay;
    int noExitWarehouse = 0;
};

// Writes the master data and describes it for the labels.
SamplePlant writeMasterData(sqlite3* db, Rng& rng, double today);
// Writes the labels and what hangs from them (planning items, quarters,
// separation lots and pre-labels).
void writeLabels(sqlite3* db, Rng& rng, const SamplePlant& plant, std::int64_t count);

} // namespace hostdb
