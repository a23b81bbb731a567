// Targets a finger hits, at the logical 1280 x 768: every button on every screen is at least 44 x 44,
// no two of them share any area (so one press never acts twice), and a logic pin's touch area fills its zone out to
// the part's square.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/start_screen.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "shell/working.h"

namespace {

struct Target {
    std::string what;
    double left, top, w, h;
};

// The buttons of a screen: everything a press acts on that takes the focus.
std::vector<Target> targets(const engine::World& w) {
    std::vector<Target> out;
    for (auto& e : w.elements()) {
        if (!e->visible || e->removed()) continue;
        auto s = e->picture_size();
        if (e->takes_focus()) out.push_back({e->kind(), e->x - s.w / 2, e->y - s.h / 2, s.w, s.h});
    }
    return out;
}

std::string listed(const std::string& screen, const std::vector<Target>& ts) {
    std::ostringstream out;
    for (auto& t : ts) out << screen << "  " << t.what << "  " << t.w << " x " << t.h << "\n";
    return out.str();
}

TEST(Targets, EveryButtonIsAFingerWideAndHasItsOwnArea) {
    test::Harness any;
    for (auto& screen : app::start_screens(any.screens)) {
        test::Harness h;
        ASSERT_TRUE(app::open_screen(h.world, screen)) << screen;
        h.frame();
        auto ts = targets(h.world);
        ASSERT_FALSE(ts.empty()) << screen;
        SCOPED_TRACE(listed(screen, ts));
        for (std::size_t i = 0; i < ts.size(); ++i) {
            EXPECT_GE(ts[i].w, 44) << screen << " " << ts[i].what;
            EXPECT_GE(ts[i].h, 44) << screen << " " << ts[i].what;
            for (std::size_t j = i + 1; j < ts.size(); ++j) {
                auto& a = ts[i];
                auto& b = ts[j];
                double ox = std::min(a.left + a.w, b.left + b.w) - std::max(a.left, b.left);
                double oy = std::min(a.top + a.h, b.top + b.h) - std::max(a.top, b.top);
                EXPECT_FALSE(ox > 0 && oy > 0)
                    << screen << ": " << a.what << " and " << b.what << " share " << ox << " x " << oy;
            }
        }
    }
}

// The one press that showed the fault: on the circuit editor the top of the Working button lay in the return
// button's area, and a press there switched the working on and left the screen.
TEST(Targets, APressOnTheWorkingButtonOnlySwitchesTheWorking) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "easycircuit"));
    h.frame();
    auto* b = h.find("workingbutton");
    ASSERT_NE(b, nullptr);
    h.click(b->x + 50, b->y - b->picture_size().h / 2 + 1);
    h.frame();
    EXPECT_EQ(h.world.screen(), "easycircuit");
    EXPECT_TRUE(shell::working_on(h.world));
}

// An input pin's zone runs from the body's edge (x - 40) out to the square's, 24 wide; the output's from x + 35,
// 29 wide; so a press just inside the square's outer corner still starts a wire there.
TEST(Targets, LogicPinsTakePressesOutToThePartsSquare) {
    struct Case {
        const char* kind;
        double dx, dy; // from the part's centre
        double drawmode;
    } cases[] = {
        {"and_object", -63.5, -63.5, 1},   {"and_object", -40.5, -0.5, 1},     {"and_object", -63.5, 63.5, 2},
        {"and_object", 63.5, -63.5, 3},    {"and_object", 35.5, 63.5, 3},      {"not_object", -63.5, 63.5, 2},
        {"eingang_object", 63.5, 63.5, 3}, {"ausgang_object", -63.5, 63.5, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        test::Harness h;
        ASSERT_TRUE(app::open_screen(h.world, "easylogic"));
        h.frame();
        auto& part = h.world.create<logic::LogicObject>(640, 450, *logic::find_kind(c.kind));
        h.frame();
        h.press(640 + c.dx, 450 + c.dy);
        EXPECT_EQ(part.drawmode, c.drawmode);
        EXPECT_EQ(logic::globals(h.world).connection, part.selfindex);
        h.release();
    }
}

} // namespace
