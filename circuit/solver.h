// Modified nodal analysis of the drawn network: the steady state and one backward Euler step of the capacitors
// and coils; diodes by Newton's method with the junction voltage limited from step to step. No SDL: it runs the
// same in the browser.
#pragma once

#include <string>
#include <vector>

#include "circuit/network.h"

namespace circuit {

struct Solution {
    std::vector<double> v;       // node voltages against their set's reference node
    std::vector<double> current; // per part, from lead a to lead b through the part
    std::vector<double> voltage; // per part, V(a) - V(b)
    std::vector<int> blown;      // the parts (indexes) of the fuses that blew in this solve, in that order
    bool converged = true;
    int iterations = 0;
};

// dt = 0: the steady state (capacitors open, coils conduct). dt > 0: one backward Euler step from the parts' states,
// which then hold the new capacitor voltages and coil currents. A fuse whose current exceeds its value blows (its
// part is no longer closed) and the network is solved again without it, the one furthest over first.
Solution solve(Network& n, double dt);

// Which parts lie on a closed path of parts that conduct (capacitors only in time, dt > 0): the others carry no
// current.
std::vector<bool> on_closed_path(const Network& n, double dt);

// The nodes that the voltages are taken against (0 Volt): one of each set of nodes joined through parts that
// conduct.
std::vector<bool> reference_nodes(const Network& n, double dt);

// Backward Euler's error shrinks with its step: a frame is stepped in this many steps.
inline constexpr int transient_substeps = 4;

// One stretch of time: transient_substeps steps of solve(); the fuses that blew in any of them are listed.
Solution advance(Network& n, double seconds);

struct Fault {
    enum class Type { short_circuit, parallel_supplies, open_end, no_supply_loop, floating_island };
    Type type;
    std::vector<int> cells; // framed on the grid
    std::string line;       // English/German
};

// What a learner built wrong, in the order the lines are shown. hidden[i] is set for the parts whose numbers mean
// nothing (in a group with a short circuit or unequal supplies in parallel).
std::vector<Fault> find_faults(const Network& n, std::vector<bool>& hidden);

} // namespace circuit
