// The descriptors (engine/tool.h) of the voltage and the current divider: what a link and an undo step keep of
// them, the source, the fixed resistances and the resistors in the slots.
#pragma once

#include <array>

#include "engine/tool.h"

namespace dividers {

inline constexpr char voltage_letter = 'v';
inline constexpr char current_letter = 'i';

// Only the entries the tool's screen uses count: the voltage divider's fixed resistor 0 and slots 1..5, the current
// divider's fixed branches 0 and 1 and slots 2 and 3.
struct Content {
    double spgt_voltage = 0;
    std::array<double, 6> spgt_widerstand{};
    std::array<int, 6> spgt_feld{}; // 1 where a resistor stands in the slot
    bool operator==(const Content&) const = default;
};

const engine::Tool& voltage_descriptor();
const engine::Tool& current_descriptor();

} // namespace dividers
