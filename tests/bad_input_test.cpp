// Bad input from every side, each case a fault once seen: texts too long to be numbers, presses and releases in
// one frame, answers at the edges of the range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "harness.h"
#include "shell/units.h"

namespace {

TEST(BadInput, StringToNumOfMoreDigitsThanADoubleHoldsIsFinite) {
    const std::string huge(400, '9');
    for (const std::string& text : {huge, huge + ".5", "-" + huge, "1" + std::string(320, '0')}) {
        double v = shell::stringToNum(text);
        EXPECT_TRUE(std::isfinite(v)) << text.size();
        EXPECT_EQ(v, std::numeric_limits<double>::max()) << text.size();
    }
    EXPECT_DOUBLE_EQ(shell::stringToNum(std::string(300, '0') + "12.5"), 12.5);
}

} // namespace
