// The circuit's own working: the total resistance between a supply's terminals, reduced step by step as a learner
// reduces a series-parallel network (R_total = R1 + R2 || R3), the total current from it, and back to each part's
// voltage and current; a network that does not reduce so says it was solved as a whole and gives the totals.
#pragma once

#include <string>
#include <vector>

#include "circuit/names.h"
#include "circuit/network.h"
#include "circuit/solver.h"

namespace circuit {

struct CircuitWorking {
    bool reduced = false; // series-parallel: the lines work it
    double total = 0;     // the total resistance in Ohm, when it has one
    std::vector<std::string> lines;
};

// The working of the first supply's circuit, with the parts named as the grid names them; at rest, capacitors are
// open and coils conduct. Nothing when there is no supply.
CircuitWorking circuit_working(const Network& n, const Solution& s, const Names& names);

} // namespace circuit
