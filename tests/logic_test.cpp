// The logic simulator: entry reset, palette, slots, wiring, moving, removal, cut tool, value rules, edge detectors,
// flip-flops and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "driver/runner.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "share/link.h"
#include "share/tools.h"
#include "shell/shared.h"
#include "support/readers.h"

namespace {

using logic::LogicObject;

// Wires that carry 1 are expected in this colour and wires that carry 0 in black.
constexpr engine::Colour red = engine::signal_red;

// The simulator entered through its menu button, acted on as a learner does.
struct Sim {
    // The harness member is built before the constructor body runs, so the menu already stands
    // when the click on its logic entry opens the simulator.
    test::Harness h{"menu"};
    Sim() { h.click(640, 300); } // menu_logic
    logic::Globals& g() { return logic::globals(h.world); }
    // The strip's scroll offset: 0 at the start, going negative as later items come into view,
    // down to -1620. Returned by reference so that tests can set an exact offset the wheel's
    // 40-pixel notches would miss.
    double& slidebar_pos() { return shell::shared(h.world).slidebar_pos; }

    // Scrolls the strip with the wheel until the kind's item shows, then drags it down to (x, y).
    LogicObject* place(const char* kind, double x, double y) {
        // The kind's strip value is the item's x at scroll offset 0, so the item stands at strip
        // plus offset.
        const logic::Kind* k = logic::find_kind(kind);
        h.wheel(100); // back to the start
        // An item shows up to x = 736 and a notch scrolls by 40, so the division is rounded up.
        // The rising-edge and other late items need many notches: for the falling-edge item, strip
        // 2272, (2272 - 736) / 40 = 38.4 gives 39 notches, offset -1560 and x = 712.
        int steps = k->strip > 736 ? static_cast<int>(std::ceil((k->strip - 736) / 40)) : 0;
        if (steps) h.wheel(-steps);
        auto* item = h.find(k->menu);
        double ix = item->x;
        // A shown item stands at y = 96 and a hidden one at -300. A failure here means the scroll
        // sum above no longer brings the item into view, so the press below would miss it.
        EXPECT_EQ(item->y, 96) << kind;
        // A refused drop is recognised by the element count staying the same, so the count has to
        // be taken before the press.
        std::size_t before = h.world.elements().size();
        h.press(ix, 96);
        // The pointer goes straight down out of the strip first. A sideways drag that starts on
        // the strip scrolls it and places nothing, so heading directly for a distant x could lose
        // the item.
        h.move(ix, 300);
        h.move(x, y);
        h.release();
        if (h.world.elements().size() == before) return nullptr;
        // A new part is the last element of the world. If the last element is something other than
        // a part, the cast gives nullptr, which callers read as a refused drop.
        return dynamic_cast<LogicObject*>(h.world.elements().back().get());
    }
    // Drags from (x1, y1) to (x2, y2) and releases there.
    void drag(double x1, double y1, double x2, double y2) { h.drag(x1, y1, x2, y2, 4); }
    // Wires: from the output pin zone of `from` into the upper (input 1) or lower (input 2) half of `to`.
    void wire_out(const LogicObject* from, const LogicObject* to, int input) {
        // The drag starts 50 right of the source's centre, inside its output zone, and ends 30
        // above or below the target's centre. The sign picks the input; on the centre line itself
        // no input is chosen. A part with one input takes the wire on input 1 for either half.
        drag(from->x + 50, from->y, to->x, to->y + (input == 1 ? -30 : 30));
    }
    // Holds the pointer on (x, y) for 40 frames, past the long press's edit moment, then lets go.
    void long_press(double x, double y) {
        // The edit moment comes 30 frames after the press, so 40 frames pass it with room to spare
        // while a second toggle does not follow during the same hold.
        h.press(x, y);
        for (int i = 0; i < 40; ++i) h.frame();
        h.release();
    }
    void toggle(const LogicObject* input) { long_press(input->x, input->y); }
    // This and the next accessors index the simulator's tables by the part's slot. Slots run from
    // 1 to 36, and a 0 read from an input or output table means that nothing is connected.
    double value(const LogicObject* e) { return g().logicobjectvalue[static_cast<int>(e->selfindex)]; }
    double in1(const LogicObject* e) { return g().logicobjectinput1[static_cast<int>(e->selfindex)]; }
    double in2(const LogicObject* e) { return g().logicobjectinput2[static_cast<int>(e->selfindex)]; }
    double out1(const LogicObject* e) { return g().logicobjectoutput1[static_cast<int>(e->selfindex)]; }
    int count() { return static_cast<int>(g().numberlogicobjects); }
    // Collects the lines of width 3 from the last drawn frame: the wires, and also the line of a
    // wire still being dragged. Tests that expect an exact number rely on no drag being open, or
    // on just that one.
    std::vector<engine::DrawOp> lines() {
        std::vector<engine::DrawOp> out;
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::line && op.width == 3) out.push_back(op);
        return out;
    }
};

// The slot stays a double because the tables hold doubles, so it compares directly with an entry
// of an input or output table.
double slot(const LogicObject* e) { return e->selfindex; }

// ---- entry, palette, slots ----

TEST(LogicEntry, MenuButtonClearsEverythingAndOpensAnEmptyScreen) {
    // Fills the tables with two wired parts and sets the scroll offset, text colour, changevalue
    // and both connection fields to values other than their defaults. Leaving and entering again
    // must then reset the lot; without the dirtying, a reset that did nothing would pass as well.
    Sim s;
    ASSERT_EQ(s.h.world.screen(), "easylogic");
    auto* a = s.place("and_object", 400, 400);
    auto* i = s.place("eingang_object", 200, 400);
    s.wire_out(i, a, 1);
    s.slidebar_pos() = -500;
    s.h.world.text_style().colour = red;
    shell::shared(s.h.world).changevalue = 2;
    s.g().connection = 3;
    s.g().connection2 = 1;
    s.h.click(1216, 96); // returnmenu
    ASSERT_EQ(s.h.world.screen(), "menu");
    s.h.click(640, 300);
    ASSERT_EQ(s.h.world.screen(), "easylogic");
    auto& g = s.g();
    // Covers whole tables, slot 0 included, so a leftover value in a slot that no part holds any
    // more is caught too.
    for (auto* t : {&g.logicobject, &g.logicobjectinput1, &g.logicobjectinput2, &g.logicobjectoutput1,
                    &g.logicobjectvalue, &g.logicobjectx, &g.logicobjecty})
        for (double v : *t) EXPECT_EQ(v, 0);
    EXPECT_EQ(g.numberlogicobjects, 0);
    EXPECT_EQ(g.connection, 0);
    EXPECT_EQ(g.connection2, 0);
    EXPECT_EQ(s.slidebar_pos(), 0);
    EXPECT_EQ(shell::shared(s.h.world).changevalue, 0);
    EXPECT_EQ(s.h.world.text_style().colour, engine::black);
    EXPECT_EQ(s.h.world.count("and_object"), 0);
    // The parts are gone after entry, but the palette has to be there once: one item for each
    // kind, plus the trash and the cut tool.
    for (auto& k : logic::kinds()) EXPECT_EQ(s.h.world.count(k.menu), 1) << k.menu;
    EXPECT_EQ(s.h.world.count("delete"), 1);
    EXPECT_EQ(s.h.world.count("cut_logic"), 1);
}

TEST(LogicPalette, ItemsShownAtTheStartAndAtTheLowerBound) {
    Sim s;
    auto shown = [&](const char* kind) { return s.h.find(kind)->y == 96; };
    for (const char* k : {"and_menu", "or_menu", "not_menu", "xor_menu"}) EXPECT_TRUE(shown(k)) << k;
    EXPECT_FALSE(shown("nand_menu"));
    // 100 notches ask for 4000 pixels, far past the end, so the offset stops at its lower bound of
    // -1620.
    s.h.wheel(-100);
    EXPECT_EQ(s.slidebar_pos(), -1620);
    for (const char* k : {"rs_menu", "sr_menu", "posflanke_menu", "negflanke_menu"}) EXPECT_TRUE(shown(k)) << k;
    EXPECT_FALSE(shown("aquivalenz_menu"));
    // At the lower bound the last item has x = 2272 - 1620 = 652, inside the shown range that ends
    // at 736.
    EXPECT_EQ(s.h.find("negflanke_menu")->x, 652);
    EXPECT_EQ(s.h.find("aquivalenz_menu")->y, -300);
}

// Offsets are chosen to put an item exactly on a bound and one pixel past it. The AND item has
// strip 192, so -64 gives 128 and is shown while -65 gives 127 and is hidden; the NOR item has
// strip 992, so -256 gives 736 and is shown while -255 gives 737 and is hidden.
TEST(LogicPalette, ItemShownFrom128To736Inclusive) {
    Sim s;
    struct Case {
        const char* item;
        double pos, x;
        bool shown;
    } cases[] = {{"and_menu", -64, 128, true},
                 {"and_menu", -65, 127, false},
                 {"nor_menu", -256, 736, true},
                 {"nor_menu", -255, 737, false},
                 {"nor_menu", -257, 735, true}};
    for (auto& c : cases) {
        s.slidebar_pos() = c.pos;
        // The offset is written directly, so a frame has to run before the items take up their new
        // x and y.
        s.h.frame();
        auto* item = s.h.find(c.item);
        EXPECT_EQ(item->x, c.x);
        EXPECT_EQ(item->y, c.shown ? 96 : -300) << c.item << " at " << c.x;
    }
}

TEST(LogicPalette, DropRulesAtTheWorkAreaEdgeAndBesideAnElement) {
    Sim s;
    // The work area begins at y = 256 inclusive: 255 is refused and 256 is accepted.
    EXPECT_EQ(s.place("and_object", 400, 255), nullptr);
    EXPECT_EQ(s.place("and_object", 400, 200), nullptr);
    auto* a = s.place("and_object", 400, 256);
    ASSERT_NE(a, nullptr);
    // A part's box reaches 64 to each side with its border free. From the centre at 400, x = 463
    // is 63 away and blocked, while 464 lies on the border and is allowed.
    EXPECT_EQ(s.place("or_object", 463, 256), nullptr); // inside the box of the AND gate
    EXPECT_NE(s.place("or_object", 464, 256), nullptr);
    EXPECT_EQ(s.count(), 2);
}

// A pointer between pixels (a finger, a scaled window) places and moves a part on the nearest whole pixel, and the
// drop rules still see the pointer where it is.
TEST(LogicPalette, PartsStandOnWholePixels) {
    Sim s;
    auto* a = s.place("and_object", 400.37, 300.62);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 400);
    EXPECT_EQ(a->y, 301);
    // The pointer is 63.6 from the AND gate's centre and so inside its box, whereas the rounded
    // place, 464, would be free. Refusal shows that the check uses the pointer before rounding.
    EXPECT_EQ(s.place("or_object", 463.6, 300), nullptr); // inside the AND gate's box, though 464 is not
    // Halves round up and smaller fractions down: 700.5 becomes 701 and 500.49 becomes 500.
    s.drag(400, 301, 700.5, 500.49);
    EXPECT_EQ(a->x, 701);
    EXPECT_EQ(a->y, 500);
}

TEST(LogicPalette, PressOnTheBorderOfTheItemsSquareDoesNotPickIt) {
    Sim s;
    auto* item = dynamic_cast<logic::PaletteItem*>(s.h.find("and_menu"));
    // The item's square reaches 64 from its centre at 192, border excluded: x = 128 picks nothing,
    // x = 129 sets status to 1, and release brings it back to 0.
    s.h.press(192 - 64, 96);
    EXPECT_EQ(item->status, 0);
    s.h.release();
    s.h.press(192 - 63, 96);
    EXPECT_EQ(item->status, 1);
    s.h.release();
    EXPECT_EQ(item->status, 0);
}

TEST(LogicPalette, SidewaysDragScrollsAndPlacesNothing) {
    Sim s;
    // Ten notches of 40 give -400. The drag of 200 pixels to the right then moves the strip one to
    // one, to -200; from offset 0 there would be nothing to scroll back to.
    s.h.wheel(-10); // -400: room to scroll back
    s.h.drag(400, 96, 600, 96, 4);
    EXPECT_EQ(s.slidebar_pos(), -200);
    EXPECT_EQ(s.count(), 0);
}

// A preview is told from the palette's own picture of the same sprite by its alpha of 0.6 and
// angle of 1.
TEST(LogicPalette, PreviewFollowsThePointerOutsideTheStripOnly) {
    Sim s;
    auto previews = [&] {
        int n = 0;
        for (auto& op : s.h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::sprite && op.name == "andsprite1" && op.alpha == 0.6 && op.angle == 1)
                ++n;
        return n;
    };
    s.h.press(192, 96);
    s.h.move(192, 150);
    EXPECT_EQ(previews(), 0);
    // At y = 230 the pointer has left the strip but is still above 256, so the preview shows
    // although a release here places nothing.
    s.h.move(300, 230); // between the strip and the work area
    EXPECT_EQ(previews(), 1);
    s.h.release();
    EXPECT_EQ(previews(), 0);
    EXPECT_EQ(s.count(), 0);
}

// The 36 parts stand in nine columns and four rows, 130 apart, so that the boxes, 64 to each side,
// do not block one another. Since nothing has been removed yet, slots are handed out as 1, 2, 3
// and so on in the order of placing.
TEST(LogicSlots, CapOf36AndLowestFreeSlotReused) {
    Sim s;
    std::vector<LogicObject*> placed;
    for (int i = 0; i < 36; ++i) {
        auto* e = s.place("not_object", 90 + 130 * (i % 9), 300 + 130 * (i / 9));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(slot(e), i + 1);
        placed.push_back(e);
    }
    EXPECT_EQ(s.count(), 36);
    EXPECT_EQ(s.place("and_object", 700, 270), nullptr); // no room: the cap
    // slots 3 and 5 go; the next two elements take 3, then 5, wherever they are dropped
    double x3 = placed[2]->x, x5 = placed[4]->x;
    // Drags the parts at x = 350 and x = 610, which hold slots 3 and 5, onto the trash at (944,
    // 96).
    for (double x : {x3, x5}) s.drag(x, 300, 944, 96);
    EXPECT_EQ(s.count(), 34);
    EXPECT_EQ(s.g().logicobject[3], 0);
    // The first new part goes where slot 5's part stood and still gets slot 3, so the slot follows
    // from the lowest free number and not from the position.
    auto* first = s.place("or_object", x5, 300);
    auto* second = s.place("and_object", x3, 300);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(slot(first), 3);
    EXPECT_EQ(slot(second), 5);
    EXPECT_EQ(s.count(), 36);
    int taken = 0;
    // Counts the marked slots one by one, since the counter alone would not show two parts sharing
    // a slot and leaving another empty.
    for (int k = 1; k <= 36; ++k) taken += s.g().logicobject[k] == 1;
    EXPECT_EQ(taken, 36);
}

// Parts are created straight in the world, past the palette and its drop checks, so the limit in
// the part itself is what holds. The 37th is not kept, and entry 0 stays 0 because 0 stands for no
// connection.
TEST(LogicSlots, ElementMadeBeyondTheCapTakesNoSlot) {
    test::Harness h("easylogic");
    auto& kind = *logic::find_kind("and_object");
    for (int i = 0; i < 37; ++i) h.world.create<LogicObject>(300, 300, kind);
    auto& g = logic::globals(h.world);
    EXPECT_EQ(g.numberlogicobjects, 36);
    EXPECT_EQ(g.logicobject[0], 0);
    EXPECT_EQ(h.world.count("and_object"), 36);
}

// ---- value rules ----

// A gate of the kind fed by two input elements whose values are set directly; -1 leaves an input unconnected.
double evaluate(const char* kind, int a, int b) {
    // In a fresh world the two sources take slots 1 and 2 and the gate slot 3. The value writes
    // below use 1 and 2 as fixed indexes, so the order of creation must not change.
    test::Harness h("easylogic");
    auto& src = *logic::find_kind("eingang_object");
    auto& e1 = h.world.create<LogicObject>(300, 300, src);
    auto& e2 = h.world.create<LogicObject>(300, 500, src);
    auto& gate = h.world.create<LogicObject>(600, 400, *logic::find_kind(kind));
    auto& g = logic::globals(h.world);
    int k = static_cast<int>(gate.selfindex);
    // The comma joins both assignments under the one condition: at -1 neither the input entry nor
    // the source's value is written, and the input entry stays 0, unconnected.
    if (a >= 0) g.logicobjectinput1[k] = e1.selfindex, g.logicobjectvalue[1] = a;
    if (b >= 0) g.logicobjectinput2[k] = e2.selfindex, g.logicobjectvalue[2] = b;
    // One frame is enough, because the sources' values are already in the table when the gate
    // works out its own.
    h.frame();
    return g.logicobjectvalue[k];
}

// An unconnected input counts as 0, which ties the last three columns to the table: nothing
// connected equals the row 00, input 1 alone equals 10 and input 2 alone equals 01. The
// implication, for example, gives 1, 0 and 1 there, the same as its out[0], out[2] and out[1].
TEST(LogicRules, TruthTablesAndUnconnectedInputs) {
    // -1: the input is left unconnected
    struct Row {
        const char* kind;
        int out[4]; // a b = 00 01 10 11
        int none;   // nothing connected
        int a_only; // input 1 at 1, input 2 unconnected
        int b_only; // input 2 at 1, input 1 unconnected
    } rows[] = {
        {"and_object", {0, 0, 0, 1}, 0, 0, 0},        {"or_object", {0, 1, 1, 1}, 0, 1, 1},
        {"xor_object", {0, 1, 1, 0}, 0, 1, 1},        {"nand_object", {1, 1, 1, 0}, 1, 1, 1},
        {"nor_object", {1, 0, 0, 0}, 1, 0, 0},        {"implikation_object", {1, 1, 0, 1}, 1, 0, 1},
        {"aquivalenz_object", {1, 0, 0, 1}, 1, 0, 0},
    };
    for (auto& r : rows) {
        // The counter's high bit is input 1 and its low bit input 2: ab = 2 means a = 1 and b = 0.
        for (int ab = 0; ab < 4; ++ab)
            EXPECT_EQ(evaluate(r.kind, ab >> 1, ab & 1), r.out[ab])
                << r.kind << " a=" << (ab >> 1) << " b=" << (ab & 1);
        EXPECT_EQ(evaluate(r.kind, -1, -1), r.none) << r.kind;
        EXPECT_EQ(evaluate(r.kind, 1, -1), r.a_only) << r.kind;
        EXPECT_EQ(evaluate(r.kind, -1, 1), r.b_only) << r.kind;
    }
    // one-input kinds: input 1 only (their tidy moves a wire on input 2 onto input 1)
    struct Single {
        const char* kind;
        int a, out;
    } singles[] = {{"not_object", -1, 1},     {"not_object", 0, 1},     {"not_object", 1, 0},
                   {"ausgang_object", -1, 0}, {"ausgang_object", 0, 0}, {"ausgang_object", 1, 1}};
    for (auto& c : singles) EXPECT_EQ(evaluate(c.kind, c.a, -1), c.out) << c.kind << " a=" << c.a;
}

TEST(LogicRules, AndThroughTheScreenRedWireAndToggleTurnsItBlack) {
    Sim s;
    auto* i1 = s.place("eingang_object", 150, 320);
    auto* i2 = s.place("eingang_object", 150, 520);
    auto* a = s.place("and_object", 450, 420);
    auto* o = s.place("ausgang_object", 750, 420);
    s.wire_out(i1, a, 1);
    s.wire_out(i2, a, 2);
    s.wire_out(a, o, 1);
    EXPECT_EQ(s.in1(o), slot(a));
    s.toggle(i1);
    s.toggle(i2);
    s.h.frame();
    EXPECT_EQ(s.value(o), 1);
    // Finds the wire by its start, the single input pin at (-50, -2) from the lamp's centre. A
    // wire is drawn from the fed input back to the source, so its x2 and y2 are the source's
    // output pin at (+50, -3).
    auto wire_into = [&](const LogicObject* e) {
        for (auto& l : s.lines())
            if (l.x1 == e->x - 50 && l.y1 == e->y - 2) return l;
        return engine::DrawOp{};
    };
    EXPECT_EQ(wire_into(o).colour, red);
    EXPECT_EQ(wire_into(o).x2, a->x + 50);
    EXPECT_EQ(wire_into(o).y2, a->y - 3);
    // With the second switch back at 0 the AND gives 0, so the lamp's wire has to change colour
    // although neither of its ends has moved.
    s.toggle(i2);
    s.h.frame();
    EXPECT_EQ(s.value(o), 0);
    EXPECT_EQ(wire_into(o).colour, engine::black);
}

// ---- wiring ----

TEST(LogicWiring, InputDragWiresAndReplaces) {
    Sim s;
    auto* a = s.place("and_object", 600, 400);
    auto* i1 = s.place("eingang_object", 300, 300);
    auto* i2 = s.place("eingang_object", 300, 600);
    // A drag may also begin at an input: 50 left and 30 above the centre is the upper input zone,
    // and the part under the release becomes the source. A later drag from the same input replaces
    // that source.
    s.drag(a->x - 50, a->y - 30, i1->x, i1->y);
    EXPECT_EQ(s.in1(a), slot(i1));
    EXPECT_EQ(s.out1(i1), slot(a));
    s.drag(a->x - 50, a->y - 30, i2->x, i2->y);
    EXPECT_EQ(s.in1(a), slot(i2));
    EXPECT_EQ(s.out1(i1), slot(a)); // the old source keeps naming it, which nothing reads
    s.drag(a->x - 50, a->y + 30, i1->x, i1->y);
    EXPECT_EQ(s.in2(a), slot(i1));
    // The pending connection and the gate's drawing mode have to return to 0 after a drop, or the
    // next press would find a wire still in progress.
    EXPECT_EQ(s.g().connection, 0);
    EXPECT_EQ(a->drawmode, 0);
}

// The drops use the extremes of the halves: one pixel above the centre already means input 1, and
// 63 below, just inside the box, still means input 2. A drop exactly on the centre belongs to
// neither.
TEST(LogicWiring, OutputDropChoosesTheInputByHalfAndNothingOnTheCentreLine) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* a = s.place("or_object", 600, 400);
    s.drag(i->x + 50, i->y, a->x + 10, a->y - 1);
    EXPECT_EQ(s.in1(a), slot(i));
    EXPECT_EQ(s.in2(a), 0);
    s.drag(i->x + 50, i->y, a->x - 20, a->y + 63);
    EXPECT_EQ(s.in2(a), slot(i));
    auto* b = s.place("or_object", 600, 650);
    s.drag(i->x + 50, i->y, b->x, b->y);
    EXPECT_EQ(s.in1(b), 0);
    EXPECT_EQ(s.in2(b), 0);
    EXPECT_EQ(s.out1(i), slot(a)); // a centre-line drop records nothing either
}

TEST(LogicWiring, FanOutAndOverlappingBoxes) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 600);
    auto* a = s.place("and_object", 500, 400);
    auto* b = s.place("and_object", 580, 400); // boxes overlap between x = 516 and 564
    // The point (540, 380) lies in both boxes, 40 from either centre, and in the upper half of
    // both, so a single drag wires input 1 of the two gates.
    s.drag(i->x + 50, i->y, 540, 380);
    EXPECT_EQ(s.in1(a), slot(i));
    EXPECT_EQ(s.in1(b), slot(i));
    // The output table has one entry for each slot, so with several targets it names the last one
    // written. The wires themselves are kept in the targets' input tables.
    EXPECT_EQ(s.out1(i), slot(b)); // only the latest target
    // from an input onto the overlap: the highest slot wins
    auto* c = s.place("or_object", 900, 600);
    s.drag(c->x - 50, c->y + 30, 540, 420);
    EXPECT_EQ(s.in2(c), slot(b));
}

// Three drags that must leave no wire: from the output onto the gate's own body, from an input
// onto its own body, and from an input to a point where no part stands.
TEST(LogicWiring, NoWireToItselfAndNoneIntoEmptySpace) {
    Sim s;
    auto* a = s.place("and_object", 500, 400);
    s.drag(a->x + 50, a->y, a->x, a->y - 20);
    s.drag(a->x - 50, a->y - 30, a->x + 10, a->y + 20);
    s.drag(a->x - 50, a->y - 30, 900, 650);
    EXPECT_EQ(s.in1(a), 0);
    EXPECT_EQ(s.in2(a), 0);
    EXPECT_EQ(s.out1(a), 0);
}

TEST(LogicWiring, OneInputKindsTakeTheLowerHalfOnTheirInput) {
    Sim s;
    auto* i1 = s.place("eingang_object", 200, 300);
    auto* i2 = s.place("eingang_object", 200, 600);
    auto* n = s.place("not_object", 600, 450);
    s.drag(i1->x + 50, i1->y, n->x, n->y + 30);
    EXPECT_EQ(s.in1(n), slot(i1));
    EXPECT_EQ(s.in2(n), 0);
    s.drag(n->x - 50, n->y + 20, i2->x, i2->y); // dragged from the lower half of its input side
    EXPECT_EQ(s.in1(n), slot(i2));
    EXPECT_EQ(s.in2(n), 0);
}

// A wire from an output goes only into an input the target has, the rule a link is read by: none into a switch,
// the one input of a NOT or a lamp wherever on its input side it ends; so what was wired can be shared and opened.
TEST(LogicWiring, AWireFromAnOutputTakesOnlyAnInputTheTargetHas) {
    struct Case {
        const char* target;
        int half; // -1 upper, +1 lower
        bool in1, in2;
    } cases[] = {
        {"eingang_object", -1, false, false}, {"eingang_object", 1, false, false},  {"not_object", 1, true, false},
        {"ausgang_object", 1, true, false},   {"posflanke_object", 1, true, false}, {"and_object", 1, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.half < 0 ? " upper" : " lower"));
        Sim s;
        auto* a = s.place("and_object", 300, 450);
        auto* t = s.place(c.target, 650, 450);
        // The drop lies 20 left of the centre, on the input side, and half times 30 moves it into
        // the upper or lower half.
        s.drag(a->x + 50, a->y, t->x - 20, t->y + 30 * c.half);
        EXPECT_EQ(s.in1(t), c.in1 ? slot(a) : 0);
        EXPECT_EQ(s.in2(t), c.in2 ? slot(a) : 0);
        // Sends the wired circuit through the link's encoder and decoder. The decoder's rules on
        // inputs must agree with those of the drag, otherwise a circuit built on the screen could
        // not be opened from its own link.
        auto link = share::encode(*share::read(s.h.world));
        EXPECT_EQ(share::decode(s.h.world, link).error, share::Error::none) << link;
    }
}

TEST(LogicWiring, OutputElementKeepsNoWireTakenFromIt) {
    Sim s;
    auto* o = s.place("ausgang_object", 300, 400);
    auto* a = s.place("and_object", 600, 400);
    auto* i = s.place("eingang_object", 300, 650);
    // A lamp has no output, so a drag from a gate's input that ends on it finds no source and
    // leaves the input at 0.
    s.drag(a->x - 50, a->y - 30, o->x, o->y);
    EXPECT_EQ(s.in1(a), 0);
    s.drag(o->x + 50, o->y, a->x, a->y - 30); // it has no output pin: starts nothing
    EXPECT_EQ(s.in1(a), 0);
    s.drag(o->x - 50, o->y + 10, i->x, i->y); // the whole input side is its input
    EXPECT_EQ(s.in1(o), slot(i));
}

// The zones leave out their borders. For the AND these presses are at 40 left, at 35 right and on
// the line between its two inputs; the last is on the input side of a switch, which has no input.
// None may begin a wire, and none may begin a move either, hence the checks on the press status.
TEST(LogicWiring, PressesOnZoneBordersStartNothing) {
    Sim s;
    auto* a = s.place("and_object", 500, 400);
    auto* i = s.place("eingang_object", 800, 400);
    for (auto [px, py] :
         {std::pair{a->x - 40, a->y - 10}, {a->x + 35, a->y}, {a->x - 50, a->y}, std::pair{i->x - 50, i->y - 20}}) {
        s.h.press(px, py);
        EXPECT_EQ(s.g().connection, 0) << px << "," << py;
        EXPECT_EQ(a->press.status, 0);
        EXPECT_EQ(i->press.status, 0);
        s.h.release();
    }
    EXPECT_EQ(a->x, 500);
}

// The line starts at the drawn pin and not at the point pressed: a press at (-50, -30) on the AND
// draws from (-55, -35). The NOT, pressed in its lower half, draws from its one pin at (-50, -2).
TEST(LogicWiring, PendingDragDrawsABlackLineFromItsPin) {
    Sim s;
    auto* a = s.place("and_object", 500, 400);
    auto* n = s.place("not_object", 800, 400);
    struct Case {
        LogicObject* e;
        double px, py, pin_x, pin_y;
    } cases[] = {{a, -50, -30, -55, -35}, {a, -50, 30, -55, 35}, {a, 50, 0, 50, -3}, {n, -50, 30, -50, -2}};
    for (auto& c : cases) {
        s.h.press(c.e->x + c.px, c.e->y + c.py);
        // The pointer goes to an empty spot, so the release makes no wire and the next case again
        // finds a single line at most.
        s.h.move(700, 650);
        auto l = s.lines();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].colour, engine::black);
        EXPECT_EQ(l[0].x1, c.e->x + c.pin_x);
        EXPECT_EQ(l[0].y1, c.e->y + c.pin_y);
        EXPECT_EQ(l[0].x2, 700);
        EXPECT_EQ(l[0].y2, 650);
        s.h.release();
        EXPECT_TRUE(s.lines().empty());
    }
}

// ---- moving, removal, cut ----

TEST(LogicMove, TapAndDragMoveTheCentreUnlessBlocked) {
    Sim s;
    auto* a = s.place("and_object", 500, 400);
    auto* b = s.place("or_object", 800, 400);
    // A tap on a part away from its centre moves the centre to the tapped point, here by 20 and
    // 30.
    s.h.tap(a->x + 20, a->y + 30);
    EXPECT_EQ(a->x, 520);
    EXPECT_EQ(a->y, 430);
    s.drag(a->x, a->y, 600, 600);
    EXPECT_EQ(a->x, 600);
    EXPECT_EQ(a->y, 600);
    // The target is 60 from the centre of b, within its 64, so the part stays where it was; the
    // drop rules for moving are those for placing.
    s.drag(a->x, a->y, b->x + 60, b->y); // in the box of b: stays
    EXPECT_EQ(a->x, 600);
    s.drag(a->x, a->y, 600, 255); // above the work area: stays
    EXPECT_EQ(a->y, 600);
    EXPECT_EQ(a->press.status, 0);
}

TEST(LogicMove, DraggedElementIsDrawnOnlyAtThePointerAndWiresFollow) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* a = s.place("and_object", 500, 400);
    s.wire_out(i, a, 1);
    s.h.press(a->x, a->y);
    s.h.move(700, 600);
    int at_place = 0, at_pointer = 0;
    // Counts the gate's sprite at its old place and at the pointer apart, because a held part must
    // not be drawn in both. The palette's picture of the same gate matches neither position.
    for (auto& op : s.h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::sprite && op.name == "andsprite1") {
            if (op.x1 == 500 && op.y1 == 400) ++at_place;
            if (op.x1 == 700 && op.y1 == 600 && op.alpha == 0.6 && op.angle == 1) ++at_pointer;
        }
    EXPECT_EQ(at_place, 0);
    EXPECT_EQ(at_pointer, 1);
    s.h.release();
    auto l = s.lines();
    ASSERT_EQ(l.size(), 1u);
    // After the move the wire ends at the upper input pin of the new place, 55 left of and 35
    // above (700, 600).
    EXPECT_EQ(l[0].x1, 700 - 55);
    EXPECT_EQ(l[0].y1, 600 - 35);
    // moving the source: its wires follow once its step has published the new place
    s.drag(i->x, i->y, 200, 650);
    s.h.frame();
    l = s.lines();
    EXPECT_EQ(l[0].x2, 250);
    EXPECT_EQ(l[0].y2, 647);
}

TEST(LogicRemove, TrashClearsEveryWireOfTheElementAndFreesItsSlot) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* a = s.place("and_object", 500, 400);
    auto* n = s.place("not_object", 800, 400);
    auto* o = s.place("ausgang_object", 800, 650);
    s.wire_out(i, a, 1);
    s.wire_out(i, a, 2);
    s.wire_out(a, n, 1);
    s.wire_out(i, o, 1);
    int ka = static_cast<int>(slot(a));
    // The drop is 60 off the trash's centre in both directions, still within its box, so the whole
    // area takes a part and not just the middle.
    s.drag(a->x, a->y, 944 + 60, 96 - 60);
    EXPECT_EQ(s.h.world.count("and_object"), 0);
    EXPECT_EQ(s.count(), 3);
    auto& g = s.g();
    // A slot number that stayed in some table would wire the next part given this slot to old
    // neighbours, so the inputs and outputs of all 36 slots are searched for it.
    for (int k = 1; k <= 36; ++k) {
        EXPECT_NE(g.logicobjectinput1[k], ka);
        EXPECT_NE(g.logicobjectinput2[k], ka);
        EXPECT_NE(g.logicobjectoutput1[k], ka);
    }
    for (auto* t : {&g.logicobject, &g.logicobjectinput1, &g.logicobjectinput2, &g.logicobjectoutput1,
                    &g.logicobjectvalue, &g.logicobjectx, &g.logicobjecty})
        EXPECT_EQ((*t)[ka], 0);
    EXPECT_EQ(s.in1(o), slot(i)); // other wires stay
    s.h.frame();
    EXPECT_EQ(s.value(n), 1); // its source is gone: reads 0
}

// The two AND gates overlap at (540, 420), so one cut applies to both, to the wires going in as
// well as those coming out. The switch's wire to the second lamp touches neither gate and must
// stay.
TEST(LogicCut, DropOnOverlapCutsBothElementsWiresOnly) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* a = s.place("and_object", 500, 400);
    auto* b = s.place("and_object", 580, 400);
    auto* o = s.place("ausgang_object", 900, 600);
    auto* o2 = s.place("ausgang_object", 200, 650);
    s.wire_out(i, a, 1);
    s.wire_out(i, b, 2);
    s.wire_out(b, o, 1);
    s.wire_out(i, o2, 1);
    s.drag(1080, 96, 600, 650); // on nothing: changes nothing
    EXPECT_EQ(s.in1(a), slot(i));
    EXPECT_EQ(s.in1(o), slot(b));
    s.drag(1080, 96, 540, 420);
    EXPECT_EQ(s.in1(a), 0);
    EXPECT_EQ(s.in2(b), 0);
    EXPECT_EQ(s.in1(o), 0); // the wire out of b
    EXPECT_EQ(s.out1(b), 0);
    EXPECT_EQ(s.in1(o2), slot(i)); // a wire of neither stays
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.h.world.count("and_object"), 2);
}

TEST(LogicCut, PreviewWhilePickedWhereverThePointerIs) {
    Sim s;
    // Tells the preview from the tool's own picture by its alpha of 0.6. Unlike a palette item's
    // preview, it shows from the press on, while the pointer is still on the tool.
    auto drawn = [&] {
        for (auto& op : s.h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::sprite && op.name == "cut_logicsprite" && op.alpha == 0.6) return true;
        return false;
    };
    s.h.press(1080, 96);
    EXPECT_TRUE(drawn());
    s.h.move(600, 500);
    EXPECT_TRUE(drawn());
    s.h.release();
    EXPECT_FALSE(drawn());
}

// ---- the input element's long press ----

TEST(LogicInput, LongPressTogglesOnceAndLeavesItInPlace) {
    Sim s;
    auto* i = s.place("eingang_object", 400, 400);
    // The press is off the centre on purpose: if the release still counted as a tap, the part
    // would move to (402, 404), and the position check at the end would fail.
    s.h.press(402, 404);
    int frames = 0;
    while (s.value(i) == 0 && frames < 100) {
        s.h.frame();
        ++frames;
    }
    EXPECT_EQ(s.value(i), 1);
    // The toggle must not come at once, since a short press has to remain a tap that moves the
    // part.
    EXPECT_GT(frames, 5);
    // The long press uses up its press: the status is back at 0 before the pointer is let go, so
    // neither further holding nor the release does anything more.
    EXPECT_EQ(i->press.status, 0);
    EXPECT_EQ(i->press.changevalue, 0);
    s.h.frames(60); // holding on does not toggle again
    EXPECT_EQ(s.value(i), 1);
    s.h.release();
    EXPECT_EQ(i->x, 400);
    EXPECT_EQ(i->y, 400);
    s.toggle(i);
    EXPECT_EQ(s.value(i), 0);
}

TEST(LogicInput, TapMovesAndSlidingOffCancels) {
    Sim s;
    auto* i = s.place("eingang_object", 400, 400);
    s.h.tap(410, 420);
    EXPECT_EQ(s.value(i), 0);
    EXPECT_EQ(i->x, 410);
    // slide off before the edit moment and keep holding: no toggle, and the press goes on as a drag
    s.h.press(410, 420);
    // Leaving the part before the edit moment cancels the toggle for the rest of this press, even
    // when the pointer comes back. The press goes on as a drag, which is why the status stays at
    // 1.
    s.h.move(410, 600);
    s.h.frames(60);
    EXPECT_EQ(s.value(i), 0);
    EXPECT_EQ(i->press.status, 1);
    s.h.move(410, 420); // back on the element, still held: does not restart
    s.h.frames(60);
    EXPECT_EQ(s.value(i), 0);
    s.h.release();
    EXPECT_EQ(s.value(i), 0);
}

TEST(LogicInput, PressOnAGatesBodyNeverChangesItsValue) {
    Sim s;
    auto* n = s.place("nor_object", 400, 400);
    // With both inputs open a NOR gives 1. Holding its body past the edit moment must leave that
    // value alone, as holding toggles switches and not gates.
    s.long_press(n->x, n->y);
    s.h.frame();
    EXPECT_EQ(s.value(n), 1);
}

// ---- evaluation order ----

TEST(LogicOrder, ChainSeesAChangeInOneFrameInCreationOrderAndLaterAgainstIt) {
    for (bool forward : {true, false}) {
        Sim s;
        auto* i = s.place("eingang_object", 150, 400);
        std::vector<LogicObject*> nots(3);
        for (int k = 0; k < 3; ++k) {
            // The places and wires are the same in both runs; the index turns round only the order
            // of creation. Running backwards, k = 0 creates the last NOT of the chain.
            int n = forward ? k : 2 - k;
            nots[n] = s.place("not_object", 400 + 200 * n, 400);
        }
        s.wire_out(i, nots[0], 1);
        s.wire_out(nots[0], nots[1], 1);
        s.wire_out(nots[1], nots[2], 1);
        s.h.frames(3);
        // With the switch at 0 the chain rests at 1, 0, 1; with it at 1 it settles at 0, 1, 0. The
        // checks below follow the way between these two states.
        ASSERT_EQ(s.value(nots[2]), 1);
        s.h.press(i->x, i->y);
        while (s.value(i) == 0) s.h.frame();
        // the frame of the toggle
        if (forward) {
            EXPECT_EQ(s.value(nots[2]), 0);
        } else {
            // The first NOT has seen the toggle, but the last was worked out earlier in this frame
            // and keeps its 1. The middle one follows a frame later, and the last one frame after
            // that.
            EXPECT_EQ(s.value(nots[0]), 0);
            EXPECT_EQ(s.value(nots[2]), 1);
            s.h.frame();
            EXPECT_EQ(s.value(nots[1]), 1);
            EXPECT_EQ(s.value(nots[2]), 1);
            s.h.frame();
            EXPECT_EQ(s.value(nots[2]), 0);
        }
        s.h.release();
    }
}

// ---- edge detectors ----

// Frames in which the element's value was 1 while the input element is switched by long presses, `toggles`
// times, with `settle` frames after each.
std::vector<long long> pulses(Sim& s, LogicObject* input, LogicObject* e, int toggles) {
    // Holds a frame number for each sample at 1. The value is read after the press, each single
    // frame and the release, because a pulse lasts one frame and sparser sampling could miss it.
    std::vector<long long> at;
    auto watch = [&] {
        if (s.value(e) == 1) at.push_back(s.h.world.frame_count());
    };
    for (int t = 0; t < toggles; ++t) {
        s.h.press(input->x, input->y);
        watch();
        for (int f = 0; f < 40; ++f) {
            s.h.frame();
            watch();
        }
        s.h.release();
        watch();
        for (int f = 0; f < 5; ++f) {
            s.h.frame();
            watch();
        }
    }
    return at;
}

TEST(LogicEdges, RisingEdgeGivesOneOneFramePulsePerRise) {
    // If the detector was created before its source it sees a change one frame later. That may
    // shift the pulse but must not lose or lengthen it, so both orders are tried.
    for (bool detector_first : {false, true}) {
        Sim s;
        LogicObject *i, *p;
        if (detector_first) {
            p = s.place("posflanke_object", 500, 400);
            i = s.place("eingang_object", 200, 400);
        } else {
            i = s.place("eingang_object", 200, 400);
            p = s.place("posflanke_object", 500, 400);
        }
        s.wire_out(i, p, 1);
        s.h.frames(3);
        EXPECT_EQ(s.value(p), 0);
        auto at = pulses(s, i, p, 4); // 0 -> 1 -> 0 -> 1 -> 0
        // Four toggles contain two rises and so give two pulses. The frame gap checked next makes
        // sure these are separate pulses and not one that lasted two frames.
        ASSERT_EQ(at.size(), 2u) << detector_first;
        EXPECT_GT(at[1] - at[0], 1);
        // After the last fall the detector's memory is back at 0, ready for another rise.
        EXPECT_EQ(p->memory, 0);
    }
}

TEST(LogicEdges, RisingEdgeOnASourceAlreadyAtOnePulsesAtOnce) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    s.toggle(i);
    auto* p = s.place("posflanke_object", 500, 400);
    s.h.press(i->x + 50, i->y);
    s.h.move(p->x, p->y - 30);
    s.h.release(); // the source runs first, so the wire lands before the detector's evaluation
    // The first sample belongs to the frame of the release, in which the new wire already carries
    // 1. The pulse must be there and gone by the next frame, although the source stays at 1.
    std::vector<double> seen{s.value(p)};
    for (int f = 0; f < 3; ++f) {
        s.h.frame();
        seen.push_back(s.value(p));
    }
    EXPECT_EQ(seen, (std::vector<double>{1, 0, 0, 0}));
}

TEST(LogicEdges, FallingEdgePulsesOnlyOnAFallAfterARise) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* n = s.place("negflanke_object", 500, 400);
    s.wire_out(i, n, 1);
    // The rise gives no pulse but is remembered; the detector needs it before the later fall
    // counts. After that fall's pulse the memory rests at 2.
    auto rise = pulses(s, i, n, 1);
    EXPECT_TRUE(rise.empty());
    auto fall = pulses(s, i, n, 1);
    EXPECT_EQ(fall.size(), 1u);
    EXPECT_EQ(n->memory, 2);
}

TEST(LogicEdges, CuttingTheWireAtOneClearsTheMemoryWithoutAPulse) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* n = s.place("negflanke_object", 500, 400);
    s.wire_out(i, n, 1);
    s.toggle(i);
    // A memory of 1 means that the source has been seen at 1, the state in which a fall would give
    // a pulse.
    EXPECT_EQ(n->memory, 1);
    // The cut input reads 0 from now on, which looks like a fall. The detector has to tell a
    // missing wire from a falling source: no pulse, and the memory goes back to 0.
    s.drag(1080, 96, n->x, n->y);
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(s.value(n), 0);
        s.h.frame();
    }
    EXPECT_EQ(n->memory, 0);
}

// ---- flip-flops ----

// Drives a flip-flop of the kind through (a, b) steps, one frame each, and returns its outputs.
std::vector<int> drive(const char* kind, const std::vector<std::pair<int, int>>& steps) {
    test::Harness h("easylogic");
    // As in evaluate, the sources hold slots 1 and 2 because they are created first, and the loop
    // writes their values by those numbers.
    auto& src = *logic::find_kind("eingang_object");
    auto& e1 = h.world.create<LogicObject>(200, 300, src);
    auto& e2 = h.world.create<LogicObject>(200, 500, src);
    auto& ff = h.world.create<LogicObject>(500, 400, *logic::find_kind(kind));
    auto& g = logic::globals(h.world);
    int k = static_cast<int>(ff.selfindex);
    g.logicobjectinput1[k] = e1.selfindex;
    g.logicobjectinput2[k] = e2.selfindex;
    std::vector<int> out;
    // The world is kept from step to step, so the flip-flop's state carries over; the hold steps
    // depend on that.
    for (auto [a, b] : steps) {
        g.logicobjectvalue[1] = a;
        g.logicobjectvalue[2] = b;
        h.frame();
        out.push_back(static_cast<int>(g.logicobjectvalue[k]));
    }
    return out;
}

TEST(LogicFlipFlops, TablesWithHoldAndTheLowerInputWinning) {
    const std::vector<std::pair<int, int>> steps = {{0, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 0}, {1, 0}};
    // For the RS kind the lower input sets: 01 gives 1, 00 holds it, 10 resets to 0, and 11 gives
    // 1. For the SR kind the lower input resets, so 10 gives 1, 01 gives 0 and 11 gives 0. Both
    // begin at 0.
    EXPECT_EQ(drive("rs_object", steps), (std::vector<int>{0, 1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(drive("sr_object", steps), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 1}));
}

TEST(LogicFlipFlops, RisingEdgeSetsTheRsFlipFlopWhateverTheOrder) {
    // The detector's pulse lasts one frame, so the flip-flop must catch it whether it works out
    // its value before or after the detector in that frame.
    for (bool ff_first : {true, false}) {
        Sim s;
        LogicObject *i, *p, *ff;
        if (ff_first) {
            ff = s.place("rs_object", 700, 400);
            i = s.place("eingang_object", 200, 450);
            p = s.place("posflanke_object", 450, 450);
        } else {
            i = s.place("eingang_object", 200, 450);
            p = s.place("posflanke_object", 450, 450);
            ff = s.place("rs_object", 700, 400);
        }
        auto* r = s.place("eingang_object", 450, 650);
        s.wire_out(i, p, 1);
        // Input 2, the lower one, sets an RS flip-flop, so the pulse goes there and the reset
        // switch to input 1.
        s.wire_out(p, ff, 2);
        s.wire_out(r, ff, 1);
        s.toggle(i);
        s.h.frames(3);
        EXPECT_EQ(s.value(ff), 1) << ff_first;
        EXPECT_EQ(s.value(p), 0);
        // Two toggles bring the reset switch to 1 and back to 0. Left at 1, it would still be
        // pressing when the next pulse comes.
        s.toggle(r); // reset
        s.toggle(r);
        EXPECT_EQ(s.value(ff), 0);
        // The switch is still at 1 from the first rise, so it takes one toggle down and another up
        // to make a new rise.
        s.toggle(i);
        s.toggle(i); // a second rise sets it again
        s.h.frames(2);
        EXPECT_EQ(s.value(ff), 1) << ff_first;
    }
}

TEST(LogicFlipFlops, StateSurvivesCutAndMoveButNotRemoval) {
    Sim s;
    auto* ff = s.place("sr_object", 600, 400);
    s.h.frames(2);
    EXPECT_EQ(s.value(ff), 0); // nothing connected holds 0
    auto* i = s.place("eingang_object", 250, 400);
    // The upper input sets an SR flip-flop. Once the wire is cut both inputs read 0, the hold
    // case, so the value stays at 1.
    s.wire_out(i, ff, 1);
    s.toggle(i);
    s.h.frame();
    EXPECT_EQ(s.value(ff), 1);
    s.drag(1080, 96, ff->x, ff->y);
    s.h.frames(2);
    EXPECT_EQ(s.value(ff), 1);
    s.drag(ff->x, ff->y, 800, 600);
    s.h.frames(2);
    EXPECT_EQ(ff->x, 800);
    EXPECT_EQ(s.value(ff), 1);
    s.drag(ff->x, ff->y, 944, 96);
    // The new part takes the freed slot, the lowest one, and must start at 0: the old flip-flop's
    // 1 may not remain in the table.
    auto* fresh = s.place("sr_object", 600, 400);
    s.h.frames(2);
    EXPECT_EQ(s.value(fresh), 0);
}

// Each gate feeds the other. Setting to 1 forces n2 to 0, so n1 = NOR(0, 0) = 1; with set back at
// 0, n2 = NOR(1, 0) stays 0. Resetting works the same way with the gates swapped. The loop settles
// because a gate reads the values already stored in the table.
TEST(LogicFlipFlops, LatchOfTwoNorGatesHolds) {
    Sim s;
    auto* set = s.place("eingang_object", 150, 330);
    auto* reset = s.place("eingang_object", 150, 610);
    auto* n1 = s.place("nor_object", 500, 350); // output Q
    auto* n2 = s.place("nor_object", 500, 590); // output not-Q
    s.wire_out(reset, n1, 1);
    s.wire_out(n2, n1, 2);
    s.wire_out(n1, n2, 1);
    s.wire_out(set, n2, 2);
    s.toggle(set);
    s.toggle(set);
    s.h.frames(3);
    EXPECT_EQ(s.value(n1), 1);
    EXPECT_EQ(s.value(n2), 0);
    s.toggle(reset);
    s.toggle(reset);
    s.h.frames(3);
    EXPECT_EQ(s.value(n1), 0);
    EXPECT_EQ(s.value(n2), 1);
}

TEST(LogicPictures, EveryPinPointLiesInsideThePictureWherePressesAreTaken) {
    test::Harness h("easylogic");
    for (auto& k : logic::kinds()) {
        auto& e = h.world.create<LogicObject>(600, 450, k);
        std::vector<std::pair<double, double>> pins;
        // The drawn pins by kind: two inputs at (-55, -35) and (-55, 35), or one at (-50, -2);
        // parts other than the lamp also have an output at (50, -3).
        if (k.pins == logic::Pins::two) pins = {{-55, -35}, {-55, 35}};
        if (k.pins == logic::Pins::one || k.pins == logic::Pins::lamp) pins = {{-50, -2}};
        if (k.pins != logic::Pins::lamp) pins.push_back({50, -3});
        for (auto [dx, dy] : pins) EXPECT_TRUE(e.contains(e.x + dx, e.y + dy)) << k.object << " " << dx << "," << dy;
        // The part is taken away and a frame run before the next is created, so that the kinds can
        // share one place and the slots do not fill up.
        h.world.remove(e);
        h.frame();
    }
}

// ---- what the driver sees ----

TEST(LogicDump, SevenTablesOf37AndTheFieldsOfEachKind) {
    Sim s;
    support::Globals c(s.h.world);
    for (const char* t : {"logicobject", "logicobjectinput1", "logicobjectinput2", "logicobjectoutput1",
                          "logicobjectvalue", "logicobjectx", "logicobjecty"}) {
        ASSERT_NE(c.table(t), nullptr) << t;
        // The 37 entries are slot 0, which no part takes, and the slots 1 to 36.
        EXPECT_EQ(c.table(t)->size(), 37u) << t;
    }
    for (const char* v : {"numberlogicobjects", "connection", "connection2"}) EXPECT_NE(c.global(v), nullptr) << v;
    struct Row {
        const char* kind;
        const char* own;
    } rows[] = {{"and_object", nullptr}, {"posflanke_object", "flanke"}, {"rs_object", "setzen"}};
    for (auto& r : rows) {
        support::Fields f(*s.place(r.kind, 500, 400));
        for (const char* n : {"selfindex", "status", "drawmode", "changevalue"}) EXPECT_NE(f.number(n), nullptr);
        // Four fields are common to the parts; an edge detector and a flip-flop add one of their
        // own, which makes five. The exact count also catches a field added without being expected
        // here.
        EXPECT_EQ(f.all().size(), r.own ? 5u : 4u) << r.kind;
        if (r.own) {
            EXPECT_NE(f.number(r.own), nullptr);
        }
        // Clears the place on the trash, since the next kind is dropped at the same point and
        // would be refused beside this one.
        s.drag(500, 400, 944, 96);
    }
}

} // namespace

// ---- end to end through the driver ----

// The colour of the line from (x1, y1) to (x2, y2) in one dump, or "" when there is none.
std::string line_colour(const std::string& dump, const std::string& from_to) {
    // The leading line break makes the match start at the beginning of a dump line, and the 3 is
    // the line's width, which sets wires apart from other lines.
    auto at = dump.find("\nline " + from_to + " 3 ");
    if (at == std::string::npos) return "";
    // Skips the 6 characters of the line break and "line ", the coordinates, and the 3 characters
    // of " 3 ", hence 9. What follows up to the end of the line is the colour.
    auto start = at + from_to.size() + 9;
    return dump.substr(start, dump.find('\n', start) - start);
}

TEST(LogicDriver, TwoSwitchesIntoAnAndIntoALampShowTheirSignalsInTheWireColours) {
    // Pulls the item 250 straight down before heading for its place, so that the movement is taken
    // as a pick and not as a scroll of the strip.
    std::string place_input = "press @eingang_menu\nmove @eingang_menu+0+250\n";
    std::string toggle_1 = "press @eingang_object\nhold 40\nrelease\ndump\n";
    std::string toggle_2 = "press @eingang_object#2\nhold 40\nrelease\ndump\n";
    std::string script = "frames 1\nclick @menu_logic\n"
                         "press @and_menu\nmove @and_menu+0+250\nmove 560 420\nrelease\n";
    // The AND is placed before the scroll, since its item shows only near the start. 15 notches
    // move the strip by 600.
    for (int i = 0; i < 15; ++i) script += "wheel down\n"; // input and output items come into view
    script += place_input + "move 250 320\nrelease\n" + place_input + "move 250 520\nrelease\n" +
              "press @ausgang_menu\nmove @ausgang_menu+0+250\nmove 860 417\nrelease\n"
              "drag @eingang_object+50+0 @and_object-20-30 4\n"
              "drag @eingang_object#2+50+0 @and_object-20+30 4\n"
              "drag @and_object+50+0 @ausgang_object-20-10 4\n"
              "dump\n" +
              toggle_1 + toggle_2 + toggle_1;
    auto r = support::run_script(script);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> dumps;
    // Cuts the output into one piece for each dump, every piece starting at "screen ". The search
    // for the next one begins after the current start, and the 1 added to it skips the line break.
    for (std::size_t at = r.out.find("screen "); at != std::string::npos;) {
        auto next = r.out.find("\nscreen ", at + 1);
        dumps.push_back(r.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? next : next + 1;
    }
    ASSERT_EQ(dumps.size(), 4u);
    // input 1 of the AND, input 2 of the AND, the lamp's input; wires run from the fed pin to the source's output
    const std::string in1 = "505 385 300 317", in2 = "505 455 300 517", lamp = "810 415 610 417";
    struct Expect {
        const char *in1, *in2, *lamp;
    } expect[] = {
        {"#000000", "#000000", "#000000"}, // both off
        {"#d01010", "#000000", "#000000"}, // first on
        {"#d01010", "#d01010", "#d01010"}, // both on: the lamp is lit
        {"#000000", "#d01010", "#000000"}, // first off again
    };
    for (std::size_t d = 0; d < dumps.size(); ++d) {
        // The coordinates follow from the places: the AND at (560, 420) has its upper pin at (505,
        // 385), the switch at (250, 320) its output at (300, 317). The lamp at (860, 417) has its
        // pin at (810, 415), fed from the AND's output at (610, 417).
        EXPECT_EQ(line_colour(dumps[d], in1), expect[d].in1) << "dump " << d;
        EXPECT_EQ(line_colour(dumps[d], in2), expect[d].in2) << "dump " << d;
        EXPECT_EQ(line_colour(dumps[d], lamp), expect[d].lamp) << "dump " << d;
    }
    // Entry 0 is unused; the next four are the AND, the two switches and the lamp, in the order
    // they were placed, all at 1 in the third dump.
    EXPECT_NE(dumps[2].find("\nglobal logicobjectvalue 0 1 1 1 1 "), std::string::npos) << dumps[2];
}

namespace {

// A wire drawn from a gate leaves no long press behind: a short tap on an input half a second later moves it and
// toggles nothing, and a hold toggles it at the edit moment of its own press.
TEST(LogicInput, WireDragLeavesNoLongPressRunning) {
    Sim s;
    auto* i = s.place("eingang_object", 200, 400);
    auto* a = s.place("and_object", 500, 400);
    auto* n = s.place("not_object", 800, 400);
    s.wire_out(a, n, 1);
    ASSERT_EQ(s.in1(n), slot(a));
    EXPECT_FALSE(s.h.world.timelines_running());
    // The idle frames let time run on after the wire drag. A run left over from it would come
    // close to the 30 frames of the edit moment and could fall due during the short press that
    // follows.
    s.h.frames(20);
    s.h.press(i->x, i->y);
    s.h.frames(3);
    s.h.move(i->x + 10, i->y);
    s.h.release();
    EXPECT_EQ(s.value(i), 0);
    EXPECT_EQ(i->x, 210); // the tap moved it

    // A second wire drag comes directly before the hold, so the frame count below also shows that
    // the drag neither shortens nor delays the new press's own count.
    s.wire_out(a, n, 1);
    s.h.press(i->x, i->y);
    int frames = 0;
    while (s.value(i) == 0 && frames < 100) {
        s.h.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30); // armed before the runs tick in the press's frame: one frame sooner than a step's arm
    s.h.release();
}

} // namespace

namespace {

// A part refused only because 36 are placed says why for a few seconds; a drop that is refused for its place
// says nothing.
TEST(LogicPalette, TheRefused37thPartGetsAShortNote) {
    test::Harness h;
    h.click(h.find("menu_logic")->x, h.find("menu_logic")->y);
    h.frame();
    const std::string note = "At most 36 parts: remove one first/H\u00f6chstens 36 Teile: erst eines entfernen";
    auto drop = [&](double x, double y) {
        engine::Element* item = h.find("and_menu");
        h.drag(item->x, item->y, x, y);
    };
    // Six columns 160 apart and six rows 80 apart: both distances exceed the 64 of a box, so none
    // of the 36 drops is refused for its place.
    for (int i = 0; i < 36; ++i) drop(100 + 160 * (i % 6), 300 + 80 * (i / 6));
    ASSERT_EQ(logic::globals(h.world).numberlogicobjects, 36);
    EXPECT_FALSE(h.drew_text(note));
    drop(100, 230); // above the work area: refused for its place
    EXPECT_FALSE(h.drew_text(note));
    // This spot is inside the work area and 200 right of the nearest part, so the limit is the
    // only reason left for a refusal, and the note has to appear.
    drop(1100, 700);
    EXPECT_EQ(logic::globals(h.world).numberlogicobjects, 36);
    EXPECT_TRUE(h.drew_text(note));
    // After its full number of frames the note must be gone by itself, without any input.
    h.frames(logic::LimitNote::shown_frames);
    EXPECT_FALSE(h.drew_text(note));
}

} // namespace
