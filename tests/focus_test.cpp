// The keyboard focus: Tab and Shift+Tab in reading order, the arrows to the nearest button, Enter and Space as a
// press, and a visible frame on every screen.
#include <gtest/gtest.h>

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

// The lines of the focus frame in the last frame's drawing.
int frame_lines(const test::Harness& h) {
    int n = 0;
    for (auto& op : h.world.canvas().ops())
        n += op.type == engine::DrawOp::Type::line && op.colour == engine::Colour{0xb3, 0x5c, 0x00};
    return n;
}

TEST(Focus, TabAndShiftTabWalkTheMenuInReadingOrder) {
    test::Harness h;
    h.frame();
    EXPECT_EQ(focused(h), "");
    EXPECT_EQ(frame_lines(h), 0); // nothing is shown until a key is used
    const char* order[] = {"menu_eplan", "menu_logic", "menu_colorcode", "menuother", "menu_facebook"};
    for (const char* kind : order) {
        key(h, engine::Key::next);
        EXPECT_EQ(focused(h), kind);
        EXPECT_EQ(frame_lines(h), 4);
    }
    key(h, engine::Key::next);
    EXPECT_EQ(focused(h), "menu_eplan"); // round again
    key(h, engine::Key::previous);
    EXPECT_EQ(focused(h), "menu_facebook");
    h.click(640, 700); // the pointer hides the focus
    EXPECT_EQ(focused(h), "");
    EXPECT_EQ(frame_lines(h), 0);
}

TEST(Focus, ArrowsMoveToTheNearestButtonInTheirDirection) {
    test::Harness h;
    h.frame();
    key(h, engine::Key::right); // the first key shows the first button
    EXPECT_EQ(focused(h), "menu_eplan");
    struct Step {
        engine::Key key;
        const char* to;
    } steps[] = {{engine::Key::right, "menu_logic"},     {engine::Key::right, "menu_colorcode"},
                 {engine::Key::right, "menu_colorcode"}, {engine::Key::down, "menu_facebook"},
                 {engine::Key::left, "menuother"},       {engine::Key::up, "menu_eplan"}};
    for (auto& s : steps) {
        key(h, s.key);
        EXPECT_EQ(focused(h), s.to);
    }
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
    EXPECT_NE(focused(h), "");            // the new screen shows its first button focused
    EXPECT_EQ(frame_lines(h), 4);

    // a band that reacts on release and one that reacts on press
    ASSERT_TRUE(app::open_screen(h.world, "resistorcolorcode4"));
    for (int band : {2, 5}) {
        key(h, engine::Key::next);
        while (focused(h) != "color_band" + std::to_string(band)) key(h, engine::Key::next);
        key(h, engine::Key::activate);
        h.frame();
        EXPECT_EQ(h.world.state<colorcode::Globals>().band_selected, band);
    }
}

TEST(Focus, EveryScreenShowsAFocusedButton) {
    test::Harness h;
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name));
        key(h, engine::Key::next);
        EXPECT_NE(focused(h), "") << name;
        EXPECT_EQ(frame_lines(h), 4) << name;
        h.click(1, 767);
    }
}

} // namespace
