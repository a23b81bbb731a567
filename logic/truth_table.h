// The truth table of the learner's circuit, worked out on a copy: for every combination of the switches (the first
// six, in creation order) the lamps' values once the copy has settled. The circuit itself is not touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logic/elements.h"
#include "logic/globals.h"

namespace logic {

// One placed element as the copy needs it: its kind, its slot and its memory (flanke or setzen).
struct Part {
    const Kind* kind;
    int slot;
    double memory;
};

struct TruthTable {
    std::vector<int> switches, lamps;     // slots, in creation order; switches only the first max_switches
    std::vector<std::string> rows;        // "0 1 | 0": the switches before the bar, the lamps after it
    std::vector<std::uint64_t> lamp_ones; // per lamp: bit r set when the lamp is 1 in row r
    bool memory = false;                  // an edge detector or flip-flop: each row starts from the present state
    bool more_switches = false;           // switches beyond the first max_switches kept as they are
    bool unsettled = false;               // some row still changed after max_frames; marked with a trailing " ~"
};

inline constexpr int max_switches = 6;
inline constexpr int max_frames = 64;

// parts in creation order, the order in which the elements evaluate.
TruthTable truth_table(const Globals& g, const std::vector<Part>& parts);

// The placed elements of the world, in creation order.
std::vector<Part> parts_of(engine::World& w);

} // namespace logic
