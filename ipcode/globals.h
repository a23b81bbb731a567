// The two characters of the IP code being looked up: -1 stands for "X", otherwise the digit.
#pragma once

#include "engine/state.h"

namespace ipcode {

struct Globals : engine::State {
    double ipchange1 = 1; // first character: X, 0 to 6 (solid objects)
    double ipchange2 = 1; // second character: X, 0 to 9 (water)

    void dump(engine::GlobalWriter& out) const override {
        out.scalar("ipchange1", ipchange1);
        out.scalar("ipchange2", ipchange2);
    }
};

} // namespace ipcode
