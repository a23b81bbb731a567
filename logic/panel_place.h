// Where the working panel stands: a place of the room clear of the parts and, where it can be, of the wires, nearest
// to where it stood; where no clear place fits, the one that hides the least of the parts.
#pragma once

#include <vector>

#include "engine/world.h"
#include "logic/panel_picture.h"

namespace logic {

// Below the strip and the working button, above the hint line at the bottom.
inline constexpr Rect panel_room{8, 214, 1264, 516};

struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Segment&) const = default;
};

// What the panel keeps clear of.
struct Obstacles {
    std::vector<Rect> parts; // each part with its name, the screen's buttons, a part held at the pointer
    std::vector<Segment> wires;
    bool operator==(const Obstacles&) const = default;
};

// True when any piece of the segment lies inside r.
bool crosses(const Rect& r, const Segment& s);

// How much of the parts r hides: each part counts the share of its box under r, from 0 to 1.
double hidden_share(const std::vector<Rect>& parts, const Rect& r);

// The place for a panel of w x h as its top-right corner (right, top), looked for from (right, top) on: clear of
// every part when clear_only, else hiding the least of them; then crossing the fewest wires, then the nearest.
// False, and (right, top) untouched, when no place qualifies.
bool find_place(const Obstacles& o, double w, double h, double& right, double& top, bool clear_only);

// What the panel keeps clear of on the screen as it is: every part with its name, the screen's buttons, the note on
// the limit while it shows, a thing held near the work area at the pointer; and the wires. part_boxes gets the
// placed parts' boxes alone; held says whether a part, a palette item, the scissors or a wire is being dragged.
Obstacles panel_obstacles(engine::World& w, const engine::Element* panel, std::vector<Rect>& part_boxes, bool& held);

// The box of a placed part at (x, y) with its name above it.
inline Rect part_box(double x, double y) { return {x - 68, y - 80, 136, 146}; }

struct Size {
    double w = 0, h = 0;
};
struct Placed {
    double right = 0, top = 0;
    bool narrow = false;
};

// The full panel where a place is free, else the narrow one where that is free, else whichever of the two hides
// the least of the parts; each looked for from (right, top).
Placed choose_place(const Obstacles& o, Size wide, Size narrow, double right, double top);

} // namespace logic
