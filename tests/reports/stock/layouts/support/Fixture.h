// The stand-in fixture shared by the layout tests of one process: the
// database the real statements run on ("Data_Base"), and its labels read
// for the independent computation.
#pragma once

#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/SummaryStock.h"

namespace layouttest {

class Fixture {
public:
    static Fixture& get()
    {
        static Fixture f;
        return f;
    }
    stocktest::StandInDatabase stand{stocktest::StandInDatabase::Data::Fixture, stocktest::fixtureToday()};
    stocktest::SummaryStock stock = stocktest::SummaryStock::load(stand.handle());
};

} // namespace layouttest
