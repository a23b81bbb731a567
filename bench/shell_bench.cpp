// Frame cost of the main menu and the cost of the unit display rule.
#include <benchmark/benchmark.h>

#include "app/all_screens.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"
#include "shell/units.h"

namespace {

void BM_MenuFrame(benchmark::State& state) {
    engine::Screens screens = app::all_screens();
    engine::PictureCatalog pictures(EE_PICTURE_DIR);
    engine::ScriptedDialogs dialogs;
    engine::World world(screens, pictures, dialogs);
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
