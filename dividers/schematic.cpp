#include "dividers/schematic.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"
#include "engine/world.h"
#include "shell/buttons.h"

namespace dividers {

namespace {

using engine::accent;
using engine::faint_ink;
using engine::ink;
constexpr double wire_width = 3;

// A wire lengthened by half its width at both ends, so that corners close.
void wire(engine::Canvas& c, double x1, double y1, double x2, double y2, engine::Colour colour = ink) {
    double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return;
    double ex = (x2 - x1) / len * wire_width / 2, ey = (y2 - y1) / len * wire_width / 2;
    c.line(x1 - ex, y1 - ey, x2 + ex, y2 + ey, wire_width, colour);
}

void dashed(engine::Canvas& c, double x1, double y1, double x2, double y2, engine::Colour colour, double width = 3) {
    constexpr double dash = 9, gap = 7;
    double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return;
    double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    for (double s = 0; s < len; s += dash + gap) {
        double e = std::min(s + dash, len);
        c.line(x1 + ux * s, y1 + uy * s, x1 + ux * e, y1 + uy * e, width, colour);
    }
}

void dashed_square(engine::Canvas& c, double cx, double cy, double half, engine::Colour colour) {
    dashed(c, cx - half, cy - half, cx + half, cy - half, colour, 2);
    dashed(c, cx + half, cy - half, cx + half, cy + half, colour, 2);
    dashed(c, cx + half, cy + half, cx - half, cy + half, colour, 2);
    dashed(c, cx - half, cy + half, cx - half, cy - half, colour, 2);
}

void node(engine::Canvas& c, double x, double y) { c.sprite("schematic_node", x, y); }

// True while the palette item or a placed resistor of d is held.
bool dragging(engine::World& w, const Divider& d) {
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (auto* m = dynamic_cast<ResistorMenu*>(e.get()); m && e->kind() == d.menu_kind && m->status == 1)
            return true;
        if (auto* r = dynamic_cast<PlacedResistor*>(e.get()); r && e->kind() == d.resistor_kind && r->lp.status == 1)
            return true;
    }
    return false;
}

// True when a resistor of d stands at rest in the slot (a held one is drawn at the pointer instead).
bool resting_in(engine::World& w, const Divider& d, int slot) {
    for (auto& e : w.elements())
        if (auto* r = dynamic_cast<PlacedResistor*>(e.get());
            r && !e->removed() && e->kind() == d.resistor_kind && r->selffeld == slot && r->lp.status == 0)
            return true;
    return false;
}

// The empty places of d: a dashed resistor where none rests, and the free drop squares while dragging.
void draw_places(engine::Canvas& c, engine::World& w, const Divider& d, const char* ghost) {
    auto& g = globals(w);
    bool drag = dragging(w, d);
    for (auto& s : d.slots) {
        if (!resting_in(w, d, s.number)) c.sprite(ghost, s.x, s.y);
        if (drag && g.spgt_feld[s.number] == 0) dashed_square(c, s.x, s.y, 60, accent);
    }
}

} // namespace

// Source at x = 160, loop corners at x = 160 and 992, wires at y = 320 and 576; every picture on the loop
// covers the wire behind it.
void SeriesChain::draw(engine::Canvas& c) const {
    constexpr double left = 160, right = 992, top = 320, bottom = 576;
    wire(c, left, top, right, top);
    wire(c, right, top, right, bottom);
    wire(c, right, bottom, left, bottom);
    wire(c, left, bottom, left, top);
    draw_places(c, world(), voltage_divider, "spgt_slot_sprite");
}

// Rails at y = 320 and 576 from the source at x = 128; branches at x = 384 and 640 (fixed), 896 and 1152 (slots).
// An empty branch and the rail that only leads to empty branches are dashed: nothing flows there.
void ParallelCircuit::draw(engine::Canvas& c) const {
    constexpr double left = 128, top = 320, bottom = 576;
    constexpr double branch[] = {384, 640, 896, 1152};
    auto& g = globals(world());
    bool used2 = g.spgt_feld[2] == 1, used3 = g.spgt_feld[3] == 1;

    wire(c, left, top, left, bottom);
    for (double rail_y : {top, bottom}) {
        wire(c, left, rail_y, branch[1], rail_y);
        if (used2 || used3)
            wire(c, branch[1], rail_y, branch[2], rail_y);
        else
            dashed(c, branch[1], rail_y, branch[2], rail_y, faint_ink);
        if (used3)
            wire(c, branch[2], rail_y, branch[3], rail_y);
        else
            dashed(c, branch[2], rail_y, branch[3], rail_y, faint_ink);
    }
    wire(c, branch[0], top, branch[0], bottom);
    wire(c, branch[1], top, branch[1], bottom);
    for (int slot : {2, 3}) {
        double branch_x = branch[slot];
        if (g.spgt_feld[slot] == 1)
            wire(c, branch_x, top, branch_x, bottom);
        else
            dashed(c, branch_x, top, branch_x, bottom, faint_ink);
    }

    // Junctions where a branch leaves a rail that goes on
    double end = used3 ? branch[3] : used2 ? branch[2] : branch[1];
    for (int i = 0; i < 3; ++i)
        if (branch[i] < end && (i < 2 || used2)) {
            node(c, branch[i], top);
            node(c, branch[i], bottom);
        }
    draw_places(c, world(), current_divider, "strt_slot_sprite");
}

void Hint::draw(engine::Canvas& c) const { shell::draw_bilingual(c, x, y, english_, german_, engine::Align::centre); }

} // namespace dividers
