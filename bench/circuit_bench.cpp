// Frame cost of the circuit editor with every one of its 36 cells filled: steps, the series walk and the drawing.
#include <benchmark/benchmark.h>

#include "circuit/calculator.h"
#include "circuit/grid.h"
#include "circuit/parts.h"
#include "engine/world.h"
#include "support/scenes.h"
#include "support/test_world.h"

namespace {

void BM_CircuitFrameFullGrid(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    support::fill_circuit(world);
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_CircuitFrameFullGrid)->Unit(benchmark::kMicrosecond);

void BM_SeriesWalk(benchmark::State& state) {
    circuit::Table feld{}, widerstand{};
    // the ring of 1, 2, 3, 12, 21, 20, 19, 10
    for (int c : {1, 2, 3, 10, 12, 19, 20, 21}) feld[c] = 1, widerstand[c] = 10;
    for (auto _ : state) benchmark::DoNotOptimize(circuit::series_walk(feld, widerstand));
}
BENCHMARK(BM_SeriesWalk);

} // namespace
