// The working of a conversion: the three formulas of the card with the other network's values put in, and their
// results. Draws nothing while the working is hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/element.h"
#include "stardelta/globals.h"

namespace stardelta {

// Each formula with the values put in, in pieces that are not broken across lines, then its result:
// {"Ra = 10 · 30", "/ (10 + 20 + 30)"}, "= 5 Ohm".
struct WorkedFormula {
    std::vector<std::string> put_in;
    std::string result;
};
std::vector<WorkedFormula> star_from_delta_working(const Globals& g);
// Whether the star (star = true) or the delta on screen is what converting the other network gives.
bool shown_as_converted(const Globals& g, bool star);
std::vector<WorkedFormula> delta_from_star_working(const Globals& g);

class ConversionWorking : public engine::Element {
public:
    explicit ConversionWorking(bool to_star) : Element("stardelta_working"), to_star_(to_star) {}
    void draw(engine::Canvas& c) const override;

private:
    bool to_star_;
};

} // namespace stardelta
