#include "circuit/parts.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/names.h"
#include "engine/house.h"
#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/strip.h"
#include "shell/units.h"
#include "shell/value_prompt.h"
#include "shell/value_text.h"

namespace circuit {

// clang-format off
const PaletteRow palette[11] = {
    // kind, strip position, card picture, label, preview picture, code written, kind created
    {"supply_menu",      192, "supply_menu_sprite",     "Battery/Batterie",      "supply_sprite",     10, &component_kinds[0]},
    {"supply2_menu",     352, "supply2_menu_sprite",    "Source/Quelle",         "supply_sprite3",    10, &component_kinds[1]},
    {"Widerstand_menu",  512, "Widerstand_menu_sprite", "Resistor/Widerstand",   "widerstandsprite",   1, &component_kinds[2]},
    {"capacitor_menu",   672, "capacitor_menu_sprite",  "Capacitor/Kondensator", "capacitor_sprite",  20, &component_kinds[3]},
    {"coil_menu",        832, "coil_menu_sprite",       "Coil/Spule",            "coil_sprite",       30, &component_kinds[4]},
    {"diode1_menu",      992, "diode1_menu_sprite",     "Diode",                 "diod_sprite",       40, &component_kinds[8]},
    {"diode2_menu",     1152, "diode2_menu_sprite",     "Diode",                 "diod_sprite3",      40, &component_kinds[9]},
    {"switch_menu",     1312, "switch_menu_sprite",     "Switch/Schalter",       "switch_sprite",     40, &component_kinds[7]},
    {"fuse_menu",       1472, "fuse_menu_sprite",       "Fuse/Sicherung",        "fuse_sprite",       40, &component_kinds[5]},
    {"lamp_menu",       1632, "lamp_menu_sprite",       "Lamp/Lampe",            "lamp_sprite",       30, &component_kinds[6]},
    {"leiter_menu",        0, "leiter_menu_sprite",     "Wire/Leiter",           "leitersprite",     100, nullptr},
};
// clang-format on

namespace {

// Pictures change rarely; looking the size up again every frame would cost a map search per element.
void use_picture(engine::Element& e, const char* name) {
    if (e.picture() != name) e.set_picture(name);
}

const char* const leiter_pictures[11] = {
    "leitersprite",  "leitersprite2", "leitersprite3", "leitersprite4",  "leitersprite5",  "leitersprite6",
    "leitersprite7", "leitersprite8", "leitersprite9", "leitersprite10", "leitersprite11",
};

// The keyboard carries a part a cell at a time, over the grid and the row above it where the bin stands.
engine::FocusStop carried_by_cells(engine::FocusStop s) {
    s.step = cell_size;
    s.left = grid_left + cell_size / 2;
    s.right = grid_right - cell_size / 2;
    s.top = grid_top - cell_size / 2;
    s.bottom = grid_bottom - cell_size / 2;
    s.snap = true;
    return s;
}

engine::FocusStop placed_stop(const engine::Element& e) {
    auto s = carried_by_cells(
        engine::FocusStop::at(engine::FocusStop::Role::part, e.x, e.y, e.picture_size().w, e.picture_size().h));
    s.removable = true;
    return s;
}

} // namespace

const char* leiter_picture(double code) {
    int i = static_cast<int>(code) - 100;
    return i >= 0 && i < 11 ? leiter_pictures[i] : leiter_pictures[0];
}

// --- components ---

void Component::on_create() {
    press = {};
    selffeld = 0;
    set_picture(k_.vertical);
    selffeld = cell_at(input().x(), input().y());
    if (selffeld && k_.value > 0) globals(world()).widerstand[selffeld] = k_.value;
}

void Component::step() {
    auto& g = globals(world());
    if (press.watch(*this) && selffeld) {
        if (k_.caption) {
            g.widerstand[selffeld] = shell::ask_value(world(), k_.caption, g.widerstand[selffeld]);
            durchgebrannt = 0; // a fuse is whole again with its new value
        } else {
            geschlossen = geschlossen == 1 ? 0 : 1; // a switch, held in the Measure view
        }
    }
    orient();
    const bool toggles = !k_.caption && measure_on(world()) && k_.model == Model::switch_part;
    if (shell::picked_up(*this)) {
        if (k_.caption || toggles)
            press.arm(*this);
        else
            press.status = 1;
    }
    if (shell::put_down(*this, press.status)) {
        drop();
        press.status = 0;
        // The release ends the long press wherever it happens, also for a press and release in one frame.
        if ((k_.caption || press.changevalue == 1) && !removed()) press.end(*this);
    }
    show();
}

// Each occupied neighbour overrides the tests before it, so a neighbour above or below wins over the sides.
void Component::orient() {
    if (!selffeld) return;
    auto& g = globals(world());
    int turn = 0; // 1 vertical, 2 horizontal, 0 no neighbour: as it was
    auto test = [&](int n, int way) {
        if (!n) return;
        kontrollfeld = n;
        if (g.feld[n] > 0) turn = way;
    };
    test(right_of(selffeld), 2);
    test(left_of(selffeld), 2);
    test(above(selffeld), 1);
    test(below(selffeld), 1);
    if (!turn) return;
    use_picture(*this, turn == 2 ? k_.horizontal : k_.vertical);
    g.feld[selffeld] = turn == 2 ? k_.horizontal_code : k_.vertical_code;
}

void Component::drop() {
    auto& w = world();
    auto& g = globals(w);
    auto& in = input();
    if (shell::pointer_on_trash(w)) {
        if (selffeld) {
            g.feld[selffeld] = 0;
            g.widerstand[selffeld] = 0;
        }
        selffeld = 0;
        w.remove(*this);
        return;
    }
    int target = cell_at(in.x(), in.y());
    if (!target || g.feld[target] != 0) return;
    g.widerstand[target] = selffeld ? g.widerstand[selffeld] : 0;
    if (selffeld) {
        g.widerstand[selffeld] = 0;
        g.feld[selffeld] = 0;
    }
    x = centre_x(target);
    y = centre_y(target);
    selffeld = target;
    g.feld[target] = k_.vertical_code;
}

namespace {

// Whether the part on a cell with this code has a lead ending on the side of the cell that faces `side` (-1 left,
// +1 right): a horizontal component, or a wire piece whose shape reaches that side.
bool lead_on_side(double code, int side) {
    const int c = static_cast<int>(code);
    if (c == 2 || c == 11 || c == 21 || c == 31 || c == 41) return true;
    static constexpr int on_left[] = {101, 102, 104, 106, 107, 108, 110},
                         on_right[] = {101, 103, 105, 106, 107, 109, 110};
    for (int w : side < 0 ? std::span<const int>(on_left) : std::span<const int>(on_right))
        if (c == w) return true;
    return false;
}

// A vertical part whose end has no neighbour above (or below) but a neighbour beside it turns the corner of a ring:
// a short bent lead from that end to the neighbour's lead closes the ring; the part's own picture stays as it is.
// The lead leaves the end sideways and meets the neighbour's lead in its own direction (a cubic curve).
void draw_corner_leads(engine::Canvas& c, const Globals& g, int cell, double x, double y) {
    constexpr double half = cell_size / 2;
    constexpr int steps = 10;
    for (int vertical : {-1, +1}) {
        int end_neighbour = vertical < 0 ? above(cell) : below(cell);
        if (end_neighbour && g.feld[end_neighbour] > 0) continue; // that end already joins its neighbour
        for (int side : {-1, +1}) {
            int beside = side < 0 ? left_of(cell) : right_of(cell);
            if (!beside || !lead_on_side(g.feld[beside], -side)) continue;
            const double x0 = x, y0 = y + vertical * half, x3 = x + side * half, y3 = y, xm = (x0 + x3) / 2;
            double px = x0, py = y0;
            for (int i = 1; i <= steps; ++i) {
                double t = static_cast<double>(i) / steps, u = 1 - t;
                double nx = u * u * u * x0 + 3 * u * t * (u * xm + t * xm) + t * t * t * x3;
                double ny = u * u * u * y0 + 3 * u * t * (u * y0 + t * y3) + t * t * t * y3;
                c.line(px, py, nx, ny, 3, engine::ink);
                px = nx;
                py = ny;
            }
        }
    }
}

} // namespace

// What the draw shows, made ready at the end of the step: no later step in the frame writes this component's
// cell, so the draw finds it as the step left it.
void Component::show() {
    auto& g = globals(world());
    if (k_.caption) {
        // the text depends on the value alone; formatting it again every frame would be the frame's main cost
        double v = selffeld ? g.widerstand[selffeld] : 0;
        if (einheitenanzeige.empty() || v != displayed_) {
            auto u = shell::unit_display(v);
            einheitenrechnung = u.scaled;
            einheitenanzeige = std::move(u.text);
            displayed_ = v;
        }
    }
    if (press.status == 1 || !k_.caption || !selffeld) return;
    if (g.feld[selffeld] == k_.vertical_code)
        use_picture(*this, k_.vertical);
    else if (g.feld[selffeld] == k_.horizontal_code)
        use_picture(*this, k_.horizontal);
}

void Component::draw(engine::Canvas& c) const {
    if (press.status == 1) {
        // the component has left its cell and follows the pointer until it is dropped
        shell::draw_drag_preview(c, k_.vertical, input().x(), input().y());
        return;
    }
    if (!draw_measured_picture(c, *this)) draw_self(c);
    auto& g = globals(world());
    if (selffeld && g.feld[selffeld] == k_.vertical_code) draw_corner_leads(c, g, selffeld, x, y);
    const TextPlace* at = !k_.caption || !selffeld                 ? nullptr
                          : g.feld[selffeld] == k_.vertical_code   ? &k_.vertical_text
                          : g.feld[selffeld] == k_.horizontal_code ? &k_.horizontal_text
                                                                   : nullptr;
    if (at) shell::draw_value_and_unit(c, x + at->dx, y + at->dy, einheitenanzeige, k_.unit, world().text_style());
    draw_measurement(c, *this); // over the value's plate
}

void Component::fields(engine::FieldWriter& out) const {
    out.number("selffeld", selffeld);
    out.number("status", press.status);
    out.number("changevalue", press.changevalue);
    out.number("kontrollfeld", kontrollfeld);
    if (k_.caption) {
        out.number("einheitenrechnung", einheitenrechnung);
        out.text("einheitenanzeige", einheitenanzeige);
    }
    out.number("strom", strom);
    out.number("spannung", spannung);
    if (k_.model == Model::lamp) out.number("hell", hell);
    if (k_.model == Model::fuse) out.number("durchgebrannt", durchgebrannt);
    if (k_.model == Model::switch_part) out.number("geschlossen", geschlossen);
    if (selffeld && measure_on(world())) out.text("name", learner_name(world(), selffeld));
}

void Component::focus_stops(std::vector<engine::FocusStop>& out) const {
    auto s = placed_stop(*this);
    s.long_press = k_.caption != nullptr;
    if (selffeld) {
        // named as the diagram names it, with the value it shows and, measured, what it reads
        s.name = named_kind(k_, learner_name(world(), selffeld));
        if (k_.caption) s.value = einheitenanzeige + " " + k_.unit;
        if (shown) {
            auto reading = reading_text(current) + " Ampere " + reading_text(voltage) + " Volt";
            s.value += (s.value.empty() ? "" : ", ") + reading;
        }
    }
    out.push_back(s);
}

// --- wire pieces ---

void Leiter::on_create() {
    status = 0;
    selffeld = 0;
    set_picture(leiter_pictures[0]);
    selffeld = cell_at(input().x(), input().y());
}

void Leiter::step() {
    if (shell::picked_up(*this)) status = 1;
    shape();
    if (shell::put_down(*this, status)) {
        drop();
        status = 0;
    }
}

// Thirteen tests, each overriding the ones before: the outcome depends only on the set of occupied neighbours.
int wire_code(bool l, bool r, bool u, bool d) {
    int code = 0;
    if (r || l) code = 101;
    if (u || d) code = 100;
    if (l && u) code = 102;
    if (u && r) code = 103;
    if (d && l) code = 104;
    if (r && d) code = 105;
    if (l && r && u) code = 106;
    if (l && r && d) code = 107;
    if (d && u && l) code = 108;
    if (d && u && r) code = 109;
    if (l && r && u && d) code = 110;
    return code;
}

void Leiter::shape() {
    if (!selffeld) return;
    auto& g = globals(world());
    auto occupied = [&](int n) {
        if (!n) return false;
        kontrollfeld = n;
        return g.feld[n] > 0;
    };
    bool r = occupied(right_of(selffeld)), l = occupied(left_of(selffeld)), u = occupied(above(selffeld)),
         d = occupied(below(selffeld));
    const int code = wire_code(l, r, u, d);
    if (!code) return; // no neighbour: keeps the shape it had
    use_picture(*this, leiter_picture(code));
    g.feld[selffeld] = code;
}

void Leiter::drop() {
    auto& w = world();
    auto& g = globals(w);
    auto& in = input();
    if (shell::pointer_on_trash(w)) {
        if (selffeld) g.feld[selffeld] = 0;
        selffeld = 0;
        w.remove(*this);
        return;
    }
    int target = cell_at(in.x(), in.y());
    if (!target || g.feld[target] != 0) return;
    x = centre_x(target);
    y = centre_y(target);
    if (selffeld) g.feld[selffeld] = 0;
    selffeld = target;
    g.feld[target] = 100;
}

void Leiter::draw(engine::Canvas& c) const {
    if (status == 1)
        shell::draw_drag_preview(c, leiter_pictures[0], input().x(), input().y());
    else
        draw_self(c);
}

void Leiter::fields(engine::FieldWriter& out) const {
    out.number("selffeld", selffeld);
    out.number("status", status);
    out.number("kontrollfeld", kontrollfeld);
}

void Leiter::focus_stops(std::vector<engine::FocusStop>& out) const { out.push_back(placed_stop(*this)); }

// --- palette items ---

void PaletteItem::on_create() {
    status = 0;
    set_picture(row_.picture);
    if (row_.strip_position > 0) shell::place_on_strip(*this, row_.strip_position);
}

void PaletteItem::step() {
    if (row_.strip_position > 0) shell::place_on_strip(*this, row_.strip_position);
    auto& in = input();
    if (shell::picked_up(*this)) status = 1;
    if (shell::put_down(*this, status)) {
        auto& w = world();
        int cell = cell_at(in.x(), in.y());
        if (cell && globals(w).feld[cell] == 0) {
            double cx = centre_x(cell), cy = centre_y(cell);
            if (row_.creates)
                w.create<Component>(cx, cy, *row_.creates);
            else
                w.create<Leiter>(cx, cy);
            globals(w).feld[cell] = row_.code;
        }
        status = 0;
    }
}

void PaletteItem::draw(engine::Canvas& c) const {
    if (auto card = shell::card_y(*this)) {
        c.sprite(picture(), x, *card, alpha);
        shell::draw_label(c, x, *card + 10, row_.label);
    }
    auto& in = input();
    bool fixed = row_.strip_position == 0;
    if (status == 1 && (fixed || shell::outside_strip(in.x(), in.y())))
        shell::draw_drag_preview(c, row_.preview, in.x(), in.y());
}

void PaletteItem::focus_stops(std::vector<engine::FocusStop>& out) const {
    auto s = carried_by_cells(row_.strip_position > 0 ? shell::palette_stop(*this, row_.strip_position)
                                                      : engine::FocusStop::at(engine::FocusStop::Role::part, x, y,
                                                                              picture_size().w, picture_size().h));
    // taken up, it comes down onto the top row, in the column nearest below it
    s.lift = true;
    s.lift_y = s.top + cell_size;
    s.lift_x = std::clamp(s.left + std::round((x - s.left) / cell_size) * cell_size, s.left, s.right);
    out.push_back(s);
}

void PaletteItem::reveal() {
    if (row_.strip_position > 0) shell::reveal_on_strip(*this, row_.strip_position);
}

} // namespace circuit
