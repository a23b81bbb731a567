/*
 * Runs the elements of both divider screens on one shared Globals. Presses and drags write the
 * voltage, the resistances and the slot flags; spgt_current or strt_current turns these into a
 * total and stores the current in spgt_strom, and the resistors read that state back for their
 * readouts. A drag runs from picked_up to put_down: the palette item creates a PlacedResistor in a
 * free slot, a placed one moves or ends on the trash. spgt_feld decides whether a slot counts, so
 * flag and resistance have to change together, followed by refresh_totals.
 */
#include "dividers/elements.h"

#include "engine/world.h"
#include "engine/practice.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/units.h"
#include "shell/value_text.h"

namespace dividers {

namespace {

// Uses the current stored last, so spgt_strom must already belong to the same circuit: 20 Ohm at
// 0.4 A give 8 V.
double voltage_across(const Globals& g, double r) { return r * g.spgt_strom; }

// Every branch resistance on the current divider is at least 1 once set; a 0 can only be a slot never filled.
double branch_current(const Globals& g, double r) { return r > 0 ? g.spgt_voltage / r : 0; }

// Two resistances in parallel; 0 when both are 0 instead of 0/0.
double parallel(double a, double b) { return a + b == 0 ? 0 : a * b / (a + b); }

// 0 means no slot, but as an index it reaches the fixed resistor's entry; the code that clears the
// old entry therefore tests for self > 0 first.
int index_of(double selffeld) { return static_cast<int>(selffeld); }

} // namespace

// The initialisers follow the field order of Divider, so a new field goes into the same place in
// both tables. A floor of zero suits voltage_across, which only multiplies by the resistance.
const Divider voltage_divider{"spgt_resistor",
                              "spgt_resistormenu",
                              "spgt_resistor_sprite",
                              "spgt_resistormenu_sprite",
                              "widerstandsprite2",
                              spgt_slots,
                              shell::Floor::zero,
                              -40,
                              -60,
                              45,
                              "spannungsfall",
                              "Volt",
                              voltage_across};
// The floor of one goes with branch_current, which divides by the resistance.
const Divider current_divider{"strt_resistor",
                              "strt_resistormenu",
                              "strt_resistor_sprite",
                              "strt_resistormenu_sprite",
                              "widerstandsprite",
                              strt_slots,
                              shell::Floor::one,
                              40,
                              -45,
                              0,
                              "selfstrom",
                              "Ampere",
                              branch_current};

// Slot centres lie 256 apart in x or y and the squares are 128 wide, so at most one slot matches:
// (600, 300) is in slot 1 of the voltage divider.
std::optional<Slot> slot_at(const Divider& d, double x, double y) {
    for (auto& s : d.slots)
        if (shell::in_press_square(s.x, s.y, x, y)) return s;
    return std::nullopt;
}

void draw_readout(engine::Canvas& c, const engine::Element& e, const Divider& d, double resistance) {
    auto& style = e.world().text_style();
    double x = e.x + d.dx;
    shell::draw_with_unit(c, x, e.y + d.value_dy, shell::unit_display(resistance).text, "Ohm", style);
    // a practice task asks for it: the learner works it out first
    if (engine::practice::task_open(e.world())) return;
    shell::draw_with_unit(c, x, e.y + d.second_dy, shell::result_number_text(d.second(globals(e.world()), resistance)),
                          d.second_unit, style);
}

// Unlike draw_readout this does not ask for an open practice task: the second value is written out
// even while the screen holds it back.
void readout_fields(engine::FieldWriter& out, const engine::Element& e, const Divider& d, double resistance) {
    auto u = shell::unit_display(resistance);
    out.number("einheitenrechnung", u.scaled);
    out.text("einheitenanzeige", u.text);
    out.number(d.second_field, d.second(globals(e.world()), resistance));
}

namespace {

// A resistance changed in a step after the results element's own: its step runs again, so that everything drawn
// this frame belongs to one total and one current.
void refresh_totals(engine::World& w) {
    // The null checks let one call serve both screens, whichever results element is there.
    if (auto* s = w.find_first<spgt_current>()) s->step();
    if (auto* p = w.find_first<strt_current>()) p->step();
}

} // namespace

// --- the source

void spgt_supply::on_create() { set_picture("spgt_supply_sprite"); }

// Only the voltage is stored here; the current follows when the results element runs its step.
void spgt_supply::on_press() {
    auto& g = globals(world());
    g.spgt_voltage = shell::ask_value(world(), "Voltage/Ausgangsspannung", g.spgt_voltage, shell::Floor::zero);
}

void spgt_supply::draw(engine::Canvas& c) const {
    draw_self(c);
    shell::draw_with_unit(c, x + 40, y, shell::unit_display(globals(world()).spgt_voltage).text, "Volt",
                          world().text_style());
}

void spgt_supply::fields(engine::FieldWriter& out) const {
    auto u = shell::unit_display(globals(world()).spgt_voltage);
    out.number("einheitenrechnung", u.scaled);
    out.text("einheitenanzeige", u.text);
}

// --- fixed resistors

void FixedResistor::on_press() {
    // Fixed entries carry no flag in spgt_feld, since both totals count them unconditionally;
    // storing the value is enough.
    auto& r = globals(world()).spgt_widerstand[index_];
    r = shell::ask_value(world(), "Resistance/Widerstandswert", r, d_.floor);
}

void FixedResistor::draw(engine::Canvas& c) const {
    draw_self(c);
    draw_readout(c, *this, d_, globals(world()).spgt_widerstand[index_]);
}

void FixedResistor::fields(engine::FieldWriter& out) const {
    readout_fields(out, *this, d_, globals(world()).spgt_widerstand[index_]);
}

// --- placed resistors

void PlacedResistor::on_create() {
    set_picture(d_.resistor_picture);
    lp.status = 0;
    lp.changevalue = 0;
    selffeld = 0;
    auto& in = input();
    // The slot comes from the pointer, not from x and y, which fits a drop from the palette. Code
    // that creates a resistor without a drop has to set selffeld and the resistance itself
    // afterwards. The flag in spgt_feld is left to the creator in either case.
    if (auto s = slot_at(d_, in.x(), in.y())) {
        selffeld = s->number;
        globals(world()).spgt_widerstand[s->number] = 10;
    }
}

void PlacedResistor::step() {
    auto& w = world();
    auto& in = input();
    auto& g = globals(w);
    int self = index_of(selffeld);

    if (shell::picked_up(*this)) lp.arm(*this);

    if (shell::put_down(*this, lp.status)) {
        if (shell::pointer_on_trash(w)) {
            // Without this test a resistor that has no slot would clear entry 0, the fixed
            // resistor.
            if (self > 0) {
                g.spgt_widerstand[self] = 0;
                g.spgt_feld[self] = 0;
            }
            w.remove(*this);
            refresh_totals(w);
            // The element is gone from the circuit, so neither the slot test nor the long press
            // below may run for it.
            return;
        }
        // A drop on its own slot finds the flag set and changes nothing; x and y never moved
        // during the drag, so the resistor simply stays.
        if (auto s = slot_at(d_, in.x(), in.y()); s && g.spgt_feld[s->number] == 0) {
            // Copied before the old entry is cleared. Moving 47 Ohm from slot 1 to slot 3 sets
            // entry 3 to 47, then entry 1 and its flag to 0, then flag 3 to 1; the other order
            // would copy a 0.
            g.spgt_widerstand[s->number] = g.spgt_widerstand[self];
            if (self > 0) {
                g.spgt_widerstand[self] = 0;
                g.spgt_feld[self] = 0;
            }
            x = s->x;
            y = s->y;
            selffeld = s->number;
            // Keeps the local index in step with selffeld, because the long press below edits the
            // entry at self.
            self = s->number;
            g.spgt_feld[self] = 1;
        }
        // The release ends the long press wherever it happens, also for a press and release in one frame.
        lp.end(*this);
        lp.status = 0;
        refresh_totals(w);
    }

    if (lp.watch(*this) && self > 0) {
        g.spgt_widerstand[self] = shell::ask_value(w, "Resistance/Widerstandswert", g.spgt_widerstand[self], d_.floor);
        refresh_totals(w);
    }
}

void PlacedResistor::draw(engine::Canvas& c) const {
    // While dragged, the resistor shows only at the pointer and its slot looks empty, though flag
    // and value still count in the total.
    if (lp.status == 1) {
        shell::draw_drag_preview(c, d_.preview, input().x(), input().y());
        return;
    }
    draw_self(c);
    draw_readout(c, *this, d_, globals(world()).spgt_widerstand[index_of(selffeld)]);
}

void PlacedResistor::fields(engine::FieldWriter& out) const {
    out.number("selffeld", selffeld);
    out.number("status", lp.status);
    out.number("changevalue", lp.changevalue);
    readout_fields(out, *this, d_, globals(world()).spgt_widerstand[index_of(selffeld)]);
}

// --- palette item

void ResistorMenu::step() {
    auto& in = input();
    if (shell::picked_up(*this)) status = 1;
    if (shell::put_down(*this, status)) {
        auto& g = globals(world());
        if (auto s = slot_at(d_, in.x(), in.y()); s && g.spgt_feld[s->number] == 0) {
            // on_create finds the same slot under the pointer and enters 10 Ohm; the flag then
            // makes it count. With a fixed 10 Ohm and 12 V the total becomes 20 Ohm and the
            // current 0.6 A.
            world().create<PlacedResistor>(s->x, s->y, d_);
            g.spgt_feld[s->number] = 1;
            refresh_totals(world());
        }
        // Ends the drag also when the drop missed or the slot was taken.
        status = 0;
    }
}

void ResistorMenu::draw(engine::Canvas& c) const {
    draw_self(c);
    shell::draw_label(c, x, y + picture_size().h / 2 + 4, "Resistor/Widerstand");
    if (status == 1) shell::draw_drag_preview(c, d_.preview, input().x(), input().y());
}

// --- results

double series_total(const Globals& g) {
    // The flag decides, not the value: a fixed 10 with 10 in slot 1 and 20 in slot 5 gives 40.
    double total = g.spgt_widerstand[0];
    for (int i = 1; i <= 5; ++i)
        if (g.spgt_feld[i] == 1) total += g.spgt_widerstand[i];
    return total;
}

// Folds the branches in pairs: 10 and 10 give 5, and 20 in slot 2 then gives 5 * 20 / 25 = 4. A
// branch of 0 makes the total 0.
double parallel_total(const Globals& g) {
    double total = parallel(g.spgt_widerstand[0], g.spgt_widerstand[1]);
    if (g.spgt_feld[2] == 1) total = parallel(total, g.spgt_widerstand[2]);
    if (g.spgt_feld[3] == 1) total = parallel(total, g.spgt_widerstand[3]);
    return total;
}

void spgt_current::compute() {
    auto& g = globals(world());
    gesamtwiderstand = series_total(g);
    g.spgt_strom = gesamtwiderstand != 0 ? g.spgt_voltage / gesamtwiderstand : 0;
}

void spgt_current::draw(engine::Canvas& c) const {
    auto& g = globals(world());
    auto& style = world().text_style();
    c.text(30, 660, "Total resistance/Gesamtwiderstand: " + shell::result_number_text(gesamtwiderstand) + " Ohm",
           style);
    std::string current;
    // A total of 0 has no finite current: with a voltage it is reported as a short circuit,
    // without one as 0 Ampere, while spgt_strom is 0 in both cases.
    if (gesamtwiderstand != 0)
        current = "Current/Strom: " + shell::result_number_text(g.spgt_strom) + " Ampere";
    else if (g.spgt_voltage > 0)
        current = "Current/Strom: short-circuit/Kurzschluss";
    else
        current = "Current/Strom: 0 Ampere";
    c.text(30, 680, current, style);
}

// With a total of 0 the division is skipped and spgt_strom keeps its previous value.
void strt_current::compute() {
    auto& g = globals(world());
    gesamtwiderstand = parallel_total(g);
    if (gesamtwiderstand != 0) g.spgt_strom = g.spgt_voltage / gesamtwiderstand;
}

void strt_current::draw(engine::Canvas& c) const {
    auto& g = globals(world());
    auto& style = world().text_style();
    c.text(30, 650, "Total resistance/Gesamtwiderstand: " + shell::result_number_text(gesamtwiderstand) + " Ohm",
           style);
    c.text(30, 680, "Total current/Gesamtstrom: " + shell::result_number_text(g.spgt_strom) + " Ampere", style);
}

} // namespace dividers
