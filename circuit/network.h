// The electrical network the grid shows: which leads meet, the nodes they make and the parts between them.
// What is drawn is what is solved: a component's two leads leave its picture's ends (top and bottom, or left and
// right), a wire piece joins the sides its shape reaches, a vertical part's drawn corner lead joins its end to the
// neighbour beside it, and two neighbouring cells meet where both have a lead on the side they share.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "circuit/grid.h"
#include "circuit/models.h"

namespace circuit {

// Sides of a cell.
enum Side { top = 0, right = 1, bottom = 2, left = 3 };

struct Part {
    int cell = 0;
    const ComponentKind* row = nullptr; // its kind
    double value = 0;
    int a = -1, b = -1; // nodes: a is the supply's +, the diode's anode, else the top or left lead
    int a_side = top, b_side = bottom;
    bool open_end = false; // a lead of it meets nothing
    bool closed = true;    // a switch that is closed, a fuse that is whole; other parts always
    double state = 0;      // a capacitor's voltage or a coil's current (a to b), carried from step to step
    double junction = 0;   // a diode's voltage at the last step in time, where Newton starts the next one
    int group = -1;        // the parts joined through their leads, whatever they conduct, form one group
};

struct Network {
    int nodes = 0;
    int groups = 0;
    std::vector<Part> parts;
    // The node each cell side's lead belongs to, -1 where a side has no lead or its lead meets no part.
    std::array<std::array<int, 4>, cells + 1> side_node{};
    std::vector<int> open_wire_cells; // wire pieces with a lead that meets nothing
};

// kinds[c] is the kind standing on cell c (nullptr for a wire piece or a free cell).
Network build_network(const Table& feld, const Table& widerstand,
                      const std::array<const ComponentKind*, cells + 1>& kinds);

// Whether the cell with this code has a lead on that side.
bool has_lead(double code, const ComponentKind* kind, int side);

} // namespace circuit
