// Screens and navigation: every screen change the menus and return buttons make, the Back key, the text style
// the entry buttons set, and the maker's page.
#include <gtest/gtest.h>

#include "harness.h"
#include "shell/menus.h"

namespace {

// Presses the middle of whatever element has this kind, so the tests need no coordinates of their
// own. A failed ASSERT only returns from this helper: it keeps the null pointer from being used,
// but the calling test runs on and its next expectations fail as well.
void click_kind(test::Harness& h, const std::string& kind) {
    engine::Element* e = h.find(kind);
    ASSERT_NE(e, nullptr) << kind << " on " << h.world.screen();
    h.click(e->x, e->y);
}

TEST(Navigation, EveryScreenIsRegistered) {
    test::Harness h;
    for (const char* name :
         {"menu", "menu_other", "easycircuit", "easylogic", "resistorcolorcode4", "resistorcolorcode5",
          "resistorcolorcodere", "spannungsteiler", "stromteiler", "stardelta", "deltastar", "iprotection"}) {
        // EXPECT lets the loop go on after a missing name, so one run reports each screen that is
        // not registered.
        EXPECT_NE(h.screens.find(name), nullptr) << name;
        h.world.goto_screen(name);
        h.frames(2); // every layout builds and runs without a missing picture
    }
}

TEST(Navigation, EntryButtonsLeadToTheirToolsAndSetTheTextStyle) {
    using engine::Align;
    using engine::Font;
    struct Case {
        const char* menu;
        const char* button;
        const char* target;
        Font font;
        Align align;
    } cases[] = {
        {"menu", "menu_eplan", "easycircuit", Font::fnt_input, Align::left},
        {"menu", "menu_colorcode", "resistorcolorcode4", Font::resistor_font, Align::centre},
        {"menu_other", "voltagebutton", "spannungsteiler", Font::fnt_input, Align::left},
        {"menu_other", "currentbutton", "stromteiler", Font::fnt_input, Align::left},
        {"menu_other", "menu_stardelta", "stardelta", Font::fnt_input, Align::left},
        {"menu_other", "menu_ip", "iprotection", Font::fnt_input, Align::left},
    };
    for (auto& c : cases) {
        // A new harness for each row, so neither the screen nor the style that one button leaves
        // behind can make the next row pass.
        test::Harness h(c.menu);
        // None of these three values is what a row expects, so the checks below pass only if the
        // button has written colour, font and alignment itself.
        h.world.text_style() = {engine::Colour{1, 2, 3}, Font::label, Align::right};
        h.frame();
        click_kind(h, c.button);
        h.frames(2); // the colour code goes through menu_resistorcolor's first step
        EXPECT_EQ(h.world.screen(), c.target) << c.button;
        EXPECT_EQ(h.world.text_style().colour, engine::black) << c.button;
        EXPECT_EQ(h.world.text_style().font, c.font) << c.button;
        EXPECT_EQ(h.world.text_style().align, c.align) << c.button;
    }
}

TEST(Navigation, LogicEntrySetsOnlyTheColour) {
    test::Harness h;
    // Font and alignment differ here from the fnt_input and left that most other entry buttons
    // set. A logic button that wrote the whole style as they do would fail the last two checks.
    h.world.text_style() = {engine::Colour{1, 2, 3}, engine::Font::resistor_font, engine::Align::centre};
    h.frame();
    click_kind(h, "menu_logic");
    h.frame();
    EXPECT_EQ(h.world.screen(), "easylogic");
    EXPECT_EQ(h.world.text_style().colour, engine::black);
    EXPECT_EQ(h.world.text_style().font, engine::Font::resistor_font);
    EXPECT_EQ(h.world.text_style().align, engine::Align::centre);
}

TEST(Navigation, MenuOtherLeavesTheStyleAndReturnButtonsGoBack) {
    test::Harness h;
    h.world.text_style() = {engine::Colour{1, 2, 3}, engine::Font::label, engine::Align::right};
    // A copy taken before the click, since text_style() hands out the world's own style, which the
    // assignment above writes through.
    engine::TextStyle before = h.world.text_style();
    h.frame();
    click_kind(h, "menuother");
    h.frame();
    EXPECT_EQ(h.world.screen(), "menu_other");
    EXPECT_EQ(h.world.text_style(), before);
    click_kind(h, "returnmenu");
    // No frame is run after this click, so the change has to be complete by the time the click
    // returns.
    EXPECT_EQ(h.world.screen(), "menu");
}

TEST(Navigation, ReturnButtonsAnswerPressAndBack) {
    struct Case {
        const char* screen;
        const char* button;
        const char* target;
    } cases[] = {
        {"easycircuit", "returnmenu", "menu"},
        {"easylogic", "returnmenu", "menu"},
        {"resistorcolorcode4", "returnmenu", "menu"},
        {"resistorcolorcode5", "returnmenu", "menu"},
        {"resistorcolorcodere", "returncolorcode", "resistorcolorcode4"},
        {"spannungsteiler", "returnother", "menu_other"},
        {"stromteiler", "returnother", "menu_other"},
        {"stardelta", "returnother", "menu_other"},
        {"deltastar", "returnother", "menu_other"},
        {"iprotection", "returnother", "menu_other"},
    };
    for (auto& c : cases) {
        {
            // Both halves of a row start on the screen anew, because the click has already left it
            // when Back gets its turn.
            test::Harness h(c.screen);
            h.frame();
            click_kind(h, c.button);
            EXPECT_EQ(h.world.screen(), c.target) << c.screen << " pressed";
        }
        {
            test::Harness h(c.screen);
            // The far corner of a 1280 by 768 screen, well away from the return button at 1216,
            // 96, so Back can't succeed merely because the pointer rests on the button.
            h.world.input().move_to(1279, 767); // wherever the pointer is
            h.back();
            EXPECT_EQ(h.world.screen(), c.target) << c.screen << " Back";
        }
    }
}

TEST(Navigation, BackWithoutAReturnButtonDoesNothing) {
    test::Harness h("menu");
    h.back();
    // A second press in a row, so Back has to be without effect on the menu each time and not just
    // once.
    h.back();
    EXPECT_EQ(h.world.screen(), "menu");
}

TEST(Navigation, ScreenChangeTakesEffectAtTheEndOfTheFrame) {
    test::Harness h("menu");
    h.frame();
    // This point lies on menu_eplan, the entry that leads to easycircuit. Pointer and press are
    // given to the input directly, so exactly one world frame lies between the press and the
    // checks.
    h.world.input().move_to(340, 300);
    h.world.input().press();
    h.world.frame();
    EXPECT_EQ(h.world.screen(), "easycircuit");
    EXPECT_EQ(h.world.find("menu_eplan"), nullptr); // the old elements are gone
    // The name alone is not enough: within that same frame the new screen's elements must have
    // been made too.
    EXPECT_NE(h.world.find("slidebar_circuit"), nullptr);
}

TEST(MakersPage, OpensTheAddressAndStaysOnTheMenu) {
    test::Harness h("menu");
    h.frame();
    click_kind(h, "menu_facebook");
    // Two more frames, so that a late screen change or a second opening of the page would show in
    // the checks below.
    h.frames(2);
    EXPECT_EQ(h.world.screen(), "menu");
    // ASSERT, because the lines below index the first record. The exact count also rules out a
    // message beside the browser record.
    ASSERT_EQ(h.dialogs.log.size(), 1u);
    EXPECT_EQ(h.dialogs.log[0].type, engine::ScriptedDialogs::Record::Type::browser);
    EXPECT_TRUE(shell::is_web_address(h.dialogs.log[0].caption));
    EXPECT_TRUE(h.messages().empty());
}

TEST(MakersPage, NoBrowserSaysSo) {
    test::Harness h("menu");
    // Has to be set before the click, which is when the button asks for the browser.
    h.dialogs.browser_available = false;
    h.frame();
    click_kind(h, "menu_facebook");
    EXPECT_EQ(h.world.screen(), "menu");
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("No web browser"), std::string::npos);
}

TEST(MakersPage, OnlyWebAddressesAreHandedOn) {
    for (const char* good : {"https://example.org/page", "http://example.org"})
        EXPECT_TRUE(shell::is_web_address(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://x", "https://a b",
                            "-https://x", "https://x\"; rm -rf /", ""})
        EXPECT_FALSE(shell::is_web_address(bad)) << bad;
}

} // namespace

namespace {

// The return button has one place and one picture on every screen that holds one.
TEST(Navigation, TheReturnButtonLooksAndStandsTheSameEverywhere) {
    test::Harness h;
    int screens_with_one = 0;
    for (auto& def : h.screens.all()) {
        h.world.goto_screen(def.name);
        h.frame();
        for (const char* kind : {"returnmenu", "returnother", "returncolorcode"})
            if (engine::Element* e = h.find(kind)) {
                // Counts buttons rather than screens: a screen holding two of the three kinds
                // would add two and break the total below.
                ++screens_with_one;
                EXPECT_EQ(e->x, 1216) << def.name;
                EXPECT_EQ(e->y, 96) << def.name;
                EXPECT_EQ(e->picture(), "return_sprite") << def.name;
            }
    }
    // Without this total the test would pass if no button were found at all. The eleven are the
    // ten screens in the table of ReturnButtonsAnswerPressAndBack and menu_other. A new screen
    // with a return button has to raise it.
    EXPECT_EQ(screens_with_one, 11); // every screen but the main menu and the widgets
}

} // namespace
