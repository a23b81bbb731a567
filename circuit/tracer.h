// The working of the series total: the cells of the walk numbered on the grid in walk order, the summands with
// their unit words, the resistance of the ring apart, and for a total of 0 the reason, with its cell framed.
// Draws nothing while the working is hidden.
#pragma once

#include <string>
#include <vector>

#include "circuit/calculator.h"
#include "engine/element.h"

namespace circuit {

// What the working says about one calculation, line by line, and the cell its reason names (0 for none).
struct TraceText {
    std::vector<std::string> lines;
    int framed_cell = 0;
};

// kinds[c] is the kind standing on cell c (nullptr for a free cell or a wire piece).
TraceText trace_text(const Walk& w, const Table& widerstand,
                     const std::array<const struct ComponentKind*, cells + 1>& kinds);

class LoopTracer : public engine::Element {
public:
    LoopTracer() : Element("looptracer") {}
    void draw(engine::Canvas& c) const override;
};

} // namespace circuit
