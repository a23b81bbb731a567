/*
 * Turns a held press into an edit. arm starts a timeline that writes a phase into state shared
 * through the world; watch compares that phase with this element's own flag each step, and end
 * stops the run.
 */
#include "shell/long_press.h"

#include "shell/shared.h"

namespace shell {

const engine::Timeline& Wert_andern() {
    static const engine::Timeline t{"Wert_andern",
                                    {
                                        {0, [](engine::World& w) { shared(w).changevalue = 0; }},
                                        {2, [](engine::World& w) { shared(w).changevalue = 1; }},
                                        {30, [](engine::World& w) { shared(w).changevalue = 2; }},
                                        {32, [](engine::World& w) { shared(w).changevalue = 0; }},
                                    }};
    return t;
}

void LongPress::arm(engine::Element& e) {
    status = 1;
    changevalue = 1;
    e.timeline(Wert_andern()).start();
}

bool LongPress::watch(engine::Element& e) {
    if (changevalue != 1) return false;
    auto& in = e.input();
    auto& g = shared(e.world());
    if (!e.contains(in.x(), in.y())) {
        // Leaving clears the shared phase too: with the run stopped, its last moment no longer
        // would. status stays 1, so the press goes on as a drag.
        changevalue = 0;
        g.changevalue = 0;
        e.timeline(Wert_andern()).stop();
        return false;
    }
    // A part the keyboard carries is being moved, not held still: its edit is the value key's (Space).
    if (g.changevalue == 2 && !in.carried_by_keyboard()) {
        // Both flags are cleared, so phase 2, which lasts from moment 30 to 32, fires once.
        status = 0;
        g.changevalue = 0;
        changevalue = 0;
        return true;
    }
    return false;
}

void LongPress::end(engine::Element& e) {
    changevalue = 0;
    e.timeline(Wert_andern()).stop();
}

} // namespace shell
