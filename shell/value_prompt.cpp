#include "shell/value_prompt.h"

#include <cmath>

#include "engine/number_text.h"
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
    auto answer = w.prompt(caption, engine::default_number_text(current));
    if (!answer) return current;
    auto v = read_number(*answer);
    if (!v) return current;
    return clamp_answer(*v, floor);
}

} // namespace shell
