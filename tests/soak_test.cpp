// The soak of every screen: a seeded random stream of presses, drags, holds, wheel steps, Back keys and prompt
// answers, with every tool's invariants checked after every frame. SOAK_FRAMES sets the frames per screen
// (20000 by default; `make soak` runs 1000000), SOAK_SEED the seed. The drawing soak draws every frame through
// the SDL renderer and resizes the window among the random events (SOAK_DRAW_FRAMES, 300 by default). Also: the
// checks and the shrinking catch what they are meant to catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "circuit/grid.h"
#include "colorcode/code.h"
#include "dividers/globals.h"
#include "driver/runner.h"
#include "ipcode/globals.h"
#include "logic/globals.h"
#include "platform/sdl/offscreen.h"
#include "shell/shared.h"
#include "shell/strip.h"
#include "soak/soak.h"
#include "stardelta/globals.h"
#include "support/screens_png.h"
#include "support/test_world.h"

namespace {

long long env_number(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

class Soak : public testing::TestWithParam<const char*> {};

TEST_P(Soak, KeepsEveryInvariant) {
    soak::Options o;
    o.screen = GetParam();
    std::size_t index = 0;
    while (soak::twelve_screens[index] != o.screen) ++index;
    o.seed = static_cast<std::uint64_t>(env_number("SOAK_SEED", 1)) * 100 + index;
    o.frames = env_number("SOAK_FRAMES", 20000);
    auto r = soak::run(o);
    if (!r.failure) std::cout << soak::describe(r) << std::endl;
    EXPECT_FALSE(r.failure.has_value()) << soak::describe(r);
    EXPECT_GE(r.frames_on_screen, o.frames);
    EXPECT_GT(r.events, o.frames / 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, Soak, testing::ValuesIn(soak::twelve_screens),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// Empty when two frames of width w are the same picture, no channel of any pixel more than 2 apart; otherwise how
// they differ. After a thousand frames and many sizes the drawn frame can differ from one drawn afresh by a level on
// a picture's anti-aliased edge; a stale raster, a missed place or a raster of another size differs by far more.
std::string picture_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w) {
    if (a.size() != b.size()) return "of other sizes";
    if (std::equal(a.begin(), a.end(), b.begin())) return {}; // nearly always: the channels need not be looked at
    support::Difference d = support::difference(a, b, 2);
    if (d.pixels == 0) return {};
    return std::to_string(d.pixels) + " pixels differ, by up to " + std::to_string(d.largest) + " at (" +
           std::to_string(d.at % w) + ", " + std::to_string(d.at / w) + ")";
}

// A window size as a learner gives it: mostly anything from the smallest window to a 4K screen, often a few pixels
// from the last (a window-edge drag), now and then the largest window there is.
std::pair<int, int> window_size(std::mt19937_64& rng, std::pair<int, int> last) {
    auto between = [&](int a, int b) { return a + static_cast<int>(rng() % static_cast<unsigned>(b - a + 1)); };
    int kind = between(0, 99);
    if (kind < 2) return {7680, 4320};
    if (kind < 30)
        return {std::clamp(last.first + between(-40, 40), 320, 3840),
                std::clamp(last.second + between(-40, 40), 192, 2160)};
    return {between(320, 3840), between(192, 2160)};
}

class SoakDrawing : public testing::TestWithParam<const char*> {};
// The same through the SDL painter on the software renderer, as where the window's pixels cannot be reached: its
// frames drawn again only where something changed must stay inside those places.
class SoakDrawingSdlPainter : public testing::TestWithParam<const char*> {};

// Every frame is drawn through the SDL software renderer on the offscreen video driver, and the window takes new
// sizes among the random events: a drag of a few sizes in a row, then the stream goes on. Nothing may fail to draw
// and fonts of other sizes are closed; a few frames after each drag the size is let settle, and then the stand-ins of
// other sizes are gone and the frame is the one a fresh renderer draws at that size.
void drawing_soak(const char* screen, bool sdl_painter) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    soak::Options o;
    o.screen = screen;
    std::size_t index = 0;
    while (soak::twelve_screens[index] != o.screen) ++index;
    o.seed = static_cast<std::uint64_t>(env_number("SOAK_SEED", 1)) * 100 + (sdl_painter ? 75 : 50) + index;
    // the SDL painter draws a third as many frames: a place it spills beyond shows within a few dozen
    o.frames = env_number("SOAK_DRAW_FRAMES", sdl_painter ? 100 : 300);
    std::unique_ptr<Offscreen> window, whole; // whole: every frame drawn whole, every raster made at once
    std::deque<std::pair<int, int>> sizes;    // the size each coming frame is drawn at
    std::pair<int, int> size{1280, 768};
    long long resizes = 0, settled = 0;
    int since_drag = -1;             // frames since the last size of a drag; -1 once settled
    std::vector<std::uint32_t> a, b; // the frames compared, kept: at 7680 x 4320 each is 130 MB to map afresh
    o.after_frame = [&](engine::World& w) -> std::optional<soak::Failure> {
        std::string error;
        auto fail = [&](const char* check, const std::string& what) {
            return soak::Failure{check,
                                 what + " at " + std::to_string(size.first) + " x " + std::to_string(size.second),
                                 w.frame_count()};
        };
        if (!window)
            window = Offscreen::open(w.pictures(), size.first, size.second, {.sdl_painter = sdl_painter}, error);
        if (!whole)
            whole = Offscreen::open(w.pictures(), size.first, size.second,
                                    {Renderer::Rasters::complete, false, true, sdl_painter}, error);
        if (!window || !whole) return fail("draw-open", error);
        if (!sizes.empty()) {
            size = sizes.front();
            sizes.pop_front();
            window->resize(size.first, size.second);
            ++resizes;
            since_drag = 0;
        } else if (since_drag >= 0) {
            ++since_drag;
        }
        bool settle = since_drag == 3;
        if (settle) window->renderer().settle();
        if (!window->draw(w, error)) return fail("draw", error);
        if (settle) {
            since_drag = -1;
            ++settled;
            // The rasters of the new size come from their thread over the next frames; once a frame drew no
            // stand-in, they are let go.
            for (int i = 0; i < 10000 && window->renderer().pending(); ++i) {
                SDL_Delay(1);
                if (!window->draw(w, error)) return fail("draw", error);
            }
            if (!window->draw(w, error)) return fail("draw", error);
            if (window->renderer().held().stand_ins != 0) return fail("draw-stand-ins", "stand-ins left");
            auto fresh = Offscreen::open(w.pictures(), size.first, size.second,
                                         {Renderer::Rasters::complete, false, false, sdl_painter}, error);
            if (!fresh || !fresh->draw(w, error)) return fail("draw-open", error);
            if (!window->read(a) || !fresh->read(b)) return fail("draw-read", SDL_GetError());
            if (auto d = picture_difference(a, b, size.first); !d.empty())
                return fail("draw-settled", "the settled frame is not a fresh renderer's: " + d);
        }
        // Drawn again only where something changed, the frame is the one drawn whole.
        if (!window->renderer().pending() && w.frame_count() % 5 == 0) {
            if (whole->width() != size.first || whole->height() != size.second) whole->resize(size.first, size.second);
            if (!whole->draw(w, error)) return fail("draw", error);
            if (!window->read(a) || !whole->read(b)) return fail("draw-read", SDL_GetError());
            if (auto d = picture_difference(a, b, size.first); !d.empty()) {
                support::save_frame(a, size.first, size.second, o.screen + std::string("_soak_damage.png"));
                support::save_frame(b, size.first, size.second, o.screen + std::string("_soak_whole.png"));
                return fail("draw-damage", "the frame drawn where it changed is not the one drawn whole: " + d +
                                               " (both in " + support::screens_dir().string() + ")");
            }
        }
        window->present();
        if (window->renderer().held().fonts > 4)
            return fail("draw-fonts", std::to_string(window->renderer().held().fonts) + " fonts open");
        return std::nullopt;
    };
    bool dragged = false; // the first gesture brings a drag of sizes, whatever else the stream does
    o.interlude = [&](std::mt19937_64& rng) -> std::vector<std::string> {
        if (rng() % 10 != 0 && dragged) return {};
        dragged = true;
        std::vector<std::string> lines;
        for (int steps = 1 + static_cast<int>(rng() % 6); steps > 0; --steps) {
            auto next = window_size(rng, sizes.empty() ? size : sizes.back());
            sizes.push_back(next);
            lines.push_back("# window " + std::to_string(next.first) + " x " + std::to_string(next.second));
            lines.push_back("frames 1");
        }
        return lines;
    };
    auto r = soak::run(o);
    window.reset(); // their pictures went with the soak's world
    whole.reset();
    std::cout << soak::describe(r) << ", " << resizes << " window sizes, " << settled << " settled" << std::endl;
    EXPECT_FALSE(r.failure.has_value()) << soak::describe(r);
    EXPECT_GT(resizes, 0);
    EXPECT_GT(settled, 0);
}

TEST_P(SoakDrawing, DrawsEveryFrameAtEverySize) { drawing_soak(GetParam(), false); }

TEST_P(SoakDrawingSdlPainter, DrawsEveryFrameAtEverySize) { drawing_soak(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Screens, SoakDrawing, testing::ValuesIn(soak::twelve_screens),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
// The screens whose frames change in small places: parts dragged and wired, values and readings.
INSTANTIATE_TEST_SUITE_P(Screens, SoakDrawingSdlPainter,
                         testing::Values("easycircuit", "easylogic", "spannungsteiler", "resistorcolorcode4"),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// A value display whose text lacks its tolerance.
class WrongValueText : public engine::Element {
public:
    WrongValueText() : Element("resistorcode4bandc") {}
    void fields(engine::FieldWriter& out) const override { out.text("anzeige", "4700 Ohm"); }
};

// Each broken state is seen by the check named for it.
TEST(SoakChecks, SeeEachBrokenState) {
    struct Case {
        std::vector<std::string> lines; // how to get there
        void (*spoil)(engine::World&);
        const char* check;
    } cases[] = {
        {{"click @menu_logic", "press @and_menu", "move 400 400", "release"},
         [](engine::World& w) { logic::globals(w).numberlogicobjects += 1; },
         "logic-count"},
        {{"click @menu_logic", "press @and_menu", "move 400 400", "release"},
         [](engine::World& w) { logic::globals(w).logicobjectinput1[1] = 1; },
         "logic-input"},
        {{"click @menu_logic", "press @and_menu", "move 400 400", "release"},
         [](engine::World& w) { logic::globals(w).logicobjectinput2[2] = 5; },
         "logic-free"},
        {{"click @menu_logic", "press @and_menu", "move 400 400", "release"},
         [](engine::World& w) { logic::globals(w).connection = 7; },
         "logic-drag"},
        {{"click @menuother", "click @voltagebutton"},
         [](engine::World& w) { dividers::globals(w).spgt_feld[4] = 1; },
         "divider-slot"},
        {{"click @menuother", "click @voltagebutton"},
         [](engine::World& w) { dividers::globals(w).spgt_widerstand[2] = 3; },
         "divider-free-value"},
        {{"click @menuother", "click @currentbutton"},
         [](engine::World& w) { dividers::globals(w).spgt_widerstand[1] = 0; },
         "divider-floor"},
        {{"click @menuother", "click @voltagebutton"},
         [](engine::World& w) { dividers::globals(w).spgt_voltage = std::numeric_limits<double>::infinity(); },
         "finite-global"},
        {{"click @menu_eplan"}, [](engine::World& w) { shell::shared(w).slidebar_pos = -1000; }, "slidebar"},
        {{"click @menu_eplan", "press @Widerstand_menu", "move 256 400", "move 256 512", "release"},
         [](engine::World& w) { circuit::globals(w).feld[20] = 0; },
         "circuit-cell"},
        {{"click @menu_eplan", "press @Widerstand_menu", "move 256 400", "move 256 512", "release"},
         [](engine::World& w) { circuit::globals(w).feld[20] = 40; },
         "circuit-code"},
        {{"click @menu_eplan", "press @Widerstand_menu", "move 256 400", "move 256 512", "release"},
         [](engine::World& w) { circuit::globals(w).widerstand[21] = 3; },
         "circuit-free-value"},
        {{"click @menu_eplan", "press @Widerstand_menu", "move 256 400", "move 256 512", "release"},
         [](engine::World& w) { circuit::globals(w).widerstand[20] = -1; },
         "circuit-value"},
        {{"click @menu_logic", "press @and_menu", "move 400 400", "release"},
         [](engine::World& w) { logic::globals(w).logicobjectx[1] += 1; },
         "logic-position"},
        {{"click @menuother", "click @voltagebutton", "frames 1"},
         [](engine::World& w) { dividers::globals(w).spgt_strom = 99; },
         "divider-total"},
        {{"click @menu_colorcode"}, [](engine::World& w) { colorcode::globals(w).band1_color = 1; }, "colour-band"},
        {{"click @menu_colorcode", "frames 1"},
         [](engine::World& w) { w.create<WrongValueText>(640, 443); },
         "colour-text"},
        {{"click @menu_colorcode"}, [](engine::World& w) { colorcode::globals(w).reschange5 = 8; }, "colour-setting"},
        {{"click @menuother", "click @menu_stardelta"},
         [](engine::World& w) { w.state<stardelta::Globals>().trans_rbc = 0; },
         "stardelta-positive"},
        {{"click @menuother", "click @menu_ip"},
         [](engine::World& w) { w.state<ipcode::Globals>().ipchange2 = 10; },
         "ip-range"},
        {{"click @menu_logic"},
         [](engine::World& w) { shell::shared(w).slidebar_pos = std::numeric_limits<double>::quiet_NaN(); },
         "finite-global"},
    };
    for (auto& c : cases) {
        soak::CheckedRunner s;
        for (auto& l : c.lines) ASSERT_TRUE(s.run(l)) << l << ": " << s.failure()->message;
        soak::Checker checker;
        ASSERT_FALSE(checker.check(s.world(), {}).has_value()) << c.check;
        c.spoil(s.world());
        auto f = checker.check(s.world(), {});
        ASSERT_TRUE(f.has_value()) << c.check;
        EXPECT_EQ(f->check, c.check) << f->message;
    }
}

// A negative value reaches the screen as a drawn text, which the text check reads.
TEST(SoakChecks, SeeANegativeNumberDrawn) {
    soak::CheckedRunner s;
    ASSERT_TRUE(s.run("click @menuother"));
    ASSERT_TRUE(s.run("click @menu_stardelta"));
    s.world().state<stardelta::Globals>().trans_ra = -5;
    EXPECT_FALSE(s.run("frames 1"));
    ASSERT_TRUE(s.failure().has_value());
    EXPECT_EQ(s.failure()->check, "text-negative") << s.failure()->message;
}

// After a release no element may still be held; while the pointer is down it may.
TEST(SoakChecks, SeeAnElementHeldAfterTheRelease) {
    soak::CheckedRunner s;
    ASSERT_TRUE(s.run("click @menu_logic"));
    auto* strip = s.world().find_first<shell::Slidebar>();
    ASSERT_NE(strip, nullptr);
    strip->pressed = 1;
    soak::Checker checker;
    EXPECT_FALSE(checker.check(s.world(), {false}).has_value());
    auto f = checker.check(s.world(), {true});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->check, "held");
}

TEST(SoakShrink, KeepsOnlyWhatTheFailureNeeds) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) lines.push_back("line " + std::to_string(i));
    auto needs = [](const std::vector<std::string>& l) {
        auto a = std::find(l.begin(), l.end(), "line 17"), b = std::find(l.begin(), l.end(), "line 230");
        return a != l.end() && b != l.end() && a < b;
    };
    EXPECT_EQ(soak::shrink(lines, needs, 30), (std::vector<std::string>{"line 17", "line 230"}));
}

// A broken rule (here: slot 4 of the voltage divider must stay free) is found by the stream and shrunk to a short
// script that shows it again in the driver.
TEST(SoakShrink, PrintsAShortScriptThatShowsTheFailure) {
    soak::Options o;
    o.screen = "spannungsteiler";
    o.seed = 1;
    o.frames = 20000;
    o.shrink_seconds = 60;
    o.extra = [](const soak::Snapshot& s) -> std::optional<std::string> {
        auto* f = s.global("spgt_feld", 4);
        if (f && *f != 0) return "slot 4 is in use";
        return std::nullopt;
    };
    auto r = soak::run(o);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->check, "extra");
    EXPECT_LE(r.script.size(), 8u) << soak::describe(r);
    std::string text;
    for (auto& l : r.script) text += l + "\n";
    auto shown = support::run_script(text + "dump\n");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("global spgt_feld 0 0 0 0 1 0"), std::string::npos) << text << shown.out;
}

} // namespace
