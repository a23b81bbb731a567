/*
 * Writes the simulator's tables and scalars out under their names, and returns them, along with
 * the text colour and two shell values, to an empty circuit.
 */
#include "logic/globals.h"

#include "shell/shared.h"

namespace logic {

void Globals::dump(engine::GlobalWriter& out) const {
    // Each table goes out whole, 37 entries with the unused entry 0, so position k is slot k.
    out.table("logicobject", logicobject.data(), logicobject.size());
    out.table("logicobjectinput1", logicobjectinput1.data(), logicobjectinput1.size());
    out.table("logicobjectinput2", logicobjectinput2.data(), logicobjectinput2.size());
    out.table("logicobjectoutput1", logicobjectoutput1.data(), logicobjectoutput1.size());
    out.table("logicobjectvalue", logicobjectvalue.data(), logicobjectvalue.size());
    out.table("logicobjectx", logicobjectx.data(), logicobjectx.size());
    out.table("logicobjecty", logicobjecty.data(), logicobjecty.size());
    out.scalar("numberlogicobjects", numberlogicobjects);
    out.scalar("connection", connection);
    out.scalar("connection2", connection2);
}

// Clears only stored values; elements already in the world are not removed here.
void reset(engine::World& w) {
    w.text_style().colour = engine::black;
    auto& sh = shell::shared(w);
    sh.slidebar_pos = 0;
    auto& g = globals(w);
    // Starts at 1 because entry 0 already holds 0, which wiring reads as unconnected.
    for (SlotTable* t : {&g.logicobject, &g.logicobjectinput1, &g.logicobjectinput2, &g.logicobjectoutput1,
                         &g.logicobjectvalue, &g.logicobjectx, &g.logicobjecty})
        for (int k = 1; k <= slots; ++k) (*t)[k] = 0;
    // A connection left above 0 would make the panel's arrange() treat a wire as still held.
    g.connection = 0;
    g.connection2 = 0;
    g.numberlogicobjects = 0;
    sh.changevalue = 0;
}

} // namespace logic
