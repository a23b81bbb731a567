// The star-delta converter: the conversions, the value elements and their prompts, the reset and conversion
// buttons, and a learner's session through the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "driver/runner.h"
#include "engine/number_text.h"
#include "harness.h"
#include "shell/buttons.h"
#include "stardelta/globals.h"
#include "stardelta/network.h"
#include "support/dump_lines.h"

namespace {

using stardelta::Globals;

// The text drawn with its anchor at (x, y) in the last frame.
std::optional<std::string> text_at(const test::Harness& h, double x, double y) {
    // Positions are compared exactly, and the first match in drawing order wins. An empty optional
    // means that no text has its anchor there, which a comparison with an expected string reports
    // as a failure.
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.x1 == x && op.y1 == y) return op.name;
    return std::nullopt;
}

// Clicks the element at its own x and y. The function has to return void because ASSERT_NE returns
// from it on failure. That ends only this helper and the calling test runs on, so callers assert
// the screen afterwards.
void click_kind(test::Harness& h, const std::string& kind) {
    engine::Element* e = h.find(kind);
    ASSERT_NE(e, nullptr) << kind << " on " << h.world.screen();
    h.click(e->x, e->y);
}

// Presses the middle of the drawn resistor of a value element and answers the prompt.
void set_value(test::Harness& h, const std::string& kind, const std::string& answer) {
    for (auto* rows : {&stardelta::star_values(), &stardelta::delta_values()})
        for (auto& row : *rows)
            if (row.kind == kind) {
                // The answer is queued before the click because the click itself opens the prompt,
                // and callers read the new value right after it without another frame.
                h.answer(answer);
                h.click(row.resistor.x, row.resistor.y);
                return;
            }
    // Reached only when neither table has the kind, so a misspelt kind fails here instead of
    // silently leaving the value unset.
    FAIL() << "no value element " << kind;
}

// Enters the tool from the second menu, as a learner does; leaves the first frame of `stardelta` drawn.
test::Harness& enter(test::Harness& h) {
    h.frame();
    click_kind(h, "menu_stardelta");
    h.frame();
    return h;
}

// Returns a reference to the live state, so tests can also write through it. A test that needs a
// snapshot copies it into a Globals of its own.
Globals& globals(test::Harness& h) { return h.world.state<Globals>(); }

TEST(StarDeltaConversion, RoundTripsReturnTheStartingValues) {
    // The values lie up to twelve decades apart, so the tolerances below are relative: 1e-12 of
    // the starting value is 1e-3 for 1e9 but 1e-15 for 1e-3. One absolute tolerance could not
    // serve both.
    const double deltas[][3] = {{10, 20, 30}, {1, 1, 1}, {4700, 0.47, 1e6}, {1e-3, 2.2e3, 33}, {1e9, 1e-3, 5}};
    for (auto& d : deltas) {
        Globals g;
        g.trans_rab = d[0], g.trans_rbc = d[1], g.trans_rac = d[2];
        stardelta::delta_to_star(g);
        EXPECT_GT(g.trans_ra, 0);
        g.trans_rab = g.trans_rbc = g.trans_rac = -1; // star to delta reads only the star
        stardelta::star_to_delta(g);
        EXPECT_NEAR(g.trans_rab, d[0], d[0] * 1e-12);
        EXPECT_NEAR(g.trans_rbc, d[1], d[1] * 1e-12);
        EXPECT_NEAR(g.trans_rac, d[2], d[2] * 1e-12);
    }
    // The same check from the other side. The first row is the star of the delta 10, 20, 30: P = 5
    // * 10/3 + 10/3 * 10 + 5 * 10 = 100, and P divided by Rc, Ra and Rb gives 10, 20 and 30.
    const double stars[][3] = {{5, 10.0 / 3, 10}, {1, 1, 1}, {0.1, 220, 1e5}, {1e-6, 1e-6, 1e6}};
    for (auto& s : stars) {
        Globals g;
        g.trans_ra = s[0], g.trans_rb = s[1], g.trans_rc = s[2];
        stardelta::star_to_delta(g);
        g.trans_ra = g.trans_rb = g.trans_rc = -1; // delta to star reads only the delta
        stardelta::delta_to_star(g);
        EXPECT_NEAR(g.trans_ra, s[0], s[0] * 1e-12);
        EXPECT_NEAR(g.trans_rb, s[1], s[1] * 1e-12);
        EXPECT_NEAR(g.trans_rc, s[2], s[2] * 1e-12);
    }
}

// Each star resistor is the product of the two delta resistors at its corner over the sum of all
// three, here 60: Ra = 10 * 30 / 60 = 5, Rb = 10 * 20 / 60 = 10/3, Rc = 20 * 30 / 60 = 10. Three
// different inputs make swapped terminals show up.
TEST(StarDeltaConversion, KnownValues) {
    Globals g;
    g.trans_rab = 10, g.trans_rbc = 20, g.trans_rac = 30;
    stardelta::delta_to_star(g);
    EXPECT_DOUBLE_EQ(g.trans_ra, 5);
    EXPECT_DOUBLE_EQ(g.trans_rb, 10.0 / 3);
    EXPECT_DOUBLE_EQ(g.trans_rc, 10);
    EXPECT_EQ(g.trans_rab, 10); // the network converted from keeps its values
    EXPECT_EQ(g.trans_rbc, 20);
    EXPECT_EQ(g.trans_rac, 30);

    // A fresh Globals has its star at 1, 1, 1, so P = 3 and each delta resistor is 3 / 1.
    Globals ones;
    stardelta::star_to_delta(ones);
    EXPECT_DOUBLE_EQ(ones.trans_rab, 3);
    EXPECT_DOUBLE_EQ(ones.trans_rbc, 3);
    EXPECT_DOUBLE_EQ(ones.trans_rac, 3);
}

// Results are not held to the prompt's range: three 1e15 Ohm star resistors make a 3e15 Ohm delta, and the way
// back returns the start, at either end of the range.
TEST(StarDeltaConversion, ResultsLeaveThePromptsRangeAndComeBack) {
    // For 1e15 the sum of products is 3e30, and dividing by 1e15 gives 3e15. On the way back 9e30
    // / 9e15 is 1e15 again.
    for (double r : {1e15, 1e-15}) {
        Globals g;
        g.trans_ra = g.trans_rb = g.trans_rc = r;
        stardelta::star_to_delta(g);
        for (double v : {g.trans_rab, g.trans_rbc, g.trans_rac}) EXPECT_DOUBLE_EQ(v, 3 * r);
        stardelta::delta_to_star(g);
        for (double v : {g.trans_ra, g.trans_rb, g.trans_rc}) EXPECT_DOUBLE_EQ(v, r);
    }
    // Very unequal resistors: the sum is practically 1e12, so Rc = 1e-9 * 5 / 1e12 = 5e-21 and Ra
    // = 1e12 * 5 / 1e12, just under 5. The tolerance for Rc has to be far below 5e-21, or a result
    // of 0 would pass.
    Globals edge;
    edge.trans_rab = 1e12, edge.trans_rbc = 1e-9, edge.trans_rac = 5;
    stardelta::delta_to_star(edge);
    EXPECT_NEAR(edge.trans_rc, 5e-21, 1e-30);
    EXPECT_NEAR(edge.trans_ra, 5, 1e-9);
}

// Converting back and forth while editing one network to the ends of the prompt's range carries one resistance
// down by decades each round; it must never reach 0 (the next conversion would divide by it) nor leave the doubles.
TEST(StarDeltaConversion, ExtremeRoundsStayFiniteAndPositive) {
    Globals g;
    for (int round = 0; round < 20; ++round) {
        // Rc is left alone on purpose, as it carries the decline from round to round. By the plain
        // formulas Rc = 1 gives Rab = 1e30, and the way back gives Rc = 1e-30 / 1e30 = 1e-60. Each
        // further round takes off another 60 decades, so Rab would pass the largest double, about
        // 1.8e308, in the sixth round. Twenty rounds go well beyond that point.
        g.trans_ra = g.trans_rb = 1e15;
        stardelta::star_to_delta(g);
        g.trans_rac = g.trans_rbc = 1e-15;
        stardelta::delta_to_star(g);
        for (double v : {g.trans_ra, g.trans_rb, g.trans_rc, g.trans_rab, g.trans_rbc, g.trans_rac}) {
            // ASSERT stops at the first bad round, since every later round would only repeat the
            // damage.
            ASSERT_TRUE(std::isfinite(v)) << "round " << round;
            ASSERT_GT(v, 0) << "round " << round;
        }
    }
}

// The leftovers 7 and 9 are written before entry, one in each network, so reading 1 everywhere
// proves that entering resets both networks and not just the star on show.
TEST(StarDelta, EntryShowsAllSixAtOneAndEveryResistorOpensItsOwnPrompt) {
    test::Harness h("menu_other");
    globals(h).trans_ra = 7, globals(h).trans_rbc = 9; // left from an earlier visit
    enter(h);
    ASSERT_EQ(h.world.screen(), "stardelta");
    for (double v : {globals(h).trans_ra, globals(h).trans_rb, globals(h).trans_rc, globals(h).trans_rab,
                     globals(h).trans_rbc, globals(h).trans_rac})
        EXPECT_EQ(v, 1);

    // each answer lands in its own global only, so no resistor's press reaches another element
    struct Case {
        const char* kind;
        // A pointer to member lets one loop check a different global for each row.
        double Globals::*value;
    } star[] = {{"widerstandRa", &Globals::trans_ra},
                {"widerstandRb", &Globals::trans_rb},
                {"widerstandRc", &Globals::trans_rc}},
      delta[] = {{"widerstandRab", &Globals::trans_rab},
                 {"widerstandRbc", &Globals::trans_rbc},
                 {"widerstandRac", &Globals::trans_rac}};
    // Every prompt gets its own number, 100 to 102 for the star and 103 to 105 for the delta, so a
    // check cannot pass on an answer given to another resistor.
    double answer = 100;
    for (auto& c : star) {
        set_value(h, c.kind, engine::default_number_text(answer));
        EXPECT_EQ(globals(h).*c.value, answer) << c.kind;
        answer += 1;
    }
    click_kind(h, "transformbutton2");
    h.frame();
    ASSERT_EQ(h.world.screen(), "deltastar");
    // A copy, taken after the conversion, so that the edits of the delta below can be compared
    // with the star as it stood then.
    Globals before = globals(h);
    for (auto& c : delta) {
        set_value(h, c.kind, engine::default_number_text(answer));
        EXPECT_EQ(globals(h).*c.value, answer) << c.kind;
        answer += 1;
    }
    EXPECT_EQ(globals(h).trans_ra, before.trans_ra);
    for (auto& p : h.prompts()) EXPECT_EQ(p.first, "Resistance/Widerstandswert");
    // Six presses must open exactly six prompts; a press that reached two elements would open
    // more.
    EXPECT_EQ(h.prompts().size(), 6u);
    EXPECT_EQ(h.prompts().front().second, "1"); // the current value as default text
}

// Follows 10, 20, 30 through the buttons: the star becomes 5, 10/3, 10, and converting that again
// gives P = 100 and the starting delta.
TEST(StarDelta, LearnerComputesTheExampleBothWays) {
    test::Harness h("menu_other");
    enter(h);
    click_kind(h, "transformbutton2");
    h.frame();
    set_value(h, "widerstandRab", "10");
    set_value(h, "widerstandRbc", "20");
    set_value(h, "widerstandRac", "30");
    click_kind(h, "transformbutton");
    h.frame();
    ASSERT_EQ(h.world.screen(), "stardelta");
    EXPECT_DOUBLE_EQ(globals(h).trans_ra, 5);
    EXPECT_DOUBLE_EQ(globals(h).trans_rb, 10.0 / 3);
    EXPECT_DOUBLE_EQ(globals(h).trans_rc, 10);
    for (const char* t : {"5", "3.33", "10"}) EXPECT_TRUE(h.drew_text(t)) << t;

    // The conversion uses the stored 10/3 and not the drawn 3.33. With 3.33, P would be 99.95 and
    // Rbc 19.99, outside the tolerance.
    click_kind(h, "transformbutton2");
    h.frame();
    EXPECT_NEAR(globals(h).trans_rab, 10, 1e-12);
    EXPECT_NEAR(globals(h).trans_rbc, 20, 1e-12);
    EXPECT_NEAR(globals(h).trans_rac, 30, 1e-12);
    for (const char* t : {"10", "20", "30"}) EXPECT_TRUE(h.drew_text(t)) << t;
}

TEST(StarDelta, ValuesAreDrawnAtTheirOffsetsWithTheUnitRule) {
    test::Harness h("menu_other");
    enter(h);
    click_kind(h, "transformbutton2"); // star 1, 1, 1 gives a delta of 3 ohms each
    h.frame();
    // Without this reset the delta of 3 ohms each would convert straight back to a star of 1 ohm
    // each, and no prefix would be needed.
    click_kind(h, "deltabutton");
    h.frame();
    click_kind(h, "transformbutton"); // a delta of 1, 1, 1 gives a star of 1/3 ohm each
    h.frame();
    struct Case {
        const char* kind;
        // Offsets from the element's position to the anchor of its number; the unit stands 15
        // below the number.
        double dx, dy;
    } star[] = {{"widerstandRa", 90, 110}, {"widerstandRb", 120, 110}, {"widerstandRc", 100, 30}};
    for (auto& c : star) {
        auto* e = h.find(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(text_at(h, e->x + c.dx, e->y + c.dy), "333.33m") << c.kind;
        EXPECT_EQ(text_at(h, e->x + c.dx, e->y + c.dy + 15), "Ohm") << c.kind;
        auto* v = dynamic_cast<stardelta::ResistorValue*>(e);
        EXPECT_EQ(v->shown().text, "333.33m");
        // The scaled number keeps its full precision, and only the text is cut to two decimals.
        EXPECT_NEAR(v->shown().scaled, 1000.0 / 3, 1e-9);
    }
    set_value(h, "widerstandRa", "4k7");
    click_kind(h, "transformbutton2");
    h.frame();
    Case delta[] = {{"widerstandRab", 20, 80}, {"widerstandRbc", 140, 100}, {"widerstandRac", 100, 100}};
    // With Ra = 4700 and the others 1/3, P is about 3133.44. Divided by 1/3 it gives 9400.33,
    // drawn as 9.40k, and divided by 4700 it gives 0.66669, drawn as 666.69m.
    const char* expected[] = {"9.40k", "666.69m", "9.40k"}; // P = 4700/3 + 1/9 + 4700/3
    for (int i = 0; i < 3; ++i) {
        auto* e = h.find(delta[i].kind);
        ASSERT_NE(e, nullptr) << delta[i].kind;
        EXPECT_EQ(text_at(h, e->x + delta[i].dx, e->y + delta[i].dy), expected[i]) << delta[i].kind;
        EXPECT_EQ(text_at(h, e->x + delta[i].dx, e->y + delta[i].dy + 15), "Ohm") << delta[i].kind;
    }
}

// A delta at the ends of the prompt's range gives a star resistance of 1e-45 Ohm, below every prefix.
TEST(StarDelta, AResultBelowEveryPrefixDoesNotReadAsZero) {
    test::Harness h("menu_other");
    enter(h);
    click_kind(h, "transformbutton2");
    h.frame();
    // Ra = 1e-15 * 1e-15 / 1e15 = 1e-45, as the sum is practically Rbc alone. With two fixed
    // decimals it would be drawn as 0.00.
    set_value(h, "widerstandRab", "1e-15");
    set_value(h, "widerstandRbc", "1e15");
    set_value(h, "widerstandRac", "1e-15");
    click_kind(h, "transformbutton");
    h.frame();
    auto* ra = h.find("widerstandRa");
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(text_at(h, ra->x + 90, ra->y + 110), "1e-45");
}

TEST(StarDelta, AnswersOfZeroOrBelowBecomeOneAndBadAnswersKeepTheValue) {
    // The empty optional stands for a cancelled prompt. The row with 0.5 shows that a positive
    // value below 1 is kept and not raised to 1.
    struct Case {
        std::optional<std::string> answer;
        double expected;
    } cases[] = {{"0", 1}, {"-5", 1}, {"-0.001", 1}, {"-4k7", 1}, {"abc", 42}, {std::nullopt, 42}, {"0.5", 0.5}};
    for (auto [screen, rows] :
         {std::pair{"stardelta", &stardelta::star_values()}, std::pair{"deltastar", &stardelta::delta_values()}})
        for (auto& row : *rows)
            for (auto& c : cases) {
                // A new harness for each case, so no value or queued answer carries over from the
                // one before.
                test::Harness h(screen);
                // 42 differs from 1 and from every answer, so a kept value cannot be mistaken for
                // a replaced one. It is set after the screen is opened.
                globals(h).*row.value = 42;
                h.dialogs.answers.push_back(c.answer);
                h.click(row.resistor.x, row.resistor.y);
                EXPECT_EQ(globals(h).*row.value, c.expected) << row.kind << " " << c.answer.value_or("<cancel>");
            }
}

// Star 2, 1, 1 converts to P = 5 and a delta of 5, 2.5, 5, and Rbc is then set to 7. No delta
// value is 1 before the reset, so each 1 read afterwards comes from the button.
TEST(StarDelta, ResetButtonsTouchOnlyTheirOwnNetwork) {
    test::Harness h("menu_other");
    enter(h);
    set_value(h, "widerstandRa", "2");
    click_kind(h, "transformbutton2");
    h.frame();
    set_value(h, "widerstandRbc", "7");
    Globals before = globals(h);

    click_kind(h, "deltabutton");
    h.frame();
    EXPECT_EQ(h.world.screen(), "deltastar");
    EXPECT_EQ(globals(h).trans_rab, 1);
    EXPECT_EQ(globals(h).trans_rbc, 1);
    EXPECT_EQ(globals(h).trans_rac, 1);
    EXPECT_EQ(globals(h).trans_ra, 2);

    // Delta 8, 1, 1 gives Ra = 8 * 1 / 10 = 0.8. The star therefore differs from 1 before its own
    // reset, and the 8 in Rab shows whether that reset spares the delta.
    set_value(h, "widerstandRab", "8");
    click_kind(h, "transformbutton");
    h.frame();
    ASSERT_EQ(h.world.screen(), "stardelta");
    EXPECT_NE(globals(h).trans_ra, before.trans_ra);
    click_kind(h, "starbutton");
    h.frame();
    EXPECT_EQ(h.world.screen(), "stardelta");
    EXPECT_EQ(globals(h).trans_ra, 1);
    EXPECT_EQ(globals(h).trans_rb, 1);
    EXPECT_EQ(globals(h).trans_rc, 1);
    EXPECT_EQ(globals(h).trans_rab, 8);
    EXPECT_EQ(text_at(h, 590, 275), "1"); // Ra shows its reset value
}

// Leaving the screen does not clear the state; the reset belongs to entering through the menu
// button, so 33 is still there in the menu and gone after the second entry.
TEST(StarDelta, ReturnKeepsTheValuesAndTheMenuButtonResetsThem) {
    test::Harness h("menu_other");
    enter(h);
    set_value(h, "widerstandRc", "33");
    h.back();
    ASSERT_EQ(h.world.screen(), "menu_other");
    EXPECT_EQ(globals(h).trans_rc, 33);
    h.frame();
    enter(h);
    EXPECT_EQ(globals(h).trans_rc, 1);
}

TEST(StarDelta, NetworkPictureSetsTheTextStyleOnEitherScreen) {
    for (const char* screen : {"stardelta", "deltastar"}) {
        test::Harness h("blank");
        // The style set beforehand differs from the expected one in colour, font and alignment, so
        // a screen that drew with whatever style it found would fail.
        h.world.text_style() = {engine::Colour{1, 2, 3}, engine::Font::resistor_font, engine::Align::right};
        h.world.goto_screen(screen);
        h.frame();
        EXPECT_EQ(h.world.text_style(), shell::style_black_input_left()) << screen;
        int drawn = 0;
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.name == "Ohm") {
                EXPECT_EQ(op.font, engine::Font::fnt_input);
                EXPECT_EQ(op.align, engine::Align::left);
                EXPECT_EQ(op.colour, engine::black);
                ++drawn;
            }
        // One unit label for each of the three value elements. Without the count, the loop above
        // would pass if nothing had been drawn.
        EXPECT_EQ(drawn, 3) << screen;
    }
}

// The line breaks on both sides force a match of the whole line, so "global trans_rab 1" is not
// found in "global trans_rab 10". The one put in front of the output lets its first line match
// too.
bool has_line(const std::string& out, const std::string& line) {
    return ("\n" + support::without_boxes(out)).find("\n" + line + "\n") != std::string::npos;
}

TEST(StarDeltaDriver, LearnerSessionOnBothScreens) {
    // The same example as a driver script. As in the harness, each answer comes before the click
    // that opens its prompt. The three clicks at plain coordinates hit Rab, Rbc and Rac in that
    // order.
    auto r = support::run_script("frames 1\nclick @menuother\nframes 1\nclick @menu_stardelta\nframes 1\n"
                                "click @transformbutton2\nframes 1\n"
                                "answer 10\nclick 451.7 337.5\nanswer 20\nclick 560 525\nanswer 30\nclick 668.3 337.5\n"
                                "dump\nclick @transformbutton\nframes 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The first dump is taken on deltastar, so the first "screen stardelta" marks the second dump,
    // and the output is split there. Otherwise a line from one screen could satisfy a check meant
    // for the other.
    auto second = r.out.find("screen stardelta");
    ASSERT_NE(second, std::string::npos) << r.out;
    const std::string delta = r.out.substr(0, second), star = r.out.substr(second);

    for (const char* line :
         {"screen deltastar", "global trans_ra 1", "global trans_rab 10", "global trans_rbc 20", "global trans_rac 30",
          "text 492 333 fnt_input left #000000 \"10\"", "text 540 575 fnt_input left #000000 \"20\"",
          "text 728 328 fnt_input left #000000 \"30\"", "text 492 348 fnt_input left #000000 \"Ohm\""})
        EXPECT_TRUE(has_line(delta, line)) << line << "\n" << delta;
    // The text positions are the element's position plus its offsets: Rb at (322, 408) with (120,
    // 110) gives (442, 518). Rab is still 10, since converting keeps the source network.
    for (const char* line :
         {"global trans_ra 5", "global trans_rc 10", "global trans_rab 10",
          "text 442 518 fnt_input left #000000 \"3.33\"", "text 728 438 fnt_input left #000000 \"10\""})
        EXPECT_TRUE(has_line(star, line)) << line << "\n" << star;
    // The element holds both the full value, 10/3 as a double, and the rounded text that is drawn.
    EXPECT_NE(
        star.find(
            "element widerstandRb 322 408 visible=1 picture=widerstandRb_area einheitenrechnung=3.3333333333333335 "
            "einheitenanzeige=\"3.33\""),
        std::string::npos)
        << star;
}

} // namespace
