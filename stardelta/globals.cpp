#include "stardelta/globals.h"

#include <algorithm>
#include <limits>

namespace stardelta {

namespace {

// Every product and sum of two doubles fits a long double here, so the formulas neither overflow nor underflow
// on the way; only the result is brought back into the doubles.
static_assert(std::numeric_limits<long double>::max_exponent > 2 * std::numeric_limits<double>::max_exponent + 2 &&
                  std::numeric_limits<long double>::min_exponent < 2 * -std::numeric_limits<double>::max_exponent,
              "the conversions need a long double of wider range than double");
using Wide = long double;

// Converting back and forth between extreme values can carry a resistance many decades a round beyond any
// prompt's range; it stays a finite double above 0, so that the next conversion never divides by 0.
double finite_positive(Wide v) {
    return static_cast<double>(
        std::clamp<Wide>(v, std::numeric_limits<double>::min(), std::numeric_limits<double>::max()));
}

} // namespace

void delta_to_star(Globals& g) {
    const Wide ab = g.trans_rab, bc = g.trans_rbc, ac = g.trans_rac;
    const Wide s = ac + ab + bc;
    g.trans_ra = finite_positive(ac * ab / s);
    g.trans_rb = finite_positive(ab * bc / s);
    g.trans_rc = finite_positive(ac * bc / s);
}

void star_to_delta(Globals& g) {
    const Wide a = g.trans_ra, b = g.trans_rb, c = g.trans_rc;
    const Wide p = a * b + b * c + c * a;
    g.trans_rac = finite_positive(p / b);
    g.trans_rab = finite_positive(p / c);
    g.trans_rbc = finite_positive(p / a);
}

void reset_star(Globals& g) { g.trans_ra = g.trans_rb = g.trans_rc = 1; }

void reset_delta(Globals& g) { g.trans_rab = g.trans_rac = g.trans_rbc = 1; }

} // namespace stardelta
