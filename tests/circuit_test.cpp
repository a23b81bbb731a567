// The circuit plan editor: the series walk, wire shapes, component orientation, palette drops, editing, moving,
// removal, the calculator's message, the entry reset, and one scenario end to end through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/calculator.h"
#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/parts.h"
#include "circuit/solver.h"
#include "circuit_grid.h"
#include "driver/runner.h"
#include "harness.h"
#include "shell/buttons.h"
#include "shell/shared.h"

namespace {

using circuit::centre_x;
using circuit::centre_y;
using circuit::Component;
using circuit::globals;
using circuit::Leiter;

// --- the series walk on bare tables ---

struct Put {
    // Cells count from 1 along the rows, nine to a row, so cell 20 is the second cell of row 3.
    // Index 0 of the tables is left alone.
    int cell;
    // The code goes into feld and the value into widerstand, both at the index of the cell.
    double code, value;
};

// A braced list picks this overload, a vector the one further down. Both tables start zeroed, so a
// cell that is not listed counts as empty, and a cell listed twice keeps its last entry.
circuit::Walk walk_of(std::initializer_list<Put> puts) {
    circuit::Table feld{}, widerstand{};
    for (auto& p : puts) {
        feld[p.cell] = p.code;
        widerstand[p.cell] = p.value;
    }
    return circuit::series_walk(feld, widerstand);
}

// Supply 12 in cell 1, resistors 10 in cell 2 and 470 in cell 20, wire pieces in 3, 10, 12, 19 and 21; the same
// ring moved two cells to the right starts at cell 3.
std::vector<Put> ring(int shift = 0, int without = 0) {
    // Only the supply and the two resistors carry a value, 12 + 10 + 470 = 492. The wire pieces
    // are worth 0 and merely close the loop.
    std::vector<Put> r = {{1, 10, 12},  {2, 2, 10},   {20, 2, 470}, {3, 104, 0},
                          {10, 100, 0}, {12, 100, 0}, {19, 103, 0}, {21, 102, 0}};
    std::vector<Put> out;
    // The cell to leave out is compared before the shift, so it is named by its place in the
    // unshifted ring. The default 0 matches no cell and leaves out nothing.
    for (auto p : r)
        if (p.cell != without) out.push_back({p.cell + shift, p.code, p.value});
    return out;
}

// The longest loop the walk can follow: the 22 cells around the grid's edge, each worth 1.
std::vector<Put> perimeter() {
    std::vector<Put> out;
    // Rows 1 and 4 give nine cells each. The remainders 0 and 1 add the last and first cells of
    // rows 2 and 3, four more, which makes 22.
    for (int c = 1; c <= 36; ++c)
        if (c <= 9 || c >= 28 || c % 9 == 0 || c % 9 == 1) out.push_back({c, 1, 1});
    return out;
}

// The entries of the second list are written after those of the first, so they can add a part to a
// ring or replace what it has in a cell.
circuit::Walk walk_of(const std::vector<Put>& puts, std::initializer_list<Put> more = {}) {
    circuit::Table feld{}, widerstand{};
    for (auto& p : puts) feld[p.cell] = p.code, widerstand[p.cell] = p.value;
    for (auto& p : more) feld[p.cell] = p.code, widerstand[p.cell] = p.value;
    return circuit::series_walk(feld, widerstand);
}

// A loop that closes gives the sum of its values. An open or stuck walk gives 0 and still kind 1.
// A T or cross piece (106 and 110 here) gives kind 2 and total 0 even where it stands apart from a
// complete ring, so the whole grid counts and not just the cells walked.
TEST(SeriesWalk, OutcomesOfTheEdgeCases) {
    struct Case {
        const char* name;
        circuit::Walk w;
        double total, kind;
    } cases[] = {
        {"empty grid", walk_of({}), 0, 1},
        {"the ring", walk_of(ring()), 492, 1},
        {"the ring two cells to the right", walk_of(ring(2)), 492, 1},
        {"the ring without the wire in cell 12", walk_of(ring(0, 12)), 0, 1},
        {"the ring without the wire in cell 3", walk_of(ring(0, 3)), 0, 1},
        {"a T piece far from the ring", walk_of(ring(), {{35, 1, 5}, {36, 106, 0}, {27, 1, 5}}), 0, 2},
        {"a cross piece far from the ring", walk_of(ring(), {{36, 110, 0}}), 0, 2},
        {"a stray part below the ring's first cell", walk_of(ring(2), {{1, 1, 100}}), 0, 1},
        {"row 4 only", walk_of({{28, 1, 5}, {29, 2, 5}, {30, 2, 5}, {31, 10, 12}, {36, 20, 1}}), 0, 1},
        {"two side by side", walk_of({{5, 2, 10}, {6, 2, 22}}), 0, 1},
        {"a lone part", walk_of({{14, 1, 10}}), 0, 1},
        // a square of four resistors in rows 3 and 4: every cell counts once, row 4 included
        {"a square touching row 4", walk_of({{19, 1, 1}, {20, 1, 2}, {28, 1, 4}, {29, 1, 8}}), 15, 1},
        // cell 2 has three occupied neighbours: the walk enters the loop 2-11-12-3 and never returns to cell 1;
        // the sum so far (12 + 10 and nine more times the 10 of cell 2) would count one resistor ten times
        {"36 passes", walk_of({{1, 11, 12}, {2, 2, 10}, {3, 104, 0}, {11, 103, 0}, {12, 102, 0}}), 0, 1},
        // the longest loop that can be walked takes 21 passes, well within the limit
        {"the grid's edge", walk_of(perimeter()), 22, 1},
    };
    // The walks have already run while the table was built. Here only their results are compared,
    // and the case name tells which row failed.
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.w.gesamtwiderstand, c.total) << c.name;
        EXPECT_EQ(c.w.schaltungsart, c.kind) << c.name;
    }
}

TEST(SeriesWalk, TheRingIsWalkedInTheExpectedOrder) {
    auto w = walk_of(ring());
    EXPECT_EQ(w.startfeld, 1);
    EXPECT_EQ(w.aktuellesfeld, 1); // back on the start
    EXPECT_EQ(w.letztesfeld, 2);   // 1, 10, 19, 20, 21, 12, 3, 2 and back to 1
    // One pass fewer than the ring has cells: 8 cells take 7, as the 22 cells of the grid's edge
    // take 21.
    EXPECT_EQ(w.durchlauf, 7);
    auto stuck = walk_of({{1, 11, 12}, {2, 2, 10}, {3, 104, 0}, {11, 103, 0}, {12, 102, 0}});
    // The walk circles through 2, 11, 12 and 3 without coming back to cell 1, so only the limit on
    // passes ends it.
    EXPECT_EQ(stuck.durchlauf, 36);
    auto empty = walk_of({});
    // With no part to start from, the start is left on 28, the first cell of row 4. In the cases
    // above, parts that stand in row 4 alone likewise give a total of 0.
    EXPECT_EQ(empty.startfeld, 28);
}

// --- elements on the real screen ---

circuit::Globals& g(test::Harness& h) { return globals(h.world); }

// Puts an element on a cell without a palette drag. The pointer goes to the cell's centre first,
// where it would be after a real drop. The code is entered in feld here, but widerstand is left as
// it is, and nothing checks whether the cell is free. The further arguments follow the position
// into the constructor.
template <class T, class... Args> T& put(test::Harness& h, int cell, double code, Args&&... args) {
    h.world.input().move_to(centre_x(cell), centre_y(cell));
    T& e = h.world.create<T>(centre_x(cell), centre_y(cell), std::forward<Args>(args)...);
    g(h).feld[cell] = code;
    return e;
}

// The part begins with code 1, upright. Code 2 is the same resistor lying flat.
Component& resistor(test::Harness& h, int cell) {
    return put<Component>(h, cell, 1, *circuit::component_kind("Widerstand"));
}

// Only the table is written and no elements are created. That is enough for neighbours, because
// shapes and orientations follow from the codes in feld. A code of 0 empties the cells again.
void occupy(test::Harness& h, std::initializer_list<int> cells, double code = 1) {
    for (int c : cells) g(h).feld[c] = code;
}

// Goes by the cell the component itself remembers, not by its coordinates. Removed components that
// are still in the world's list are skipped; nullptr means that no component claims the cell.
Component* at_cell(test::Harness& h, int cell) {
    for (auto& e : h.world.elements())
        if (auto* c = dynamic_cast<Component*>(e.get()); c && !c->removed() && c->selffeld == cell) return c;
    return nullptr;
}

// Neighbours above and below alone keep the straight piece 100, and any neighbour at the side
// without one above or below gives 101. Corners are 102 to 105, T pieces 106 to 109 and the cross
// 110. From 101 on the picture's number is the code less 99, so 104 goes with leitersprite5.
TEST(WireShapes, CodeAndPictureFollowTheSetOfOccupiedNeighbours) {
    // cell 11: left 10, right 12, above 2, below 20
    struct Case {
        std::vector<int> occupied;
        double code;
        const char* picture;
    } cases[] = {
        {{}, 100, "leitersprite"},
        {{2}, 100, "leitersprite"},
        {{20}, 100, "leitersprite"},
        {{2, 20}, 100, "leitersprite"},
        {{10}, 101, "leitersprite2"},
        {{12}, 101, "leitersprite2"},
        {{10, 12}, 101, "leitersprite2"},
        {{10, 2}, 102, "leitersprite3"},
        {{2, 12}, 103, "leitersprite4"},
        {{20, 10}, 104, "leitersprite5"},
        {{12, 20}, 105, "leitersprite6"},
        {{10, 12, 2}, 106, "leitersprite7"},
        {{10, 12, 20}, 107, "leitersprite8"},
        {{2, 20, 10}, 108, "leitersprite9"},
        {{2, 20, 12}, 109, "leitersprite10"},
        {{2, 20, 10, 12}, 110, "leitersprite11"},
    };
    // Each case needs a fresh editor, since a piece whose neighbours disappear keeps its last
    // shape and would carry it into the next case.
    for (auto& c : cases) {
        test::Harness h("easycircuit");
        auto& piece = put<Leiter>(h, 11, 100);
        for (int n : c.occupied) g(h).feld[n] = 2; // whatever stands there, a horizontal resistor too
        h.frame();
        EXPECT_EQ(g(h).feld[11], c.code) << ::testing::PrintToString(c.occupied);
        EXPECT_EQ(piece.picture(), c.picture) << ::testing::PrintToString(c.occupied);
        EXPECT_EQ(g(h).widerstand[11], 0);
    }
}

// Cells next to each other by number are not neighbours across the end of a row. Cell 9 with 10
// occupied stays at 100, while 9 with 8 occupied becomes 101. Cell 36 with 27 above and 35 to its
// left becomes the corner 102.
TEST(WireShapes, EdgesOfTheGridAndTheLastShapeIsKept) {
    struct Case {
        int cell;
        std::vector<int> occupied;
        double code;
    } cases[] = {
        {1, {2, 10}, 105}, {9, {10}, 100},  {9, {8}, 101},       {28, {27}, 100},
        {28, {29}, 101},   {27, {28}, 100}, {36, {27, 35}, 102}, {10, {9}, 100},
    };
    for (auto& c : cases) {
        test::Harness h("easycircuit");
        put<Leiter>(h, c.cell, 100);
        for (int n : c.occupied) g(h).feld[n] = 100;
        h.frame();
        EXPECT_EQ(g(h).feld[c.cell], c.code) << c.cell << " " << ::testing::PrintToString(c.occupied);
    }
    // The piece first grows into a cross and then loses all four neighbours. Were the shape worked
    // out anew for an empty surrounding, it would fall back to 100.
    test::Harness h("easycircuit");
    auto& piece = put<Leiter>(h, 11, 100);
    occupy(h, {2, 10, 12, 20});
    h.frame();
    EXPECT_EQ(g(h).feld[11], 110);
    occupy(h, {2, 10, 12, 20}, 0);
    h.frames(3);
    EXPECT_EQ(g(h).feld[11], 110);
    EXPECT_EQ(piece.picture(), "leitersprite11");
}

// Code 2 needs a neighbour at the side and none above or below: cell 1 lies flat with 2 occupied,
// but stands upright with 2 and 10. For cell 9 with 10 occupied, or 28 with 27, the other cell is
// in a different row, so the part keeps the code 1 it began with.
TEST(Orientation, NeighboursAboveOrBelowWinOverTheSides) {
    struct Case {
        int cell;
        std::vector<int> occupied;
        double code;
    } cases[] = {
        {1, {2}, 2},       {1, {2, 10}, 1}, {1, {10}, 1},  {11, {10, 12}, 2}, {11, {12, 2}, 1},
        {11, {10, 20}, 1}, {9, {10}, 1},    {10, {9}, 1},  {27, {28}, 1},     {28, {27}, 1},
        {9, {8}, 2},       {28, {29}, 2},   {36, {35}, 2}, {36, {27}, 1},
    };
    for (auto& c : cases) {
        test::Harness h("easycircuit");
        auto& r = resistor(h, c.cell);
        for (int n : c.occupied) g(h).feld[n] = 100;
        h.frames(2); // the picture follows the code when drawn
        EXPECT_EQ(g(h).feld[c.cell], c.code) << c.cell << " " << ::testing::PrintToString(c.occupied);
        EXPECT_EQ(r.picture(), c.code == 2 ? "widerstandsprite2" : "widerstandsprite") << c.cell;
    }
}

// The flat code is the upright one plus 1, here 1 to 2 for the resistor and 30 to 31 for the lamp.
// Cells 1 and 20 are far enough apart that neither part is the other's neighbour.
TEST(Orientation, WithoutNeighboursThePartKeepsItsLastOrientation) {
    test::Harness h("easycircuit");
    auto& r = resistor(h, 1);
    auto& lamp = put<Component>(h, 20, 30, *circuit::component_kind("lamp"));
    occupy(h, {2, 21});
    h.frames(2);
    EXPECT_EQ(g(h).feld[1], 2);
    EXPECT_EQ(g(h).feld[20], 31);
    occupy(h, {2, 21}, 0);
    h.frames(2);
    EXPECT_EQ(g(h).feld[1], 2);
    EXPECT_EQ(r.picture(), "widerstandsprite2");
    EXPECT_EQ(g(h).feld[20], 31);
    EXPECT_EQ(lamp.picture(), "lamp_sprite2");
}

// --- palette drops, as a learner does them ---

struct Scenario {
    // Starting in the menu means the editor is entered through its own button, so each scenario
    // also runs what the editor does on entry.
    test::Harness h{"menu"};
    Scenario() {
        h.click(340, 300); // menu_eplan
        h.frame();
    }
    // Scrolls the item into view, presses it and drags it down to (x, y), where the pointer is released.
    void drop(const std::string& item, double x, double y) {
        // A failed ASSERT leaves only this helper, not the test that called it. The steps after
        // the drop still run and may fail as a consequence.
        auto* e = h.find(item);
        ASSERT_NE(e, nullptr) << item;
        // The wire item does not scroll with the others, so it is pressed wherever it stands.
        if (item != "leiter_menu") {
            double p = 0;
            for (auto& row : circuit::palette)
                if (item == row.kind) p = row.strip_position;
            // Aims to bring the item to x = 432. The coil item at strip position 832 needs an
            // offset of 432 - 832 = -400. An item left of 432 would need a positive offset, which
            // is cut to 0, and it then stands at its own strip position.
            shell::shared(h.world).slidebar_pos = std::clamp(432 - p, -980.0, 0.0);
            // Items take their new places in a frame, so the coordinates to press must be read
            // after it.
            h.frame();
        }
        double ix = e->x, iy = e->y;
        h.press(ix, iy);
        // The first move goes straight down out of the strip, and only the second goes sideways to
        // the target.
        h.move(ix, 260);
        h.move(x, y);
        h.release();
    }
    void drop_on(const std::string& item, int cell) { drop(item, centre_x(cell), centre_y(cell)); }
    // Holds the pointer on a cell until a long press would have fired, then lets go.
    void hold(int cell, int frames = 45) {
        // The default of 45 frames is long enough for the prompt to open. The press lands on the
        // cell's centre and does not move, so it cannot turn into a drag.
        h.press(centre_x(cell), centre_y(cell));
        h.frames(frames);
        h.release();
    }
    // Components and wire pieces are separate types and need a cast each. Palette items match
    // neither and are not counted.
    int placed() const {
        int n = 0;
        for (auto& e : h.world.elements())
            if (!e->removed() && (dynamic_cast<Component*>(e.get()) || dynamic_cast<Leiter*>(e.get()))) ++n;
        return n;
    }
};

// Each item is dropped on cell 20, whose centre is (256, 512): one cell of 128 to the right of 128
// and two below 256. The hold afterwards shows whether the kind can be edited.
TEST(Palette, EveryItemCreatesItsKindWithCodeValuePromptAndUnit) {
    struct Case {
        const char* item;
        const char* kind;
        double code, value;
        // Also decides which branch the case takes. Where it is null, the default text and the
        // unit are null too and are not read.
        const char* caption; // nullptr: no long-press edit
        const char* default_text;
        const char* unit;
    } cases[] = {
        {"supply_menu", "Supply", 10, 12, "Voltage/Ausgangsspannung", "12", "Volt"},
        {"supply2_menu", "Supply2", 10, 12, "Voltage/Ausgangsspannung", "12", "Volt"},
        {"Widerstand_menu", "Widerstand", 1, 10, "Resistance/Widerstandswert", "10", "Ohm"},
        {"capacitor_menu", "capacitor", 20, 1, "Capacitance/Kapazität", "1", "Farad"},
        {"coil_menu", "coil", 30, 10, "Inductance/Induktivität", "10", "Henry"},
        {"diode1_menu", "diod1", 40, 0, nullptr, nullptr, nullptr},
        {"diode2_menu", "diod2", 40, 0, nullptr, nullptr, nullptr},
        {"switch_menu", "switchob", 40, 0, nullptr, nullptr, nullptr},
        {"fuse_menu", "fuseob", 40, 10, "Current/Strom", "10", "Ampere"},
        {"lamp_menu", "lamp", 30, 1, nullptr, nullptr, nullptr},
        {"leiter_menu", "Leiter", 100, 0, nullptr, nullptr, nullptr},
    };
    for (auto& c : cases) {
        Scenario s;
        s.drop_on(c.item, 20);
        auto* e = s.h.find(c.kind);
        ASSERT_NE(e, nullptr) << c.item;
        EXPECT_EQ(e->x, 256) << c.item;
        EXPECT_EQ(e->y, 512) << c.item;
        EXPECT_EQ(g(s.h).feld[20], c.code) << c.item;
        EXPECT_EQ(g(s.h).widerstand[20], c.value) << c.item;
        // The answer has to be waiting before the hold, because the prompt asks for it as soon as
        // it opens. Kinds without a prompt leave it unused.
        s.h.answer("470");
        s.hold(20);
        if (c.caption) {
            // An ASSERT, since the next line reads the first prompt and must not run on an empty
            // list.
            ASSERT_EQ(s.h.prompts().size(), 1u) << c.item;
            EXPECT_EQ(s.h.prompts()[0], std::make_pair(std::string(c.caption), std::string(c.default_text)));
            EXPECT_EQ(g(s.h).widerstand[20], 470) << c.item;
            // Drawn text is looked up among the canvas operations, so a frame has to be drawn with
            // the new value first.
            s.h.frame();
            EXPECT_TRUE(s.h.drew_text("470")) << c.item;
            EXPECT_TRUE(s.h.drew_text(c.unit)) << c.item;
        } else {
            EXPECT_TRUE(s.h.prompts().empty()) << c.item;
            EXPECT_EQ(g(s.h).widerstand[20], c.value) << c.item;
            s.h.frame();
            EXPECT_FALSE(s.h.drew_text("1")) << c.item; // the lamp's value is never shown
        }
        EXPECT_EQ(g(s.h).feld[20], c.code) << c.item; // a tap or hold leaves the part where it is
    }
}

// The lines lie halfway between centres: 192 between 128 and 256, and 448 between the rows at 384
// and 512. A release exactly on a line belongs to no cell. The resistor placed first makes cell 20
// the occupied one.
TEST(Palette, DropsThatPlaceNothing) {
    struct Case {
        const char* name;
        double x, y;
    } cases[] = {
        {"occupied cell", 256, 512},      {"line between cells 19 and 20", 192, 512},
        {"line between rows", 256, 448},  {"crossing of lines", 192, 448},
        {"left border", 64, 300},         {"top border", 300, 192},
        {"right border", 1216, 300},      {"bottom border", 300, 704},
        {"below the grid", 300, 740},     {"over the strip", 300, 96},
        {"right of the grid", 1250, 400},
    };
    for (auto& c : cases) {
        Scenario s;
        s.drop_on("Widerstand_menu", 20);
        s.drop("Widerstand_menu", c.x, c.y);
        EXPECT_EQ(s.placed(), 1) << c.name;
        // The item has to be back in its strip and no longer held, or the next drag could not
        // start from it.
        EXPECT_EQ(s.h.find("Widerstand_menu")->y, 96);
        auto* item = dynamic_cast<circuit::PaletteItem*>(s.h.find("Widerstand_menu"));
        EXPECT_EQ(item->status, 0) << c.name;
        double total = 0;
        // The one resistor has code 1 and no neighbour to turn it, so a sum of 1 shows that no
        // other cell was given a code.
        for (int cell = 1; cell <= 36; ++cell) total += g(s.h).feld[cell];
        EXPECT_EQ(total, 1) << c.name;
    }
}

// The value belongs to the cell and not to the kind: an answer of 2.5 for the fuse in cell 4 must
// leave the 10 of cell 33 alone.
TEST(Palette, TwoDropsGiveTwoIndependentPartsAndHiddenItemsCannotBePressed) {
    Scenario s;
    s.drop_on("fuse_menu", 4);
    s.drop_on("fuse_menu", 33);
    EXPECT_EQ(s.h.world.count("fuseob"), 2);
    EXPECT_EQ(g(s.h).widerstand[4], 10);
    EXPECT_EQ(g(s.h).widerstand[33], 10);
    s.h.answer("2.5");
    s.hold(4);
    EXPECT_EQ(g(s.h).widerstand[4], 2.5);
    EXPECT_EQ(g(s.h).widerstand[33], 10);

    // at offset 0 the coil item (strip position 832) is off the screen; a press where it would stand takes nothing
    shell::shared(s.h.world).slidebar_pos = 0;
    s.h.frame();
    // Items scrolled out of view are parked above the screen. The press below tests nothing unless
    // the coil item really is there.
    ASSERT_EQ(s.h.find("coil_menu")->y, -300);
    s.h.press(832, 96);
    s.h.move(832, 400);
    s.h.release();
    EXPECT_EQ(s.h.world.count("coil"), 0);
}

// A sprite counts only if picture, place, opacity and angle all match. The comparison is exact, so
// callers pass the same coordinates they moved the pointer to.
bool drew_preview(test::Harness& h, const std::string& picture, double x, double y) {
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::sprite && op.name == picture && op.x1 == x && op.y1 == y &&
            op.alpha == 0.6 && op.angle == 1)
            return true;
    return false;
}

// With the strip at offset 0 the resistor item stands at x = 512. At y = 150 the pointer is still
// over the strip and nothing is previewed; at 300 it is outside. The wire item shows its preview
// after a move of only 10 pixels.
TEST(Palette, PreviewOnlyOutsideTheStripExceptForTheWireItem) {
    Scenario s;
    s.h.press(512, 96); // Widerstand_menu
    s.h.move(512, 150);
    EXPECT_FALSE(drew_preview(s.h, "widerstandsprite", 512, 150));
    s.h.move(520, 300);
    EXPECT_TRUE(drew_preview(s.h, "widerstandsprite", 520, 300));
    s.h.release();
    EXPECT_FALSE(drew_preview(s.h, "widerstandsprite", 520, 300));

    auto* wire = s.h.find("leiter_menu");
    s.h.press(wire->x, wire->y);
    s.h.move(wire->x + 10, wire->y);
    EXPECT_TRUE(drew_preview(s.h, "leitersprite", wire->x + 10, wire->y));
    s.h.release();
}

// --- components: tap, move, trash, edit ---

TEST(Components, TapChangesNothingAndMovesCarryTheValue) {
    Scenario s;
    s.drop_on("Widerstand_menu", 20);
    s.h.tap(256, 512);
    // Longer than a hold takes to open the prompt, so a press timer still running after the
    // release would show up here.
    s.h.frames(60);
    EXPECT_TRUE(s.h.prompts().empty());
    EXPECT_EQ(g(s.h).feld[20], 1);

    s.h.answer("470");
    s.hold(20);
    s.h.drag(256, 512, centre_x(5), centre_y(5));
    auto* r = at_cell(s.h, 5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, centre_x(5));
    EXPECT_EQ(r->y, centre_y(5));
    EXPECT_EQ(g(s.h).widerstand[5], 470);
    EXPECT_EQ(g(s.h).feld[5], 1);
    // The old cell must be cleared in both tables. A leftover code would block later drops, and a
    // leftover value would belong to no part.
    EXPECT_EQ(g(s.h).widerstand[20], 0);
    EXPECT_EQ(g(s.h).feld[20], 0);
    EXPECT_EQ(r->press.status, 0);
}

TEST(Components, ReleasesThatLeaveThePartWhereItWas) {
    struct Case {
        const char* name;
        double x, y;
    } cases[] = {{"occupied cell", centre_x(21), centre_y(21)},
                 {"line", 320, 512},
                 {"outside the grid", 640, 740},
                 {"over the strip", 400, 96}};
    for (auto& c : cases) {
        Scenario s;
        s.drop_on("capacitor_menu", 20);
        s.drop_on("leiter_menu", 21);
        s.h.drag(256, 512, c.x, c.y);
        auto* cap = at_cell(s.h, 20);
        ASSERT_NE(cap, nullptr) << c.name;
        EXPECT_EQ(cap->x, 256) << c.name;
        EXPECT_EQ(g(s.h).widerstand[20], 1) << c.name;
        // The wire beside it may have turned the capacitor, so the test asks only that the cell is
        // still taken and not for one particular code.
        EXPECT_GT(g(s.h).feld[20], 0) << c.name;
        EXPECT_EQ(g(s.h).feld[21], 101) << c.name;
        EXPECT_EQ(s.placed(), 2) << c.name;
    }
}

TEST(Components, TheTrashFreesTheCell) {
    Scenario s;
    s.drop_on("coil_menu", 7);
    s.drop_on("leiter_menu", 8);
    auto* trash = s.h.find("delete");
    ASSERT_NE(trash, nullptr);
    // Released 60 pixels to the right of and above the trash's centre, which must still count as a
    // hit. The wire piece is then dropped on the centre itself.
    s.h.drag(centre_x(7), centre_y(7), trash->x + 60, trash->y - 60);
    s.h.drag(centre_x(8), centre_y(8), trash->x, trash->y);
    EXPECT_EQ(s.h.world.count("coil"), 0);
    EXPECT_EQ(s.h.world.count("Leiter"), 0);
    for (int c : {7, 8}) {
        EXPECT_EQ(g(s.h).feld[c], 0) << c;
        EXPECT_EQ(g(s.h).widerstand[c], 0) << c;
    }
}

TEST(Components, PromptAnswersAreFlooredAndShownWithPrefixAndUnit) {
    struct Case {
        const char* answer;
        double stored;
        const char* text;
    } cases[] = {
        {"-5", 0, "0"}, {"470", 470, "470"}, {"4k7", 4700, "4.70k"}, {"0.47", 0.47, "470m"}, {"garbage", 10, "10"}};
    for (auto& c : cases) {
        Scenario s;
        s.drop_on("Widerstand_menu", 20);
        s.h.answer(c.answer);
        s.hold(20);
        EXPECT_EQ(g(s.h).widerstand[20], c.stored) << c.answer;
        s.h.frame();
        // vertical: the display text at (x + 40, y), the unit word 15 pixels lower
        bool text = false, unit = false;
        for (auto& op : s.h.world.canvas().ops()) {
            if (op.type != engine::DrawOp::Type::text) continue;
            if (op.name == c.text && op.x1 == 296 && op.y1 == 512) text = true;
            if (op.name == "Ohm" && op.x1 == 296 && op.y1 == 527) unit = true;
        }
        EXPECT_TRUE(text) << c.answer;
        EXPECT_TRUE(unit) << c.answer;
    }
}

TEST(Components, ValueTextsStandAtTheirKindsPlaces) {
    struct Case {
        const char* item;
        // Offsets of the value text from the part's centre, the first pair for an upright part and
        // the second for one lying flat.
        double vdx, vdy, hdx, hdy;
    } cases[] = {
        {"supply_menu", 40, 0, -40, -60},    {"supply2_menu", 40, -20, 5, -60}, {"Widerstand_menu", 40, 0, -40, -70},
        {"capacitor_menu", 40, 0, -40, -60}, {"coil_menu", 40, 0, -40, -70},    {"fuse_menu", 40, 0, -40, -70},
    };
    // Looks only at where a text is drawn, not at what it says.
    auto has_text = [](test::Harness& h, double x, double y) {
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.x1 == x && op.y1 == y) return true;
        return false;
    };
    for (auto& c : cases) {
        Scenario s;
        s.drop_on(c.item, 20); // (256, 512)
        s.h.frame();
        EXPECT_TRUE(has_text(s.h, 256 + c.vdx, 512 + c.vdy)) << c.item;
        EXPECT_TRUE(has_text(s.h, 256 + c.vdx, 512 + c.vdy + 15)) << c.item;
        // A wire piece to the right of the part turns it flat, which switches to the second pair
        // of offsets.
        s.drop_on("leiter_menu", 21);
        s.h.frames(2);
        EXPECT_TRUE(has_text(s.h, 256 + c.hdx, 512 + c.hdy)) << c.item;
        EXPECT_TRUE(has_text(s.h, 256 + c.hdx, 512 + c.hdy + 15)) << c.item;
        // Drawing the values must leave the world's text style at the editor's own, or texts drawn
        // later would come out differently.
        EXPECT_EQ(s.h.world.text_style(), shell::style_black_input_left());
    }
}

// The centres of cells 1 and 2 are at 128 and 256, so x = 192 is the line between them and takes
// neither part. One pixel to the left it is cell 1's.
TEST(Components, OnePressTakesAtMostOnePart) {
    Scenario s;
    s.drop_on("Widerstand_menu", 1);
    s.drop_on("Widerstand_menu", 2);
    auto* a = at_cell(s.h, 1);
    auto* b = at_cell(s.h, 2);
    s.h.press(192, 256); // on the line between them
    EXPECT_EQ(a->press.status + b->press.status, 0);
    s.h.release();
    s.h.press(191, 256);
    EXPECT_EQ(a->press.status, 1);
    EXPECT_EQ(b->press.status, 0);
    s.h.release();
}

// The wires in cells 2 and 11 first turn both parts flat. Cells 34 and 30 have no neighbours, so
// what the parts show there comes from the move itself and not from a new orientation.
TEST(Components, MovedLampsSwitchesAndDiodesKeepTheirPictureValueKindsTurnUpright) {
    Scenario s;
    s.drop_on("lamp_menu", 1);
    s.drop_on("leiter_menu", 2);
    s.drop_on("leiter_menu", 11);
    s.drop_on("Widerstand_menu", 12);
    s.h.frames(2);
    auto* lamp = s.h.find("lamp");
    auto* r = s.h.find("Widerstand");
    ASSERT_EQ(lamp->picture(), "lamp_sprite2");
    ASSERT_EQ(r->picture(), "widerstandsprite2");
    s.h.drag(centre_x(1), centre_y(1), centre_x(34), centre_y(34));
    s.h.drag(centre_x(12), centre_y(12), centre_x(30), centre_y(30));
    s.h.frames(2);
    // After the move the lamp's code is the upright 30 again while its picture stays the flat one.
    // For the resistor, code and picture both go back to upright.
    EXPECT_EQ(g(s.h).feld[34], 30);
    EXPECT_EQ(g(s.h).widerstand[34], 1); // the hidden value moves along
    EXPECT_EQ(g(s.h).widerstand[1], 0);
    EXPECT_EQ(lamp->picture(), "lamp_sprite2");
    EXPECT_EQ(g(s.h).feld[30], 1);
    EXPECT_EQ(r->picture(), "widerstandsprite");
}

// --- the calculator ---

TEST(Calculator, HoldingShowsTheTotalOncePerPress) {
    Scenario s;
    for (int c : {1, 2, 10, 11}) s.drop_on("Widerstand_menu", c); // a square of four: 40
    s.h.frame();
    EXPECT_EQ(g(s.h).gesamtwiderstand, 40);
    EXPECT_EQ(g(s.h).schaltungsart, 1);
    auto* calc = s.h.find("RCalculator");
    // Both messages are confirmed in advance, one for each of the two presses on the calculator.
    s.h.dialogs.oks = 2;
    s.h.press(calc->x, calc->y);
    s.h.frames(20);
    s.h.release();
    ASSERT_EQ(s.h.messages(), std::vector<std::string>{"40"});
    // A press 100 pixels left of the centre must work too, so the whole width of the button counts
    // and not only its middle.
    s.h.press(calc->x - 100, calc->y);
    s.h.release();
    EXPECT_EQ(s.h.messages().size(), 2u);

    // a part dragged across the calculator opens nothing and is still dropped
    s.h.press(centre_x(11), centre_y(11));
    s.h.move(calc->x, calc->y);
    s.h.move(calc->x + 20, calc->y);
    s.h.move(centre_x(36), centre_y(36));
    s.h.release();
    EXPECT_EQ(s.h.messages().size(), 2u);
    EXPECT_EQ(g(s.h).feld[36], 1);
    s.h.frame(); // the calculator stands before the parts placed later, so it sees the move one frame on
    EXPECT_EQ(g(s.h).gesamtwiderstand, 0);
}

// --- the entry reset and the screen's layout ---

TEST(Editor, EnteringAgainStartsEmpty) {
    Scenario s;
    s.drop_on("supply_menu", 3);
    // Moves the strip away from 0, so that the check of its offset after entering again has
    // something to prove.
    s.h.wheel(-1);
    s.h.press(centre_x(3), centre_y(3)); // leave with a long press armed
    s.h.click(1216, 96);                 // returnmenu
    s.h.frame();
    ASSERT_EQ(s.h.world.screen(), "menu");
    // Set to another style on purpose while in the menu. Without this the style check at the end
    // could pass with no reset at all.
    s.h.world.text_style() = shell::style_black_resistor_centre();
    s.h.click(340, 300);
    s.h.frame();
    ASSERT_EQ(s.h.world.screen(), "easycircuit");
    EXPECT_EQ(s.placed(), 0);
    // Runs from index 0, so the unused first entry of both tables is checked along with the 36
    // cells.
    for (int c = 0; c <= 36; ++c) {
        EXPECT_EQ(g(s.h).feld[c], 0) << c;
        EXPECT_EQ(g(s.h).widerstand[c], 0) << c;
    }
    EXPECT_EQ(shell::shared(s.h.world).slidebar_pos, 0);
    EXPECT_EQ(shell::shared(s.h.world).changevalue, 0);
    EXPECT_EQ(s.h.world.text_style(), shell::style_black_input_left());
}

TEST(Editor, EverythingStandsOnTheScreenAndOffTheGrid) {
    test::Harness h("easycircuit");
    h.frame();
    for (auto& e : h.world.elements()) {
        // the board itself; practice's guard, which draws nothing, and its keys while practice is off; items scrolled
        // away
        if (e->kind() == "circuit_grid" || e->kind() == "practiceguard" || !e->visible || e->y < 0) continue;
        auto s = e->picture_size();
        double l = e->x - s.w / 2, r = e->x + s.w / 2, t = e->y - s.h / 2, b = e->y + s.h / 2;
        EXPECT_GE(l, 0) << e->kind();
        EXPECT_LE(r, 1280) << e->kind();
        EXPECT_GE(t, 0) << e->kind();
        EXPECT_LE(b, 768) << e->kind();
        bool covers =
            r > circuit::grid_left && l < circuit::grid_right && b > circuit::grid_top && t < circuit::grid_bottom;
        EXPECT_FALSE(covers) << e->kind();
    }
    for (const char* kind : {"leiter_menu", "delete", "RCalculator", "returnmenu", "change_object", "change2_object",
                             "slider_slider2", "slidebar_circuit"})
        EXPECT_NE(h.find(kind), nullptr) << kind;
}

// --- end to end through the driver ---

TEST(Scenario, TheOverviewRingByPointerReads492) {
    auto r = support::run_script(R"(frames 1
click @menu_eplan
frames 1
drag @supply_menu 128 256 10
drag @Widerstand_menu 256 256 10
drag @Widerstand_menu 256 512 10
drag @leiter_menu 384 256 10
drag @leiter_menu 128 384 10
drag @leiter_menu 384 384 10
drag @leiter_menu 128 512 10
drag @leiter_menu 384 512 10
answer 470
press @Widerstand#2
hold 40
release
frames 2
ok
press @RCalculator
hold 5
release
dump
)");
    EXPECT_EQ(r.code, 0) << r.err;
    auto has = [&](const std::string& line) { return ("\n" + r.out).find("\n" + line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("prompt \"Resistance/Widerstandswert\" \"10\" -> \"470\"")) << r.out;
    EXPECT_TRUE(has("message \"492\"")) << r.out;
    EXPECT_TRUE(has("global gesamtwiderstand 492")) << r.out;
    EXPECT_TRUE(has("global schaltungsart 1")) << r.out;
    EXPECT_TRUE(has("global feld 0 10 2 104 0 0 0 0 0 0 100 0 100 0 0 0 0 0 0 103 2 102 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"))
        << r.out;
    EXPECT_TRUE(has("global widerstand 0 12 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 470 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"))
        << r.out;
    EXPECT_NE(r.out.find("element Widerstand 256 512 visible=1 picture=widerstandsprite2 selffeld=20 status=0"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("note "), std::string::npos) << r.out;
}

} // namespace

namespace {

// Where the leads drawn from (x, y) onwards end, followed as one chain; (x, y) itself when none starts there.
std::pair<double, double> chain_end(const test::Harness& h, double x, double y) {
    // Leads are followed only from their first point to their second, and the points must match
    // exactly. A pass over the drawing continues from each new end, and passes repeat until one
    // finds nothing more. The guard of 100 passes ends the search should the lines form a circle.
    std::pair<double, double> at{x, y};
    bool moved = true;
    for (int guard = 0; moved && guard < 100; ++guard) {
        moved = false;
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::line && op.x1 == at.first && op.y1 == at.second) {
                at = {op.x2, op.y2};
                moved = true;
            }
    }
    return at;
}

// A vertical part at a corner of a ring gets a lead from its free end to its neighbour's lead; a part with nothing
// beside its free end gets none.
TEST(CircuitParts, APartAtARingCornerIsJoinedToItsNeighbour) {
    test::Harness h;
    h.click(h.find("menu_eplan")->x, h.find("menu_eplan")->y);
    auto drop = [&](const char* item, double x, double y) { h.drag(h.find(item)->x, h.find(item)->y, x, y); };
    drop("supply_menu", 128, 256);     // cell 1: vertical, its neighbour below
    drop("leiter_menu", 128, 384);     // cell 10
    drop("Widerstand_menu", 256, 256); // cell 2: horizontal, its lead ends at (192, 256)
    drop("capacitor_menu", 640, 384);  // cell 14: vertical, nothing beside it
    drop("leiter_menu", 640, 512);     // cell 23
    h.frames(2);
    auto& g = circuit::globals(h.world);
    // The orientations are checked first, because the end points looked up below hold only for an
    // upright supply and capacitor and a flat resistor.
    ASSERT_EQ(g.feld[1], 10);
    ASSERT_EQ(g.feld[2], 2);
    ASSERT_EQ(g.feld[14], 20);
    // An upright part ends 64 pixels above and below its centre, so the supply at (128, 256) has
    // its ends at y = 192 and y = 320.
    EXPECT_EQ(chain_end(h, 128, 192), std::make_pair(192.0, 256.0)); // from the supply's top end to the resistor
    EXPECT_EQ(chain_end(h, 640, 320), std::make_pair(640.0, 320.0)); // the capacitor's top end stays as it is
    EXPECT_EQ(chain_end(h, 128, 320), std::make_pair(128.0, 320.0)); // the supply's lower end has its neighbour
}

// --- the drawn network, its nets written out by hand ---

// Each grid's nets are written from its picture: a net lists the leads ("cell side", t r b l) that meet, and every
// lead of the network is in exactly one net. Then which parts have a lead that meets nothing, which wire pieces do,
// and where each part's first lead (the supply's +, the anode, else top or left) stands.
TEST(CircuitNetwork, TheNetsOfDrawnGridsAsWrittenByHand) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::vector<std::string>> nets;
        std::set<int> open_parts, open_wires;
        std::map<int, char> first_lead; // cell -> side of lead a
    } cases[] = {
        // clang-format off
        {"a ring round the grid: the corner pieces on cells 1, 9, 28 and 36",
         {"WRRRRRRRW",
          "B.......R",
          "R.......R",
          "WRRRRRRRW"},
         {{"1r", "1b", "2l", "10t"}, {"2r", "3l"}, {"3r", "4l"}, {"4r", "5l"}, {"5r", "6l"}, {"6r", "7l"}, {"7r", "8l"},
          {"8r", "9l", "9b", "18t"}, {"18b", "27t"}, {"27b", "36t", "36l", "35r"}, {"35l", "34r"}, {"34l", "33r"},
          {"33l", "32r"}, {"32l", "31r"}, {"31l", "30r"}, {"30l", "29r"}, {"29l", "28r", "28t", "19b"}, {"19t", "10b"}},
         {}, {}, {{10, 't'}, {2, 'l'}, {18, 't'}}},
        {"T pieces either way up, a cross joining four arms, straight pieces ending at the border",
         {"WRWRW....",
          "R.W.R....",
          "WRWRW....",
          "W.W.W...."},
         {{"1r", "1b", "2l", "10t"},
          {"2r", "3l", "3r", "3b", "4l", "12t", "12b", "21t", "21l", "21r", "21b", "20r", "22l", "30t", "30b"},
          {"4r", "5l", "5b", "14t"},
          {"10b", "19t", "19r", "19b", "20l", "28t", "28b"},
          {"14b", "23t", "23l", "23b", "22r", "32t", "32b"}},
         {}, {28, 30, 32}, {}},
        {"the other shapes: straight across, a T with its stem up, corners up-right and left-up",
         {".........",
          ".R..R.R..",
          "WWW.WWW..",
          "........."},
         {{"19l", "19r", "20l", "20r", "20t", "21l", "21r", "11b"}, {"11t"},
          {"23t", "23r", "24l", "24r", "25l", "25t", "14b", "16b"}, {"14t"}, {"16t"}},
         {11, 14, 16}, {19, 21}, {}},
        {"corner leads from a vertical part's free end to the leads beside it, at the top and at the bottom",
         {"RBR......",
          ".W.......",
          "....W....",
          "...RDR..."},
         {{"1l"}, {"1r", "2t", "3l"}, {"3r"}, {"2b", "11t", "11b"},
          {"23t", "23b", "32t"}, {"32b", "31r", "33l"}, {"31l"}, {"33r"}},
         {1, 3, 31, 33}, {11, 23}, {{2, 't'}, {32, 't'}}},
        {"every kind turned sideways",
         {"BQRCLFSHD",
          ".........",
          "dW.......",
          "........."},
         {{"1l"}, {"1r", "2l"}, {"2r", "3l"}, {"3r", "4l"}, {"4r", "5l"}, {"5r", "6l"}, {"6r", "7l"}, {"7r", "8l"},
          {"8r", "9l"}, {"9r"}, {"19l"}, {"19r", "20l", "20r"}},
         {1, 9, 19}, {20}, {{1, 'l'}, {2, 'l'}, {9, 'l'}, {19, 'r'}, {3, 'l'}}},
        {"every kind upright",
         {"B.L.D....",
          "Q.F.d....",
          "R.S.W....",
          "C.H......"},
         {{"1t"}, {"1b", "10t"}, {"10b", "19t"}, {"19b", "28t"}, {"28b"},
          {"3t"}, {"3b", "12t"}, {"12b", "21t"}, {"21b", "30t"}, {"30b"},
          {"5t"}, {"5b", "14t"}, {"14b", "23t", "23b"}},
         {1, 28, 3, 30, 5}, {23}, {{1, 't'}, {10, 't'}, {5, 't'}, {14, 'b'}, {28, 't'}}},
        // clang-format on
    };
    auto side_of = [](char c) {
        return c == 't' ? circuit::top : c == 'r' ? circuit::right : c == 'b' ? circuit::bottom : circuit::left;
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows);
        auto n = test::network_of(h);
        std::set<int> nodes_seen;
        std::set<std::pair<int, int>> listed;
        for (auto& net : c.nets) {
            std::set<int> nodes;
            for (auto& lead : net) {
                int cell = std::stoi(lead.substr(0, lead.size() - 1)), side = side_of(lead.back());
                listed.insert({cell, side});
                int node = n.side_node[cell][side];
                EXPECT_GE(node, 0) << lead << " joins nothing";
                nodes.insert(node);
            }
            EXPECT_EQ(nodes.size(), 1u) << "the leads of the net of " << net[0] << " are not one node";
            EXPECT_FALSE(nodes_seen.count(*nodes.begin())) << "the net of " << net[0] << " is joined to another";
            nodes_seen.insert(*nodes.begin());
        }
        for (int cell = 1; cell <= circuit::cells; ++cell)
            for (int side = 0; side < 4; ++side)
                if (n.side_node[cell][side] >= 0) {
                    EXPECT_TRUE(listed.count({cell, side})) << "cell " << cell << " side " << side << " is in no net";
                }
        std::set<int> open_parts;
        for (auto& p : n.parts)
            if (p.open_end) open_parts.insert(p.cell);
        EXPECT_EQ(open_parts, c.open_parts);
        EXPECT_EQ(std::set<int>(n.open_wire_cells.begin(), n.open_wire_cells.end()), c.open_wires);
        for (auto [cell, side] : c.first_lead) {
            auto part = std::find_if(n.parts.begin(), n.parts.end(), [c = cell](auto& p) { return p.cell == c; });
            ASSERT_NE(part, n.parts.end()) << cell;
            EXPECT_EQ(part->a_side, side_of(side)) << "cell " << cell;
            EXPECT_EQ(part->a, n.side_node[cell][side_of(side)]) << "cell " << cell;
        }
    }
}

// --- the solver's rules at their edges ---

circuit::Part& part_at(circuit::Network& n, int cell) {
    return *std::find_if(n.parts.begin(), n.parts.end(), [&](auto& p) { return p.cell == cell; });
}

// A fuse blows when its current exceeds its rating, not when it equals it.
TEST(CircuitSolver, AFuseBlowsAboveItsRatingAndNotAtIt) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.F......", "WWW......"});
    auto n = test::network_of(h);
    part_at(n, 12).value = 100;
    const double carried = std::abs(circuit::solve(n, 0).current[2]);
    ASSERT_NEAR(carried, 1.2, 1e-6); // 12 V over 10 Ohm
    for (auto [rating, blows] : {std::pair{carried, false}, {std::nextafter(carried, 0.0), true}}) {
        auto m = test::network_of(h);
        part_at(m, 12).value = rating;
        auto s = circuit::solve(m, 0);
        EXPECT_EQ(s.blown.size(), blows ? 1u : 0u) << rating;
        EXPECT_EQ(part_at(m, 12).closed, !blows);
    }
}

// A capacitor of 0 F holds no charge however long it stands in a moving circuit: made 1 F, it starts empty and takes
// the whole 1.2 A of 12 V over 10 Ohm.
TEST(CircuitSolver, ACapacitorOfNothingStartsEmptyOnceItHasAValue) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.C......", "WWW......"}, {{12, 0}});
    auto n = test::network_of(h);
    for (int frame = 0; frame < 30; ++frame) circuit::advance(n, circuit::frame_seconds);
    EXPECT_EQ(part_at(n, 12).state, 0);
    part_at(n, 12).value = 1;
    auto s = circuit::advance(n, circuit::frame_seconds);
    EXPECT_NEAR(std::abs(s.current[2]), 1.2 * std::exp(-1.0 / 600), 1e-3); // RC = 10 s, a frame in
}

std::vector<circuit::Fault> faults_of(test::Harness& h) {
    auto n = test::network_of(h);
    auto s = circuit::solve(n, 0);
    std::vector<bool> hidden;
    return circuit::find_faults(n, hidden, &s);
}

// Two equal batteries side by side with + to + share the load and are no fault; with + to - they drive each other.
TEST(CircuitSolver, EqualBatteriesInParallelAreAFaultOnlyAgainstEachOther) {
    test::Harness same, against;
    test::place_grid(same, {"BWB......", "W.W......", "WWW......"});    // both + at the top, joined by the top wire
    test::place_grid(against, {"BWW......", "W.W......", "WBW......"}); // 20 lies with its + to 1's -
    EXPECT_TRUE(faults_of(same).empty());
    auto faults = faults_of(against);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].type, circuit::Fault::Type::parallel_supplies);
    EXPECT_EQ(faults[0].cells, (std::vector<int>{1, 20}));
}

// A step in time starts from the diodes' last voltages; whatever they hold, even nothing finite, the step reads the
// same: 100 V behind 10 Ohm through a forward diode, 9.91069 A by ngspice.
TEST(CircuitSolver, AStepInTimeReadsTheSameFromAnyDiodeStart) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.D......", "WWW......"}, {{1, 100}});
    for (double start : {0.0, 0.8931, 0.9, 1e3, -1e15, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        auto n = test::network_of(h);
        part_at(n, 12).junction = start;
        auto s = circuit::advance(n, circuit::frame_seconds);
        EXPECT_TRUE(s.converged) << start;
        EXPECT_NEAR(s.current[2], 9.91069, 1e-5) << start;
    }
}

// A solve that does not settle within its budget says so on the line below the grid and keeps the readings of the
// solve before; the next change that settles reads anew.
TEST(CircuitSolver, ASolveThatDoesNotSettleSaysSoAndKeepsTheLastReadings) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.D......", "WWW......"}, {{1, 100}});
    h.world.state<circuit::Measure>().messen = 1;
    h.frames(2);
    auto& view = *static_cast<circuit::MeasureView*>(h.find("measureview"));
    auto drawn = [&](const std::string& part) {
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.name.find(part) != std::string::npos) return true;
        return false;
    };
    const double before = test::part_on(h, 2)->strom;
    EXPECT_NEAR(before, 9.91069, 1e-5);
    EXPECT_FALSE(drawn("Not solved in time"));

    circuit::Budget never;
    never.tolerance = -1;
    view.set_budget(never);
    circuit::globals(h.world).widerstand[2] = 20;
    h.frames(2);
    EXPECT_TRUE(view.unsettled());
    EXPECT_EQ(test::part_on(h, 2)->strom, before);
    EXPECT_TRUE(drawn("Not solved in time: the readings are the last good ones/"));
    EXPECT_TRUE(drawn("Nicht rechtzeitig gel\u00f6st: die Werte sind die letzten guten"));

    view.set_budget({});
    circuit::globals(h.world).widerstand[2] = 10;
    h.frames(2);
    EXPECT_FALSE(view.unsettled());
    EXPECT_NEAR(test::part_on(h, 2)->strom, 9.91069, 1e-5);
    EXPECT_FALSE(drawn("Not solved in time"));
}

// A chain or a ring joined to no supply is named once, as the one or the other, with its cells; the cells listed
// stop at six.
TEST(CircuitSolver, AnIslandOrARingWithoutSupplyIsNamedOnceWithItsFirstSixCells) {
    struct Case {
        std::vector<std::string> rows;
        std::string line;
    } cases[] = {
        {{"RRW......", "W.R......", "WWW......"},
         "loop with no supply: cells 1, 2, 12, all 0/Ring ohne Quelle: Felder 1, 2, 12, alles 0"},
        {{"RR......."}, "floating island: cells 1, 2 joined to no supply/lose Insel: Felder 1, 2 ohne Quelle"},
        {{"RRRRRR..."},
         "floating island: cells 1, 2, 3, 4, 5, 6 joined to no supply/lose Insel: Felder 1, 2, 3, 4, 5, 6 ohne Quelle"},
        {{"RRRRRRR.."},
         "floating island: cells 1, 2, 3, 4, 5, 6, \u2026 joined to no supply/lose Insel: Felder 1, 2, 3, 4, 5, 6, "
         "\u2026 "
         "ohne Quelle"},
    };
    for (auto& c : cases) {
        test::Harness h;
        test::place_grid(h, c.rows);
        auto faults = faults_of(h);
        ASSERT_EQ(faults.size(), 1u) << c.rows[0];
        EXPECT_EQ(faults[0].line, c.line);
    }
}

} // namespace
