// Numbers as the system shows them, and as the driver prints them.
#pragma once

#include <string>

namespace engine {

// Whole numbers without a decimal point, any other number rounded to two decimals: 470, 4.70, 0.50.
std::string default_number_text(double v);

// Shortest text that reads back as the same double (for dumps).
std::string shortest(double v);

} // namespace engine
