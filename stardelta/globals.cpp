#include "stardelta/globals.h"

#include <algorithm>

#include "shell/value_prompt.h"

namespace stardelta {

namespace {

// A conversion result is kept in the range a prompt may store. Without it, converting back and forth between
// extreme values drives one resistance down by many decades a round, until it underflows to 0 and the next
// conversion divides by it.
double in_range(double v) { return std::clamp(v, shell::value_min, shell::value_max); }

} // namespace

void delta_to_star(Globals& g) {
    const double s = g.trans_rac + g.trans_rab + g.trans_rbc;
    g.trans_ra = in_range(g.trans_rac * g.trans_rab / s);
    g.trans_rb = in_range(g.trans_rab * g.trans_rbc / s);
    g.trans_rc = in_range(g.trans_rac * g.trans_rbc / s);
}

void star_to_delta(Globals& g) {
    const double p = g.trans_ra * g.trans_rb + g.trans_rb * g.trans_rc + g.trans_rc * g.trans_ra;
    g.trans_rac = in_range(p / g.trans_rb);
    g.trans_rab = in_range(p / g.trans_rc);
    g.trans_rbc = in_range(p / g.trans_ra);
}

void reset_star(Globals& g) { g.trans_ra = g.trans_rb = g.trans_rc = 1; }

void reset_delta(Globals& g) { g.trans_rab = g.trans_rac = g.trans_rbc = 1; }

} // namespace stardelta
