// The logic simulator's descriptor (engine/tool.h): what a link and an undo step keep of it, the placed parts.
#pragma once

#include <vector>

#include "engine/tool.h"

namespace logic {

inline constexpr char link_letter = 'l';

// One logic part, in creation order (the order the parts are evaluated in).
struct PlacedPart {
    int kind = 0; // 0..13, the kinds in palette order
    int slot = 0; // 1..36
    double x = 0, y = 0;
    int input1 = 0, input2 = 0, output1 = 0; // slots, 0 for none
    int value = 0;                           // 0 or 1
    int memory = 0; // the edge detector's or flip-flop's own field (flanke 0..2, setzen 0..1); 0 for the others
    bool operator==(const PlacedPart&) const = default;
};

struct Content {
    std::vector<PlacedPart> parts;
    bool operator==(const Content&) const = default;
};

const engine::Tool& descriptor();

} // namespace logic
