#pragma once
// SplitMix64: a tiny generator whose sequence is fixed by its seed on every platform and compiler
// (std::mt19937 is, but the standard distributions are not), so a seed always gives the same art.
#include <cstdint>

namespace ArtGen {

class Random {
public:
    // The seed is scrambled before it becomes the state: SplitMix64 steps its state by a fixed
    // increment, so a state that is linear in the seed would make seed s + 1 replay seed s's
    // sequence one draw later (and two generated pictures share their shapes).
    explicit Random(uint64_t seed) : state(Mix(seed + 0x632BE59BD9B4E019ull)) {}

    uint64_t Next() { return Mix(state += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1), 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [0, n); n must be at least 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(double p) { return Unit() < p; }

private:
    static uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state;
};

} // namespace ArtGen
