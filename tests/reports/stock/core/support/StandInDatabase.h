// The stand-in host database the statement tests run on: in memory, reached
// as "Data_Base" through the Oracle adapter, with the server clock frozen so
// that stock ages do not move while a test runs.
#pragma once

#include "hostdb/Fixture.h"
#include "platform/db/Database.h"

#include <QDate>
#include <memory>

struct sqlite3;

namespace stocktest {

class StandInDatabase {
public:
    enum class Data { Fixture, Sample };
    // today: the server clock as a day number; labels and seed only for Sample.
    StandInDatabase(Data data, double today, qint64 labels = 0, quint64 seed = 11);
    ~StandInDatabase();
    StandInDatabase(const StandInDatabase&) = delete;
    StandInDatabase& operator=(const StandInDatabase&) = delete;

    db::Database& database() { return *database_; }
    sqlite3* handle() const { return db_; }
    double today() const { return today_; }

private:
    sqlite3* db_ = nullptr;
    double today_;
    std::unique_ptr<db::Database> database_;
};

// Day number of a calendar day at the given hour.
double dayNumber(int year, int month, int day, double hour = 0);

// The fixture's "today", the day its database's clock reads.
inline double fixtureToday() { return hostdb::fixtureToday(); }

} // namespace stocktest
