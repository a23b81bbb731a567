// Bad input from every side, each case a fault once seen: a text too long to be a number, a press and its release
// in one frame, one press on two overlapping pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "harness.h"
#include "shell/units.h"

namespace {

TEST(BadInput, StringToNumOfMoreDigitsThanADoubleHoldsIsFinite) {
    const std::string huge(400, '9');
    for (const std::string& text : {huge, huge + ".5", "-" + huge, "1" + std::string(320, '0')}) {
        double v = shell::stringToNum(text);
        EXPECT_TRUE(std::isfinite(v)) << text.size();
        EXPECT_EQ(v, std::numeric_limits<double>::max()) << text.size();
    }
    EXPECT_DOUBLE_EQ(shell::stringToNum(std::string(300, '0') + "12.5"), 12.5);
}

// A quick click (down and up within one frame) on a placed resistor of either divider opens no prompt later.
TEST(BadInput, AQuickClickOnAPlacedResistorOpensNoPrompt) {
    struct Case {
        const char *entry, *menu, *kind;
        double slot_x, slot_y;
    } cases[] = {{"voltagebutton", "spgt_resistormenu", "spgt_resistor", 576, 320},
                 {"currentbutton", "strt_resistormenu", "strt_resistor", 896, 448}};
    for (auto& c : cases) {
        test::Harness h("menu_other");
        engine::Element* entry = h.find(c.entry);
        ASSERT_NE(entry, nullptr) << c.entry;
        h.click(entry->x, entry->y);
        engine::Element* menu = h.find(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        h.drag(menu->x, menu->y, c.slot_x, c.slot_y);
        ASSERT_NE(h.find(c.kind), nullptr) << c.kind;
        h.click(c.slot_x + 10, c.slot_y);
        h.frames(60);
        EXPECT_TRUE(h.prompts().empty()) << c.kind;
        // a held press still opens it
        h.answer("47");
        h.press(c.slot_x, c.slot_y);
        h.frames(60);
        h.release();
        EXPECT_EQ(h.prompts().size(), 1u) << c.kind;
    }
}

// The same on the circuit grid: a quick click on a placed component opens no prompt, a held press still does.
TEST(BadInput, AQuickClickOnAComponentOpensNoPrompt) {
    test::Harness h;
    engine::Element* entry = h.find("menu_eplan");
    ASSERT_NE(entry, nullptr);
    h.click(entry->x, entry->y);
    engine::Element* menu = h.find("Widerstand_menu");
    ASSERT_NE(menu, nullptr);
    h.drag(menu->x, menu->y, 256, 512); // cell 20
    ASSERT_NE(h.find("Widerstand"), nullptr);
    h.click(250, 500);
    h.frames(60);
    EXPECT_TRUE(h.prompts().empty());
    h.answer("470");
    h.press(256, 512);
    h.frames(60);
    h.release();
    EXPECT_EQ(h.prompts().size(), 1u);
}

// One press where two logic elements' pictures overlap drags both; dropped on one spot, only the first lands there.
TEST(BadInput, TwoLogicElementsDraggedByOnePressDoNotLandOnOneSpot) {
    test::Harness h;
    engine::Element* entry = h.find("menu_logic");
    ASSERT_NE(entry, nullptr);
    h.click(entry->x, entry->y);
    h.drag(192, 96, 400, 400); // and_menu
    h.drag(352, 96, 400, 464); // or_menu: 64 below, so the pictures overlap
    engine::Element* a = h.find("and_object");
    engine::Element* o = h.find("or_object");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(o, nullptr);
    h.press(400, 432); // on both bodies
    h.move(700, 600);
    h.release();
    h.frame();
    EXPECT_TRUE(std::abs(a->x - o->x) >= 64 || std::abs(a->y - o->y) >= 64)
        << a->x << "," << a->y << " and " << o->x << "," << o->y;
    EXPECT_EQ(a->x, 700);
    EXPECT_EQ(a->y, 600);
    EXPECT_EQ(o->y, 464);
}

} // namespace
