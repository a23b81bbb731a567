// One frame of `easylogic` with a full work area: 36 elements and 68 wires, every step and every draw.
#include <benchmark/benchmark.h>

#include "engine/pictures.h"
#include "engine/world.h"
#include "logic/elements.h"
#include "logic/globals.h"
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
