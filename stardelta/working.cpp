/*
 * Draws the conversion that leads to the network on screen, with the other network's numbers put
 * in. Each draw reads Globals afresh, builds three worked formulas, packs them into the narrow
 * panel and adds a note if the values shown differ from the results. The conversions run on copies
 * of Globals, so drawing never alters a value the learner entered.
 */
#include "stardelta/working.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"
#include "engine/world.h"
#include "shell/units.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace stardelta {

namespace {

// The free column left of the network, under the return button.
constexpr double panel_x = 20, panel_y = 160, panel_w = 290, indent = 24;

std::string v(double r) { return shell::unit_display(r).text; }

const char* const dot = " \u00b7 ";

// The pieces packed into lines no wider than the panel; a piece too wide on its own is broken at its spaces.
std::vector<std::string> packed(const std::vector<std::string>& pieces) {
    // Lines after the first are drawn indented, so they get 290 - 24 = 266 of width.
    std::vector<std::string> lines;
    for (auto& piece : pieces) {
        double room = panel_w - (lines.empty() ? 0 : indent);
        if (!lines.empty() && shell::estimated_text_width(lines.back() + " " + piece, engine::Font::label) <= room) {
            lines.back() += " " + piece;
            continue;
        }
        // The width is chosen once per piece, before its lines are added: the full panel only for
        // the piece that opens the formula.
        for (auto& l : shell::wrap_to_width(piece, engine::Font::label, lines.empty() ? panel_w : panel_w - indent))
            lines.push_back(l);
    }
    return lines;
}

} // namespace

// Converts a copy again and compares just the three values of the network asked about.
bool shown_as_converted(const Globals& g, bool star) {
    Globals out = g;
    if (star)
        delta_to_star(out);
    else
        star_to_delta(out);
    // The tolerance is relative because resistances span many magnitudes: near 5 Ohm it allows
    // 5e-9. It absorbs rounding when a star is converted to a delta and back. Two zeros count as
    // equal, a NaN never does.
    auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); };
    return star ? same(out.trans_ra, g.trans_ra) && same(out.trans_rb, g.trans_rb) && same(out.trans_rc, g.trans_rc)
                : same(out.trans_rab, g.trans_rab) && same(out.trans_rbc, g.trans_rbc) &&
                      same(out.trans_rac, g.trans_rac);
}

std::vector<WorkedFormula> star_from_delta_working(const Globals& g) {
    Globals out = g;
    delta_to_star(out);
    const std::string ab = v(g.trans_rab), bc = v(g.trans_rbc), ac = v(g.trans_rac);
    // The shared divisor is one piece beginning with the slash, so a line breaks before the
    // division where it can.
    const std::string sum = "/ (" + ab + " + " + bc + " + " + ac + ")";
    return {{{"Ra = " + ab + dot + ac, sum}, "= " + shell::with_unit(out.trans_ra, "Ohm")},
            {{"Rb = " + ab + dot + bc, sum}, "= " + shell::with_unit(out.trans_rb, "Ohm")},
            {{"Rc = " + ac + dot + bc, sum}, "= " + shell::with_unit(out.trans_rc, "Ohm")}};
}

// With a star of 1, 2 and 3 the bracket is 2 + 6 + 3 = 11, giving Rab = 11 / 3, Rbc = 11 / 1 and
// Rac = 11 / 2.
std::vector<WorkedFormula> delta_from_star_working(const Globals& g) {
    Globals out = g;
    star_to_delta(out);
    const std::string a = v(g.trans_ra), b = v(g.trans_rb), c = v(g.trans_rc);
    // The divisor is the resistor whose letter is absent from the name. For Rbc and that star the
    // pieces are "Rbc = (1 · 2", "+ 2 · 3", "+ 3 · 1)" and "/ 1".
    auto p = [&](const char* name, const std::string& divisor) {
        return std::vector<std::string>{std::string(name) + " = (" + a + dot + b, "+ " + b + dot + c,
                                        "+ " + c + dot + a + ")", "/ " + divisor};
    };
    return {{p("Rab", c), "= " + shell::with_unit(out.trans_rab, "Ohm")},
            {p("Rbc", a), "= " + shell::with_unit(out.trans_rbc, "Ohm")},
            {p("Rac", b), "= " + shell::with_unit(out.trans_rac, "Ohm")}};
}

void ConversionWorking::draw(engine::Canvas& c) const {
    auto& w = world();
    if (!shell::working_on(w)) return;
    auto& g = w.state<Globals>();
    const auto text = shell::working_text();
    double line_y = panel_y;
    c.text(panel_x, line_y, "Working/Rechenweg", shell::working_heading());
    line_y += shell::working_line;
    // draw_lines returns the y for what follows, so line_y must be carried through every step.
    line_y = shell::draw_lines(c, panel_x, line_y,
                               to_star_ ? std::vector<std::string>{"From the delta/", "Aus dem Dreieck:"}
                                        : std::vector<std::string>{"From the star/", "Aus dem Stern:"},
                               shell::working_heading());
    for (auto& f : to_star_ ? star_from_delta_working(g) : delta_from_star_working(g)) {
        line_y += shell::working_line / 2;
        auto lines = packed(f.put_in);
        // Only the line with the name starts at the panel's edge; the rest and the result are
        // indented, which makes the three formulas easy to tell apart.
        c.text(panel_x, line_y, lines.front(), text);
        line_y = shell::draw_lines(c, panel_x + indent, line_y + shell::working_line, {lines.begin() + 1, lines.end()},
                                   text);
        line_y = shell::draw_lines(c, panel_x + indent, line_y, {f.result}, text);
    }
    // values typed in (or reset) are not what the formulas give: say so rather than leave a puzzle
    if (!shown_as_converted(g, to_star_)) {
        line_y += shell::working_line / 2;
        shell::draw_lines(c, panel_x, line_y,
                          shell::pack({"The values shown do not come from this conversion/",
                                       "Die gezeigten Werte stammen nicht aus dieser Umrechnung"},
                                      engine::Font::label, panel_w),
                          {engine::soft_ink, engine::Font::label, engine::Align::left});
    }
}

} // namespace stardelta
