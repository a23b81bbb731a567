// The IP code reference: every character with its texts, the wraps of both rings, the start values, and a
// learner's session through the driver.
#include <gtest/gtest.h>

#include <optional>

#include "driver/runner.h"
#include "harness.h"
#include "ipcode/globals.h"
#include "support/dump_lines.h"

namespace {

// The point must match exactly, without tolerance, and the first text drawn there wins. An empty
// optional means that nothing was drawn at the point, which differs from an empty text.
std::optional<std::string> text_at(const test::Harness& h, double x, double y) {
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.x1 == x && op.y1 == y) return op.name;
    return std::nullopt;
}

// The element is looked up once and then clicked repeatedly, so a count above 1 suits only buttons
// that stay on the screen. A missing element ends this helper, not the calling test.
void click_kind(test::Harness& h, const std::string& kind, int times = 1) {
    engine::Element* e = h.find(kind);
    ASSERT_NE(e, nullptr) << kind << " on " << h.world.screen();
    for (int i = 0; i < times; ++i) h.click(e->x, e->y);
}

struct First {
    const char* character;
    const char* text;
};
// In the order that stepping up from the start value 1 shows them.
const First first_ring[] = {
    {"2", "1. Protected against object size of >12.5mm."},
    {"3", "1. Protected against object size of >2.5mm."},
    {"4", "1. Protected against object size of >1mm."},
    {"5", "1. Protected against dust."},
    {"6", "1. Dust tight."},
    {"X", "1. Not required"},
    {"0", "1. -"},
    {"1", "1. Protected against object size of >50mm."},
};

struct Second {
    const char* character;
    const char* line1;
    const char* line2; // nullptr: nothing is drawn at the second line's point
};
// Starts one step above the start value and ends on it, so a full lap of up clicks comes back to
// 1. X lies between the highest digit and 0: 8, 9, X, 0, 1.
const Second second_ring[] = {
    {"2", "2. Protected against dripping water ", "when tilted up to 15\u00b0."},
    {"3", "2. Protected against spraying water.", nullptr},
    {"4", "2. Protected against splashing water.", nullptr},
    {"5", "2. Protected against water jets.", nullptr},
    {"6", "2. Protected against powerful water jets.", nullptr},
    {"7", "2. Protected against immersion up to 1 m.", nullptr},
    {"8", "2. Protected against immersion beyond 1 m.", nullptr},
    {"9", "2. Protected against powerful high", "temperature water jets."},
    {"X", "2. Not required", nullptr},
    {"0", "2. -", nullptr},
    {"1", "2. Protected against dripping water.", nullptr},
};

// The code is drawn 70 below the up buttons: "IP" 200 left of the first character.
void expect_code(const test::Harness& h, const char* first, const char* second) {
    // Measured from the buttons, so the whole group may move together. With changeip1 at (640,
    // 150), "IP" is expected at (440, 220) and the first character at (640, 220).
    auto* c1 = h.find("changeip1");
    auto* c3 = h.find("changeip3");
    // Both pointers are followed below, so a missing button has to stop the helper here.
    ASSERT_TRUE(c1 && c3);
    EXPECT_EQ(text_at(h, c1->x - 200, c1->y + 70), "IP");
    EXPECT_EQ(text_at(h, c1->x, c1->y + 70), first);
    EXPECT_EQ(text_at(h, c3->x, c3->y + 70), second);
}

// Expects the menu that holds menu_ip to be the current screen, on a first visit as after going
// back. The frame after the click lets the new screen draw before a test reads the canvas.
test::Harness& enter(test::Harness& h) {
    h.frame();
    click_kind(h, "menu_ip");
    h.frame();
    return h;
}

TEST(IpCode, EntryShowsIp11WithItsTexts) {
    test::Harness h("menu_other");
    // Set before entering, so the expected 1 can only come from a reset on entry; a kept 5 would
    // show "Protected against dust".
    h.world.state<ipcode::Globals>().ipchange1 = 5; // left from an earlier visit
    enter(h);
    ASSERT_EQ(h.world.screen(), "iprotection");
    expect_code(h, "1", "1");
    EXPECT_EQ(text_at(h, 80, 400), "1. Protected against object size of >50mm.");
    EXPECT_EQ(text_at(h, 80, 500), "2. Protected against dripping water.");
    EXPECT_EQ(text_at(h, 140, 600), std::nullopt);
    // Picks out "IP" and the texts that begin with "1."; rfind from position 0 is a test for a
    // prefix. "IP" is centred on its point, while the explanation starts at its point.
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && (op.name == "IP" || op.name.rfind("1.", 0) == 0)) {
            EXPECT_EQ(op.font, engine::Font::resistor_font) << op.name;
            EXPECT_EQ(op.colour, engine::black) << op.name;
            EXPECT_EQ(op.align, op.name == "IP" ? engine::Align::centre : engine::Align::left) << op.name;
        }
}

TEST(IpCode, FirstCharacterStepsRoundItsRingBothWays) {
    test::Harness h("iprotection");
    // Eight clicks make one lap: 2 to 6, X, 0 and 1 again. The second character must stay at 1
    // throughout, which shows that the two rings do not affect each other.
    for (auto& c : first_ring) {
        click_kind(h, "changeip1");
        expect_code(h, c.character, "1");
        EXPECT_EQ(text_at(h, 80, 400), c.text) << c.character;
    }
    // and back down the same ring: 1, 0, X, 6, ...
    for (int i = 6; i >= 0; --i) {
        click_kind(h, "changeip2");
        expect_code(h, first_ring[i].character, "1");
        EXPECT_EQ(text_at(h, 80, 400), first_ring[i].text) << first_ring[i].character;
    }
    EXPECT_EQ(h.world.state<ipcode::Globals>().ipchange1, 2);
}

TEST(IpCode, SecondCharacterStepsRoundItsRingBothWays) {
    test::Harness h("iprotection");
    auto check = [&](const Second& c) {
        expect_code(h, "1", c.character);
        EXPECT_EQ(text_at(h, 80, 500), c.line1) << c.character;
        // The null case needs its own branch, since a null pointer must not be compared as a
        // string. It also proves that a second line disappears: stepping from 2 to 3 has to clear
        // "when tilted up to 15°.".
        if (c.line2)
            EXPECT_EQ(text_at(h, 140, 600), c.line2) << c.character;
        else
            EXPECT_EQ(text_at(h, 140, 600), std::nullopt) << c.character;
    };
    for (auto& c : second_ring) {
        click_kind(h, "changeip3");
        check(c);
    }
    // This ring has eleven entries, so the last one, index 10, is the 1 on show and the way down
    // starts at index 9.
    for (int i = 9; i >= 0; --i) {
        click_kind(h, "changeip4");
        check(second_ring[i]);
    }
}

TEST(IpCode, DownFromXWrapsToTheHighestDigit) {
    test::Harness h("iprotection");
    click_kind(h, "changeip2", 2); // 1 -> 0 -> X
    click_kind(h, "changeip4", 2);
    expect_code(h, "X", "X");
    // One more step down from X leads to a different top for each ring, 6 for the first character
    // and 9 for the second.
    click_kind(h, "changeip2");
    click_kind(h, "changeip4");
    expect_code(h, "6", "9");
    EXPECT_EQ(text_at(h, 80, 400), "1. Dust tight.");
    EXPECT_EQ(text_at(h, 80, 500), "2. Protected against powerful high");
    EXPECT_EQ(text_at(h, 140, 600), "temperature water jets.");
    auto& g = h.world.state<ipcode::Globals>();
    EXPECT_EQ(g.ipchange1, 6);
    EXPECT_EQ(g.ipchange2, 9);
}

TEST(IpCode, LeavingAndComingBackStartsAgainAtIp11) {
    test::Harness h("menu_other");
    enter(h);
    // Three steps up turn the first character into 4 and one step down turns the second into 0.
    // Both have left 1, so a reset that missed either would show.
    click_kind(h, "changeip1", 3);
    click_kind(h, "changeip4");
    h.back();
    ASSERT_EQ(h.world.screen(), "menu_other");
    enter(h);
    expect_code(h, "1", "1");
    auto& g = h.world.state<ipcode::Globals>();
    EXPECT_EQ(g.ipchange1, 1);
    EXPECT_EQ(g.ipchange2, 1);
}

TEST(IpCodeDriver, LearnerSession) {
    // One step up takes the second character from 1 to 2, and two steps down take the first from 1
    // through 0 to X, which the dump shows as -1 in ipchange1.
    auto r = support::run_script("frames 1\nclick @menuother\nframes 1\nclick @menu_ip\nframes 1\n"
                                "click @changeip3\nclick @changeip2\nclick @changeip2\nframes 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Each entry must match a whole line, hence the line breaks around it: "global ipchange2 2" is
    // not satisfied by a value of 20. The break put before the output lets its first line match
    // too.
    for (const char* line :
         {"screen iprotection", "global ipchange1 -1", "global ipchange2 2",
          "text 440 220 resistor_font centre #000000 \"IP\"", "text 640 220 resistor_font centre #000000 \"X\"",
          "text 80 400 resistor_font left #000000 \"1. Not required\"",
          "text 80 500 resistor_font left #000000 \"2. Protected against dripping water \"",
          "text 140 600 resistor_font left #000000 \"when tilted up to 15\u00b0.\""})
        EXPECT_NE(("\n" + support::without_boxes(r.out)).find(std::string("\n") + line + "\n"), std::string::npos)
            << line << "\n"
            << r.out;
    // Searched in the raw output and without a closing line break, so more fields may follow. The
    // up button itself carries both lines of the second character's text, in ausgabe and ausgabe2.
    EXPECT_NE(r.out.find("element changeip3 800 150 visible=1 picture=changeip_up_sprite ausgabe=\"2. Protected "
                         "against dripping water \" ausgabe2=\"when tilted up to 15\u00b0.\""),
              std::string::npos)
        << r.out;
}

} // namespace
