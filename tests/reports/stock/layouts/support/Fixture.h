// The stand-in databases shared by the layout tests of one process: the
// fixture the real statements run on ("Data_Base") with its labels read for
// the independent computation, and a generated plant.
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

// A generated plant shared the same way: a few thousand labels of every
// kind, whose stored texts and dates the layouts meet in real use.
class GeneratedPlant {
public:
    static GeneratedPlant& get()
    {
        static GeneratedPlant p;
        return p;
    }
    stocktest::StandInDatabase stand{stocktest::StandInDatabase::Data::Sample, stocktest::dayNumber(2026, 6, 30, 10),
                                     3000, 1};
};

} // namespace layouttest
