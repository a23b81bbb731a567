// Numbers as the system shows them, and as the driver prints and reads them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whole numbers without a decimal point, any other number rounded to two decimals: 470, 4.70, 0.50.
std::string default_number_text(double v);

// A power of ten and its factor in the default number text, for numbers no prefix reaches: 1e-45, 1.40e-45.
std::string scientific_number_text(double v);

// Shortest text that reads back as the same double (for dumps), as std::to_chars writes it.
std::string shortest(double v);

// Reads all of s as a decimal number, as std::from_chars does: no sign but '-', no spaces, no hex; false when s
// is anything else or out of range.
bool read_double(std::string_view s, double& out);

// The same two, built on printf and strtod for C++ libraries without floating-point to_chars and from_chars.
std::string shortest_by_printf(double v);
bool read_double_by_strtod(std::string_view s, double& out);

} // namespace engine
