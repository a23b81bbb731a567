// Frame cost of the circuit editor with every one of its 36 cells filled: steps, the series walk and the drawing.
#include <benchmark/benchmark.h>

#include "circuit/calculator.h"
#include "circuit/grid.h"
#include "circuit/parts.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

void BM_CircuitFrameFullGrid(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    world.goto_screen("easycircuit");
    world.frame();
    // Wire corners, and all ten component kinds in turn everywhere else: no wire piece branches, so the walk runs
    // its full length every frame.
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
