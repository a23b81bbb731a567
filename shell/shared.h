// The globals that several tools share: the palette strip offset and the long-press phase.
#pragma once

#include "engine/state.h"
#include "engine/world.h"

namespace shell {

struct Shared : engine::State {
    double slidebar_pos = 0;
    double changevalue = 0; // phase of the running long-press timeline; only 2 is acted upon
    void dump(engine::GlobalWriter& out) const override {
        out.scalar("slidebar_pos", slidebar_pos);
        out.scalar("changevalue", changevalue);
    }
};

inline Shared& shared(engine::World& w) { return w.state<Shared>(); }

} // namespace shell
