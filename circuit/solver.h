// Modified nodal analysis of the drawn network: the steady state and one backward Euler step of the capacitors
// and coils; diodes by Newton's method with the junction voltage limited from step to step, and where that does not
// settle, gmin stepping and then source stepping. No SDL: it runs the same in the browser.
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
    // false: Newton did not settle within the budget; the numbers are 0 and no part's state moved, so the caller
    // keeps what it showed before
    bool converged = true;
    int iterations = 0;
};

// What one solve, or one stretch of advance(), may spend. The iterations bound the time a frame can take whatever is
// drawn (about 1 microsecond each on a full grid); the tolerance is Newton's: the diodes' currents by their linear
// model and by their own law agree to this share.
struct Budget {
    int iterations = 1000;
    double tolerance = 1e-9;
};

// dt = 0: the steady state (capacitors open, coils conduct). dt > 0: one backward Euler step from the parts' states,
// which then hold the new capacitor voltages and coil currents. A fuse whose current exceeds its value blows (its
// part is no longer closed) and the network is solved again without it, the one furthest over first.
// Every steady state starts from the same cold guess, so that the readings never depend on what was solved before;
// a step in time starts from the last step's diode voltages and falls back to the cold guess.
Solution solve(Network& n, double dt, const Budget& budget = {});

// Whether the part is an ideal conductor in this solve (dt = 0: at rest): a closed switch, a whole fuse, a coil at
// rest, a part of 0 Ohm or 0 Henry. Its leads are one node.
bool conducts_ideally(const Part& p, double dt);

// Which parts lie on a closed path of parts that conduct (capacitors only in time, dt > 0): the others carry no
// current.
std::vector<bool> on_closed_path(const Network& n, double dt);

// The nodes that the voltages are taken against (0 Volt): one of each set of nodes joined through parts that
// conduct.
std::vector<bool> reference_nodes(const Network& n, double dt);

// Backward Euler's error shrinks with its step: a frame is stepped in this many steps.
inline constexpr int transient_substeps = 4;

// One stretch of time: transient_substeps steps of solve(); the fuses that blew in any of them are listed. A step
// that does not settle ends the stretch there, with the states of the last step that did.
Solution advance(Network& n, double seconds, const Budget& budget = {});

// A supply counts as shorted when its own inside resistance takes more than this share of its voltage: what it drives
// is then a fraction of a milliohm, and the current is set by the supply's inside more than by the circuit.
inline constexpr double short_share = 0.01;

struct Fault {
    enum class Type { short_circuit, parallel_supplies, open_end, no_supply_loop, floating_island };
    Type type;
    std::vector<int> cells; // framed on the grid
    std::string line;       // English/German
};

// What a learner built wrong, in the order the lines are shown. hidden[i] is set for the parts whose numbers mean
// nothing (in a group with a short circuit or unequal supplies in parallel). With the network's solution, a supply
// that is shorted in effect (short_share) is named as well as one joined to itself through conductors.
std::vector<Fault> find_faults(const Network& n, std::vector<bool>& hidden, const Solution* solved = nullptr);

} // namespace circuit
