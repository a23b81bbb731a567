// The value prompt: a modal question for a new number, read, floored and kept finite.
#pragma once

#include <cmath>
#include <string>

#include "engine/world.h"

namespace shell {

enum class Floor {
    zero, // below 0 becomes 0
    one,  // 0 or less becomes 1
};

// Smallest and largest positive values a prompt stores, so that no sum, product or quotient of the tools
// overflows, underflows to 0 or turns into NaN.
inline constexpr double value_min = 1e-15;
inline constexpr double value_max = 1e15;

// A value a prompt can store: 0 (unless positive), or value_min to value_max; what a link may bring.
inline bool storable(double v, bool positive = false) {
    return (v == 0 && !std::signbit(v) && !positive) || (v >= value_min && v <= value_max);
}

// The floor, then the range for positive values.
double clamp_answer(double v, Floor floor);

// Asks with the caption and the default number text of current (with its prefix where that text would read 0.00);
// a cancel or a text that is not a number keeps current.
double ask_value(engine::World& w, const std::string& caption, double current, Floor floor = Floor::zero);

} // namespace shell
