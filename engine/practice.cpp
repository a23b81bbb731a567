/*
 * Rounds answers to three significant digits, words them with prefix and unit, and draws resistor
 * values. value_text rounds through three_digits first and picks the prefix from the result;
 * resistance draws the mantissa before the decade, so swapping the draws changes what a seed
 * gives.
 */
#include "engine/practice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::practice {

double three_digits(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    double e = std::floor(std::log10(std::abs(v)));
    double scale = std::pow(10.0, e - 2);
    double r = std::round(v / scale) * scale;
    // 999.6 rounds up to 1000: one digit more, still three significant
    return r;
}

std::string value_text(double v, const std::string& unit) {
    static const char* prefixes[] = {"p", "n", "\u00b5", "m", "", "k", "M", "G"};
    double r = three_digits(v);
    if (r == 0 || !std::isfinite(r)) return "0 " + unit;
    int e3 = static_cast<int>(std::floor(std::log10(std::abs(r)) / 3));
    e3 = std::clamp(e3, -4, 3);
    double m = r / std::pow(10.0, 3 * e3);
    // 999.96 rounds to 1000 under one prefix: the next one takes it
    if (std::abs(m) >= 999.5 && e3 < 3) {
        ++e3;
        m /= 1000;
    }
    // 37.5 gets one decimal and 4.7 gets two; the 1e-12 keeps a logarithm a hair under a whole
    // number from adding a decimal.
    int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::abs(m)) + 1e-12)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, m);
    return std::string(buf) + prefixes[e3 + 4] + " " + unit;
}

double resistance(Rng& rng, int series, int lowest, int highest) {
    int m = series == 12   ? rng.pick(std::span<const int>(e12))
            : series == 24 ? rng.pick(std::span<const int>(e24))
            : series == 48 ? e48_at(rng.below(48))
                           : rng.pick(std::span<const int>(e96));
    // one rounding only, so 4.7 is the double nearest to 4.7
    int k = rng.between(lowest, highest) - 2;
    // Decade 0 makes k = -2 and p = 100, so a mantissa of 470 ends as 470 / 100.
    double p = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) p *= 10;
    return k >= 0 ? m * p : m / p;
}

} // namespace engine::practice
