// The names a learner writes on a circuit diagram: a letter for each kind of part, numbered by kind in reading
// order (row by row from the top left), the same in English and German: G1 the first supply, R2 the second
// resistor, E1 the first lamp.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "circuit/grid.h"
#include "circuit/network.h"
#include "engine/world.h"

namespace circuit {

// The learner's name of the part standing on each cell ("R1"), empty where none stands.
using Names = std::array<std::string, cells + 1>;
Names learner_names(const std::array<const ComponentKind*, cells + 1>& kinds);

// The same for the parts of a network, which stand in it in the order of their cells.
Names learner_names(const Network& n);

// The learner's name of the part on a cell of the editor in w ("R1"); empty where no part stands there.
std::string learner_name(engine::World& w, int cell);

// The part's kind and name as the lines say it, English/German: "Battery G1/Batterie G1", "Resistor R2/Widerstand R2".
std::string named_kind(const ComponentKind& kind, const std::string& name);

} // namespace circuit
