// The driver's number texts: the printf and strtod forms write and read exactly what to_chars and from_chars do.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/number_text.h"

namespace {

using engine::read_double_by_strtod;
using engine::shortest_by_printf;

// The rows follow to_chars: the shorter of the plain and the exponent form, and the plain one on a
// tie. 1e5 becomes "1e+05" because "100000" is one character longer, while 0.001 and "1e-03" are
// equally long and the plain form stays.
TEST(NumberText, ShortestTexts) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {640, "640"},
        {1280, "1280"},
        {-50.5, "-50.5"},
        {0.1, "0.1"},
        {4.7, "4.7"},
        {1e15, "1e+15"},
        {123456, "123456"},
        {1e21, "1e+21"},
        {std::ldexp(1.0, 60), "1152921504606846976"},
        {1e-15, "1e-15"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1.5e-7, "1.5e-07"},
        {100, "100"},
        {1e5, "1e+05"},
        {1e6, "1e+06"},
        {31.41592653589793, "31.41592653589793"},
        {0.025, "0.025"},
        {2.2e3, "2200"},
        {1.0 / 3, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (auto& c : cases) EXPECT_EQ(shortest_by_printf(c.v), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
// to_chars writes no closing zero, so the string ends at the pointer it returns. The longest
// shortest text of a double has 24 characters, well within the buffer.
std::string by_to_chars(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(NumberText, ShortestAgreesWithToChars) {
    // A fixed seed, so a failure comes back with the same numbers on the next run.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        double v;
        if (i % 2) {
            // Random bits reach every exponent, and with them subnormals, infinities and the NaNs
            // skipped below.
            std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
        } else {
            // Numbers a learner or a layout makes: few digits, any magnitude, and powers of two.
            v = static_cast<double>(rng() % 100000) * std::pow(10.0, static_cast<int>(rng() % 40) - 20);
            if (i % 10 == 0) v = std::ldexp(1.0, static_cast<int>(rng() % 2000) - 1000);
        }
        if (std::isnan(v)) continue;
        ASSERT_EQ(shortest_by_printf(v), by_to_chars(v)) << by_to_chars(v);
    }
}

TEST(NumberText, ReadingAgreesWithFromChars) {
    const char* texts[] = {"0",     "640",    "-50.5",  "5.",    ".5",  "1e3", "1E+3", "2.5e-2", "1e",  "e3",
                           ".",     "-",      "--1",    "+1",    " 1",  "1 ",  "0x10", "1.2.3",  "inf", "-nan",
                           "1e400", "1e-400", "1e-310", "00012", "1e+", "12a", "",     "-.5e1",  "1_0", "9e99999"};
    for (auto* t : texts) {
        double a = -1, b = -1;
        auto res = std::from_chars(t, t + std::strlen(t), a);
        // Accepted means read to the last character: from_chars takes the 12 of "12a" and reports
        // no error, but stops before the end. Plain strtod would also take " 1", "+1" and "0x10",
        // which must be refused here.
        bool expected = res.ec == std::errc() && res.ptr == t + std::strlen(t);
        ASSERT_EQ(read_double_by_strtod(t, b), expected) << '"' << t << '"';
        // A NaN is unequal even to itself, so for "-nan" only the acceptance is compared.
        if (expected && !std::isnan(a)) {
            EXPECT_EQ(a, b) << t;
        }
    }
}
#endif

} // namespace
