// The working of both dividers: the formulas behind the results with the learner's values put in, and a name at
// each resistor so the lines can be matched to it. Draws nothing while the working is hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/element.h"

namespace dividers {

// One resistor of the circuit, named in circuit order (R1 is the fixed one).
struct NamedResistor {
    std::string name;
    double resistance;
    const engine::Element* element; // nullptr when none stands for it
};

// The resistors in use, in the order the current meets them: the fixed one, then slots 1, 2, 5, 4, 3 of the chain
// (voltage divider), or the two fixed branches, then slots 2 and 3 (current divider).
std::vector<NamedResistor> named_resistors(engine::World& w, bool parallel);

// The working's lines: those near the circuit and those below the results.
struct WorkingLines {
    std::vector<std::string> parts;   // one line per resistor, or a line saying why there are none
    std::vector<std::string> results; // total resistance, current, and the check that the parts add up
};
WorkingLines series_working(engine::World& w, double total);
WorkingLines parallel_working(engine::World& w, double total);

class DividerWorking : public engine::Element {
public:
    explicit DividerWorking(bool parallel) : Element(parallel ? "strt_working" : "spgt_working"), parallel_(parallel) {}
    void draw(engine::Canvas& c) const override;

private:
    bool parallel_;
};

} // namespace dividers
