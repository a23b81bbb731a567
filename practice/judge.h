// The judge of a number answer: right when it matches the value to the three significant digits the tools show,
// written as the value prompt reads numbers ("600m", "0,6", "4k7"), with or without the unit ("0.6 A", "600 mA").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/practice.h"

namespace practice {

using engine::practice::three_digits;
using engine::practice::value_text;

// The number an answer stands for, its unit word (or the unit's symbol) taken off; nullopt when it reads as none.
// unit: the task's unit word, "Volt", "Ampere" or "Ohm".
std::optional<double> read_answer(std::string_view text, std::string_view unit);

// Whether the answer matches value to three significant digits.
bool judge_number(std::string_view text, double value, std::string_view unit);

} // namespace practice
