// The circuit solver on a full grid: 36 cells, two rails of wire pieces and nine branches between them with two
// diodes, a capacitor, a coil, lamps, a fuse and resistors (the grid the ngspice test checks); the steady state from
// scratch, one frame in time, and the longest a frame can take when Newton never settles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "circuit/measure.h"
#include "circuit/solver.h"
#include "circuit_grid.h"

namespace {

struct Grid {
    test::Harness h;
    circuit::Table feld{}, widerstand{};
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    Grid() {
        test::place_grid(h, test::full_grid, test::full_grid_values);
        auto& g = circuit::globals(h.world);
        feld = g.feld;
        widerstand = g.widerstand;
        kinds = test::kinds_on(h);
    }
};

// The benchmark measures a real solution or none: every reading finite and Newton settled.
bool real(benchmark::State& state, const circuit::Solution& s) {
    auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    bool ok = s.converged && finite(s.v) && finite(s.current) && finite(s.voltage);
    if (!ok) state.SkipWithError("the grid does not solve to finite values");
    return ok;
}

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
    if (!real(state, s)) return;
    state.SetLabel("converged, finite; the same grid agrees with ngspice in circuit_spice_test");
    state.counters["parts"] = static_cast<double>(n.parts.size());
    state.counters["nodes"] = n.nodes;
    state.counters["newton"] = s.iterations;
}
BENCHMARK(BM_SolveFullGrid)->Unit(benchmark::kMicrosecond);

// One frame while the capacitor and the coil move: four backward Euler steps, each settling the diodes.
void BM_TransientFrameFullGrid(benchmark::State& state) {
    Grid g;
    auto n = circuit::build_network(g.feld, g.widerstand, g.kinds);
    int iterations = 0;
    for (auto _ : state) {
        auto s = circuit::advance(n, circuit::frame_seconds);
        iterations = s.iterations;
        benchmark::DoNotOptimize(s.v.data());
        if (!real(state, s)) return;
    }
    state.SetLabel("converged, finite");
    state.counters["newton"] = iterations; // of the last step
}
BENCHMARK(BM_TransientFrameFullGrid)->Unit(benchmark::kMicrosecond);

// The most a frame can cost: a frame in time whose Newton never settles (a tolerance no step meets) tries every
// fallback and gives up, keeping the states; on the grid with a diode in every branch. worst: the time of one
// Newton step here times the whole budget, which no frame exceeds. The goal: under 5 ms.
void BM_TransientFrameNeverSettling(benchmark::State& state) {
    test::Harness h;
    test::place_grid(h, {"WWWWWWWWW", "BDDDCDDDD", "DDDDDDDDL", "WWWWWWWWW"}, {{10, 1000}});
    auto n = test::network_of(h);
    circuit::Budget never;
    never.tolerance = -1;
    int iterations = 0;
    for (auto _ : state) {
        auto s = circuit::advance(n, circuit::frame_seconds, never);
        iterations = s.iterations;
        if (s.converged) state.SkipWithError("settled after all");
        benchmark::DoNotOptimize(s.v.data());
    }
    state.counters["newton"] = iterations;
    // the seconds of a frame / (its iterations / the budget): the time of a whole budget
    state.counters["worst"] =
        benchmark::Counter(static_cast<double>(iterations) / circuit::Budget{}.iterations,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransientFrameNeverSettling)->Unit(benchmark::kMicrosecond);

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
