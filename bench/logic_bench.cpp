// One frame of `easylogic` with a full work area: 36 elements and 68 wires, every step and every draw.
#include <benchmark/benchmark.h>

#include "engine/pictures.h"
#include "engine/world.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "shell/working.h"
#include "support/scenes.h"
#include "support/test_world.h"

namespace {

void BM_LogicFrameFull(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    support::fill_logic(world);
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_LogicFrameFull);

} // namespace

namespace {

// The same frame with the working shown at its costliest: six switches, so 64 rows, and 30 gates in a loop that
// never settles, so every row runs all 64 frames of the copy.
void BM_LogicFrameWorkingTruthTable(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    logic::reset(world);
    world.goto_screen("easylogic");
    auto& g = logic::globals(world);
    for (int k = 1; k <= logic::slots; ++k) {
        double x = 90 + 130 * ((k - 1) % 9), y = 300 + 130 * ((k - 1) / 9);
        world.create<logic::LogicObject>(x, y, *logic::find_kind(k <= 6 ? "eingang_object" : "xor_object"));
        if (k > 6) {
            g.logicobjectinput1[k] = k == 7 ? logic::slots : k - 1;
            g.logicobjectinput2[k] = (k - 1) % 6 + 1;
        }
    }
    world.state<shell::Working>().working = 1;
    world.frame();
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_LogicFrameWorkingTruthTable);

} // namespace
