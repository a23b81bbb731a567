// The working's screens through the SDL backend: each with the working shown, at 1280 x 768 and at 800 x 480 to
// build/screens/NAME_working.png and NAME_working_800.png, and every text the working adds inside the screen and
// clear of every other text.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "circuit/grid.h"
#include "circuit/parts.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "platform/sdl/offscreen.h"
#include "shell/working.h"
#include "support/screens_png.h"
#include "support/text_boxes.h"

namespace {

using support::colours;

// Learners' sessions on the screens that show the working, with enough on them that every kind of line appears.
struct WorkingScene {
    const char* name; // file name stem
    const char* menu;
    const char* button;
    std::function<void(test::Harness&)> steps;
};

void press_button(test::Harness& h, const char* kind) {
    auto* b = h.find(kind);
    h.click(b->x, b->y);
    h.frame();
}

// The widest values of the star (shown as 1000.00k), converted to the delta.
void widest_star_to_delta(test::Harness& h) {
    for (auto* kind : {"widerstandRa", "widerstandRb", "widerstandRc"}) {
        h.answer("999999");
        auto* e = h.find(kind);
        h.tap(e->x, e->y);
    }
    press_button(h, "transformbutton2");
}

const std::vector<WorkingScene>& working_scenes() {
    static const std::vector<WorkingScene> scenes = {
        {"spannungsteiler", "menu_other", "voltagebutton",
         [](test::Harness& h) {
             for (auto [x, y] : {std::pair{576, 320}, {832, 320}, {320, 576}, {576, 576}, {832, 576}})
                 h.drag(1152, 320, x, y);
             h.answer("4k7");
             h.tap(320, 320);
         }},
        {"spannungsteiler_short", "menu_other", "voltagebutton",
         [](test::Harness& h) {
             h.answer("0");
             h.tap(320, 320);
         }},
        {"stromteiler", "menu_other", "currentbutton",
         [](test::Harness& h) {
             h.drag(1152, 176, 896, 448);
             h.drag(1152, 176, 1152, 448);
             h.answer("4k7");
             h.tap(384, 448);
         }},
        {"easycircuit", "menu", "menu_eplan",
         [](test::Harness& h) {
             // a long ring round the grid's edge with a part of every kind that has a value
             const char* kinds[] = {"Supply", "coil", "capacitor", "fuseob", "lamp", "Widerstand", "Supply2"};
             int k = 0;
             for (int c = 1; c <= circuit::cells; ++c) {
                 if (!(c <= 9 || c >= 28 || c % 9 == 0 || c % 9 == 1)) continue;
                 h.world.input().move_to(circuit::centre_x(c), circuit::centre_y(c));
                 auto* kind = circuit::component_kind(kinds[k++ % 7]);
                 h.world.create<circuit::Component>(circuit::centre_x(c), circuit::centre_y(c), *kind);
                 circuit::globals(h.world).feld[c] = kind->vertical_code;
                 circuit::globals(h.world).widerstand[c] = 4700;
             }
             h.frames(2);
         }},
        {"easycircuit_branch", "menu", "menu_eplan",
         [](test::Harness& h) {
             for (int c : {11, 12, 13, 3, 21}) {
                 h.world.input().move_to(circuit::centre_x(c), circuit::centre_y(c));
                 h.world.create<circuit::Leiter>(circuit::centre_x(c), circuit::centre_y(c));
                 circuit::globals(h.world).feld[c] = 100;
             }
             h.frames(2);
         }},
        {"easylogic", "menu", "menu_logic",
         [](test::Harness& h) {
             // two switches into an AND and an OR, each into a lamp; the first switch on
             auto place = [&](const char* kind, double x, double y) {
                 return static_cast<int>(h.world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
             };
             int s1 = place("eingang_object", 250, 350), s2 = place("eingang_object", 250, 560);
             int a = place("and_object", 480, 380), o = place("or_object", 480, 560);
             int l1 = place("ausgang_object", 700, 380), l2 = place("ausgang_object", 700, 560);
             auto& g = logic::globals(h.world);
             g.logicobjectinput1[a] = g.logicobjectinput1[o] = s1;
             g.logicobjectinput2[a] = g.logicobjectinput2[o] = s2;
             g.logicobjectinput1[l1] = a;
             g.logicobjectinput1[l2] = o;
             g.logicobjectvalue[s1] = 1;
             h.frames(2);
         }},
        {"easylogic_memory", "menu", "menu_logic",
         [](test::Harness& h) {
             // six switches into a flip-flop and two gates, three lamps: the widest table that fits beside them
             auto place = [&](const char* kind, double x, double y) {
                 return static_cast<int>(h.world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
             };
             auto& g = logic::globals(h.world);
             const char* gates[] = {"rs_object", "xor_object", "nand_object"};
             for (int i = 0; i < 3; ++i) {
                 int a = place("eingang_object", 80, 330 + 150 * i), b = place("eingang_object", 200, 400 + 150 * i);
                 int gate = place(gates[i], 330, 360 + 150 * i);
                 g.logicobjectinput1[gate] = a;
                 g.logicobjectinput2[gate] = b;
                 g.logicobjectinput1[place("ausgang_object", 460, 360 + 150 * i)] = gate;
             }
             h.frames(2);
         }},
        {"stardelta", "menu_other", "menu_stardelta",
         [](test::Harness& h) {
             widest_star_to_delta(h);
             press_button(h, "transformbutton");
         }},
        {"deltastar", "menu_other", "menu_stardelta", widest_star_to_delta},
    };
    return scenes;
}

// Each working scene with the working on, at the full size and at 800 x 480; every text the working adds stands
// inside the screen and clear of every other text.
TEST(Render, WorkingScreensFitAtBothSizes) {
    for (auto& scene : working_scenes()) {
        SCOPED_TRACE(scene.name);
        test::Harness h;
        h.world.goto_screen(scene.menu);
        auto* b = h.find(scene.button);
        ASSERT_NE(b, nullptr);
        h.click(b->x, b->y);
        h.frame();
        scene.steps(h);
        h.frame();
        auto hidden = h.world.canvas().ops();
        h.world.state<shell::Working>().working = 1;
        h.frame();
        auto shown = h.world.canvas().ops();

        std::vector<support::DrawnText> texts;
        std::string error;
        ASSERT_TRUE(support::drawn_texts(h.world, hidden, shown, texts, error)) << error;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].added) continue;
            auto& a = texts[i].ink;
            EXPECT_TRUE(a.left >= 0 && a.right <= 1280 && a.bottom <= 768) << "text " << i << " leaves the screen";
            for (std::size_t j = 0; j < texts.size(); ++j) {
                if (j == i || (j < i && texts[j].added)) continue; // each pair of added texts once
                EXPECT_FALSE(a.overlaps(texts[j].ink)) << "texts " << i << " and " << j << " overlap";
            }
        }
        for (auto [w, hgt, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) {
            std::string file =
                (support::screens_dir() / (std::string(scene.name) + "_working" + suffix + ".png")).string();
            std::string error;
            ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error, w, hgt)) << error;
            EXPECT_GT(colours(file), 8);
        }
    }
}

} // namespace
