// The working: the steps behind a tool's results. One button on each tool screen shows or hides it for the whole
// program; with it hidden every screen draws exactly what it draws without it.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/element.h"
#include "engine/state.h"
#include "engine/world.h"

namespace shell {

struct Working : engine::State {
    double working = 0; // 1 while the working is shown; starts at 0 and is never stored
    void dump(engine::GlobalWriter& out) const override { out.scalar("working", working); }
};

inline bool working_on(engine::World& w) { return w.state<Working>().working == 1; }

// The "Working/Rechenweg" button: a press switches the working on or off.
class WorkingButton : public engine::Element {
public:
    WorkingButton() : Element("workingbutton") {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
};

// A value by the unit display rule with its unit word: "2.55m Ampere".
std::string with_unit(double v, const std::string& unit);

// The text in lines no wider than width (by estimated_text_width), broken at spaces; a word wider than width stands on
// a line of its own.
std::vector<std::string> wrap_to_width(const std::string& text, engine::Font f, double width);

// The pieces joined by spaces into lines no wider than width; a piece is broken only when it is wider on its own.
std::vector<std::string> pack(const std::vector<std::string>& pieces, engine::Font f, double width);

// The working's texts: ink in the label font, left-aligned, one line every working_line pixels; headings in the
// accent colour.
inline constexpr double working_line = 19;
engine::TextStyle working_text();
engine::TextStyle working_heading();

// Draws the lines from (x, y) downwards and returns the y below the last one.
double draw_lines(engine::Canvas& c, double x, double y, const std::vector<std::string>& lines,
                  const engine::TextStyle& style);

} // namespace shell
