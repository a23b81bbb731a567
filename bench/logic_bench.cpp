// One frame of `easylogic` with a full work area: 36 elements and 68 wires, every step and every draw.
#include <benchmark/benchmark.h>

#include "engine/pictures.h"
#include "engine/world.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "support/test_world.h"

namespace {

void BM_LogicFrameFull(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    logic::reset(world);
    world.goto_screen("easylogic");

    // two inputs, then 34 two-input gates of every kind, each fed by the two slots before it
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

    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_LogicFrameFull);

} // namespace
