// The resistor colour code: value texts of both readers, band selection and colour picks, the generator and the
// hand-over between the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "colorcode/code.h"
#include "driver/runner.h"
#include "harness.h"
#include "support/dump_lines.h"
#include "support/readers.h"

namespace {

// Colour numbers of the system.
enum : int { black = 1, brown, blue, gray, gold, green, orange, red, silver, violet, white, yellow };

// The same twelve colours as the enum above. shown_buttons walks this list, so a colour button
// added to the reader but not here would go unchecked.
const char* const all_buttons[] = {"color_black",  "color_brown",  "color_blue",   "color_gray",
                                   "color_gold",   "color_green",  "color_orange", "color_red",
                                   "color_silver", "color_violet", "color_white",  "color_yellow"};

// Returns a reference into the harness's world, so a test can keep it across screen changes and
// see later values, and writing through it changes the running tool directly.
colorcode::Globals& g(test::Harness& h) { return colorcode::globals(h.world); }

// Taps the position of the element, not the element itself, so whatever reacts at that spot gets
// the press. The ASSERT leaves only this helper: after a missing element the calling test records
// a failure and runs on.
void tap(test::Harness& h, const std::string& kind) {
    engine::Element* e = h.find(kind);
    ASSERT_NE(e, nullptr) << kind << " on " << h.world.screen();
    h.tap(e->x, e->y);
}

// Needs a reader screen, because a button that is absent counts as a failure, while one that is
// merely hidden is left out of the set. The null check lets the loop go on and report the
// remaining buttons.
std::set<std::string> shown_buttons(test::Harness& h) {
    std::set<std::string> out;
    for (const char* kind : all_buttons) {
        engine::Element* e = h.find(kind);
        EXPECT_NE(e, nullptr) << kind;
        if (e && e->visible) out.insert(kind);
    }
    return out;
}

// Gives empty fields when the element is absent, so callers have to test that a field is there
// before they dereference it.
support::Fields fields_of(test::Harness& h, const std::string& kind) {
    support::Fields f;
    if (engine::Element* e = h.find(kind)) f.read(*e);
    return f;
}

// Enters the tool as a learner does, through the main menu's colour code button.
void enter_from_menu(test::Harness& h) {
    // The frame after the tap draws the new screen, which lets callers check its texts straight
    // away.
    tap(h, "menu_colorcode");
    h.frame();
    ASSERT_EQ(h.world.screen(), "resistorcolorcode4");
}

// Text and number must agree for both readers. Black to red multipliers read in Ohm, orange to
// green in kOhm, blue and violet in MOhm: yellow violet green is 47 x 100000, shown as 4700 kOhm.
// On five bands green blue blue yellow is 566 x 10000, shown as 5660 kOhm.
TEST(ColourCodeReader, ValueTexts) {
    // The expected number is in the unit of the text, so 47 kOhm is 47 and not 47000. When band 4
    // has no multiplier, the text loses number and unit but the number keeps the bare digits: 10
    // for brown black, 100 for brown black black.
    struct Case {
        int b1, b2, b3, b4, b5;
        bool five;
        const char* text;
        double number;
    } cases[] = {
        {brown, black, black, black, brown, false, "10 Ohm +/- 1%", 10},
        {yellow, violet, black, red, gold, false, "4700 Ohm +/- 5%", 4700},
        {yellow, violet, black, orange, gold, false, "47 kOhm +/- 5%", 47},
        {yellow, violet, black, green, brown, false, "4700 kOhm +/- 1%", 4700},
        {yellow, violet, black, blue, brown, false, "47 MOhm +/- 1%", 47},
        {yellow, violet, black, violet, brown, false, "470 MOhm +/- 1%", 470},
        {yellow, violet, black, gold, gold, false, "4.70 Ohm +/- 5%", 4.7},
        {brown, black, black, silver, silver, false, "0.10 Ohm +/- 10%", 0.1},
        {yellow, violet, black, silver, red, false, "0.47 Ohm +/- 2%", 0.47},
        {brown, black, black, black, brown, true, "100 Ohm +/- 1%", 100},
        {brown, black, black, violet, brown, true, "1000 MOhm +/- 1%", 1000},
        {red, red, black, black, brown, true, "220 Ohm +/- 1%", 220},
        {white, white, white, violet, gray, true, "9990 MOhm +/- 0.05%", 9990},
        {yellow, violet, black, brown, violet, true, "4700 Ohm +/- 0.1%", 4700},
        {green, blue, blue, yellow, blue, true, "5660 kOhm +/- 0.25%", 5660},
        {gray, orange, white, gold, green, true, "83.90 Ohm +/- 0.5%", 83.9},
        // band 3 takes no part in the 4-band value
        {red, red, white, black, brown, false, "22 Ohm +/- 1%", 22},
        // colours without a meaning on their band: no digit, no number and unit, no tolerance
        {gold, silver, black, red, brown, false, "0 Ohm +/- 1%", 0},
        {brown, black, black, gray, brown, false, " +/- 1%", 10},
        {brown, black, black, white, white, true, "", 100},
        {brown, black, black, red, orange, false, "1000 Ohm", 1000},
    };
    for (auto& c : cases) {
        test::Harness h(c.five ? "resistorcolorcode5" : "resistorcolorcode4");
        auto& s = g(h);
        // The bands are written directly instead of being picked, since some cases use colours
        // that no button offers for that band, such as gold on band 1.
        s.band1_color = c.b1, s.band2_color = c.b2, s.band3_color = c.b3, s.band4_color = c.b4, s.band5_color = c.b5;
        h.frame();
        const char* display = c.five ? "resistorcode5bandc" : "resistorcode4bandc";
        EXPECT_TRUE(h.drew_text(c.text)) << c.text;
        support::Fields f = fields_of(h, display);
        // Stops the test here when a field is missing, because the next lines dereference both.
        ASSERT_TRUE(f.text("anzeige") && f.number("Widerstandswert")) << display;
        EXPECT_EQ(*f.text("anzeige"), c.text);
        EXPECT_DOUBLE_EQ(*f.number("Widerstandswert"), c.number) << c.text;
    }
}

TEST(ColourCodeReader, ValueIsDrawnInResistorFontAboveTheDisplay) {
    test::Harness h("resistorcolorcode4");
    h.world.text_style() = {}; // the display does not rely on the system's text style
    h.frame();
    engine::Element* d = h.find("resistorcode4bandc");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->picture().empty());
    // The checks inside the loop run only for a matching text, so without the count a value that
    // is not drawn would pass unnoticed. It also catches a value drawn twice.
    int found = 0;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.name == "10 Ohm +/- 1%") {
            ++found;
            EXPECT_EQ(op.font, engine::Font::resistor_font);
            EXPECT_EQ(op.align, engine::Align::centre);
            EXPECT_EQ(op.colour, engine::black);
            EXPECT_EQ(op.x1, d->x);
            // The text stands 25 above the display's own position: a display at y 443 has its
            // value at y 418.
            EXPECT_EQ(op.y1, d->y - 25);
        }
    EXPECT_EQ(found, 1);
}

TEST(ColourCodeReader, MenuEntryResetsBandsAndStyle) {
    test::Harness h;
    auto& s = g(h);
    // Sets each band and the selection away from their start values first, so that the checks
    // below can tell a reset from a value that was never touched.
    s.band1_color = red, s.band2_color = red, s.band3_color = red, s.band4_color = red, s.band5_color = red;
    s.band_selected = 4;
    enter_from_menu(h);
    EXPECT_EQ(s.band1_color, brown);
    EXPECT_EQ(s.band2_color, black);
    EXPECT_EQ(s.band3_color, black);
    EXPECT_EQ(s.band4_color, black);
    EXPECT_EQ(s.band5_color, brown);
    EXPECT_EQ(s.band_selected, 0);
    EXPECT_EQ(h.world.text_style(),
              (engine::TextStyle{engine::black, engine::Font::resistor_font, engine::Align::centre}));
    EXPECT_TRUE(h.drew_text("10 Ohm +/- 1%"));
    // The four-band reader has no band 3 element, yet band 3's colour is reset as well, because
    // the five-band reader opened below uses it.
    EXPECT_EQ(h.find("color_band3"), nullptr);
    EXPECT_EQ(h.find("color_band1")->picture(), "colorsprite_brown2");
    EXPECT_EQ(h.find("color_band5")->picture(), "colorsprite_brown2");
    tap(h, "band5selector");
    h.frame();
    EXPECT_EQ(h.world.screen(), "resistorcolorcode5");
    // The same bands now give 100 instead of 10, as the black third band counts as a digit: 1, 0,
    // 0 times 1.
    EXPECT_TRUE(h.drew_text("100 Ohm +/- 1%"));
}

// Band 1 offers the digits without black, bands 2 and 3 all ten digits, band 4 the multipliers and
// band 5 the tolerances. A colour without a meaning on a band is not offered there, so picking
// cannot lead to the incomplete texts of the value test.
TEST(ColourCodeReader, EachBandOffersItsColours) {
    const std::set<std::string> digits_but_zero = {"color_brown",  "color_red",   "color_orange",
                                                   "color_yellow", "color_green", "color_blue",
                                                   "color_violet", "color_gray",  "color_white"};
    std::set<std::string> digits = digits_but_zero;
    digits.insert("color_black");
    // Gray and white are digits but no multipliers. Gold and silver take their place and stand for
    // x0.1 and x0.01.
    const std::set<std::string> multipliers = {"color_black",  "color_brown", "color_red",  "color_orange",
                                               "color_yellow", "color_green", "color_blue", "color_violet",
                                               "color_gold",   "color_silver"};
    const std::set<std::string> tolerances = {"color_brown",  "color_red",  "color_green", "color_blue",
                                              "color_violet", "color_gray", "color_gold",  "color_silver"};
    const std::set<std::string> offers[] = {digits_but_zero, digits, digits, multipliers, tolerances};

    test::Harness h("resistorcolorcode5");
    h.frame();
    EXPECT_TRUE(shown_buttons(h).empty());
    for (int band = 1; band <= 5; ++band) {
        // The previous band is still selected when the next one is tapped, so this also shows that
        // buttons of the old offer vanish when the new band lacks them.
        tap(h, "color_band" + std::to_string(band));
        EXPECT_EQ(g(h).band_selected, band);
        EXPECT_EQ(shown_buttons(h), offers[band - 1]) << "band " << band;
    }
}

// The offered buttons fill centred rows without holes: 9 as 5 + 4, 10 as 5 + 5, 8 as 4 + 4, one pitch apart.
TEST(ColourCodeReader, OfferedButtonsStandInCentredRowsWithoutHoles) {
    test::Harness h("resistorcolorcode5");
    h.frame();
    const std::vector<std::size_t> row_sizes[] = {{5, 4}, {5, 5}, {5, 5}, {5, 5}, {4, 4}};
    for (int band = 1; band <= 5; ++band) {
        tap(h, "color_band" + std::to_string(band));
        // The map is ordered by y, so the sizes collected below run from the smallest y upwards,
        // in the order of row_sizes. Buttons share a row only if their y is exactly equal.
        std::map<double, std::vector<double>> rows; // y -> the xs in it
        // The bands themselves also begin with color_, hence the second condition. Hidden buttons
        // are skipped, as they would look like extra places in a row.
        for (auto& e : h.world.elements())
            if (e->kind().rfind("color_", 0) == 0 && e->kind().find("band") == std::string::npos && e->visible)
                rows[e->y].push_back(e->x);
        std::vector<std::size_t> sizes;
        for (auto& [y, xs] : rows) {
            sizes.push_back(xs.size());
            // Elements need not be stored from left to right; the centring and pitch checks below
            // depend on sorted positions.
            std::sort(xs.begin(), xs.end());
            // A row is centred on 640 when its outer positions add up to 1280. Five buttons at
            // pitch 160 run from 320 to 960, four from 400 to 880, and both sums are 1280.
            EXPECT_DOUBLE_EQ(xs.front() + xs.back(), 1280) << "band " << band << ", row at " << y;
            for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i] - xs[i - 1], 160) << "band " << band;
        }
        EXPECT_EQ(sizes, row_sizes[band - 1]) << "band " << band;
    }
}

TEST(ColourCodeReader, BandsTwoAndFourSelectOnReleaseTheOthersOnPress) {
    const bool on_release[] = {false, true, false, true, false};
    test::Harness h("resistorcolorcode5");
    for (int band = 1; band <= 5; ++band) {
        // Clears the selection left by the previous round, so that the check after the press sees
        // only what this press did.
        g(h).band_selected = 0;
        engine::Element* e = h.find("color_band" + std::to_string(band));
        ASSERT_NE(e, nullptr);
        // Clearing the selection by hand does not hide buttons already shown, so the comparison
        // after the press is with this set and not with an empty one.
        auto before = shown_buttons(h);
        h.press(e->x, e->y);
        EXPECT_EQ(g(h).band_selected, on_release[band - 1] ? 0 : band) << "band " << band << " after the press";
        if (on_release[band - 1]) {
            EXPECT_EQ(shown_buttons(h), before) << "band " << band;
        }
        h.release();
        EXPECT_EQ(g(h).band_selected, band) << "band " << band << " after the release";
    }
    // a release on band 2 after a press elsewhere selects it too; a press on band 2 alone does not
    g(h).band_selected = 0;
    // The pointer goes down away from the bands and is moved onto band 2 while still held, so band
    // 2 gets a release without having had the press.
    h.press(640, 740);
    h.move(h.find("color_band2")->x, h.find("color_band2")->y);
    h.release();
    EXPECT_EQ(g(h).band_selected, 2);
    // a release with no press before it (pressed outside the window) acts on nothing
    tap(h, "color_band5");
    tap(h, "color_gold"); // no band selected, no buttons shown
    ASSERT_EQ(g(h).band_selected, 0);
    h.move(h.find("color_band2")->x, h.find("color_band2")->y);
    h.release();
    EXPECT_EQ(g(h).band_selected, 0);
    EXPECT_TRUE(shown_buttons(h).empty());
}

TEST(ColourCodeReader, PickingAColourSetsTheBandAndHidesTheButtons) {
    test::Harness h("resistorcolorcode4");
    h.frame();
    EXPECT_FALSE(h.find("object56")->visible);
    tap(h, "color_band4");
    EXPECT_TRUE(h.find("object56")->visible);
    // object56 marks the selected band: it is visible only during a selection and takes the x of
    // the band.
    EXPECT_EQ(h.find("object56")->x, h.find("color_band4")->x);
    engine::Element* red_button = h.find("color_red");
    // Only the press is sent here, because the pick has to be complete before the finger is
    // lifted.
    h.press(red_button->x, red_button->y);
    // the band shows its new colour in the frame of the pick
    EXPECT_EQ(h.find("color_band4")->picture(), "colorsprite_red2");
    EXPECT_EQ(g(h).band4_color, red);
    EXPECT_EQ(g(h).band_selected, 0);
    EXPECT_TRUE(shown_buttons(h).empty());
    EXPECT_FALSE(h.find("object56")->visible);
    // Brown and black give 10, and the new red multiplier makes it 10 x 100 = 1000 Ohm.
    EXPECT_TRUE(h.drew_text("1000 Ohm +/- 1%"));
    // The finger lifts where the red button stood, which is hidden by now; the release must not
    // alter the band again.
    h.release();
    EXPECT_EQ(g(h).band4_color, red);
}

TEST(ColourCodeReader, AnotherBandReplacesTheSelection) {
    test::Harness h("resistorcolorcode4");
    // Taken before the first selection, since the marker may move only sideways from band to band.
    const double marker_y = h.find("object56")->y;
    tap(h, "color_band2");
    EXPECT_TRUE(h.find("color_black")->visible);
    tap(h, "color_band5");
    EXPECT_EQ(g(h).band_selected, 5);
    // These four are the digits on offer for band 2 that have no tolerance meaning, so they must
    // disappear on the change to band 5, while gold and silver must appear.
    for (const char* gone : {"color_black", "color_orange", "color_yellow", "color_white"})
        EXPECT_FALSE(h.find(gone)->visible) << gone;
    EXPECT_TRUE(h.find("color_gold")->visible);
    EXPECT_TRUE(h.find("color_silver")->visible);
    EXPECT_EQ(h.find("object56")->x, h.find("color_band5")->x);
    EXPECT_EQ(h.find("object56")->y, marker_y);
    tap(h, "color_gold");
    EXPECT_EQ(g(h).band5_color, gold);
    // The pick goes to the band selected last; band 2, selected before it, keeps its colour.
    EXPECT_EQ(g(h).band2_color, black);
    EXPECT_TRUE(h.drew_text("10 Ohm +/- 5%"));
}

TEST(ColourCodeReader, HiddenColourButtonsIgnoreThePointer) {
    test::Harness h("resistorcolorcode5");
    h.frame();
    // a band selected without its buttons being shown: the hidden buttons do nothing
    g(h).band_selected = 2;
    // Visibility and selection are separate state: with band 2 selected, a hidden button that
    // still reacted would have a band to colour.
    for (const char* kind : all_buttons) tap(h, kind);
    EXPECT_EQ(g(h).band2_color, black);
    // Black is already the colour of band 2, so only the selection still being set proves that the
    // tap on black was ignored too.
    EXPECT_EQ(g(h).band_selected, 2);
    // band 5 hides black; a press where black stands changes nothing
    tap(h, "color_band5");
    tap(h, "color_black");
    EXPECT_EQ(g(h).band5_color, brown);
    EXPECT_EQ(g(h).band_selected, 5);
    EXPECT_TRUE(h.find("color_gold")->visible);
    // hidden buttons are not drawn
    for (auto& op : h.world.canvas().ops()) EXPECT_NE(op.name, "color_black_sprite");
}

TEST(ColourCodeReader, BandThreeSurvivesAFourBandVisit) {
    test::Harness h;
    enter_from_menu(h);
    tap(h, "band5selector");
    h.frame();
    tap(h, "color_band3");
    tap(h, "color_red");
    // Red as third digit gives 1, 0, 2 times 1, that is 102 Ohm.
    EXPECT_TRUE(h.drew_text("102 Ohm +/- 1%"));
    // Selects a band just before leaving, so that there is a selection for the change of reader to
    // clear.
    tap(h, "color_band1");
    tap(h, "band4selector");
    h.frame();
    EXPECT_EQ(h.world.screen(), "resistorcolorcode4");
    EXPECT_EQ(g(h).band_selected, 0);
    EXPECT_TRUE(h.drew_text("10 Ohm +/- 1%"));
    tap(h, "band5selector");
    h.frame();
    EXPECT_EQ(h.find("color_band3")->picture(), "colorsprite_red2");
    EXPECT_TRUE(h.drew_text("102 Ohm +/- 1%"));
}

TEST(ColourCodeReader, EveryWayIntoAReaderClearsTheSelection) {
    // The start is the four-band reader, so band4selector opens the screen that is already shown
    // and band5selector the other one. Both have to clear the selection.
    for (const char* via : {"band4selector", "band5selector"}) {
        test::Harness h("resistorcolorcode4");
        tap(h, "color_band2");
        ASSERT_EQ(g(h).band_selected, 2);
        tap(h, via);
        h.frame();
        EXPECT_EQ(g(h).band_selected, 0) << via;
        EXPECT_FALSE(h.find("object56")->visible) << via;
        EXPECT_TRUE(shown_buttons(h).empty()) << via;
    }
    // the generator keeps the bands; its return button and the Back key clear only the selection
    for (bool back : {false, true}) {
        test::Harness h("resistorcolorcode4");
        auto& s = g(h);
        s.band1_color = yellow, s.band2_color = violet, s.band4_color = red, s.band5_color = gold;
        tap(h, "color_band1");
        tap(h, "generateselector");
        h.frame();
        ASSERT_EQ(h.world.screen(), "resistorcolorcodere");
        // The selection outlives the change to the generator. This shows that the 0 found later
        // comes from entering the reader again and not from leaving it.
        EXPECT_EQ(s.band_selected, 1);
        if (back)
            h.back();
        else
            tap(h, "returncolorcode");
        h.frame();
        EXPECT_EQ(h.world.screen(), "resistorcolorcode4");
        EXPECT_EQ(s.band_selected, 0);
        EXPECT_TRUE(h.drew_text("4700 Ohm +/- 5%"));
    }
    // Back on a reader leads to the menu
    test::Harness h("resistorcolorcode5");
    h.back();
    EXPECT_EQ(h.world.screen(), "menu");
}

// Dials a setting from the start values with the up buttons, then generates.
void dial_and_generate(test::Harness& h, int d1, int d2, int d3, int multiplier, int tolerance) {
    // Start, range and wanted values are positions of the steppers, not quantities: multiplier
    // position 2 is x1 and tolerance position 4 is 1%. These starts must match what the generator
    // sets on entry, or the number of taps is wrong.
    const int start[5] = {0, 0, 0, 2, 4}, range[5] = {10, 10, 10, 10, 8}, want[5] = {d1, d2, d3, multiplier, tolerance};
    // The names have to match the element kinds letter by letter, including the third one, which
    // is spelled differently from the others.
    const char* up[5] = {"changeres1_object", "changeres3_object", "cahngeres5_object", "changeres7_object",
                         "changeres9_object"};
    // Uses only up buttons and relies on their wrapping. Multiplier 1 from start 2 takes (1 - 2 +
    // 10) % 10 = 9 taps; tolerance 0 from start 4 takes 4.
    for (int i = 0; i < 5; ++i)
        for (int n = (want[i] - start[i] + range[i]) % range[i]; n > 0; --n) tap(h, up[i]);
    tap(h, "changerescalc_object");
    h.frame();
}

// A first digit of 0 leads to the four-band reader, another one to the five-band reader. Band 1
// cannot be black, so 007 at x10M becomes 70 at x1M: violet, black, blue. The multiplier drops one
// step for this but stays at silver if it is there already. Digits 000 are treated as 001.
TEST(ColourCodeGenerator, GeneratesTheBandsAndOpensTheReader) {
    // Multiplier positions 0 to 9 run from x0.01 to x10M, tolerance positions 0 to 7 from 0.05% to
    // 10%. So 0, 4, 7 with multiplier 4 is 47 x 100 = 4700 Ohm.
    struct Case {
        int d1, d2, d3, multiplier, tolerance;
        const char* screen;
        int b1, b2, b3, b4, b5; // b3 = 0: band 3 is left as it was
        const char* text;
    } cases[] = {
        {0, 4, 7, 4, 4, "resistorcolorcode4", yellow, violet, 0, red, brown, "4700 Ohm +/- 1%"},
        {4, 7, 0, 3, 4, "resistorcolorcode5", yellow, violet, black, brown, brown, "4700 Ohm +/- 1%"},
        {0, 0, 7, 9, 4, "resistorcolorcode4", violet, black, 0, blue, brown, "70 MOhm +/- 1%"},
        {0, 0, 0, 2, 4, "resistorcolorcode4", brown, black, 0, gold, brown, "1 Ohm +/- 1%"},
        {0, 0, 0, 0, 4, "resistorcolorcode4", brown, black, 0, silver, brown, "0.10 Ohm +/- 1%"},
        {0, 0, 5, 0, 4, "resistorcolorcode4", green, black, 0, silver, brown, "0.50 Ohm +/- 1%"},
        {1, 0, 0, 9, 7, "resistorcolorcode5", brown, black, black, violet, silver, "1000 MOhm +/- 10%"},
        {9, 9, 9, 9, 0, "resistorcolorcode5", white, white, white, violet, gray, "9990 MOhm +/- 0.05%"},
        {0, 1, 0, 1, 6, "resistorcolorcode4", brown, black, 0, gold, gold, "1 Ohm +/- 5%"},
        {0, 2, 2, 5, 5, "resistorcolorcode4", red, red, 0, orange, red, "22 kOhm +/- 2%"},
        {3, 3, 0, 6, 3, "resistorcolorcode5", orange, orange, black, yellow, green, "3300 kOhm +/- 0.5%"},
        {6, 8, 0, 8, 2, "resistorcolorcode5", blue, gray, black, blue, blue, "680 MOhm +/- 0.25%"},
        {0, 0, 1, 7, 1, "resistorcolorcode4", brown, black, 0, yellow, violet, "100 kOhm +/- 0.1%"},
    };
    for (auto& c : cases) {
        test::Harness h("resistorcolorcodere");
        auto& s = g(h);
        // Yellow is not an expected band 3 colour in the table, so finding it afterwards proves
        // that a four-band result left band 3 alone.
        s.band3_color = yellow;
        s.band_selected = 3;
        dial_and_generate(h, c.d1, c.d2, c.d3, c.multiplier, c.tolerance);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(h.world.screen(), c.screen);
        EXPECT_EQ(s.band_selected, 0);
        EXPECT_EQ(s.band1_color, c.b1);
        EXPECT_EQ(s.band2_color, c.b2);
        EXPECT_EQ(s.band3_color, c.b3 ? c.b3 : yellow);
        EXPECT_EQ(s.band4_color, c.b4);
        EXPECT_EQ(s.band5_color, c.b5);
        EXPECT_TRUE(h.drew_text(c.text));
    }
}

TEST(ColourCodeGenerator, StartValuesOnEveryVisit) {
    test::Harness h("resistorcolorcode4");
    tap(h, "generateselector");
    h.frame();
    auto& s = g(h);
    EXPECT_EQ(s.reschange1, 0);
    EXPECT_EQ(s.reschange4, 2);
    EXPECT_EQ(s.reschange5, 4);
    for (const char* t : {"0", "x1", "+/- 1%"}) EXPECT_TRUE(h.drew_text(t)) << t;
    // One step each from the start: the first digit goes up to 1, the multiplier up from x1 to
    // x10, and the tolerance down from 1% to 0.5%.
    tap(h, "changeres1_object");
    tap(h, "changeres7_object");
    tap(h, "changeres10_object");
    EXPECT_TRUE(h.drew_text("1"));
    EXPECT_TRUE(h.drew_text("x10"));
    EXPECT_TRUE(h.drew_text("+/- 0.5%"));
    // Leaves and re-enters without a frame between the taps; the steppers must be back at their
    // start values even so.
    tap(h, "returncolorcode");
    tap(h, "generateselector");
    h.frame();
    EXPECT_EQ(s.reschange1, 0);
    EXPECT_EQ(s.reschange4, 2);
    EXPECT_EQ(s.reschange5, 4);
    EXPECT_FALSE(h.drew_text("x10"));
}

TEST(ColourCodeGenerator, SteppersWrapAtBothEnds) {
    test::Harness h("resistorcolorcodere");
    // Finds a stepper's value by its place, 70 below the up button, since the same digit may be
    // drawn for several steppers at once.
    auto text_under = [&](const char* kind) {
        engine::Element* e = h.find(kind);
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.x1 == e->x && op.y1 == e->y + 70) {
                EXPECT_EQ(op.font, engine::Font::resistor_font);
                return op.name;
            }
        return std::string("<none>");
    };
    // The rows build on one another, as the generator is not reopened between them, so their order
    // matters. The tolerance goes from position 4 up 3 to 7, up 1 round to 0, down 1 back to 7,
    // and 8 down is a full circle to 7.
    struct Case {
        const char* press;
        int times;
        const char* shown_by;
        const char* text;
    } cases[] = {
        {"changeres2_object", 1, "changeres1_object", "9"},
        {"changeres1_object", 1, "changeres1_object", "0"},
        {"changeres4_object", 3, "changeres3_object", "7"},
        {"cahngeres5_object", 12, "cahngeres5_object", "2"},
        {"changeres6_object", 3, "cahngeres5_object", "9"},
        {"changeres7_object", 7, "changeres7_object", "x10M"},
        {"changeres7_object", 1, "changeres7_object", "x0.01"},
        {"changeres8_object", 1, "changeres7_object", "x10M"},
        {"changeres9_object", 3, "changeres9_object", "+/- 10%"},
        {"changeres9_object", 1, "changeres9_object", "+/- 0.05%"},
        {"changeres10_object", 1, "changeres9_object", "+/- 10%"},
        {"changeres10_object", 8, "changeres9_object", "+/- 10%"},
    };
    for (auto& c : cases) {
        for (int i = 0; i < c.times; ++i) tap(h, c.press);
        EXPECT_EQ(text_under(c.shown_by), c.text) << c.press << " x" << c.times;
    }
    // down buttons show no text of their own
    EXPECT_EQ(text_under("changeres2_object"), "<none>");
    // The final position 7 is the 10% reached by the last rows above.
    EXPECT_EQ(g(h).reschange5, 7);
}

TEST(ColourCodeGenerator, FourBandResultKeepsBandThreeForTheFiveBandReader) {
    test::Harness h;
    enter_from_menu(h);
    tap(h, "band5selector");
    h.frame();
    tap(h, "color_band3");
    tap(h, "color_green");
    tap(h, "generateselector");
    h.frame();
    dial_and_generate(h, 0, 4, 7, 4, 4);
    EXPECT_TRUE(h.drew_text("4700 Ohm +/- 1%"));
    tap(h, "band5selector");
    h.frame();
    EXPECT_EQ(h.find("color_band3")->picture(), "colorsprite_green2");
    // The generated 47 x 100 leaves green on band 3, which the five-band reader counts as digit 5:
    // 475 x 100 = 47500 Ohm.
    EXPECT_TRUE(h.drew_text("47500 Ohm +/- 1%"));
}

TEST(ColourCodeDriver, DialledValueArrivesOnTheReader) {
    std::string script = "frames 1\ntap @menu_colorcode\nframes 1\ntap @generateselector\nframes 1\n";
    // Four taps set the second digit to 4 and the next loop sets the third to 7; two multiplier
    // taps then lead from x1 to x100, which makes 4700 Ohm.
    for (int i = 0; i < 4; ++i) script += "tap @changeres3_object\n";
    for (int i = 0; i < 7; ++i) script += "tap @cahngeres5_object\n";
    script += "tap @changeres7_object\ntap @changeres7_object\ntap @changerescalc_object\nframes 1\ndump\n";
    auto r = support::run_script(script);
    EXPECT_EQ(r.code, 0) << r.err;
    // The added newline lets the first line of the dump be matched like the others, by a pattern
    // with a newline on both sides, so that only whole lines count.
    const std::string out = "\n" + support::without_boxes(r.out);
    auto has = [&](const std::string& s) { return out.find(s) != std::string::npos; };
    EXPECT_TRUE(has("\nscreen resistorcolorcode4\n")) << r.out;
    EXPECT_TRUE(has("\nelement resistorcode4bandc 640 443 visible=1 picture=- Widerstandswert=4700 "
                    "anzeige=\"4700 Ohm +/- 1%\"\n"))
        << r.out;
    EXPECT_TRUE(has("\ntext 640 418 resistor_font centre #000000 \"4700 Ohm +/- 1%\"\n")) << r.out;
    // The dump shows colour numbers from the enum above, which are not digit values: yellow is 12,
    // violet 10, red 8 and brown 2.
    for (const char* line : {"global band1_color 12", "global band2_color 10", "global band4_color 8",
                             "global band5_color 2", "global band_selected 0"})
        EXPECT_TRUE(has(std::string("\n") + line + "\n")) << line;
}

// Every screen of the tool fits the display, and whatever a finger presses is a full press square and
// overlaps no other pressable thing.
TEST(ColourCodeScreens, LayoutFitsAndTouchTargetsAreFingerSized) {
    for (const char* screen : {"resistorcolorcode4", "resistorcolorcode5", "resistorcolorcodere"}) {
        test::Harness h(screen);
        h.frame();
        std::vector<engine::Element*> pressable;
        for (auto& e : h.world.elements()) {
            // Positions are centres, so half the picture size on each side gives the edges to hold
            // against the 1280 x 768 display.
            auto s = e->picture_size();
            EXPECT_GE(e->x - s.w / 2, 0) << screen << " " << e->kind();
            EXPECT_LE(e->x + s.w / 2, 1280) << screen << " " << e->kind();
            EXPECT_GE(e->y - s.h / 2, 0) << screen << " " << e->kind();
            EXPECT_LE(e->y + s.h / 2, 768) << screen << " " << e->kind();
            const std::string& k = e->kind();
            auto starts = [&](const char* p) { return k.rfind(p, 0) == 0; };
            // Visibility is not asked for, so colour buttons count even while hidden and must keep
            // clear of the bands and selectors. A new pressable element whose name fits none of
            // these patterns would escape the size and overlap checks.
            bool presses = starts("color_") || starts("changeres") || starts("cahngeres") || starts("return") ||
                           k.ends_with("selector");
            if (!presses) continue;
            EXPECT_GE(s.w, 128) << screen << " " << k;
            EXPECT_GE(s.h, 128) << screen << " " << k;
            pressable.push_back(e.get());
        }
        // Guards against the name patterns matching too little. The generator has ten stepper
        // buttons, the calculate button and the return button, 12 in all; a reader has at least
        // twelve colours and four bands, 16.
        EXPECT_GE(pressable.size(), screen == std::string("resistorcolorcodere") ? 12u : 16u) << screen;
        for (std::size_t i = 0; i < pressable.size(); ++i)
            for (std::size_t j = i + 1; j < pressable.size(); ++j) {
                auto *a = pressable[i], *b = pressable[j];
                // Two boxes overlap when their centres are closer than half the summed sizes on
                // both axes; doubling the distance avoids the division. Touching edges are
                // allowed: two 128 wide squares 128 apart give 256 < 256, which is false.
                bool overlap = std::abs(a->x - b->x) * 2 < a->picture_size().w + b->picture_size().w &&
                               std::abs(a->y - b->y) * 2 < a->picture_size().h + b->picture_size().h;
                EXPECT_FALSE(overlap) << screen << ": " << a->kind() << " and " << b->kind();
            }
    }
}

} // namespace
