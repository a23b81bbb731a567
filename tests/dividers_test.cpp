// The voltage divider (series chain) and the current divider (parallel branches), driven through their screens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dividers/elements.h"
#include "dividers/globals.h"
#include "driver/runner.h"
#include "harness.h"
#include "shell/buttons.h"
#include "shell/shared.h"
#include "support/dump_lines.h"
#include "support/readers.h"

namespace {

using dividers::globals;

// Entry 0 is padding, so that the index equals the slot number used in selffeld, spgt_feld and
// spgt_widerstand. In those arrays entry 0 belongs to the fixed resistor, which has no drop place.
// The loops over this table therefore start at 1.
constexpr double slot_x[] = {0, 576, 832, 320, 576, 832}; // voltage divider slots 1 to 5
constexpr double slot_y[] = {0, 320, 320, 576, 576, 576};
// Indexed by slot number like slot_x, with two padding entries, because entries 0 and 1 of
// spgt_widerstand belong to the two fixed branches here. Only 2 and 3 are drop places.
constexpr double branch_x[] = {0, 0, 896, 1152}; // current divider slots 2 and 3, at y = 448
constexpr double branch_y = 448;

// A learner's session on one divider, entered through its button on the second menu.
struct Session : test::Harness {
    // Starts the harness on the second menu and goes in through the button, so that the divider's
    // own entry code runs before the first step of a test.
    explicit Session(const std::string& button) : Harness("menu_other") { enter(button); }

    // Can be called again in the same session. It goes to the menu only if the world is not there
    // already, then clicks the button at its current position and runs one frame. The world is
    // kept, so values left by an earlier visit are still there when the divider is entered.
    void enter(const std::string& button) {
        if (world.screen() != "menu_other") world.goto_screen("menu_other");
        auto* b = find(button);
        click(b->x, b->y);
        frame();
    }

    // Returns the live values of this world, not a copy. Tests read results here and can also
    // plant a value before a step.
    dividers::Globals& g() { return globals(world); }
    // Finds the n-th element of a kind, counting from 1. A missing element throws with its name,
    // so the test fails with a message instead of following a null pointer. Use find() directly
    // where absence is an expected result, as in the loops that walk all placed resistors.
    engine::Element& el(const std::string& kind, int n = 1) {
        auto* e = find(kind, n);
        if (!e) throw std::runtime_error("no " + kind);
        return *e;
    }
    // The two dividers use different element kinds for their palette, so the current screen
    // decides which one is meant. This lets the drag helper serve both screens.
    std::string menu() const { return world.screen() == "spannungsteiler" ? "spgt_resistormenu" : "strt_resistormenu"; }
    std::string placed() const { return world.screen() == "spannungsteiler" ? "spgt_resistor" : "strt_resistor"; }

    // Drags from the palette's current position to (x, y). Whether a resistor appears depends on
    // the drop point and on the slot being free, so callers check the count themselves.
    void drop_from_palette(double x, double y) {
        auto& m = el(menu());
        drag(m.x, m.y, x, y);
    }
    // Holds the pointer still until the prompt opens, then lets go.
    void long_press(double x, double y, const std::string& reply) {
        // The reply has to be queued before the press, because the prompt takes it at the moment
        // it opens.
        answer(reply);
        auto before = prompts().size();
        press(x, y);
        // The wait ends at the first new prompt, or after 120 frames, so a prompt that never opens
        // gives a failed check below instead of an endless loop.
        for (int i = 0; i < 120 && prompts().size() == before; ++i) frame();
        release();
        // A fatal check in a helper leaves only the helper. The calling test goes on, and its
        // later expectations may then fail as a consequence of this one.
        ASSERT_EQ(prompts().size(), before + 1) << "no prompt at " << x << "," << y;
    }
    // For elements that ask on a plain press, such as the source and the fixed resistors.
    // Resistors dropped into slots need long_press instead.
    void tap_with(const std::string& kind, const std::string& reply) {
        answer(reply);
        auto& e = el(kind);
        tap(e.x, e.y);
    }

    // The text drawn with its corner at (x, y) in the last frame, or "<none>".
    std::string text_at(double x, double y) const {
        // Coordinates are compared exactly, so a readout shifted by a single unit counts as
        // missing. The first text drawn at the point wins. Since only the last frame is searched,
        // run a frame after changing a value directly.
        for (auto& op : world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.x1 == x && op.y1 == y) return op.name;
        return "<none>";
    }
};

// A missing numeric field gives NaN, which is equal to nothing, so EXPECT_EQ and EXPECT_NEAR fail
// on it. Returning 0 would let a check against 0 pass for a field that does not exist.
double field(const engine::Element& e, const std::string& name) {
    support::Fields f(e);
    auto* v = f.number(name);
    return v ? *v : NAN;
}

// ---------------------------------------------------------------- voltage divider

TEST(VoltageDivider, EntryResetsWhateverWasLeft) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[2], slot_y[2]);
    s.tap_with("spgt_supply", "5");
    // This style and the changevalue below are planted by hand, as state another screen could
    // leave behind. Both differ from what entry must set, so the checks after the second entry
    // cannot pass by chance.
    s.world.text_style() = shell::style_black_resistor_centre();
    shell::shared(s.world).changevalue = 2;
    s.back();
    ASSERT_EQ(s.world.screen(), "menu_other");
    s.enter("voltagebutton");

    ASSERT_EQ(s.world.screen(), "spannungsteiler");
    EXPECT_EQ(s.g().spgt_voltage, 12);
    // Only the fixed resistor has a value after entry, 10 ohms in entry 0. The flags in spgt_feld
    // are all 0, since the fixed resistor is not marked there.
    EXPECT_EQ(s.g().spgt_widerstand, (std::array<double, 6>{10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{}));
    EXPECT_EQ(shell::shared(s.world).changevalue, 0);
    EXPECT_EQ(s.world.text_style(), shell::style_black_input_left());
    EXPECT_EQ(s.world.count("spgt_resistor"), 0);
    for (const char* kind :
         {"spgt_supply", "spgt_resistorsolid", "spgt_resistormenu", "spgt_current", "delete", "returnother"})
        EXPECT_EQ(s.world.count(kind), 1) << kind;
}

// What the screen shows after a learner's steps: the two result lines and each resistor's readout.
TEST(VoltageDivider, ResultsOfTheChain) {
    // Each case runs in a fresh session. The readouts list the fixed resistor first and then the
    // placed ones by number, and the list must be complete, because its length is compared with
    // the number of resistors on the screen.
    struct Case {
        const char* what;
        std::function<void(Session&)> steps;
        const char* total;
        const char* current;
        std::vector<std::array<std::string, 3>> readouts; // element kind#n, resistance text, voltage text
    } cases[] = {
        {"entry: the fixed 10 ohms alone at 12 V",
         [](Session&) {},
         "10",
         "Current/Strom: 1.20 Ampere",
         {{"spgt_resistorsolid", "10", "12"}}},
        {"20 and 30 ohms added: 60 ohms, 0.2 A, 2/4/6 V",
         [](Session& s) {
             // Both resistors are placed before either gets its value. They are numbered in the
             // order they were created, so slot 1 is #1 with 20 ohms and slot 4 is #2 with 30.
             s.drop_from_palette(slot_x[1], slot_y[1]);
             s.drop_from_palette(slot_x[4], slot_y[4]);
             s.long_press(slot_x[1], slot_y[1], "20");
             s.long_press(slot_x[4], slot_y[4], "30");
         },
         "60",
         "Current/Strom: 0.20 Ampere",
         {{"spgt_resistorsolid", "10", "2"}, {"spgt_resistor#1", "20", "4"}, {"spgt_resistor#2", "30", "6"}}},
        {"every resistance 0 at 12 V: short circuit",
         [](Session& s) {
             // A total of 0 would mean dividing by 0. The expected screen shows the short circuit
             // as words in the current line, and each voltage drop as 0.
             s.drop_from_palette(slot_x[3], slot_y[3]);
             s.long_press(slot_x[3], slot_y[3], "0");
             s.tap_with("spgt_resistorsolid", "0");
         },
         "0",
         "Current/Strom: short-circuit/Kurzschluss",
         {{"spgt_resistorsolid", "0", "0"}, {"spgt_resistor#1", "0", "0"}}},
        {"every resistance 0 at 0 V",
         [](Session& s) {
             // The total is 0 as in the short circuit before, but with no voltage there is nothing
             // to drive a current. The line must read 0 Ampere, so the source has to be looked at
             // as well as the total.
             s.tap_with("spgt_resistorsolid", "0");
             s.tap_with("spgt_supply", "0");
         },
         "0",
         "Current/Strom: 0 Ampere",
         {{"spgt_resistorsolid", "0", "0"}}},
        {"0 V across a real chain",
         [](Session& s) { s.tap_with("spgt_supply", "0"); },
         "10",
         "Current/Strom: 0 Ampere",
         {{"spgt_resistorsolid", "10", "0"}}},
        {"negative answers become 0",
         [](Session& s) {
             // Here -12 becomes 0 V and -3 becomes 0 ohms. The placed resistor stays in the chain
             // with 0 ohms and adds nothing, so the total remains 10.
             s.tap_with("spgt_supply", "-12");
             s.drop_from_palette(slot_x[5], slot_y[5]);
             s.long_press(slot_x[5], slot_y[5], "-3");
         },
         "10",
         "Current/Strom: 0 Ampere",
         {{"spgt_resistorsolid", "10", "0"}, {"spgt_resistor#1", "0", "0"}}},
        {"prefixes only in the readouts, not in the total",
         [](Session& s) {
             // 4k7 is read as 4700 ohms, and 4700 V across it gives 1 A. Only the resistance
             // readout shortens it to 4.70k. The total and the voltage drop stay written out as
             // 4700.
             s.tap_with("spgt_resistorsolid", "4k7");
             s.tap_with("spgt_supply", "4700");
         },
         "4700",
         "Current/Strom: 1 Ampere",
         {{"spgt_resistorsolid", "4.70k", "4700"}}},
        {"a milliampere current reads with its prefix, not as 0.00",
         [](Session& s) { s.tap_with("spgt_resistorsolid", "4k7"); },
         "4700",
         "Current/Strom: 2.55m Ampere",
         {{"spgt_resistorsolid", "4.70k", "12"}}},
        {"a milliohm total and a millivolt drop read with their prefixes",
         [](Session& s) {
             // 2 mV across 1 milliohm is 2 A. With two decimals both the total and the drop would
             // show as 0.00, hence the prefix on each, even in the total line, which writes large
             // values out in full.
             s.tap_with("spgt_resistorsolid", "1m");
             s.tap_with("spgt_supply", "2m");
         },
         "1m",
         "Current/Strom: 2 Ampere",
         {{"spgt_resistorsolid", "1m", "2m"}}},
        {"a microampere current",
         [](Session& s) {
             // 2 V across 1,000,000 ohms is 0.000002 A, shown as 2mikro. The whole number needs no
             // decimals, unlike 2.55m in the case above.
             s.tap_with("spgt_resistorsolid", "1M");
             s.tap_with("spgt_supply", "2");
         },
         "1000000",
         "Current/Strom: 2mikro Ampere",
         {{"spgt_resistorsolid", "1M", "2"}}},
        {"a freed slot no longer counts",
         [](Session& s) {
             // With the 50 ohms still counted, the total would be 60 and the current 0.20. Back at
             // 10 ohms and 1.20 A, the value has left the chain together with its element.
             s.drop_from_palette(slot_x[2], slot_y[2]);
             s.long_press(slot_x[2], slot_y[2], "50");
             auto& bin = s.el("delete");
             s.drag(slot_x[2], slot_y[2], bin.x, bin.y);
         },
         "10",
         "Current/Strom: 1.20 Ampere",
         {{"spgt_resistorsolid", "10", "12"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s("voltagebutton");
        c.steps(s);
        // Results are read from what was drawn, so one more frame makes sure the last step is on
        // the canvas.
        s.frame();
        EXPECT_EQ(s.text_at(30, 660), std::string("Total resistance/Gesamtwiderstand: ") + c.total + " Ohm");
        EXPECT_EQ(s.text_at(30, 680), c.current);
        // The added 1 is the fixed resistor, which has its own kind. This catches a placed
        // resistor that the case does not list.
        EXPECT_EQ(s.world.count("spgt_resistor") + 1, static_cast<int>(c.readouts.size()));
        for (auto& r : c.readouts) {
            // Splits a name such as spgt_resistor#2 into the kind spgt_resistor and the number 2.
            // A name without # means the first element of that kind.
            auto hash = r[0].find('#');
            auto& e =
                hash == std::string::npos ? s.el(r[0]) : s.el(r[0].substr(0, hash), std::stoi(r[0].substr(hash + 1)));
            // The readouts move with the resistor: the resistance starts 60 above its centre and
            // the voltage 45 below it, each with its unit 15 further down, all 40 to the left.
            EXPECT_EQ(s.text_at(e.x - 40, e.y - 60), r[1]) << r[0];
            EXPECT_EQ(s.text_at(e.x - 40, e.y - 45), "Ohm") << r[0];
            EXPECT_EQ(s.text_at(e.x - 40, e.y + 45), r[2]) << r[0];
            EXPECT_EQ(s.text_at(e.x - 40, e.y + 60), "Volt") << r[0];
        }
    }
}

TEST(VoltageDivider, SourceAndFixedResistorAskOnAPlainPress) {
    Session s("voltagebutton");
    s.tap_with("spgt_supply", "9");
    s.tap_with("spgt_resistorsolid", "0.47");
    ASSERT_EQ(s.prompts().size(), 2u);
    // The second string of a prompt is the value offered for editing. It must be the value in
    // force before the answer, here the entry values 12 and 10.
    EXPECT_EQ(s.prompts()[0], std::make_pair(std::string("Voltage/Ausgangsspannung"), std::string("12")));
    EXPECT_EQ(s.prompts()[1], std::make_pair(std::string("Resistance/Widerstandswert"), std::string("10")));
    EXPECT_EQ(s.g().spgt_voltage, 9);
    EXPECT_DOUBLE_EQ(s.g().spgt_widerstand[0], 0.47);
    s.frame();
    EXPECT_EQ(s.text_at(200, 448), "9");
    EXPECT_EQ(s.text_at(200, 463), "Volt");
    // The fixed resistor's readout. 0.47 ohms is shown as 470m, although two decimals could have
    // shown it.
    EXPECT_EQ(s.text_at(280, 260), "470m");
}

// Where a drop from the palette lands: strictly inside a slot's square, and only into a free slot.
TEST(VoltageDivider, PaletteDropsLandOnlyStrictlyInsideAFreeSlot) {
    // A slot reaches 64 to each side of its centre, with the border left out. For slot 1 at (576,
    // 320), the point (513, 257) is 63 away on both axes and counts, while x = 512 or 640 lies on
    // the border and does not.
    struct Case {
        double x, y;
        int slot; // 0: nothing is created
    } cases[] = {
        {576, 320, 1}, {832, 320, 2}, {320, 576, 3}, {576, 576, 4}, {832, 576, 5}, {513, 257, 1}, {639, 383, 1},
        {512, 320, 0}, {640, 320, 0}, {576, 256, 0}, {576, 384, 0}, {384, 576, 0}, {700, 450, 0}, {1152, 320, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Session s("voltagebutton");
        // A rejected drop has no slot, so the stale value goes into entry 1. Entry 0 would change
        // the fixed resistor instead.
        s.g().spgt_widerstand[c.slot ? c.slot : 1] = 99; // stale value of a free slot
        s.drop_from_palette(c.x, c.y);
        if (c.slot == 0) {
            EXPECT_EQ(s.world.count("spgt_resistor"), 0);
            EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{}));
            continue;
        }
        ASSERT_EQ(s.world.count("spgt_resistor"), 1);
        auto& r = s.el("spgt_resistor");
        // The resistor snaps to the centre of the slot: a drop at (513, 257) must end at (576,
        // 320). Its selffeld then names the entry in both arrays that belongs to it.
        EXPECT_EQ(r.x, slot_x[c.slot]);
        EXPECT_EQ(r.y, slot_y[c.slot]);
        EXPECT_EQ(field(r, "selffeld"), c.slot);
        EXPECT_EQ(s.g().spgt_feld[c.slot], 1);
        EXPECT_EQ(s.g().spgt_widerstand[c.slot], 10); // a new resistor is 10 ohms whatever the slot held
    }
}

// Five slots and the fixed resistor make six. The second round drops onto slots that are all in
// use, so it must create nothing. Six times 10 ohms is 60, and 12 V across that gives 0.20 A.
TEST(VoltageDivider, AtMostSixResistors) {
    Session s("voltagebutton");
    for (int i = 1; i <= 5; ++i) s.drop_from_palette(slot_x[i], slot_y[i]);
    EXPECT_EQ(s.world.count("spgt_resistor"), 5);
    for (int i = 1; i <= 5; ++i) s.drop_from_palette(slot_x[i], slot_y[i]);
    EXPECT_EQ(s.world.count("spgt_resistor"), 5);
    EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{0, 1, 1, 1, 1, 1}));
    s.frame();
    EXPECT_EQ(s.text_at(30, 660), "Total resistance/Gesamtwiderstand: 60 Ohm");
    EXPECT_EQ(s.text_at(30, 680), "Current/Strom: 0.20 Ampere");
}

TEST(VoltageDivider, MovingKeepsTheValueAndFreesTheSlot) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[1], slot_y[1]);
    s.drop_from_palette(slot_x[2], slot_y[2]);
    s.long_press(slot_x[1], slot_y[1], "47");

    s.drag(slot_x[1], slot_y[1], slot_x[5], slot_y[5]);
    // The reference is held through the drags below, so these checks follow one and the same
    // element. A move changes its position and selffeld and does not replace it by a new one.
    auto& moved = s.el("spgt_resistor", 1);
    EXPECT_EQ(moved.x, slot_x[5]);
    EXPECT_EQ(moved.y, slot_y[5]);
    EXPECT_EQ(field(moved, "selffeld"), 5);
    // The 47 has gone from entry 1 to entry 5 and entry 1 is 0 again. Value and flag have to move
    // together: a value left behind would still count in the chain, and a flag left behind would
    // block the slot.
    EXPECT_EQ(s.g().spgt_widerstand, (std::array<double, 6>{10, 0, 10, 0, 0, 47}));
    EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{0, 0, 1, 0, 0, 1}));

    // onto its own slot, onto a slot in use, onto nothing: it stays with its value
    for (auto [x, y] : {std::pair{slot_x[5] + 20, slot_y[5]}, std::pair{slot_x[2], slot_y[2]}, std::pair{700.0, 450.0},
                        std::pair{768.0, 576.0}}) {
        // Four ways to end where nothing may change. (852, 576) is still inside slot 5, (832, 320)
        // is taken by the other resistor, (700, 450) is between slots, and x = 768 is exactly the
        // left border of slot 5, 64 from its centre. A status of 0 afterwards shows that the drag
        // has ended.
        s.drag(slot_x[5], slot_y[5], x, y);
        EXPECT_EQ(moved.x, slot_x[5]);
        EXPECT_EQ(field(moved, "selffeld"), 5);
        EXPECT_EQ(field(moved, "status"), 0);
    }
    EXPECT_EQ(s.g().spgt_widerstand, (std::array<double, 6>{10, 0, 10, 0, 0, 47}));
    EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{0, 0, 1, 0, 0, 1}));

    // the freed slot takes a new resistor
    s.drop_from_palette(slot_x[1], slot_y[1]);
    EXPECT_EQ(s.g().spgt_feld[1], 1);
    EXPECT_EQ(s.world.count("spgt_resistor"), 3);
}

TEST(VoltageDivider, TrashRemovesTheResistorAndItsValue) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[4], slot_y[4]);
    s.long_press(slot_x[4], slot_y[4], "110");
    s.frame();
    // 10 and 110 ohms make 120, and 12 V across them gives 0.10 A. The value after the removal is
    // 1.20, so the two texts cannot be confused.
    EXPECT_EQ(s.text_at(30, 680), "Current/Strom: 0.10 Ampere");
    auto& bin = s.el("delete");
    // The drop is 63 off the centre of the trash on both axes. It need not hit the middle, just as
    // with a slot.
    s.drag(slot_x[4], slot_y[4], bin.x + 63, bin.y - 63);
    EXPECT_EQ(s.world.count("spgt_resistor"), 0);
    EXPECT_EQ(s.g().spgt_widerstand[4], 0);
    EXPECT_EQ(s.g().spgt_feld[4], 0);
    // Read straight after the drag, without another frame, so the last frame of the drag must
    // already show the chain without the removed resistor.
    EXPECT_EQ(s.text_at(30, 680), "Current/Strom: 1.20 Ampere");
    s.drop_from_palette(slot_x[4], slot_y[4]);
    EXPECT_EQ(s.world.count("spgt_resistor"), 1);
    // The slot held 110 before. A resistor put there again starts at 10, so the old value does not
    // come back.
    EXPECT_EQ(s.g().spgt_widerstand[4], 10);
}

TEST(VoltageDivider, HeldResistorIsDrawnOnlyAtThePointer) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[1], slot_y[1]);
    s.press(slot_x[1], slot_y[1]);
    s.move(700, 200);
    // Counting the previews, instead of only noting that one was seen, also catches a preview
    // drawn twice in the frame.
    int previews = 0;
    for (auto& op : s.world.canvas().ops()) {
        if (op.type == engine::DrawOp::Type::sprite && op.name == "spgt_resistor_sprite")
            ADD_FAILURE() << "drawn at its slot";
        if (op.type == engine::DrawOp::Type::sprite && op.name == "widerstandsprite2") {
            ++previews;
            EXPECT_EQ(op.x1, 700);
            EXPECT_EQ(op.y1, 200);
            EXPECT_EQ(op.alpha, 0.6);
            EXPECT_EQ(op.angle, 1);
        }
    }
    EXPECT_EQ(previews, 1);
    // The readout at the slot has to vanish together with the sprite, or numbers would stand
    // beside an empty slot while the resistor is held.
    EXPECT_EQ(s.text_at(slot_x[1] - 40, slot_y[1] - 60), "<none>");
    s.release();
}

TEST(VoltageDivider, LongPressEditsOnlyWhenHeldStill) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[3], slot_y[3]);
    auto before = s.prompts().size();

    s.press(slot_x[3], slot_y[3]); // released early
    // Ten frames are too short for the prompt. The 60 frames after the release then show that the
    // press has really ended and does not ripen later.
    s.frames(10);
    s.release();
    s.frames(60);
    EXPECT_EQ(s.prompts().size(), before);

    // held until the prompt: the edit ends the drag, so the release over another slot moves nothing
    s.long_press(slot_x[3], slot_y[3], "33");
    s.press(slot_x[3], slot_y[3]);
    s.answer("44");
    // One prompt has been opened by long_press already, so this loop waits for the second. The
    // wait is written out here because long_press would let go at once, and the test needs the
    // pointer still down after the prompt.
    for (int i = 0; i < 120 && s.prompts().size() == before + 1; ++i) s.frame();
    ASSERT_EQ(s.prompts().size(), before + 2);
    // The offered value is 33, the answer of the first long press, so the edit starts from the
    // stored value and not from the initial 10.
    EXPECT_EQ(s.prompts().back(), std::make_pair(std::string("Resistance/Widerstandswert"), std::string("33")));
    s.move(slot_x[4], slot_y[4]);
    s.release();
    auto& r = s.el("spgt_resistor");
    EXPECT_EQ(field(r, "selffeld"), 3);
    EXPECT_EQ(s.g().spgt_widerstand[3], 44);
    EXPECT_EQ(s.g().spgt_feld[4], 0);
}

// A release that lands on a new slot in the same frame as the jump there leaves the resistor under a pointer that
// is no longer down; its long press must not go on and open a prompt by itself.
TEST(VoltageDivider, MovedResistorDoesNotAskAfterTheRelease) {
    Session s("voltagebutton");
    s.drop_from_palette(slot_x[1], slot_y[1]);
    auto before = s.prompts().size();
    s.press(slot_x[1], slot_y[1]);
    // The position goes straight into the input instead of through move(), so that the jump and
    // the release fall into the same frame.
    s.world.input().move_to(slot_x[2], slot_y[2]);
    s.release();
    EXPECT_EQ(field(s.el("spgt_resistor"), "selffeld"), 2);
    // As many frames as long_press allows for a prompt to open. The changevalue of 0 checked below
    // shows that the resistor itself is no longer waiting either.
    s.frames(120);
    EXPECT_EQ(s.prompts().size(), before);
    EXPECT_EQ(field(s.el("spgt_resistor"), "changevalue"), 0);
}

// The voltages drawn in any frame add up to the source, whatever the chain holds and while values change.
TEST(VoltageDivider, PartialVoltagesAddUpToTheSource) {
    // The fixed seed makes a failing round repeatable. The standard fixes the numbers of mt19937
    // but not how the distributions map them, so another standard library may pick other values.
    std::mt19937 rng(20240611);
    // The range is wide on purpose: 1e15 beside 1e-15 strains the rounding of the sum, and 0 can
    // make the whole chain a short circuit.
    const char* values[] = {"0", "1", "10", "22", "4k7", "1M", "470m", "3.3", "100u", "1e15", "1e-15"};
    std::uniform_int_distribution<int> pick(0, std::size(values) - 1), coin(0, 1);
    for (int round = 0; round < 12; ++round) {
        Session s("voltagebutton");
        s.tap_with("spgt_supply", values[pick(rng)]);
        s.tap_with("spgt_resistorsolid", values[pick(rng)]);
        for (int i = 1; i <= 5; ++i)
            if (coin(rng)) s.drop_from_palette(slot_x[i], slot_y[i]);
        // Adds the drop of the fixed resistor to those of the placed ones until find() returns
        // null. With a total of 0 every drop is 0 and the sum cannot match the source, so that
        // case is checked apart. Otherwise the tolerance grows with the source, and at 0 V the sum
        // must be exactly 0.
        auto check = [&] {
            auto& g = s.g();
            double sum = field(s.el("spgt_resistorsolid"), "spannungsfall");
            int n = 1;
            while (auto* r = s.find("spgt_resistor", n++)) sum += field(*r, "spannungsfall");
            double total = field(s.el("spgt_current"), "gesamtwiderstand");
            if (total == 0)
                EXPECT_EQ(sum, 0);
            else
                EXPECT_NEAR(sum, g.spgt_voltage, 1e-9 * g.spgt_voltage);
        };
        int n = 1;
        // Each placed resistor is edited by hand instead of with long_press, because the sum has
        // to be checked after every single frame of the press. A drop worked out from the old
        // total and a new resistance would show up only in the frame of the change.
        while (auto* r = s.find("spgt_resistor", n++)) {
            double x = r->x, y = r->y;
            s.answer(values[pick(rng)]);
            s.press(x, y);
            auto before = s.prompts().size();
            for (int i = 0; i < 120 && s.prompts().size() == before; ++i) {
                s.frame();
                check(); // also the frame in which the value changed
            }
            s.release();
        }
        s.frame();
        check();
    }
}

// ---------------------------------------------------------------- current divider

TEST(CurrentDivider, EntryResetsOnlyItsOwnEntries) {
    // The voltage divider is used first because both screens share the same arrays. Slots 4 and 5
    // do not exist on the other screen, and slot 1 is a fixed branch there.
    Session s("voltagebutton");
    for (int i : {1, 4, 5}) s.drop_from_palette(slot_x[i], slot_y[i]);
    s.long_press(slot_x[5], slot_y[5], "55");
    s.back();
    s.enter("currentbutton");
    ASSERT_EQ(s.world.screen(), "stromteiler");
    EXPECT_EQ(s.g().spgt_voltage, 12);
    // Entries 0 and 1 are the fixed branches at 10 ohms. The 10 and 55 in entries 4 and 5 are left
    // from the voltage divider, as are its flags for slots 1, 4 and 5 below. Code here must not
    // rely on the arrays being empty outside its own entries.
    EXPECT_EQ(s.g().spgt_widerstand, (std::array<double, 6>{10, 10, 0, 0, 10, 55}));
    EXPECT_EQ(s.g().spgt_feld, (std::array<double, 6>{0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(s.world.text_style(), shell::style_black_input_left());
    for (const char* kind : {"spgt_supply", "strt_resistorsolid1", "strt_resistorsolid2", "strt_resistormenu",
                             "strt_current", "delete", "returnother"})
        EXPECT_EQ(s.world.count(kind), 1) << kind;
    EXPECT_EQ(s.world.count("strt_resistor"), 0);
    s.frame();
    // 10 parallel to 10 is 5 ohms. The values left in entries 4 and 5 must not join in; they would
    // pull the total below 5.
    EXPECT_EQ(s.text_at(30, 650), "Total resistance/Gesamtwiderstand: 5 Ohm");
}

TEST(CurrentDivider, ResultsOfTheBranches) {
    // Works like the voltage divider's table, but the third text of a readout is the branch's
    // current, and the two fixed branches come first.
    struct Case {
        const char* what;
        std::function<void(Session&)> steps;
        const char* total;
        const char* current;
        std::vector<std::array<std::string, 3>> readouts; // element kind#n, resistance text, current text
    } cases[] = {
        {"entry: two branches of 10 ohms",
         [](Session&) {},
         "5",
         "2.40",
         {{"strt_resistorsolid1", "10", "1.20"}, {"strt_resistorsolid2", "10", "1.20"}}},
        {"a third branch",
         [](Session& s) { s.drop_from_palette(branch_x[2], branch_y); },
         "3.33",
         "3.60",
         {{"strt_resistorsolid1", "10", "1.20"},
          {"strt_resistorsolid2", "10", "1.20"},
          {"strt_resistor#1", "10", "1.20"}}},
        {"a fourth branch",
         [](Session& s) {
             // Slot 3 is filled before slot 2, so the result must not depend on the order in which
             // the branches are placed. Four times 10 ohms in parallel is 2.50, and 12 V gives
             // 4.80 A.
             s.drop_from_palette(branch_x[3], branch_y);
             s.drop_from_palette(branch_x[2], branch_y);
         },
         "2.50",
         "4.80",
         {{"strt_resistorsolid1", "10", "1.20"},
          {"strt_resistorsolid2", "10", "1.20"},
          {"strt_resistor#1", "10", "1.20"},
          {"strt_resistor#2", "10", "1.20"}}},
        {"0 and below become 1 ohm",
         [](Session& s) {
             // The lower limit is 1 ohm here and not 0 as in the chain, since a branch of 0 ohms
             // would mean dividing by 0. Three branches of 1 ohm give 0.33 ohms, and 12 A each
             // makes 36 A.
             s.tap_with("strt_resistorsolid1", "0");
             s.tap_with("strt_resistorsolid2", "-5");
             s.drop_from_palette(branch_x[2], branch_y);
             s.long_press(branch_x[2], branch_y, "0");
         },
         "0.33",
         "36",
         {{"strt_resistorsolid1", "1", "12"}, {"strt_resistorsolid2", "1", "12"}, {"strt_resistor#1", "1", "12"}}},
        {"mixed values, prefixes in the readouts only",
         [](Session& s) {
             // 1/30 + 1/1000 + 1/60 is 0.051, so the total is 19.61 ohms and the current 0.61 A.
             // The 1k branch carries 0.012 A, which shows as 0.01 without a prefix because it does
             // not round to 0.00.
             s.tap_with("strt_resistorsolid1", "30");
             s.tap_with("strt_resistorsolid2", "1k");
             s.drop_from_palette(branch_x[3], branch_y);
             s.long_press(branch_x[3], branch_y, "60");
         },
         "19.61",
         "0.61",
         {{"strt_resistorsolid1", "30", "0.40"},
          {"strt_resistorsolid2", "1k", "0.01"},
          {"strt_resistor#1", "60", "0.20"}}},
        {"milliampere branches read with their prefix, not as 0.00",
         [](Session& s) {
             // Each branch carries 12 / 4700 = 0.00255 A. That would round to 0.00, so it is shown
             // as 2.55m. The total of 0.0051 A rounds to 0.01 and therefore gets no prefix.
             s.tap_with("strt_resistorsolid1", "4k7");
             s.tap_with("strt_resistorsolid2", "4k7");
         },
         "2350",
         "0.01", // reads as a number already: kept as it is
         {{"strt_resistorsolid1", "4.70k", "2.55m"}, {"strt_resistorsolid2", "4.70k", "2.55m"}}},
        {"a milliohm total",
         [](Session& s) {
             // Two branches of 2 milliohms make 1 milliohm, and 12 V drives 12000 A through it,
             // 6000 in each. Small values get a prefix, while large currents are written out.
             s.tap_with("strt_resistorsolid1", "2m");
             s.tap_with("strt_resistorsolid2", "2m");
         },
         "1m",
         "12000",
         {{"strt_resistorsolid1", "2m", "6000"}, {"strt_resistorsolid2", "2m", "6000"}}},
        {"0 volts: every current is 0",
         [](Session& s) {
             // The resistance does not depend on the source, so the total stays at 3.33 while
             // every current falls to 0.
             s.drop_from_palette(branch_x[2], branch_y);
             s.tap_with("spgt_supply", "0");
         },
         "3.33",
         "0",
         {{"strt_resistorsolid1", "10", "0"}, {"strt_resistorsolid2", "10", "0"}, {"strt_resistor#1", "10", "0"}}},
        {"a branch on the trash leaves the combination",
         [](Session& s) {
             // The branch left over sits in slot 3 and was created second, yet it is now #1: the
             // number counts the elements present and is not tied to a slot.
             s.drop_from_palette(branch_x[2], branch_y);
             s.drop_from_palette(branch_x[3], branch_y);
             auto& bin = s.el("delete");
             s.drag(branch_x[2], branch_y, bin.x, bin.y);
         },
         "3.33",
         "3.60",
         {{"strt_resistorsolid1", "10", "1.20"},
          {"strt_resistorsolid2", "10", "1.20"},
          {"strt_resistor#1", "10", "1.20"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s("currentbutton");
        c.steps(s);
        s.frame();
        EXPECT_EQ(s.text_at(30, 650), std::string("Total resistance/Gesamtwiderstand: ") + c.total + " Ohm");
        EXPECT_EQ(s.text_at(30, 680), std::string("Total current/Gesamtstrom: ") + c.current + " Ampere");
        // Two fixed branches are added here, where the chain has only one fixed resistor.
        EXPECT_EQ(s.world.count("strt_resistor") + 2, static_cast<int>(c.readouts.size()));
        for (auto& r : c.readouts) {
            auto hash = r[0].find('#');
            auto& e =
                hash == std::string::npos ? s.el(r[0]) : s.el(r[0].substr(0, hash), std::stoi(r[0].substr(hash + 1)));
            // The readouts stand to the right of the branch, and the lower pair starts level with
            // its centre. The chain's readouts have other offsets, so the two tables cannot share
            // these lines.
            EXPECT_EQ(s.text_at(e.x + 40, e.y - 45), r[1]) << r[0];
            EXPECT_EQ(s.text_at(e.x + 40, e.y - 30), "Ohm") << r[0];
            EXPECT_EQ(s.text_at(e.x + 40, e.y), r[2]) << r[0];
            EXPECT_EQ(s.text_at(e.x + 40, e.y + 15), "Ampere") << r[0];
        }
    }
}

TEST(CurrentDivider, FixedBranchesAskOnAPlainPress) {
    Session s("currentbutton");
    s.tap_with("strt_resistorsolid2", "20");
    s.tap_with("spgt_supply", "6");
    ASSERT_EQ(s.prompts().size(), 2u);
    EXPECT_EQ(s.prompts()[0], std::make_pair(std::string("Resistance/Widerstandswert"), std::string("10")));
    EXPECT_EQ(s.prompts()[1], std::make_pair(std::string("Voltage/Ausgangsspannung"), std::string("12")));
    // The second fixed branch is stored in entry 1. 10 parallel to 20 is 6.67 ohms, and 6 V across
    // that gives the 0.90 A checked below.
    EXPECT_EQ(s.g().spgt_widerstand[1], 20);
    s.frame();
    EXPECT_EQ(s.text_at(30, 680), "Total current/Gesamtstrom: 0.90 Ampere");
}

TEST(CurrentDivider, DropsOnlyIntoTheTwoFreeSlots) {
    // The same strict border of 64 applies. (833, 385) is 63 from the centre of slot 2 and (1215,
    // 511) is 63 from that of slot 3, so both count; 832, 960 and 1088 in x and 384 and 512 in y
    // are borders. (576, 320) is a slot on the other screen only.
    struct Case {
        double x, y;
        int slot;
    } cases[] = {{896, 448, 2},  {1152, 448, 3}, {833, 385, 2}, {1215, 511, 3}, {832, 448, 0}, {960, 448, 0},
                 {1088, 448, 0}, {896, 384, 0},  {896, 512, 0}, {640, 448, 0},  {576, 320, 0}, {1024, 448, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Session s("currentbutton");
        s.drop_from_palette(c.x, c.y);
        EXPECT_EQ(s.world.count("strt_resistor"), c.slot ? 1 : 0);
        EXPECT_EQ(s.g().spgt_feld[2], c.slot == 2 ? 1 : 0);
        EXPECT_EQ(s.g().spgt_feld[3], c.slot == 3 ? 1 : 0);
        EXPECT_EQ(s.g().spgt_feld[1], 0); // the voltage divider's slot 1 is not a slot here
    }
    Session s("currentbutton");
    s.drop_from_palette(branch_x[2], branch_y);
    s.drop_from_palette(branch_x[3], branch_y);
    // Slot 3 is in use by now, so this third drop must not add a branch or stack one on top of the
    // other.
    s.drop_from_palette(branch_x[3], branch_y);
    EXPECT_EQ(s.world.count("strt_resistor"), 2);
}

TEST(CurrentDivider, MovingABranchKeepsItsValue) {
    Session s("currentbutton");
    s.drop_from_palette(branch_x[2], branch_y);
    s.long_press(branch_x[2], branch_y, "15");
    s.drag(branch_x[2], branch_y, branch_x[3], branch_y);
    auto& r = s.el("strt_resistor");
    EXPECT_EQ(r.x, branch_x[3]);
    EXPECT_EQ(field(r, "selffeld"), 3);
    // As in the chain, the old entry goes back to 0 and its flag is cleared. A 15 left in entry 2
    // would stand for a branch that is no longer there.
    EXPECT_EQ(s.g().spgt_widerstand[2], 0);
    EXPECT_EQ(s.g().spgt_widerstand[3], 15);
    EXPECT_EQ(s.g().spgt_feld[2], 0);
    EXPECT_EQ(s.g().spgt_feld[3], 1);
    // the voltage divider's slots are not drop places here
    s.drag(branch_x[3], branch_y, slot_x[1], slot_y[1]);
    // The drop point is the centre of slot 1 on the other screen. The branch stays in slot 3, and
    // the flag of slot 1, which this screen does not use, is not set.
    EXPECT_EQ(field(r, "selffeld"), 3);
    EXPECT_EQ(s.g().spgt_feld[1], 0);
}

TEST(CurrentDivider, HeldBranchShowsTheVerticalPreview) {
    Session s("currentbutton");
    // The drag starts at the palette, so the preview has to appear for a branch that does not
    // exist yet. The sprite differs from the widerstandsprite2 of the voltage divider.
    s.press(s.el("strt_resistormenu").x, s.el("strt_resistormenu").y);
    s.move(600, 650);
    bool preview = false;
    for (auto& op : s.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::sprite && op.name == "widerstandsprite" && op.x1 == 600 && op.y1 == 650 &&
            op.alpha == 0.6 && op.angle == 1)
            preview = true;
    EXPECT_TRUE(preview);
    s.release();
}

// The branch currents drawn add up to the total current.
TEST(CurrentDivider, BranchCurrentsAddUpToTheTotal) {
    std::mt19937 rng(7);
    // 0 and -4 are included because they become 1 ohm in a branch. This is why the total
    // resistance can be required to be above 0 in every frame.
    const char* values[] = {"1", "10", "22", "4k7", "1M", "470m", "3.3", "100u", "0", "-4"};
    std::uniform_int_distribution<int> pick(0, std::size(values) - 1), coin(0, 1);
    for (int round = 0; round < 12; ++round) {
        Session s("currentbutton");
        s.tap_with("spgt_supply", values[pick(rng)]);
        s.tap_with("strt_resistorsolid1", values[pick(rng)]);
        s.tap_with("strt_resistorsolid2", values[pick(rng)]);
        // The same global spgt_strom holds the total current on both screens. The tolerance
        // follows its size, so a source of 0 V demands a sum of exactly 0.
        auto check = [&] {
            double sum =
                field(s.el("strt_resistorsolid1"), "selfstrom") + field(s.el("strt_resistorsolid2"), "selfstrom");
            int n = 1;
            while (auto* r = s.find("strt_resistor", n++)) sum += field(*r, "selfstrom");
            EXPECT_NEAR(sum, s.g().spgt_strom, 1e-9 * s.g().spgt_strom);
            EXPECT_GT(field(s.el("strt_current"), "gesamtwiderstand"), 0);
        };
        // Only slots 2 and 3 take a branch here. The press is written out as in the chain's test,
        // so that the sum is checked in each frame up to and including the change.
        for (int i : {2, 3}) {
            if (!coin(rng)) continue;
            s.drop_from_palette(branch_x[i], branch_y);
            s.answer(values[pick(rng)]);
            s.press(branch_x[i], branch_y);
            auto before = s.prompts().size();
            for (int f = 0; f < 120 && s.prompts().size() == before; ++f) {
                s.frame();
                check(); // also the frame in which the value changed
            }
            s.release();
        }
        s.frame();
        check();
    }
}

// ---------------------------------------------------------------- driver scenarios

bool has_line(const std::string& out, const std::string& line) {
    // Looks for a whole line, so that "global spgt_strom 0.2" is not found inside a longer number.
    // The second test covers the first line of the text, which has no line break before it.
    const std::string kept = support::without_boxes(out);
    return kept.find("\n" + line + "\n") != std::string::npos || kept.rfind(line + "\n", 0) == 0;
}

TEST(DividerScenario, VoltageDividerByTouch) {
    // The answer is queued before each press, and 40 frames of holding are enough for the prompt.
    // The last drag moves the 30 ohms from slot 4 to slot 2, which gives the row 10 20 30 in the
    // first dump. The second dump, after the back key, shows the menu.
    auto r = support::run_script(R"(
        tap @menuother
        tap @voltagebutton
        drag @spgt_resistormenu 576 320
        drag @spgt_resistormenu 576 576
        answer 20
        press 576 320
        hold 40
        release
        answer 30
        press 576 576
        hold 40
        release
        drag 576 576 832 320
        dump
        key back
        dump
    )");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "global spgt_widerstand 10 20 30 0 0 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "global spgt_feld 0 1 1 0 0 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "global spgt_strom 0.2")) << r.out;
    EXPECT_TRUE(has_line(r.out, "text 30 660 fnt_input left #000000 \"Total resistance/Gesamtwiderstand: 60 Ohm\""));
    EXPECT_TRUE(has_line(r.out, "text 30 680 fnt_input left #000000 \"Current/Strom: 0.20 Ampere\""));
    // The voltage readout of the moved resistor, at 832 - 40 and 320 + 45. 30 ohms at 0.2 A give 6
    // V, so the readout has followed it to slot 2.
    EXPECT_TRUE(has_line(r.out, "text 792 365 fnt_input left #000000 \"6\"")) << r.out;
    EXPECT_TRUE(has_line(r.out, "screen menu_other"));
}

TEST(DividerScenario, CurrentDividerByTouch) {
    // The first dump shows four branches of 10 ohms and 4.80 A. Then slot 3 is emptied and the
    // first fixed branch is answered with 0, and the second dump shows the result. Both dumps are
    // in one output, so each expected line has to be one that only the intended dump can hold.
    auto r = support::run_script(R"(
        tap @menuother
        tap @currentbutton
        drag @strt_resistormenu 896 448
        drag @strt_resistormenu 1152 448
        dump
        drag 1152 448 @delete
        answer 0
        tap @strt_resistorsolid1
        dump
    )");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "text 30 680 fnt_input left #000000 \"Total current/Gesamtstrom: 4.80 Ampere\""));
    // The answer 0 was stored as 1, and entry 3 went back to 0 when its branch was dropped on the
    // trash.
    EXPECT_TRUE(has_line(r.out, "global spgt_widerstand 1 10 10 0 0 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "global spgt_feld 0 0 1 0 0 0")) << r.out;
    // 1 || 10 || 10 = 0.83 ohms, 14.4 A
    EXPECT_TRUE(has_line(r.out, "text 30 650 fnt_input left #000000 \"Total resistance/Gesamtwiderstand: 0.83 Ohm\""));
    EXPECT_TRUE(has_line(r.out, "text 30 680 fnt_input left #000000 \"Total current/Gesamtstrom: 14.40 Ampere\""));
    // The current of the first fixed branch, 40 to the right of its centre: 12 V across 1 ohm is
    // 12 A.
    EXPECT_TRUE(has_line(r.out, "text 424 448 fnt_input left #000000 \"12\"")) << r.out;
}

} // namespace
