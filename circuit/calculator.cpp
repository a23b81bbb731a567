#include "circuit/calculator.h"

#include "engine/number_text.h"
#include "engine/world.h"
#include "shell/buttons.h"

namespace circuit {

namespace {

// Tests right, left, up, down; each occupied neighbour other than the one the walk came from overrides the ones
// before it, so the walk prefers down, then up, then left, then right. Returns the chosen cell, 0 for none.
int choose_step(const Table& feld, Walk& w) {
    int next = 0;
    w.gefunden = 0;
    auto test = [&](int n, int direction) {
        if (!n) return;
        w.kontrollfeld = n;
        if (feld[n] > 0 && n != w.letztesfeld) {
            w.gefunden = direction;
            next = n;
        }
    };
    test(right_of(w.aktuellesfeld), 2);
    test(left_of(w.aktuellesfeld), 4);
    test(above(w.aktuellesfeld), 1);
    test(below(w.aktuellesfeld), 3);
    return next;
}

} // namespace

Walk series_walk(const Table& feld, const Table& widerstand) {
    Walk w;
    for (int c = 1; c <= cells; ++c) {
        if (feld[c] > 105 && w.schaltungsart != 2) {
            w.schaltungsart = 2; // a T or a cross: the circuit branches
            w.end = Walk::End::branch;
            w.end_cell = c;
        }
    }
    if (w.schaltungsart == 2) return w;

    // the lowest occupied cell of rows 1 to 3, else cell 28
    while (feld[w.startfeld] == 0 && w.startfeld <= 27) ++w.startfeld;
    w.aktuellesfeld = w.startfeld;
    w.path[w.path_length++] = w.startfeld;
    if (w.startfeld < 28) w.zwischenwiderstand = widerstand[w.startfeld];

    int next = choose_step(feld, w);
    w.letztesfeld = w.startfeld;
    if (next) {
        w.aktuellesfeld = next;
        w.path[w.path_length++] = next;
        w.zwischenwiderstand += widerstand[next];
    } else {
        w.zwischenwiderstand = 0;
        w.end = Walk::End::not_on_ring;
        w.end_cell = w.startfeld;
    }

    while (w.aktuellesfeld != w.startfeld && w.durchlauf < 36) {
        next = choose_step(feld, w);
        if (next) {
            w.letztesfeld = w.aktuellesfeld;
            w.aktuellesfeld = next;
            w.path[w.path_length++] = next;
            if (next != w.startfeld) w.zwischenwiderstand += widerstand[next];
        } else {
            // a dead end: the circuit is open
            w.end = Walk::End::dead_end;
            w.end_cell = w.aktuellesfeld;
            w.zwischenwiderstand = 0;
            w.aktuellesfeld = w.startfeld;
        }
        ++w.durchlauf;
    }
    // Still away from the start after 36 passes: the walk went round a loop that does not pass through the start,
    // counting its cells again and again. That is no series circuit through the start, so the total is 0.
    if (w.aktuellesfeld != w.startfeld) {
        w.zwischenwiderstand = 0;
        w.end = Walk::End::no_return;
        w.end_cell = w.startfeld;
    }
    if (w.end == Walk::End::not_on_ring && w.startfeld == 28 && feld[28] == 0) {
        bool any = false;
        for (int c = 1; c <= cells; ++c) any = any || feld[c] != 0;
        if (!any) w.end = Walk::End::no_part;
    }
    w.gesamtwiderstand = w.zwischenwiderstand;
    return w;
}

void RCalculator::on_create() { set_picture("rcalculator_sprite"); }

void RCalculator::step() {
    auto& g = globals(world());
    walk = series_walk(g.feld, g.widerstand);
    g.schaltungsart = walk.schaltungsart;
    g.gesamtwiderstand = walk.gesamtwiderstand;

    // Only a press that began on the calculator asks: a part dragged across it must not open the box mid-drag.
    auto& in = input();
    if (in.went_down()) pressed_here_ = contains(in.x(), in.y());
    if (!in.held()) pressed_here_ = false;
    if (pressed_here_ && contains(in.x(), in.y())) {
        pressed_here_ = false;
        world().message(engine::default_number_text(g.gesamtwiderstand));
    }
}

void RCalculator::draw(engine::Canvas& c) const {
    draw_self(c);
    shell::draw_label(c, x + 24, y - 24, "Hold: series total/Halten: Reihensumme");
}

void RCalculator::fields(engine::FieldWriter& out) const {
    out.number("startfeld", walk.startfeld);
    out.number("aktuellesfeld", walk.aktuellesfeld);
    out.number("letztesfeld", walk.letztesfeld);
    out.number("kontrollfeld", walk.kontrollfeld);
    out.number("gefunden", walk.gefunden);
    out.number("durchlauf", walk.durchlauf);
    out.number("zwischenwiderstand", walk.zwischenwiderstand);
}

} // namespace circuit
