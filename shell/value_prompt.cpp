#include "shell/value_prompt.h"

#include <cmath>

#include "shell/units.h"

namespace shell {

double clamp_answer(double v, Floor floor) {
    if (std::isnan(v)) return floor == Floor::one ? 1 : 0;
    if (floor == Floor::zero && v < 0) v = 0;
    if (floor == Floor::one && v <= 0) v = 1;
    if (v > value_max) v = value_max;
    if (v > 0 && v < value_min) v = value_min;
    return v;
}

double ask_value(engine::World& w, const std::string& caption, double current, Floor floor) {
    // a value that is not 0 but whose default number text reads 0.00 is offered with its prefix (4.70n), so that
    // OK without editing keeps it instead of storing 0
    auto answer = w.prompt(caption, result_number_text(current));
    if (!answer) return current;
    auto v = read_number(*answer);
    if (!v) return current;
    return clamp_answer(*v, floor);
}

} // namespace shell
