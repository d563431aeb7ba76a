// A small seeded generator (splitmix64) for sample data: the same seed gives
// the same plant on every machine and standard library, which the
// distributions of <random> do not promise.
#pragma once

#include <cmath>
#include <cstdint>

namespace hostdb {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; } // [0, 1)
    int below(int n) { return n <= 0 ? 0 : int(unit() * n); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // both included
    double range(double lo, double hi) { return lo + unit() * (hi - lo); }
    bool chance(double p) { return unit() < p; }
    // Index in [0, n) leaning to the first ones, as popular items do.
    int skewed(int n, double power = 2.0) { return n <= 0 ? 0 : int(std::pow(unit(), power) * n); }

private:
    std::uint64_t state_;
};

} // namespace hostdb
