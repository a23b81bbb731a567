// What each character of an IP code (IEC 60529) means, as the screen words it.
#pragma once

#include <string>

namespace ipcode {

inline constexpr int first_max = 6;  // highest first character
inline constexpr int second_max = 9; // highest second character

// "X" for -1, otherwise the digit.
std::string character_text(double v);
// The line for the first character; empty for a value outside X, 0 to 6.
std::string first_text(double v);

struct SecondText {
    std::string line1, line2; // line2 is empty except for 2 and 9
};
// The two lines for the second character; both empty for a value outside X, 0 to 9.
SecondText second_text(double v);

} // namespace ipcode
