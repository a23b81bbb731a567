// A value's display text with its unit word below it, as the tools draw them beside their parts.
#pragma once

#include <string>
#include <string_view>

#include "engine/canvas.h"

namespace shell {

// The display text at (x, y) and the unit word 15 below, in style.
void draw_with_unit(engine::Canvas& c, double x, double y, const std::string& value, const std::string& unit,
                    const engine::TextStyle& style);

// The same on a plate of the paper colour so that no grid
// line or lead strikes through them.
void draw_value_and_unit(engine::Canvas& c, double x, double y, const std::string& value, const std::string& unit,
                         const engine::TextStyle& style);

// The width of text in logical pixels as DejaVu Sans draws it in font f, from its advance widths; a little wide for
// characters it does not list.
double estimated_text_width(std::string_view text, engine::Font f);

} // namespace shell
