// What a frame draws again: the operations two frames share, in order, and the places a moving circuit's Measure view
// changes, drawn the same as a whole frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit_grid.h"
#include "platform/sdl/offscreen.h"
#include "support/screens_png.h"

namespace {

using platform::sdl::kept_ops;

// Operations told apart by their letter: a line from (letter, 0) to (letter, 1).
std::vector<engine::DrawOp> ops(const std::string& letters) {
    engine::Canvas c;
    for (char l : letters) c.line(l, 0, l, 1, 1, engine::black);
    return c.ops();
}

TEST(FrameDamage, KeptOperationsAreEqualAndInOrder) {
    struct Case {
        const char* last;
        const char* now;
        std::vector<int> kept; // by hand: which of last each of now is
    } cases[] = {
        {"ABCD", "ABCD", {0, 1, 2, 3}},
        {"", "AB", {-1, -1}},
        {"AB", "", {}},
        {"ABC", "AXBC", {0, -1, 1, 2}},                 // one added between
        {"ABCD", "ACD", {0, 2, 3}},                     // one dropped
        {"ABCDE", "AXCYE", {0, -1, 2, -1, 4}},          // two changed in place
        {"GHpqrsT", "GHqrstT", {0, 1, 3, 4, 5, -1, 6}}, // a plot scrolled by one segment
        {"GaHbI", "GxHyIz", {0, -1, 2, -1, 4, -1}},     // readings changed among parts, one more at the end
        {"AAB", "AB", {0, 2}},                          // a repeated operation
        {"QAAAR", "QAAR", {0, 1, 2, 4}},                // repeats in the middle
        {"ABCD", "DABC", {-1, 0, 1, 2}},                // the last moved to the front: the rest stay
        {"XABCY", "ZABCW", {-1, 1, 2, 3, -1}},          // both ends changed
    };
    for (const auto& c : cases) {
        auto a = ops(c.last), b = ops(c.now);
        std::vector<int> kept;
        kept_ops(a, b, kept);
        EXPECT_EQ(kept, c.kept) << c.last << " -> " << c.now;
        int before = -1;
        for (std::size_t j = 0; j < kept.size(); ++j) {
            if (kept[j] < 0) continue;
            EXPECT_GT(kept[j], before) << c.last << " -> " << c.now;
            EXPECT_EQ(a[static_cast<std::size_t>(kept[j])], b[j]) << c.last << " -> " << c.now;
            before = kept[j];
        }
    }
}

// A capacitor charging through a resistor with the Measure view on: its readings and the plot change every frame,
// the grid and the parts do not. A frame draws again only around what changed, and shows what a whole frame shows.
TEST(FrameDamage, AChargingCapacitorDrawsAgainOnlyWhatMoves) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    test::Harness h;
    // 10 kOhm and 100 uF: one second to charge to 63 %, so every frame moves.
    test::place_grid(h, {"BRW......", "W.C......", "WWW......"}, {{2, 10000}, {12, 100e-6}});
    h.world.state<circuit::Measure>().messen = 1;
    h.frames(2);
    const int w = 1920, hh = 1080;
    std::string error;
    auto partial = Offscreen::open(h.pictures, w, hh, {.rasters = Renderer::Rasters::complete}, error);
    ASSERT_TRUE(partial) << error;
    auto whole =
        Offscreen::open(h.pictures, w, hh, {.rasters = Renderer::Rasters::complete, .whole_frames = true}, error);
    ASSERT_TRUE(whole) << error;
    ASSERT_TRUE(partial->draw(h.world, error)) << error;
    // Places of the window, in its pixels: the logical screen scaled 1080 / 768 times, bars left and right.
    const double s = hh / 768.0, left = (w - 1280 * s) / 2;
    auto at = [&](double lx, double ly) {
        return SDL_Point{static_cast<int>(left + lx * s), static_cast<int>(ly * s)};
    };
    const SDL_Point empty_cell = at(circuit::centre_x(36), circuit::centre_y(36));
    const SDL_Point supply = at(circuit::centre_x(1), circuit::centre_y(1));
    std::vector<std::uint32_t> a, b, before;
    ASSERT_TRUE(partial->read(before));
    long long screen = static_cast<long long>(w) * hh;
    for (int f = 0; f < 12; ++f) {
        h.world.frame();
        ASSERT_TRUE(partial->draw(h.world, error)) << error;
        ASSERT_TRUE(whole->draw(h.world, error)) << error;
        ASSERT_TRUE(partial->read(a) && whole->read(b));
        auto d = support::difference(a, b, 0);
        EXPECT_EQ(d.pixels, 0) << "frame " << f << ": at (" << d.at % w << ", " << d.at / w << ")";
        EXPECT_GT(support::difference(a, before, 0).pixels, 0) << "frame " << f << ": nothing moved";
        const auto& places = partial->renderer().drawn_again();
        EXPECT_LT(partial->renderer().redrawn_pixels() * 8, screen) << "frame " << f;
        for (const SDL_Rect& r : places) {
            EXPECT_FALSE(SDL_PointInRect(&empty_cell, &r)) << "frame " << f;
            EXPECT_FALSE(SDL_PointInRect(&supply, &r)) << "frame " << f;
        }
        before = a;
        if (d.pixels) {
            support::save_frame(a, w, hh, "damage_partial.png");
            support::save_frame(b, w, hh, "damage_whole.png");
            break;
        }
    }
}

} // namespace
