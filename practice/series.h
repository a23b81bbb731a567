// The preferred values of resistors (IEC 60063) as three-digit mantissas, 100 to 976, and picks from them.
#pragma once

#include <array>
#include <span>

#include "practice/task.h"

namespace practice {

inline constexpr std::array<int, 12> e12{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};
inline constexpr std::array<int, 24> e24{100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                         330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
inline constexpr std::array<int, 96> e96{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// E48: every second value of E96.
inline int e48_at(int i) { return e96[static_cast<std::size_t>(2 * i)]; }

// A resistance of the series (12, 24, 48 or 96) in ohms, from lowest to highest decade: 10^lowest to 10^highest
// times the mantissa / 100.
inline double resistance(Rng& rng, int series, int lowest, int highest) {
    int m = series == 12   ? rng.pick(std::span<const int>(e12))
            : series == 24 ? rng.pick(std::span<const int>(e24))
            : series == 48 ? e48_at(rng.below(48))
                           : rng.pick(std::span<const int>(e96));
    // one rounding only, so 4.7 is the double nearest to 4.7
    int k = rng.between(lowest, highest) - 2;
    double p = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) p *= 10;
    return k >= 0 ? m * p : m / p;
}

// The source voltages of a learner's bench and batteries, 1.5 to 48 V.
inline constexpr std::array<double, 12> voltages{1.5, 3, 4.5, 5, 6, 9, 12, 15, 18, 24, 36, 48};

} // namespace practice
