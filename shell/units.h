// The unit display rule and the two ways the system reads numbers from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct UnitText {
    double scaled = 0; // the number after scaling (einheitenrechnung)
    std::string text;  // its display text with prefix (einheitenanzeige)
};

// Above this a number is written with its power of ten, as the prompts take nothing larger.
inline constexpr double beyond_prefixes = 1e15;

// 4700 -> "4.70k", 0.47 -> "470m", 0.0005 -> "500mikro", 22e-12 -> "22p", and beyond the f prefix 1e-45 ->
// "1e-45", beyond 1e15 1e45 -> "1e45", 3.3e16 -> "3.30e16"; the unit word is not part of the text.
UnitText unit_display(double v);

// The default number text of a result, except that a value that is not 0 but would read 0.00 takes the unit
// display rule's prefix: 0.00255 -> "2.55m", so a result that is not zero never reads as zero; beyond 1e15 either
// way its power of ten.
std::string result_number_text(double v);

// A reading as a learner says it: three digits, 0.6 -> "0.6 A"; far from 1 with the unit display rule's prefix,
// 0.00025 -> "250mikro A". The sign is not said.
std::string spoken_reading(double v, const char* unit);

// Keeps the digits and the first decimal point and reads what remains: "12.5.3 V" -> 12.53, "-5" -> 5.
double stringToNum(std::string_view text);

// Reads a prompt answer: plain numbers, a decimal comma, exponents and engineering prefixes
// ("4.7k", "4k7", "470m", "10µ", "10u", "1M", "100n", "22p"). nullopt when the text is not a number.
std::optional<double> read_number(std::string_view text);

} // namespace shell
