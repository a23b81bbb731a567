// Whole frames through the real SDL software renderer on the offscreen video driver: the menu, the full circuit
// grid and the full logic screen at three window sizes, warm, with a part dragged, in a window-edge drag (a new size
// every frame) and at a new size once the drag has stopped; then the memory after many window sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "circuit/grid.h"
#include "platform/sdl/offscreen.h"
#include "support/scenes.h"
#include "support/test_world.h"

namespace {

enum class Scene { menu, circuit, logic };
// warm: the same frame drawn whole again; part: one part dragged, so only where it changes is drawn again;
// window: a window-edge drag, a new size every frame; new_size: the first frame at a new size once it has settled.
enum class Mode { warm, part, window, new_size };

void fill(engine::World& world, Scene s) {
    if (s == Scene::menu) {
        world.goto_screen("menu");
        world.frame();
    } else if (s == Scene::circuit) {
        support::fill_circuit(world);
    } else {
        support::fill_logic(world);
    }
}

std::unique_ptr<platform::sdl::Offscreen> open(engine::PictureCatalog& pictures, int w, int h,
                                               benchmark::State& state) {
    std::string error;
    auto o = platform::sdl::Offscreen::open(pictures, w, h, {}, error);
    if (!o) state.SkipWithError(error.c_str());
    return o;
}

double resident_mb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096.0 / (1024 * 1024);
}

void BM_DrawFrame(benchmark::State& state, Scene scene, Mode mode, int w, int h) {
    support::TestWorld b;
    fill(b.world, scene);
    std::string error;
    platform::sdl::Renderer::Options options;
    options.whole_frames = mode == Mode::warm;
    auto o = platform::sdl::Offscreen::open(b.pictures, w, h, options, error);
    if (!o) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm: every picture and text already rastered at this size.
    o->renderer().settle();
    o->draw(b.world, error);
    // A part held and moved to and fro: a gate of the third row, the component in cell 11.
    double grab_x = scene == Scene::logic ? 220 : circuit::centre_x(11),
           grab_y = scene == Scene::logic ? 560 : circuit::centre_y(11);
    if (mode == Mode::part) {
        b.world.input().move_to(grab_x, grab_y);
        b.world.input().press();
        b.world.frame();
        o->draw(b.world, error);
    }
    long pending = 0, frames = 0;
    double redrawn = 0;
    for (auto _ : state) {
        if (mode == Mode::window || mode == Mode::new_size) {
            // Two sizes a few pixels apart: each frame is at a scale the last one was not.
            int d = (frames % 2) * 4;
            o->resize(w - d, h - d);
            if (mode == Mode::new_size) o->renderer().settle();
        }
        if (mode == Mode::part) b.world.input().move_to(grab_x + 6 * (frames % 8), grab_y + 3 * (frames % 8));
        b.world.frame();
        o->draw(b.world, error);
        o->present();
        pending += o->renderer().pending();
        redrawn +=
            static_cast<double>(o->renderer().redrawn_pixels()) / (static_cast<double>(o->width()) * o->height());
        ++frames;
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
    state.counters["pending"] = frames ? static_cast<double>(pending) / frames : 0;
    state.counters["redrawn"] = frames ? redrawn / frames : 0;
}

#define DRAW_BENCH(scene, mode, w, h)                                                                                  \
    BENCHMARK_CAPTURE(BM_DrawFrame, scene##_##mode##_##w##x##h, Scene::scene, Mode::mode, w, h)                        \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->MinTime(0.3)
#define DRAW_BENCH_SIZES(scene, mode)                                                                                  \
    DRAW_BENCH(scene, mode, 1280, 768);                                                                                \
    DRAW_BENCH(scene, mode, 1920, 1080);                                                                               \
    DRAW_BENCH(scene, mode, 3840, 2160)

DRAW_BENCH_SIZES(menu, warm);
DRAW_BENCH_SIZES(circuit, warm);
DRAW_BENCH_SIZES(logic, warm);
DRAW_BENCH_SIZES(circuit, part);
DRAW_BENCH_SIZES(logic, part);
DRAW_BENCH_SIZES(menu, window);
DRAW_BENCH_SIZES(circuit, window);
DRAW_BENCH_SIZES(logic, window);
DRAW_BENCH_SIZES(menu, new_size);
DRAW_BENCH_SIZES(circuit, new_size);
DRAW_BENCH_SIZES(logic, new_size);

// Every screen drawn settled at 120 window sizes between 640 x 384 and 3840 x 2160, then back at 1280 x 768: what
// the process holds after each.
void BM_ManyWindowSizes(benchmark::State& state) {
    support::TestWorld b;
    auto o = open(b.pictures, 1280, 768, state);
    if (!o) return;
    std::string error;
    const char* screens[] = {"menu", "menu_other", "easycircuit", "easylogic", "resistorcolorcode4", "spannungsteiler"};
    double after_sizes = 0, back = 0;
    // At a new size, once it has settled: frames until every picture is sharp.
    auto settled_at = [&](int w, int h) {
        o->resize(w, h);
        o->renderer().settle();
        do {
            SDL_Delay(1);
            o->draw(b.world, error);
            o->present();
        } while (o->renderer().pending());
    };
    for (auto _ : state) {
        for (int i = 0; i < 120; ++i) {
            b.world.goto_screen(screens[i % 6]);
            b.world.frame();
            settled_at(640 + i * 27, 384 + i * 15);
        }
        after_sizes = resident_mb();
        settled_at(1280, 768);
        back = resident_mb();
    }
    state.counters["MB_after_120_sizes"] = after_sizes;
    state.counters["MB_back_at_1280x768"] = back;
}
BENCHMARK(BM_ManyWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
