// The circuit editor's descriptor (engine/tool.h): what a link and an undo step keep of it, the occupied cells.
#pragma once

#include <vector>

#include "engine/tool.h"

namespace circuit {

inline constexpr char link_letter = 'c';

// One occupied cell of the grid.
struct PlacedCell {
    int cell = 0;        // 1..36
    int kind = 0;        // 0..9: the component kinds in their table's order; 10: a wire piece
    int code = 0;        // the cell code (feld): a component's vertical or horizontal code, a wire's shape 100..110
    double value = 0;    // widerstand: the component's value; 1 for a lamp, 0 for kinds without one
    bool closed = false; // a switch: closed (geschlossen)
    bool operator==(const PlacedCell&) const = default;
};

struct Content {
    std::vector<PlacedCell> cells; // ascending by cell
    // Whether the Measure view and the working were on. A link carries them so that a hand-out opens as it was
    // sent; switching a view is no change of the circuit, so they take no part in == and undo leaves them alone.
    bool messen = false, working = false;
    bool views_from_link = false; // put switches the views as the link says
    bool operator==(const Content& o) const { return cells == o.cells; }
};

const engine::Tool& descriptor();

} // namespace circuit
