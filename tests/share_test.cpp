// Links to share: every link the program makes opens to exactly what it was made from, full screens fit in 300
// characters, and a bad link of any kind opens nothing and says so once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "circuit/descriptor.h"
#include "circuit/grid.h"
#include "circuit/parts.h"
#include "dividers/descriptor.h"
#include "dividers/globals.h"
#include "driver/runner.h"
#include "harness.h"
#include "history/history.h"
#include "logic/descriptor.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "share/link.h"
#include "share/tools.h"
#include "stardelta/descriptor.h"
#include "stardelta/globals.h"
#include "support/readers.h"
#include "support/scenes.h"

namespace {

using share::Content;
using share::Error;

enum class Tool { circuit, logic, voltage, current, stardelta };

const engine::Tool& descriptor_of(Tool t) {
    switch (t) {
    case Tool::circuit:
        return circuit::descriptor();
    case Tool::logic:
        return logic::descriptor();
    case Tool::voltage:
        return dividers::voltage_descriptor();
    case Tool::current:
        return dividers::current_descriptor();
    case Tool::stardelta:
        break;
    }
    return stardelta::descriptor();
}

share::Decoded decode(std::string_view text) {
    static const engine::Screens program = app::all_screens();
    return share::decode(text, program);
}

// Values as learners type them (a few digits and a prefix), any double in the prompt's range, and 0.
double random_value(std::mt19937& rng, bool positive) {
    // A positive value is drawn from forms 0 and 1 only, so the plain 0 of the last case cannot
    // come up. Form 0 imitates typing: digits 47 with exponent 2 give 4700.
    std::uniform_int_distribution<int> form(0, positive ? 1 : 2), digits(1, 999), exponent(-15, 12);
    switch (form(rng)) {
    case 0:
        // The largest product, 999e12, stays under 1e15, but the smallest, 1 times 10^-15, lies
        // right on the lower limit, so the clamp catches a power that rounds to just below it.
        return std::max(1e-15, std::min(1e15, digits(rng) * std::pow(10.0, exponent(rng))));
    case 1:
        // Drawing the exponent instead of the value gives each power of ten the same chance; an
        // even draw up to 1e15 would hardly ever give a small value.
        return std::pow(10.0, std::uniform_real_distribution<double>(-15, 15)(rng));
    default:
        return 0;
    }
}

Content random_circuit(std::mt19937& rng) {
    circuit::Content c;
    std::bernoulli_distribution taken(0.5);
    std::uniform_int_distribution<int> kind(0, 10), shape(100, 110);
    for (int cell = 1; cell <= 36; ++cell) {
        if (!taken(rng)) continue;
        circuit::PlacedCell cc{cell, kind(rng), 0, 0};
        if (cc.kind == 10) {
            cc.code = shape(rng);
        } else {
            auto& k = circuit::component_kinds[cc.kind];
            cc.code = static_cast<int>(taken(rng) ? k.horizontal_code : k.vertical_code);
            cc.value = k.caption ? random_value(rng, false) : k.value;
        }
        c.cells.push_back(cc);
    }
    return {circuit::descriptor(), c};
}

Content random_logic(std::mt19937& rng) {
    logic::Content c;
    std::vector<int> slots;
    for (int s = 1; s <= 36; ++s) slots.push_back(s);
    std::shuffle(slots.begin(), slots.end(), rng);
    int n = std::uniform_int_distribution<int>(0, 36)(rng);
    slots.resize(n);
    std::bernoulli_distribution coin(0.5);
    std::uniform_int_distribution<int> kind(0, 13), px(0, 1280), py(256, 768);
    for (int s : slots) {
        logic::PlacedPart p;
        p.kind = kind(rng);
        p.slot = s;
        if (coin(rng)) {
            p.x = px(rng);
            p.y = py(rng);
        } else { // a finger on a scaled window lands between pixels
            p.x = std::uniform_real_distribution<double>(0, 1280)(rng);
            p.y = std::uniform_real_distribution<double>(256, 768)(rng);
        }
        p.value = coin(rng);
        const char* memory = logic::kinds()[p.kind].memory;
        if (memory) {
            int limit = std::string(logic::kinds()[p.kind].object) == "negflanke_object" ? 2 : 1;
            p.memory = std::uniform_int_distribution<int>(0, limit)(rng);
        }
        c.parts.push_back(p);
    }
    auto wire = [&](int self) {
        if (slots.size() < 2 || coin(rng)) return 0;
        int w = self;
        while (w == self) w = slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(rng)];
        return w;
    };
    for (auto& p : c.parts) {
        // wires only into the inputs the part has
        auto pins = logic::kinds()[p.kind].pins;
        p.input1 = pins == logic::Pins::source ? 0 : wire(p.slot);
        p.input2 = pins == logic::Pins::two ? wire(p.slot) : 0;
        p.output1 = wire(p.slot);
    }
    return {logic::descriptor(), c};
}

Content random_divider(std::mt19937& rng, Tool t) {
    dividers::Content c;
    const bool current = t == Tool::current;
    c.spgt_voltage = random_value(rng, false);
    for (int i = 0; i < (current ? 2 : 1); ++i) c.spgt_widerstand[i] = random_value(rng, current);
    std::bernoulli_distribution coin(0.5);
    for (int s = current ? 2 : 1; s <= (current ? 3 : 5); ++s)
        if (coin(rng)) {
            c.spgt_feld[s] = 1;
            c.spgt_widerstand[s] = random_value(rng, current);
        }
    return {descriptor_of(t), c};
}

Content random_stardelta(std::mt19937& rng) {
    stardelta::Content c;
    // conversions leave the prompt's range: a huge star makes a huger delta
    std::uniform_real_distribution<double> exponent(-30, 45);
    for (double* v : {&c.trans_ra, &c.trans_rb, &c.trans_rc, &c.trans_rab, &c.trans_rbc, &c.trans_rac})
        *v = std::pow(10.0, exponent(rng));
    c.deltastar = std::bernoulli_distribution(0.5)(rng);
    return {stardelta::descriptor(), c};
}

Content random_content(std::mt19937& rng, Tool t) {
    switch (t) {
    case Tool::circuit:
        return random_circuit(rng);
    case Tool::logic:
        return random_logic(rng);
    case Tool::stardelta:
        return random_stardelta(rng);
    // The voltage and the current divider come here, and t tells random_divider which of them to
    // build.
    default:
        return random_divider(rng, t);
    }
}

constexpr Tool all_tools[] = {Tool::circuit, Tool::logic, Tool::voltage, Tool::current, Tool::stardelta};

std::vector<support::Globals::Global> globals_of(engine::World& w) { return support::Globals(w).all(); }

// Order counts: both lists must have the same names at the same positions, and the values must be
// equal without any tolerance.
bool same(const std::vector<support::Globals::Global>& a, const std::vector<support::Globals::Global>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].values != b[i].values) return false;
    return true;
}

} // namespace

TEST(ShareLink, EveryContentDecodesToItself) {
    std::mt19937 rng(2026);
    for (Tool t : all_tools)
        for (int i = 0; i < 400; ++i) {
            Content c = random_content(rng, t);
            auto link = share::encode(c);
            auto d = decode(link);
            ASSERT_EQ(d.error, Error::none) << link << ": " << share::error_name(d.error);
            ASSERT_TRUE(d.content == c) << link;
            // the same link copied out of the page's address, or with a line break after it
            ASSERT_TRUE(decode("https://school.example/ee/index.html#" + link + "\n").content == c);
        }
}

// The state a link is made from, on a real screen after some frames, is the state it opens to; both worlds then go
// on alike, frame for frame.
TEST(ShareLink, EveryLinkOpensToTheStateItWasMadeFrom) {
    std::mt19937 rng(7);
    for (Tool t : all_tools)
        for (int i = 0; i < 40; ++i) {
            test::Harness a, b;
            // The random content only brings the screen into some state. The frames that follow
            // may still change it, so the reference is what share::read finds after them, not the
            // content drawn here.
            ASSERT_TRUE(history::open_link(a.world, share::encode(random_content(rng, t))));
            a.frames(3);
            auto made = share::read(a.world);
            ASSERT_TRUE(made);
            auto link = share::encode(*made);
            ASSERT_TRUE(history::open_link(b.world, link));
            EXPECT_EQ(b.world.screen(), a.world.screen());
            auto opened = share::read(b.world);
            ASSERT_TRUE(opened && *opened == *made) << link;
            // One more frame in each world brings out state that the link failed to carry: it
            // would make the globals differ after the step even though both contents were equal
            // before it.
            a.frames(1);
            b.frames(1);
            EXPECT_TRUE(same(globals_of(a.world), globals_of(b.world))) << link;
            EXPECT_TRUE(b.messages().empty());
        }
}

TEST(ShareLink, FullScreensFitInAUrlFragment) {
    constexpr std::size_t fragment = 300;
    test::Harness circuit, logic;
    support::fill_circuit(circuit.world);
    support::fill_logic(logic.world);
    for (auto* w : {&circuit.world, &logic.world}) {
        auto link = share::encode(*share::read(*w));
        EXPECT_LE(link.size(), fragment) << w->screen() << ": " << link;
    }
    // the largest a whole-pixel logic circuit gets: 36 parts with memory, every wire in use
    logic::Content worst;
    for (int s = 1; s <= 36; ++s)
        worst.parts.push_back({13, s, 1279.0, 767.0, s % 36 + 1, (s + 1) % 36 + 1, (s + 2) % 36 + 1, 1, 2});
    EXPECT_LE(share::encode({logic::descriptor(), worst}).size(), fragment);
    // 36 resistors with three digits each
    circuit::Content grid;
    for (int cell = 1; cell <= 36; ++cell) grid.cells.push_back({cell, 2, 2, 4.7e3 + cell * 1e3});
    EXPECT_LE(share::encode({circuit::descriptor(), grid}).size(), fragment);
}

// The far ends of what a learner makes still open: a part dropped at a fractional place in the work area's corner,
// and the star-delta results of the prompts' extremes (1e15, 1e15 and 1e-15 give 2e15 + 1e15 * 1e15 / 1e-15).
TEST(ShareLink, TheFarEndsOfWhatALearnerMakesOpen) {
    logic::Content corner;
    corner.parts = {{0, 1, 1279.5, 767.5, 0, 0, 0, 0, 0}, {2, 2, 0.5, 256.5, 1, 0, 0, 0, 0}};
    stardelta::Content extreme{1e15, 1e15, 1e-15, 2e15 + 1e45, 1e15 + 2e-15, 1e15 + 2e-15, false};
    stardelta::Content small{1e-15 * 1e-15 / 3e15, 1e-15 / 3, 1e-15 / 3, 1e-15, 1e-15, 1e15, true};
    for (const Content& c : {Content{logic::descriptor(), corner}, Content{stardelta::descriptor(), extreme},
                             Content{stardelta::descriptor(), small}}) {
        auto d = decode(share::encode(c));
        EXPECT_EQ(d.error, Error::none) << share::error_name(d.error);
        EXPECT_TRUE(d.content == c);
    }
}

// Each kind of bad link: the decoder names it, and opening it leaves the screen as it was with one message.
TEST(ShareLink, BadLinksOpenNothing) {
    circuit::Content two;
    two.cells = {{20, 2, 1, 470}, {21, 0, 11, 12}};
    const std::string good = share::encode({circuit::descriptor(), two});
    auto with_cells = [](std::vector<circuit::PlacedCell> cells) {
        return share::encode({circuit::descriptor(), circuit::Content{std::move(cells)}});
    };
    auto with_parts = [](std::vector<logic::PlacedPart> parts) {
        return share::encode({logic::descriptor(), logic::Content{std::move(parts)}});
    };
    auto sealed = [](char tool, auto&& fill) {
        share::Bits b;
        fill(b);
        return share::seal('1', tool, b);
    };
    std::string altered = good;
    altered[12] = altered[12] == 'A' ? 'B' : 'A';
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<logic::PlacedPart> too_many(37, logic::PlacedPart{0, 1, 400, 400, 0, 0, 0, 0, 0});
    for (int s = 0; s < 37; ++s) too_many[s].slot = s % 36 + 1;
    stardelta::Content negative_star;
    negative_star.trans_ra = negative_star.trans_rb = negative_star.trans_rc = 1;
    negative_star.trans_rab = negative_star.trans_rbc = 1;
    negative_star.trans_rac = 0;

    struct Row {
        const char* name;
        std::string text;
        Error error;
    };
    const Row rows[] = {
        {"empty", "", Error::not_a_link},
        {"plain words", "hello world", Error::not_a_link},
        {"truncated", good.substr(0, good.size() - 2), Error::truncated},
        {"header only", good.substr(0, 6), Error::truncated},
        {"altered", altered, Error::checksum},
        {"one more character", good + "A", Error::trailing},
        {"wrong version", "2" + good.substr(1), Error::wrong_version},
        {"unknown tool", "1x" + good.substr(2), Error::unknown_tool},
        {"oversized", good + std::string(3000, 'A'), Error::too_long},
        {"not UTF-8", std::string("1c\xff\xfe") + good.substr(4), Error::not_utf8},
        {"bad character", good.substr(0, 10) + "*" + good.substr(11), Error::bad_character},
        {"value out of range", with_cells({{5, 2, 1, 1e16}}), Error::out_of_range},
        {"negative value", with_cells({{5, 2, 1, -10}}), Error::out_of_range},
        {"NaN", with_cells({{5, 2, 1, nan}}), Error::not_finite},
        {"infinity", with_cells({{5, 0, 10, inf}}), Error::not_finite},
        {"cell 0", with_cells({{0, 2, 1, 10}}), Error::bad_cell},
        {"cell 37", with_cells({{37, 2, 1, 10}}), Error::bad_cell},
        {"cell twice", with_cells({{5, 2, 1, 10}, {5, 2, 1, 10}}), Error::bad_cell},
        {"unknown part kind",
         sealed('c',
                [](share::Bits& b) {
                    b.put(1, 6);
                    b.put(5, 6);
                    b.put(12, 4);
                }),
         Error::out_of_range},
        {"cells cut short",
         sealed('c',
                [](share::Bits& b) {
                    b.put(3, 6);
                    b.put(5, 6);
                    b.put(10, 4);
                    b.put(0, 4);
                }),
         Error::truncated},
        {"divider slot 6",
         sealed('v',
                [](share::Bits& b) {
                    b.put_number(12);
                    b.put_number(10);
                    b.put(1, 3);
                    b.put(6, 3);
                }),
         Error::bad_slot},
        {"current divider slot 1",
         sealed('i',
                [](share::Bits& b) {
                    b.put_number(12);
                    b.put_number(10);
                    b.put_number(10);
                    b.put(1, 3);
                    b.put(1, 3);
                    b.put_number(10);
                }),
         Error::bad_slot},
        {"more than five divider resistors",
         sealed('v',
                [](share::Bits& b) {
                    b.put_number(12);
                    b.put_number(10);
                    b.put(6, 3);
                }),
         Error::too_many_parts},
        {"current divider branch of 0",
         sealed('i',
                [](share::Bits& b) {
                    b.put_number(12);
                    b.put_number(0);
                    b.put_number(10);
                    b.put(0, 3);
                }),
         Error::out_of_range},
        {"star-delta value 0", share::encode({stardelta::descriptor(), negative_star}), Error::out_of_range},
        {"wire to a missing part", with_parts({{0, 1, 400, 400, 7, 0, 0, 0, 0}}), Error::missing_part},
        {"wire to itself", with_parts({{0, 1, 400, 400, 1, 0, 0, 0, 0}}), Error::missing_part},
        {"slot twice", with_parts({{0, 3, 400, 400, 0, 0, 0, 0, 0}, {1, 3, 600, 400, 0, 0, 0, 0, 0}}), Error::bad_slot},
        {"more than 36 parts", with_parts(too_many), Error::too_many_parts},
        {"position NaN", with_parts({{0, 1, nan, 400, 0, 0, 0, 0, 0}}), Error::not_finite},
        {"position above the work area", with_parts({{0, 1, 400, 100, 0, 0, 0, 0, 0}}), Error::out_of_range},
        {"position far off the screen", with_parts({{0, 1, 1e300, 400, 0, 0, 0, 0, 0}}), Error::out_of_range},
        // only what the tools let a learner make: parts on the work area, wires into inputs the part has, values
        // no conversion of the prompts' values reaches
        {"position below the screen", with_parts({{0, 1, 400.5, 10000, 0, 0, 0, 0, 0}}), Error::out_of_range},
        {"position right of the screen", with_parts({{0, 1, 1280.5, 400, 0, 0, 0, 0, 0}}), Error::out_of_range},
        {"position left of the screen", with_parts({{0, 1, -0.5, 400, 0, 0, 0, 0, 0}}), Error::out_of_range},
        {"a wire into a switch", with_parts({{6, 1, 300, 400, 2, 0, 0, 0, 0}, {0, 2, 600, 400, 0, 0, 0, 0, 0}}),
         Error::out_of_range},
        {"a wire into a NOT's second input",
         with_parts({{2, 1, 300, 400, 0, 2, 0, 0, 0}, {6, 2, 100, 400, 0, 0, 1, 0, 0}}), Error::out_of_range},
        {"a wire into a lamp's second input",
         with_parts({{7, 1, 300, 400, 0, 2, 0, 0, 0}, {6, 2, 100, 400, 0, 0, 1, 0, 0}}), Error::out_of_range},
        {"star-delta value 1e308",
         share::encode({stardelta::descriptor(), stardelta::Content{1e308, 1, 1, 1, 1, 1, false}}),
         Error::out_of_range},
        {"star-delta value 1e-300",
         share::encode({stardelta::descriptor(), stardelta::Content{1, 1, 1, 1, 1e-300, 1, true}}),
         Error::out_of_range},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(share::error_name(decode(row.text).error), share::error_name(row.error));

        test::Harness h;
        ASSERT_TRUE(history::open_link(h.world, good));
        h.frames(3);
        auto state = [&] {
            std::string s = h.world.screen();
            for (auto& g : globals_of(h.world))
                for (double v : g.values) s += " " + std::to_string(v);
            return s + " " + std::to_string(h.world.elements().size());
        };
        auto was = state();
        EXPECT_FALSE(history::open_link(h.world, row.text));
        h.frames(1);
        EXPECT_EQ(state(), was);
        ASSERT_EQ(h.messages().size(), 1u);
        EXPECT_EQ(h.messages()[0], share::bad_link_message(row.error));
        EXPECT_NE(h.messages()[0].find('/'), std::string::npos);
    }
}

// Opening a link is entering the tool by its menu button, then the content; undo goes back to the empty tool.
TEST(ShareLink, OpeningEntersTheToolAsItsMenuButtonDoes) {
    struct Row {
        const char* menu;
        const char* button;
        Tool tool;
    };
    for (auto& row :
         {Row{"menu", "menu_eplan", Tool::circuit}, Row{"menu", "menu_logic", Tool::logic},
          Row{"menu_other", "voltagebutton", Tool::voltage}, Row{"menu_other", "currentbutton", Tool::current},
          Row{"menu_other", "menu_stardelta", Tool::stardelta}}) {
        SCOPED_TRACE(row.button);
        test::Harness by_menu, by_link;
        by_menu.world.goto_screen(row.menu);
        by_menu.frames(1);
        auto* b = by_menu.find(row.button);
        ASSERT_TRUE(b);
        by_menu.click(b->x, b->y);
        by_menu.frames(2);
        auto empty = share::read(by_menu.world);
        ASSERT_TRUE(empty);

        std::mt19937 rng(11);
        Content c = random_content(rng, row.tool);
        ASSERT_TRUE(history::open_link(by_link.world, share::encode(c)));
        by_link.frames(4); // random parts turn to their neighbours and tidy their wires first
        EXPECT_EQ(by_link.world.screen(), row.tool == Tool::stardelta && c.as<stardelta::Content>()->deltastar
                                              ? "deltastar"
                                              : by_menu.world.screen());
        EXPECT_TRUE(by_link.world.text_style() == by_menu.world.text_style());
        EXPECT_EQ(history::undo_steps(by_link.world), 1u);
        history::request(by_link.world, history::Request::undo);
        by_link.frames(1);
        EXPECT_TRUE(*share::read(by_link.world) == *empty);
        EXPECT_EQ(by_link.world.screen(), by_menu.world.screen());
    }
}

TEST(ShareLink, DriverSharesAndOpens) {
    auto r = support::run_script("click @menu_eplan\nframes 1\ndrag @Widerstand_menu 256 512\nframes 3\nshare\ndump\n"
                                 "click @returnmenu\nframes 1\nkey ctrl-v\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    auto first = r.out.find("link \"1c");
    ASSERT_NE(first, std::string::npos) << r.out;
    std::string link = r.out.substr(first + 6, r.out.find('"', first + 6) - first - 6);
    // pasted on the menu: the circuit again, with the resistor on cell 20
    auto second = r.out.find("screen easycircuit", first);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(r.out.find("element Widerstand 256 512", second), std::string::npos);

    auto opened = support::run_script("open " + link + "\ndump\nopen 1cAAAAAAAA\ndump\nshare\ndump\n");
    EXPECT_EQ(opened.code, 0) << opened.err;
    EXPECT_NE(opened.out.find("element Widerstand 256 512"), std::string::npos);
    EXPECT_NE(opened.out.find("message \"This link cannot be opened"), std::string::npos);
    EXPECT_NE(opened.out.find("link \"" + link + "\""), std::string::npos);

    auto nowhere = support::run_script("share\n");
    EXPECT_EQ(nowhere.code, 2);
    EXPECT_NE(nowhere.err.find("nothing to share"), std::string::npos);
}

// Links made by earlier builds open to what they meant then, and the same content makes the same text today.
TEST(ShareLink, LinksMadeBeforeOpenTheSame) {
    // circuit: a battery of 12 V standing upright on cell 10, a wire piece (shape 104) on 11, a 4.7 kOhm resistor
    // lying on 12; on the next row a lamp, a 2.2 uF capacitor lying, a switch, a reverse diode lying, a 10 mH coil,
    // a 0.5 A fuse lying, a 230 V source lying, a forward diode, and a resistor of a third of an ohm (kept exactly).
    circuit::Content grid;
    grid.cells = {{10, 0, 10, 12},     {11, 10, 104, 0}, {12, 2, 2, 4700}, {19, 6, 30, 1},
                  {20, 3, 21, 2.2e-6}, {21, 7, 40, 0},   {22, 9, 41, 0},   {23, 4, 30, 0.01},
                  {24, 5, 41, 0.5},    {25, 1, 11, 230}, {26, 8, 40, 0},   {27, 2, 1, 1.0 / 3}};
    // logic: two inputs (the first on) into an AND that drives an output at a fractional place; a rising edge
    // remembering a 1, a falling edge in its state 2 fed by it, and an RS flip-flop that is set
    logic::Content gates;
    gates.parts = {{6, 1, 200, 400, 0, 0, 3, 1, 0},  {6, 2, 200, 560, 0, 0, 3, 0, 0},
                   {0, 3, 480, 480, 1, 2, 4, 0, 0},  {7, 4, 760.5, 480.25, 3, 0, 0, 0, 0},
                   {12, 5, 300, 700, 1, 0, 0, 0, 1}, {13, 6, 500, 700, 5, 0, 0, 1, 2},
                   {10, 7, 900, 300, 1, 2, 0, 1, 1}};
    // voltage divider: 24 V, fixed 100 Ohm, 220 Ohm in slot 1 and 1 kOhm in slot 4
    dividers::Content voltage{24, {100, 220, 0, 0, 1000, 0}, {0, 1, 0, 0, 1, 0}};
    // current divider: 12 V, fixed branches of 10 and 20 Ohm, 47 Ohm in slot 3
    dividers::Content current{12, {10, 20, 0, 47, 0, 0}, {0, 0, 0, 1, 0, 0}};
    stardelta::Content star{1.5, 2, 3, 6.5, 13, 9.75, false};
    stardelta::Content delta{1, 1, 1, 3, 3, 3, true};
    struct Row {
        const char* text;
        Content content;
        const char* screen;
    };
    const Row rows[] = {
        {"1cA-sPyiQMKAAZAXSGFAviTYocBZlVy010AAvMLAFfZGAvC1Bsmf6qqqqqqqqo",
         {circuit::descriptor(), grid},
         "easycircuit"},
        {"1cAKEP4--A", {circuit::descriptor(), circuit::Content{}}, "easycircuit"},
        {"1lBV4qfj_HLyqgRCsYDibkZHQATIFx-1EAACpdCf1Ah8QAAAAAAEB-BAAAAAAAoudXjPrLXQnYAtl7RhY4ioY",
         {logic::descriptor(), gates},
         "easylogic"},
        {"1vAXR39dFAYgABiRAWhgAMY", {dividers::voltage_descriptor(), voltage}, "spannungsteiler"},
        {"1iAWX7ZCCAMgABhAChLAvg", {dividers::current_descriptor(), current}, "stromteiler"},
        {"1sAcAA1MUAHvgBQABwAgvgGwHnvA", {stardelta::descriptor(), star}, "stardelta"},
        {"1sAcfjPgrgAwAAwAAwABwABwABwA", {stardelta::descriptor(), delta}, "deltastar"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.text);
        auto d = decode(row.text);
        ASSERT_EQ(d.error, Error::none) << share::error_name(d.error);
        EXPECT_TRUE(d.content == row.content);
        EXPECT_EQ(share::encode(row.content), row.text);
        test::Harness h;
        ASSERT_TRUE(history::open_link(h.world, row.text));
        EXPECT_EQ(h.world.screen(), row.screen);
    }
    // what the opened screens hold, read off their globals
    test::Harness c, l, v, s;
    ASSERT_TRUE(history::open_link(c.world, rows[0].text));
    EXPECT_EQ(circuit::globals(c.world).feld[12], 2);
    EXPECT_EQ(circuit::globals(c.world).widerstand[12], 4700);
    EXPECT_EQ(circuit::globals(c.world).widerstand[27], 1.0 / 3);
    EXPECT_EQ(c.world.count("Widerstand"), 2);
    ASSERT_TRUE(history::open_link(l.world, rows[2].text));
    EXPECT_EQ(l.world.count("eingang_object"), 2);
    EXPECT_EQ(logic::globals(l.world).logicobjectinput1[4], 3);
    ASSERT_TRUE(history::open_link(v.world, rows[3].text));
    EXPECT_EQ(dividers::globals(v.world).spgt_voltage, 24);
    EXPECT_EQ(dividers::globals(v.world).spgt_widerstand[4], 1000);
    EXPECT_EQ(v.world.count("spgt_resistor"), 2);
    ASSERT_TRUE(history::open_link(s.world, rows[6].text));
    EXPECT_EQ(s.world.state<stardelta::Globals>().trans_rab, 3);
}
