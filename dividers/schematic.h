// What is drawn behind the divider elements: the wires of the circuit, its junctions, the dashed empty places
// and, while a resistor is dragged, the free drop squares. Decorations only; they change no global.
#pragma once

#include <string>
#include <vector>

#include "dividers/elements.h"
#include "engine/element.h"

namespace dividers {

// The series loop of the voltage divider: source on the left, fixed resistor and slots 1, 2 on the top wire,
// slots 3 to 5 on the bottom wire.
class SeriesChain : public engine::Element {
public:
    SeriesChain() : Element("spgt_schematic") {}
    void draw(engine::Canvas& c) const override;
};

// The parallel circuit of the current divider: source on the left, the two fixed branches, then slots 2 and 3.
class ParallelCircuit : public engine::Element {
public:
    ParallelCircuit() : Element("strt_schematic") {}
    void draw(engine::Canvas& c) const override;
};

// Short usage lines centred under the heading, English lines first.
class Hint : public engine::Element {
public:
    Hint(std::vector<std::string> english, std::vector<std::string> german)
        : Element("hint"), english_(std::move(english)), german_(std::move(german)) {}
    void draw(engine::Canvas& c) const override;

private:
    std::vector<std::string> english_, german_;
};

} // namespace dividers
