// The circuit solver on a full grid: 36 cells, two rails of wire pieces and nine branches between them with two
// diodes, a capacitor, a coil, lamps, a fuse and resistors; the steady state from scratch, and one frame in time.
#include <benchmark/benchmark.h>

#include "circuit/measure.h"
#include "circuit/solver.h"
#include "circuit_grid.h"

namespace {

// clang-format off
const std::vector<std::string> full = {
    "WWWWWWWWW",
    "BRRDCRHFR",
    "RRDRRHRRL",
    "WWWWWWWWW",
};
// clang-format on

struct Grid {
    test::Harness h;
    circuit::Table feld{}, widerstand{};
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    Grid() {
        test::place_grid(h, full, {{2, 100}, {3, 220}, {6, 47}, {9, 330}, {10, 1000}, {11, 470}, {13, 68}});
        auto& g = circuit::globals(h.world);
        feld = g.feld;
        widerstand = g.widerstand;
        kinds = test::kinds_on(h);
    }
};

// What the Measure view does when the grid changed: the network from the tables, then its steady state.
void BM_SolveFullGrid(benchmark::State& state) {
    Grid g;
    for (auto _ : state) {
        auto n = circuit::build_network(g.feld, g.widerstand, g.kinds);
        auto s = circuit::solve(n, 0);
        benchmark::DoNotOptimize(s.v.data());
    }
    auto n = circuit::build_network(g.feld, g.widerstand, g.kinds);
    auto s = circuit::solve(n, 0);
    state.counters["parts"] = static_cast<double>(n.parts.size());
    state.counters["nodes"] = n.nodes;
    state.counters["newton"] = s.iterations;
}
BENCHMARK(BM_SolveFullGrid)->Unit(benchmark::kMicrosecond);

// One frame while the capacitor and the coil move: four backward Euler steps, each settling the diodes.
void BM_TransientFrameFullGrid(benchmark::State& state) {
    Grid g;
    auto n = circuit::build_network(g.feld, g.widerstand, g.kinds);
    for (auto _ : state) {
        auto s = circuit::advance(n, circuit::frame_seconds);
        benchmark::DoNotOptimize(s.v.data());
    }
}
BENCHMARK(BM_TransientFrameFullGrid)->Unit(benchmark::kMicrosecond);

// A whole frame of the editor on that grid with the Measure view on: the capacitor and the coil still moving.
void BM_CircuitFrameMeasuring(benchmark::State& state) {
    Grid g;
    g.h.world.state<circuit::Measure>().messen = 1;
    g.h.frames(2);
    for (auto _ : state) {
        g.h.world.frame();
        benchmark::DoNotOptimize(g.h.world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(g.h.world.canvas().ops().size());
}
BENCHMARK(BM_CircuitFrameMeasuring)->Unit(benchmark::kMicrosecond);

} // namespace
