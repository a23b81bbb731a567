// The six resistances of the star and delta networks, in ohms, and the two conversions between them.
#pragma once

#include "engine/state.h"

namespace stardelta {

struct Globals : engine::State {
    // star: centre to terminal a, b, c
    double trans_ra = 1, trans_rb = 1, trans_rc = 1;
    // delta: between the terminals a-b, b-c, a-c
    double trans_rab = 1, trans_rbc = 1, trans_rac = 1;

    void dump(engine::GlobalWriter& out) const override {
        out.scalar("trans_ra", trans_ra);
        out.scalar("trans_rb", trans_rb);
        out.scalar("trans_rc", trans_rc);
        out.scalar("trans_rab", trans_rab);
        out.scalar("trans_rbc", trans_rbc);
        out.scalar("trans_rac", trans_rac);
    }
};

// Writes the star equivalent of the delta values; the delta values stay as they are.
void delta_to_star(Globals& g);
// Writes the delta equivalent of the star values; the star values stay as they are.
void star_to_delta(Globals& g);
void reset_star(Globals& g);
void reset_delta(Globals& g);

} // namespace stardelta
