#include "circuit/tracer.h"

#include "circuit/measure.h"
#include "circuit/parts.h"
#include "engine/house.h"
#include "engine/number_text.h"
#include "engine/world.h"
#include "shell/units.h"
#include "shell/working.h"

namespace circuit {

namespace {

// The lines stand where the hint stands while the working is hidden: below the grid, left of the calculator.
constexpr double lines_x = grid_left, lines_y = 708, lines_w = 820;
constexpr std::size_t summand_lines = 2;

std::string cell_name(int c) { return std::to_string(c); }

std::string summand(const ComponentKind& k, double value) {
    if (k.model == Model::lamp) return shell::unit_display(value).text + " (lamp/Lampe)";
    return shell::with_unit(value, k.unit);
}

std::string joined(const std::vector<std::string>& items, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n && i < items.size(); ++i) out += (i ? " + " : "") + items[i];
    return out;
}

// "Sum/Summe: a + b + ... = total" in at most summand_lines lines, a summand never broken; the summands that do
// not fit are counted instead.
std::vector<std::string> sum_lines(const std::vector<std::string>& items, const std::string& total) {
    for (std::size_t shown = items.size();; --shown) {
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < shown; ++i) pieces.push_back((i ? "+ " : "Sum/Summe: ") + items[i]);
        if (shown < items.size())
            pieces.push_back("+ \u2026 (" + std::to_string(items.size() - shown) + " more/weitere)");
        pieces.push_back("= " + total);
        auto lines = shell::pack(pieces, engine::Font::label, lines_w);
        if (lines.size() <= summand_lines || shown == 0) return lines;
    }
}

} // namespace

TraceText trace_text(const Walk& w, const Table& widerstand, const std::array<const ComponentKind*, cells + 1>& kinds) {
    TraceText out;
    auto reason = [&](std::string english, std::string german, int cell) {
        out.lines = {"0: " + english + "/", "0: " + german};
        out.framed_cell = cell;
    };
    const std::string n = cell_name(w.end_cell);
    switch (w.end) {
    case Walk::End::branch:
        reason("a T or cross wire piece at cell " + n + " makes the circuit branch",
               "T- oder Kreuzleiter in Feld " + n + " verzweigt die Schaltung", w.end_cell);
        return out;
    case Walk::End::no_part:
        reason("no part on the grid", "kein Teil auf dem Raster", 0);
        return out;
    case Walk::End::not_on_ring:
        reason("the walk starts on cell " + n + ", which is not on a ring",
               "der Weg beginnt in Feld " + n + ", das auf keinem Ring liegt", w.end_cell);
        return out;
    case Walk::End::dead_end:
        reason("a dead end at cell " + n + ", the ring is open", "Sackgasse in Feld " + n + ", der Ring ist offen",
               w.end_cell);
        return out;
    case Walk::End::no_return:
        reason("the ring does not come back to its start at cell " + n,
               "der Ring kehrt nicht zum Start in Feld " + n + " zur\u00fcck", w.end_cell);
        return out;
    case Walk::End::closed:
        break;
    }

    // Closed: every cell once, the start counted at the beginning only (and not at all when it is in row 4).
    std::vector<std::string> items, resistors;
    double resistance = 0;
    for (int i = 0; i < w.path_length; ++i) {
        int c = w.path[i];
        if ((i == 0 && c >= 28) || (i > 0 && c == w.startfeld)) continue;
        const ComponentKind* k = kinds[c];
        // wire pieces, switches and diodes add 0 and are left out
        if (!k || (!k->caption && k->model != Model::lamp)) continue;
        items.push_back(summand(*k, widerstand[c]));
        if (k->model == Model::resistor) {
            resistance += widerstand[c];
            resistors.push_back(shell::with_unit(widerstand[c], "Ohm"));
        }
    }
    if (w.gesamtwiderstand == 0 && items.empty()) {
        reason("the parts on the ring add nothing (wire pieces, switches, diodes)",
               "die Teile im Ring z\u00e4hlen 0 (Leiter, Schalter, Dioden)", 0);
        return out;
    }
    out.lines = sum_lines(items, engine::default_number_text(w.gesamtwiderstand)); // as the message box shows it
    std::string ring = "Resistance of the ring/Widerstand des Rings: ";
    if (resistors.size() > 1) ring += joined(resistors, resistors.size()) + " = ";
    if (resistors.empty())
        ring += "0 Ohm (no resistor/kein Widerstand)";
    else
        ring += shell::with_unit(resistance, "Ohm");
    auto ring_lines = shell::wrap_to_width(ring, engine::Font::label, lines_w);
    if (ring_lines.size() > 1)
        ring_lines = {"Resistance of the ring/Widerstand des Rings: " + shell::with_unit(resistance, "Ohm")};
    out.lines.insert(out.lines.end(), ring_lines.begin(), ring_lines.end());
    return out;
}

void LoopTracer::draw(engine::Canvas& c) const {
    auto& w = world();
    // with the Measure view on, its laws are the working: the series walk's numbers and frame would stand on the
    // readings
    if (!shell::working_on(w) || measure_on(w)) return;
    auto& g = globals(w);
    // Once more at drawing time, so the marks belong to the grid this frame draws.
    Walk walk = series_walk(g.feld, g.widerstand);
    std::array<const ComponentKind*, cells + 1> kinds{};
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const Component*>(e.get());
            p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells)
            kinds[p->selffeld] = &p->row();

    // the step number of each cell's first visit in its lower left corner, where no value text stands
    std::array<int, cells + 1> step{};
    for (int i = 0; i < walk.path_length; ++i)
        if (int cell = walk.path[i]; cell >= 1 && cell <= cells && step[cell] == 0) step[cell] = i + 1;
    const engine::TextStyle number{engine::paper, engine::Font::label, engine::Align::centre};
    for (int cell = 1; cell <= cells; ++cell) {
        if (!step[cell]) continue;
        double badge_x = centre_x(cell) - 60, badge_y = centre_y(cell) + 36;
        c.rect(badge_x, badge_y, 28, 21, engine::accent, 1, 8);
        c.text(badge_x + 14, badge_y + 1, std::to_string(step[cell]), number);
    }

    // the cell the reason names: framed, its number in the lower right corner
    auto text = trace_text(walk, g.widerstand, kinds);
    if (text.framed_cell >= 1 && text.framed_cell <= cells) {
        double l = centre_x(text.framed_cell) - cell_size / 2 + 3, t = centre_y(text.framed_cell) - cell_size / 2 + 3;
        double r = l + cell_size - 6, b = t + cell_size - 6;
        for (auto [x1, y1, x2, y2] : {std::array{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}})
            c.line(x1, y1, x2, y2, 3, engine::signal_red);
        c.rect(r - 36, b - 26, 30, 21, engine::signal_red, 1, 8);
        c.text(r - 21, b - 25, cell_name(text.framed_cell), number);
    }
    shell::draw_lines(c, lines_x, lines_y, text.lines, shell::working_text());
}

} // namespace circuit
