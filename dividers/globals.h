// The globals of both divider calculators: the source voltage, the resistances and slot flags, the current.
#pragma once

#include <array>

#include "engine/state.h"
#include "engine/world.h"

namespace dividers {

struct Globals : engine::State {
    double spgt_voltage = 12;
    // Entry 0 is the fixed resistor (voltage divider) or fixed branch 0; entries 1 to 5 belong to the slots
    // (on the current divider entry 1 is fixed branch 1 and only slots 2 and 3 exist).
    std::array<double, 6> spgt_widerstand{10, 0, 0, 0, 0, 0};
    std::array<double, 6> spgt_feld{}; // 1 while the slot holds a resistor
    double spgt_strom = 0;

    void dump(engine::GlobalWriter& out) const override {
        out.scalar("spgt_voltage", spgt_voltage);
        out.table("spgt_widerstand", spgt_widerstand.data(), spgt_widerstand.size());
        out.table("spgt_feld", spgt_feld.data(), spgt_feld.size());
        out.scalar("spgt_strom", spgt_strom);
    }
};

inline Globals& globals(engine::World& w) { return w.state<Globals>(); }

// The calculators: the chain's total resistance (the fixed resistor and the filled slots in series), and the
// parallel circuit's (the two fixed branches and the filled slots side by side).
double series_total(const Globals& g);
double parallel_total(const Globals& g);

// The entry resets of `voltagebutton` and `currentbutton` (the buttons set the text style themselves).
void reset_voltage_divider(engine::World& w);
void reset_current_divider(engine::World& w);

} // namespace dividers
