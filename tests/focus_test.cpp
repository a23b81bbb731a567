// The keyboard focus: Tab and Shift+Tab in reading order, the arrows to the nearest stop, Enter and Space as a
// press, and a visible frame, inside the window, on every screen.
#include <gtest/gtest.h>

#include <cmath>

#include "app/start_screen.h"
#include "colorcode/code.h"
#include "harness.h"

namespace {

void key(test::Harness& h, engine::Key k) {
    h.world.input().key(k);
    h.frame();
}

std::string focused(const test::Harness& h) {
    const engine::Element* e = h.world.focus().focused();
    return e ? e->kind() : "";
}

void tab_to(test::Harness& h, const std::string& kind) {
    for (int i = 0; i < 100 && focused(h) != kind; ++i) key(h, engine::Key::next);
    ASSERT_EQ(focused(h), kind);
}

// The lines of the focus frame in the last frame's drawing.
std::vector<engine::DrawOp> frame_lines(const test::Harness& h) {
    std::vector<engine::DrawOp> out;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::line && op.colour == engine::Colour{0xb3, 0x5c, 0x00}) out.push_back(op);
    return out;
}

// A button of the test screens: counts what reaches it, and may switch the screen when pressed.
class Probe : public engine::Element {
public:
    explicit Probe(std::string to = "") : Element("probe"), to_(std::move(to)) {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("delete_sprite"); }
    void on_press() override {
        ++presses;
        if (!to_.empty()) world().switch_screen(to_);
    }
    void on_release_anywhere() override { ++releases; }
    int presses = 0, releases = 0;

private:
    std::string to_;
};

TEST(Focus, TabAndShiftTabWalkTheMenuInReadingOrder) {
    test::Harness h;
    h.frame();
    EXPECT_EQ(focused(h), "");
    EXPECT_EQ(frame_lines(h).size(), 0u); // nothing is shown until a key is used
    const char* order[] = {"menu_eplan", "menu_logic", "menu_colorcode", "menuother", "menu_facebook"};
    for (const char* kind : order) {
        key(h, engine::Key::next);
        EXPECT_EQ(focused(h), kind);
        EXPECT_EQ(frame_lines(h).size(), 4u);
    }
    key(h, engine::Key::next);
    EXPECT_EQ(focused(h), "menu_eplan"); // round again
    key(h, engine::Key::previous);
    EXPECT_EQ(focused(h), "menu_facebook");
    h.click(640, 700); // the pointer hides the focus
    EXPECT_EQ(focused(h), "");
    EXPECT_EQ(frame_lines(h).size(), 0u);
}

TEST(Focus, ArrowsMoveToTheNearestStopInTheirDirection) {
    struct Step {
        const char* screen;
        const char* from;
        engine::Key key;
        const char* to;
    } steps[] = {
        {"menu", "menu_eplan", engine::Key::right, "menu_logic"},
        {"menu", "menu_logic", engine::Key::right, "menu_colorcode"},
        {"menu", "menu_colorcode", engine::Key::right, "menu_colorcode"}, // nothing further: it stays
        {"menu", "menu_colorcode", engine::Key::down, "menu_facebook"},
        {"menu", "menu_facebook", engine::Key::left, "menuother"},
        {"menu", "menuother", engine::Key::up, "menu_eplan"},
        // the near one within 45 degrees, not one beside that is less far along
        {"spannungsteiler", "returnother", engine::Key::left, "spgt_resistorsolid"},
        {"stardelta", "transformbutton2", engine::Key::left, "widerstandRc"},
        {"deltastar", "widerstandRac", engine::Key::down, "widerstandRbc"},
        {"resistorcolorcode4", "color_band4", engine::Key::right, "color_band5"},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(std::string(s.screen) + " " + s.from + " -> " + s.to);
        test::Harness h;
        ASSERT_TRUE(app::open_screen(h.world, s.screen));
        tab_to(h, s.from);
        key(h, s.key);
        EXPECT_EQ(focused(h), s.to);
    }
}

// On every screen, from every stop: where some stop lies within 45 degrees of an arrow's direction, the arrow lands
// on the nearest of them.
TEST(Focus, EveryArrowOnEveryScreenLandsOnTheNearestStopThatWay) {
    test::Harness h;
    const engine::Key arrows[] = {engine::Key::left, engine::Key::right, engine::Key::up, engine::Key::down};
    int presses = 0;
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name));
        h.frame();
        auto first = engine::Focus::stops(h.world);
        for (auto& from : first) {
            if (!from.shown) continue;
            for (engine::Key a : arrows) {
                for (int guard = 0; guard < 100 && (h.world.focus().focused() != from.owner ||
                                                    h.world.focus().focused_index() != from.index);
                     ++guard)
                    key(h, engine::Key::next);
                // Tab may have scrolled the strip: the places as they are now
                auto all = engine::Focus::stops(h.world);
                const engine::Focus::Stop* at = nullptr;
                for (auto& s : all)
                    if (s.owner == from.owner && s.index == from.index) at = &s;
                ASSERT_NE(at, nullptr) << name;
                double dx = a == engine::Key::left ? -1 : a == engine::Key::right ? 1 : 0;
                double dy = a == engine::Key::up ? -1 : a == engine::Key::down ? 1 : 0;
                const engine::Focus::Stop* want = nullptr;
                double best = 0;
                for (auto& s : all) {
                    double ex = s.s.x - at->s.x, ey = s.s.y - at->s.y;
                    double along = ex * dx + ey * dy, across = std::abs(ex * dy - ey * dx);
                    if (s.shown && along > 0 && across <= along && (!want || std::hypot(ex, ey) < best))
                        want = &s, best = std::hypot(ex, ey);
                }
                key(h, a);
                ++presses;
                if (want) {
                    EXPECT_TRUE(h.world.focus().focused() == want->owner &&
                                h.world.focus().focused_index() == want->index)
                        << name << ": from " << at->owner->kind() << " to " << want->owner->kind();
                }
            }
        }
        h.click(1, 767);
    }
    EXPECT_GT(presses, 200);
}

TEST(Focus, EnterAndSpacePressTheFocusedButton) {
    test::Harness h;
    h.frame();
    key(h, engine::Key::activate); // shows the focus on the first card, presses nothing
    EXPECT_EQ(h.world.screen(), "menu");
    key(h, engine::Key::next); // menu_logic
    key(h, engine::Key::activate);
    h.frame();
    EXPECT_EQ(h.world.screen(), "easylogic");
    EXPECT_FALSE(h.world.input().held()); // the tap is over

    // a band that reacts on release and one that reacts on press
    ASSERT_TRUE(app::open_screen(h.world, "resistorcolorcode4"));
    for (int band : {2, 5}) {
        tab_to(h, "color_band" + std::to_string(band));
        key(h, band == 2 ? engine::Key::activate : engine::Key::value);
        h.frame();
        EXPECT_EQ(h.world.state<colorcode::Globals>().band_selected, band);
    }
}

TEST(Focus, ANewScreenStartsWithoutFocusAndGetsNoReleaseOfTheKeyThatOpenedIt) {
    test::Harness h;
    Probe* there = nullptr;
    h.screens.add({"here", [](engine::World& w) { w.create<Probe>(640, 384, "there"); }});
    h.screens.add({"there", [&](engine::World& w) { there = &w.create<Probe>(640, 384); }});
    h.world.goto_screen("here");
    h.frame();
    key(h, engine::Key::next);
    key(h, engine::Key::activate);
    h.frames(2);
    ASSERT_EQ(h.world.screen(), "there");
    EXPECT_EQ(focused(h), "");
    EXPECT_EQ(frame_lines(h).size(), 0u);
    EXPECT_EQ(there->releases, 0); // the press that switched the screen ends with it
    EXPECT_FALSE(h.world.input().held());
    key(h, engine::Key::activate); // the first key only shows the focus
    EXPECT_EQ(there->presses, 0);
    EXPECT_EQ(focused(h), "probe");
}

TEST(Focus, EnterActsOnlyOnAStopWhoseFrameWasSeen) {
    test::Harness h;
    h.frame();
    key(h, engine::Key::next); // menu_eplan shown
    h.click(640, 700);         // hidden again by the pointer
    // two presses of Enter before a frame was drawn: the first shows the focus, the second finds it not yet seen
    h.world.input().key(engine::Key::activate);
    h.world.input().key(engine::Key::activate);
    h.frames(2);
    EXPECT_EQ(h.world.screen(), "menu");
    EXPECT_EQ(focused(h), "menu_eplan");
    key(h, engine::Key::activate);
    h.frame();
    EXPECT_EQ(h.world.screen(), "easycircuit");
}

TEST(Focus, HiddenElementsAreNoStopsAndTheFocusLeavesOneThatHides) {
    test::Harness h;
    h.screens.add({"three", [](engine::World& w) {
                       w.create<Probe>(640, 384);
                       w.create<Probe>(640, -300);                // off the window
                       w.create<Probe>(300, 384).visible = false; // hidden
                   }});
    h.world.goto_screen("three");
    h.frame();
    const engine::Element* shown = h.world.find("probe", 1);
    for (int i = 0; i < 3; ++i) {
        key(h, engine::Key::next);
        EXPECT_EQ(h.world.focus().focused(), shown);
    }

    // a colour swatch picked by Enter hides with the others; the focus goes back to the band it coloured
    ASSERT_TRUE(app::open_screen(h.world, "resistorcolorcode4"));
    tab_to(h, "color_band1");
    key(h, engine::Key::activate);
    h.frame();
    tab_to(h, "color_red");
    key(h, engine::Key::activate);
    h.frames(2);
    EXPECT_EQ(h.world.state<colorcode::Globals>().band_color(1), 8); // red
    EXPECT_EQ(focused(h), "color_band1");
    ASSERT_EQ(frame_lines(h).size(), 4u);
    const engine::Element* band = h.find("color_band1");
    EXPECT_LT(frame_lines(h)[0].x1, band->x); // the frame stands around the band
    EXPECT_GT(frame_lines(h)[0].x2, band->x);
}

TEST(Focus, TheFrameLiesInsideTheWindowOnEveryStop) {
    test::Harness h;
    auto inside = [&](const std::string& where) {
        auto lines = frame_lines(h);
        ASSERT_EQ(lines.size(), 4u) << where;
        for (auto& l : lines) {
            const double half = l.width / 2; // the stroke reaches this far from its line
            EXPECT_TRUE(std::min(l.x1, l.x2) - half >= 0 && std::max(l.x1, l.x2) + half <= 1280) << where;
            EXPECT_TRUE(std::min(l.y1, l.y2) - half >= 0 && std::max(l.y1, l.y2) + half <= 768) << where;
        }
    };
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name));
        std::size_t n = engine::Focus::stops(h.world).size();
        for (std::size_t i = 0; i < n; ++i) {
            key(h, engine::Key::next);
            inside(name + " " + focused(h));
        }
        h.click(1, 767);
    }
    // a gate carried against the window's edge
    ASSERT_TRUE(app::open_screen(h.world, "easylogic"));
    tab_to(h, "and_menu");
    key(h, engine::Key::activate);
    for (int i = 0; i < 20; ++i) key(h, engine::Key::left);
    ASSERT_TRUE(h.world.focus().carrying());
    inside("a gate carried to the left edge");
}

} // namespace
