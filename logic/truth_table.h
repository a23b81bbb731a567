// The truth table of the learner's circuit, worked out on a copy: for every combination of the switches (the first
// six, in creation order) the lamps' values once the copy has settled. The circuit itself is not touched.
#pragma once

#include <string>
#include <vector>

#include "engine/element.h"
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
    std::vector<int> switches, lamps; // slots, in creation order; switches only the first max_switches
    std::vector<std::string> rows;    // "0 1 | 0": the switches before the bar, the lamps after it
    bool memory = false;              // an edge detector or flip-flop: each row starts from the present state
    bool more_switches = false;       // switches beyond the first max_switches kept as they are
    bool unsettled = false;           // some row still changed after max_frames; marked with a trailing " ~"
};

inline constexpr int max_switches = 6;
inline constexpr int max_frames = 64;

// parts in creation order, the order in which the elements evaluate.
TruthTable truth_table(const Globals& g, const std::vector<Part>& parts);

// The placed elements of the world, in creation order.
std::vector<Part> parts_of(engine::World& w);

// The panel at the right of the work area. Draws nothing while the working is hidden; while it is shown the panel
// keeps itself the last element, so that it is drawn over the parts.
class TruthTablePanel : public engine::Element {
public:
    TruthTablePanel() : Element("truthtable") {}
    void step() override;
    void draw(engine::Canvas& c) const override;
};

} // namespace logic
