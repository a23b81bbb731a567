// The busiest screens, filled as a learner could fill them: the frame benchmarks, the drawing comparison and the
// drawing soak start from these.
#pragma once

#include "circuit/grid.h"
#include "circuit/parts.h"
#include "engine/world.h"
#include "logic/elements.h"
#include "logic/globals.h"

namespace driver {

// `easylogic` with a full work area: two inputs, then 34 two-input gates of every kind, each fed by the two slots
// before it: 36 parts and 68 wires.
inline void fill_logic(engine::World& world) {
    logic::reset(world);
    world.goto_screen("easylogic");
    const char* gates[] = {"and_object",         "or_object",         "xor_object", "nand_object", "nor_object",
                           "implikation_object", "aquivalenz_object", "rs_object",  "sr_object"};
    auto& g = logic::globals(world);
    for (int k = 1; k <= logic::slots; ++k) {
        const char* kind = k <= 2 ? "eingang_object" : gates[k % 9];
        double x = 90 + 130 * ((k - 1) % 9), y = 300 + 130 * ((k - 1) / 9);
        world.create<logic::LogicObject>(x, y, *logic::find_kind(kind));
        if (k > 2) {
            g.logicobjectinput1[k] = k - 1;
            g.logicobjectinput2[k] = k - 2;
        }
    }
    g.logicobjectvalue[1] = 1;
    world.input().move_to(640, 500);
    world.frame();
}

// `easycircuit` with every one of its 36 cells filled: wire corners, and all ten component kinds in turn everywhere
// else. No wire piece branches, so the series walk runs its full length every frame.
inline void fill_circuit(engine::World& world) {
    world.goto_screen("easycircuit");
    world.frame();
    auto& g = circuit::globals(world);
    int next_kind = 0;
    for (int cell = 1; cell <= circuit::cells; ++cell) {
        double x = circuit::centre_x(cell), y = circuit::centre_y(cell);
        world.input().move_to(x, y);
        if (cell == 1 || cell == 9 || cell == 28 || cell == 36) {
            world.create<circuit::Leiter>(x, y);
            g.feld[cell] = 100;
        } else {
            auto& k = circuit::component_kinds[next_kind++ % 10];
            world.create<circuit::Component>(x, y, k);
            g.feld[cell] = k.vertical_code;
        }
    }
    world.input().move_to(640, 740);
    world.frame();
    world.frame();
}

} // namespace driver
