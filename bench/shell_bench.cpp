// Frame cost of the main menu and the cost of the unit display rule.
#include <benchmark/benchmark.h>

#include "engine/world.h"
#include "shell/units.h"
#include "support/test_world.h"

namespace {

void BM_MenuFrame(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    world.goto_screen("menu");
    world.frame();
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
}
BENCHMARK(BM_MenuFrame);

void BM_UnitDisplay(benchmark::State& state) {
    const double values[] = {0, 999, 4700, 999999, 1e6, 0.47, 0.0005, 0.0000005};
    std::size_t i = 0;
    for (auto _ : state) {
        auto u = shell::unit_display(values[i++ % 8]);
        benchmark::DoNotOptimize(u.text.data());
    }
}
BENCHMARK(BM_UnitDisplay);

} // namespace
