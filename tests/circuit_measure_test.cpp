// The circuit editor's Measure view: the network the grid draws, what each part reads, the faults it names, the
// switch, the fuse, the capacitor and coil in time, the laws of the working, and that with it off the editor draws
// exactly what it drew before.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/all_screens.h"
#include "circuit/calculator.h"
#include "circuit/measure.h"
#include "circuit/names.h"
#include "circuit/reduction.h"
#include "circuit/solver.h"
#include "circuit_grid.h"
#include "driver/runner.h"
#include "driver/script.h"
#include "engine/number_text.h"
#include "history/history.h"
#include "share/link.h"
#include "share/tools.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace {

using circuit::Fault;

circuit::MeasureView& view(test::Harness& h) { return *static_cast<circuit::MeasureView*>(h.find("measureview")); }

void measure(test::Harness& h, bool on = true) {
    h.world.state<circuit::Measure>().messen = on ? 1 : 0;
    h.frames(2);
}

// A ring of a battery (cell 1, + at the top), a resistor (2) and a lamp (12), closed by wire pieces.
const std::vector<std::string> ring = {"BRW......", "W.H......", "WWW......"};

// ---------------------------------------------------------------- the drawn network

// Each net is a list of "cell side" leads (t r b l) that must share one node; leads of different nets must not.
TEST(Network, WhatIsDrawnIsWhatIsSolved) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::vector<std::string>> nets;
        std::set<int> open_ends;
    } cases[] = {
        {"a ring; the battery's top joins the resistor by the corner lead the editor draws",
         ring,
         {{"1t", "2l"}, {"2r", "12t"}, {"12b", "1b"}},
         {}},
        {"a T piece joins three leads, a wire round the bottom three more",
         {"BRWRW....", "W.R.W....", "WWWWW...."},
         {{"2r", "12t", "4l"}, {"12b", "1b", "4r"}},
         {}},
        {"a horizontal part beside a vertical one held above and below: its lead meets nothing",
         {"W........", "RR.......", "W........"},
         {{"10t"}, {"10b"}, {"11l"}, {"11r"}},
         {11}},
        {"side by side, two vertical parts: no lead on the shared side",
         {"RR.......", "WW.......", "WW......."},
         {{"1b", "2b"}},
         {1, 2}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows);
        auto n = test::network_of(h);
        auto node_of = [&](const std::string& lead) {
            int cell = std::stoi(lead.substr(0, lead.size() - 1));
            int side = std::string("trbl").find(lead.back());
            return n.side_node[cell][side];
        };
        std::vector<int> first;
        for (auto& net : c.nets) {
            int node = node_of(net[0]);
            EXPECT_GE(node, 0) << net[0];
            for (auto& lead : net) EXPECT_EQ(node_of(lead), node) << lead;
            for (int other : first) EXPECT_NE(other, node) << net[0];
            first.push_back(node);
        }
        std::set<int> open;
        for (auto& p : n.parts)
            if (p.open_end) open.insert(p.cell);
        EXPECT_EQ(open, c.open_ends);
    }
}

TEST(Network, PolarityComesFromThePicture) {
    // a battery and the two diodes, each vertical and horizontal
    test::Harness h;
    test::place_grid(h, {"B.D.d....", "W.W.W....", ".DWdW...."});
    auto n = test::network_of(h);
    std::map<int, std::pair<int, int>> sides; // cell -> (a side, b side)
    for (auto& p : n.parts) sides[p.cell] = {p.a_side, p.b_side};
    using circuit::bottom, circuit::left, circuit::right, circuit::top;
    EXPECT_EQ(sides[1], std::pair(int(top), int(bottom)));  // the + of the battery stands at the top
    EXPECT_EQ(sides[3], std::pair(int(top), int(bottom)));  // diod1: the triangle points down
    EXPECT_EQ(sides[5], std::pair(int(bottom), int(top)));  // diod2: it points up
    EXPECT_EQ(sides[20], std::pair(int(left), int(right))); // diod1 lying: anode left
    EXPECT_EQ(sides[22], std::pair(int(right), int(left))); // diod2 lying: anode right
}

// ---------------------------------------------------------------- readings

TEST(Measure, ReadingsOfEachPartInTheDumpAndBesideIt) {
    test::Harness h;
    test::place_grid(h, ring);
    measure(h);
    auto* battery = test::part_on(h, 1);
    auto* resistor = test::part_on(h, 2);
    auto* lamp = test::part_on(h, 12);
    const double i = 12.0 / 11;
    EXPECT_NEAR(battery->strom, i, 1e-5);
    EXPECT_EQ(battery->spannung, 12); // a meter's six digits: the micro-ohm inside does not show
    EXPECT_NEAR(resistor->spannung, 10 * i, 1e-4);
    EXPECT_NEAR(lamp->hell, i * i / circuit::lamp_nominal_power, 1e-5);

    std::vector<std::string> texts;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text) texts.push_back(op.name);
    // each part's name and readings, three digits unpadded, in lines drawn beside it
    std::map<int, std::set<std::string>> beside;
    for (auto& t : view(h).placed_texts()) {
        std::string joined;
        for (auto& l : t.lines) {
            joined += (joined.empty() ? "" : " ") + l;
            EXPECT_NE(std::find(texts.begin(), texts.end(), l), texts.end()) << l;
        }
        beside[t.cell].insert(joined);
    }
    EXPECT_EQ(beside[1], (std::set<std::string>{"G1", "1.09 Ampere", "12 Volt"}));
    EXPECT_EQ(beside[2], (std::set<std::string>{"R1", "1.09 Ampere", "10.9 Volt"}));
    EXPECT_EQ(beside[12], (std::set<std::string>{"E1", "1.09 Ampere", "1.09 Volt"}));
    for (auto& t : texts) EXPECT_EQ(t.find("nan"), std::string::npos) << t;

    // the driver's dump: measured fields, 0 with the view off
    std::ostringstream out, err;
    driver::Runner r(out, err, app::all_screens());
    r.run(driver::parse_script("goto menu\nclick @menu_eplan\nframes 1\ndrag @supply_menu 128 256\n"
                               "drag @Widerstand_menu 256 256\ndrag @leiter_menu 384 256\ndrag @lamp_menu 384 384\n"
                               "drag @leiter_menu 384 512\ndrag @leiter_menu 256 512\ndrag @leiter_menu 128 512\n"
                               "drag @leiter_menu 128 384\nframes 2\ndump\nclick @measurebutton\nframes 2\ndump\n"));
    auto text = out.str();
    auto second = text.find("global messen 1");
    ASSERT_NE(second, std::string::npos) << err.str();
    EXPECT_NE(text.find("global messen 0"), std::string::npos);
    EXPECT_NE(text.find("strom=0 spannung=0 hell=0"), std::string::npos); // the lamp, view off
    EXPECT_NE(text.find("strom=1.09091 spannung=1.09091 hell=0.595041", second), std::string::npos);
    EXPECT_NE(text.find("einheitenanzeige=\"12\" strom=1.09091 spannung=12", second), std::string::npos);
}

TEST(Measure, SolvedModelsOfEachKind) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::map<int, double> values;
        int cell;
        double strom, spannung;
    } cases[] = {
        {"two branches through T pieces",
         {"BRWWW....", "W.R.R....", "WWWWW...."},
         {{12, 10}, {14, 40}},
         2,
         12.0 / 18,
         10 * 12.0 / 18},
        {"a diode forward drops about 0.8 Volt at an ampere",
         {"BRW......", "W.D......", "WWW......"},
         {},
         12,
         1.116,
         0.837},
        {"a diode backward blocks", {"BRW......", "W.d......", "WWW......"}, {}, 12, 0, 12},
        {"a capacitor at rest after a long time: open", {"BRW......", "W.C......", "WWW......"}, {{12, 1e-6}}, 2, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        measure(h);
        h.frames(200);
        auto* p = test::part_on(h, c.cell);
        EXPECT_NEAR(p->strom, c.strom, 1e-3 + 1e-3 * c.strom);
        EXPECT_NEAR(p->spannung, c.spannung, 2e-3 * std::max(1.0, c.spannung));
    }
}

// A small reading beside a large one is shown, not rounded to 0; a lamp glows from 20 mW; the arrows point the way
// the current flows.
TEST(Measure, SmallReadingsTheLampsGlowAndTheArrowsDirection) {
    // 1 Ohm, then 1 Ohm beside 100 kOhm: 6 A through the first, 60 microampere through the large one (by hand)
    test::Harness h;
    test::place_grid(h, {"BRWWW....", "W.R.R....", "WWWWW...."}, {{2, 1}, {12, 1}, {14, 1e5}});
    measure(h);
    EXPECT_NEAR(test::part_on(h, 2)->strom, 6, 1e-4);
    EXPECT_NEAR(test::part_on(h, 14)->strom, 6e-5, 1e-9);
    bool shown = false;
    for (auto& t : view(h).placed_texts())
        if (t.cell == 14 && t.what == circuit::PlacedText::What::current)
            shown = t.lines.front().rfind("60mikro", 0) == 0;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(view(h).arrows_on(14)); // a hundred-thousandth of the largest: more than a millionth

    // the lamp of the ring behind R: 12 V / (R + 1 Ohm), P = I x I x 1 Ohm
    struct Lamp {
        double r, watts;
        bool glows;
    } lamps[] = {{52.67, 0.05, true}, {30, 0.1498, true}, {100, 0.01412, false}};
    for (auto& l : lamps) {
        SCOPED_TRACE(l.r);
        test::Harness g;
        test::place_grid(g, ring, {{2, l.r}});
        measure(g);
        auto* lamp = test::part_on(g, 12);
        EXPECT_NEAR(lamp->hell, l.glows ? l.watts / circuit::lamp_nominal_power : 0, 1e-4);
        bool glow = false;
        for (auto& op : g.world.canvas().ops()) glow = glow || op.name == "lamp_glow_sprite";
        EXPECT_EQ(glow, l.glows);
    }

    // the ring: out of the battery's + at the top, to the right through R1 (cell 2), down through the lamp (cell 12)
    test::Harness a;
    test::place_grid(a, ring);
    measure(a);
    int arrows = 0;
    for (auto& op : a.world.canvas().ops()) {
        if (op.type != engine::DrawOp::Type::line || op.colour != engine::accent || op.width != 3) continue;
        // each chevron's two strokes end at its tip, ahead in the current's direction
        if (std::abs(op.y2 - 256) < 1 && (std::abs(op.x2 - 210) < 1 || std::abs(op.x2 - 314) < 1)) {
            EXPECT_GT(op.x2, op.x1);
            ++arrows;
        }
        if (std::abs(op.x2 - 384) < 1 && (std::abs(op.y2 - 338) < 1 || std::abs(op.y2 - 442) < 1)) {
            EXPECT_GT(op.y2, op.y1);
            ++arrows;
        }
    }
    EXPECT_EQ(arrows, 8); // two strokes on each lead of both parts
}

// ---------------------------------------------------------------- names

TEST(Names, NumberedByKindInReadingOrderAndUsedWhereAPartIsNamed) {
    // both supplies are G, both diodes D; row by row from the top left
    test::Harness h;
    test::place_grid(h, {"BRWDHW...", "W.C..F..Q", "WSWRdLRRW"});
    const std::map<int, std::string> expected = {{1, "G1"},  {2, "R1"},  {4, "D1"},  {5, "E1"},  {12, "C1"},
                                                 {15, "F1"}, {18, "G2"}, {20, "S1"}, {22, "R2"}, {23, "D2"},
                                                 {24, "L1"}, {25, "R3"}, {26, "R4"}};
    for (int cell = 0; cell <= circuit::cells + 1; ++cell) {
        auto e = expected.find(cell);
        EXPECT_EQ(circuit::learner_name(h.world, cell), e == expected.end() ? "" : e->second) << cell;
    }
    EXPECT_EQ(circuit::named_kind(*circuit::component_kind("Supply"), "G1"),
              "Battery G1/Batterie G1"); // the strip's card's word
    // a part taken away renumbers those after it
    h.drag(circuit::centre_x(2), circuit::centre_y(2), h.find("delete")->x, h.find("delete")->y);
    EXPECT_EQ(circuit::learner_name(h.world, 22), "R1");

    // the fault line and the driver's dump say the names
    std::ostringstream out, err;
    driver::Runner r(out, err, app::all_screens());
    r.run(driver::parse_script("goto menu\nclick @menu_eplan\nframes 1\ndrag @leiter_menu 128 256\n"
                               "drag @leiter_menu 256 256\ndrag @Widerstand_menu 384 256\ndrag @leiter_menu 512 256\n"
                               "drag @leiter_menu 128 384\ndrag @supply_menu 256 384\ndrag @lamp_menu 512 384\n"
                               "drag @leiter_menu 128 512\ndrag @leiter_menu 256 512\ndrag @leiter_menu 384 512\n"
                               "drag @leiter_menu 512 512\nframes 2\ndump\nclick @measurebutton\nframes 2\ndump\n"));
    auto text = out.str();
    auto on = text.find("global messen 1");
    ASSERT_NE(on, std::string::npos) << err.str();
    EXPECT_EQ(text.substr(0, on).find("name=\""), std::string::npos); // only with the view on
    EXPECT_NE(text.find("selffeld=11 ", on), std::string::npos);
    EXPECT_NE(text.find("name=\"G1\"", on), std::string::npos);
    EXPECT_NE(text.find("name=\"R1\"", on), std::string::npos);
    EXPECT_NE(text.find("\"short circuit: Battery G1/\"", on), std::string::npos) << text.substr(on);
}

// ---------------------------------------------------------------- faults

TEST(Measure, FaultsAreNamedFramedAndHideNoNumberAsNaN) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::map<int, double> values;
        Fault::Type type;
        std::set<int> cells;
        const char* line; // the start of its line
    } cases[] = {
        {"a wire beside the battery",
         {"WWRW.....", "WB.H.....", "WWWW....."},
         {},
         Fault::Type::short_circuit,
         {11},
         "short circuit: Battery in cell 11/Kurzschluss: Batterie in Feld 11"},
        {"two supplies of 12 and 5 Volt side by side",
         {"BWQ......", "W.W......", "WWW......"},
         {{3, 5}},
         Fault::Type::parallel_supplies,
         {1, 3},
         "supplies of different values in parallel: cells 1 and 3"},
        {"a resistor off the ring whose lead meets nothing",
         {"BRW......", "W.H......", "WWWR....."},
         {},
         Fault::Type::open_end,
         {22},
         "open end: Resistor in cell 22, no current"},
        {"a ring with no supply",
         {"WRW......", "W.H......", "WWW......"},
         {},
         Fault::Type::no_supply_loop,
         {2, 12},
         "loop with no supply: cells 2, 12, all 0"},
        {"two resistors apart from the ring",
         {"BRW...RR.", "W.H......", "WWW......"},
         {},
         Fault::Type::floating_island,
         {7, 8},
         "floating island: cells 7, 8 joined to no supply"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        measure(h);
        auto& faults = view(h).faults();
        ASSERT_FALSE(faults.empty());
        auto f = std::find_if(faults.begin(), faults.end(), [&](const Fault& x) { return x.type == c.type; });
        ASSERT_NE(f, faults.end());
        EXPECT_EQ(std::set<int>(f->cells.begin(), f->cells.end()), c.cells);
        EXPECT_EQ(f->line.rfind(c.line, 0), 0u) << f->line;
        // one red frame of four lines for each named cell, and the line in red below the grid
        int red = 0;
        bool line_drawn = false;
        for (auto& op : h.world.canvas().ops()) {
            if (op.type == engine::DrawOp::Type::line && op.colour == engine::signal_red) ++red;
            if (op.type == engine::DrawOp::Type::text && op.colour == engine::signal_red && op.y1 >= 704)
                line_drawn = true;
            if (op.type == engine::DrawOp::Type::text) {
                EXPECT_EQ(op.name.find("nan"), std::string::npos) << op.name;
                EXPECT_EQ(op.name.find("inf"), std::string::npos) << op.name;
            }
        }
        EXPECT_GE(red, 4 * static_cast<int>(c.cells.size()));
        EXPECT_TRUE(line_drawn);
        for (auto& e : h.world.elements())
            if (auto* p = dynamic_cast<circuit::Component*>(e.get())) {
                EXPECT_TRUE(std::isfinite(p->strom) && std::isfinite(p->spannung));
                if (c.cells.count(p->selffeld)) {
                    EXPECT_EQ(p->strom, 0) << p->selffeld; // no number, or 0
                }
            }
    }
}

TEST(Measure, AFuseInTheShortedLoopBlowsFirstAndIsWholeAgainWithANewValue) {
    test::Harness h;
    test::place_grid(h, {"BFW......", "W.W......", "WWW......"}); // a battery shorted through a 10 A fuse
    measure(h);
    auto* fuse = test::part_on(h, 2);
    EXPECT_EQ(fuse->durchgebrannt, 1);
    EXPECT_TRUE(view(h).faults().empty()); // the loop is open now: no short circuit
    bool broken = false;
    for (auto& op : h.world.canvas().ops()) broken = broken || op.name == "fuse_blown_sprite2";
    EXPECT_TRUE(broken);

    // a fuse that holds: 1.09 A through a 2 A fuse, then blown by a new rating of 1 A; a new value mends it
    test::Harness g;
    test::place_grid(g, {"BRW......", "W.F......", "WWW......"}, {{12, 2}});
    measure(g);
    auto* f = test::part_on(g, 12);
    EXPECT_EQ(f->durchgebrannt, 0);
    EXPECT_NEAR(f->strom, 12.0 / 10, 1e-5);
    g.answer("1");
    g.press(circuit::centre_x(12), circuit::centre_y(12));
    for (int i = 0; i < 60 && g.prompts().empty(); ++i) g.frame();
    g.release();
    g.frames(2);
    EXPECT_EQ(f->durchgebrannt, 1);
    EXPECT_EQ(f->strom, 0);
    g.answer("5");
    g.press(circuit::centre_x(12), circuit::centre_y(12));
    for (int i = 0; i < 60 && g.prompts().size() < 2; ++i) g.frame();
    g.release();
    g.frames(2);
    EXPECT_EQ(f->durchgebrannt, 0);
    EXPECT_NEAR(f->strom, 1.2, 1e-5);
}

// ---------------------------------------------------------------- the switch

TEST(Measure, ALongPressOnASwitchTogglesItOnlyInTheMeasureView) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.S......", "WWW......"});
    auto* sw = test::part_on(h, 12);
    sw->geschlossen = 0;
    const double x = circuit::centre_x(12), y = circuit::centre_y(12);
    auto hold = [&] {
        h.press(x, y);
        h.frames(60);
        h.release();
        h.frames(2);
    };
    hold(); // view off: as before, nothing
    EXPECT_EQ(sw->geschlossen, 0);
    EXPECT_EQ(sw->selffeld, 12);
    measure(h);
    EXPECT_EQ(sw->strom, 0);
    h.tap(x, y); // a short tap changes nothing
    h.frames(2);
    EXPECT_EQ(sw->geschlossen, 0);
    hold();
    EXPECT_EQ(sw->geschlossen, 1);
    EXPECT_NEAR(test::part_on(h, 2)->strom, 1.2, 1e-5);
    bool closed = false;
    for (auto& op : h.world.canvas().ops()) closed = closed || op.name == "switch_closed_sprite";
    EXPECT_TRUE(closed);
    hold();
    EXPECT_EQ(sw->geschlossen, 0);
    EXPECT_EQ(test::part_on(h, 2)->strom, 0);
    // dragged in the view, it moves as before
    h.drag(x, y, circuit::centre_x(30), circuit::centre_y(30));
    EXPECT_EQ(sw->selffeld, 30);
}

// A toggle is an undo step of its own, and a link keeps every switch and whether the views were on.
TEST(Measure, TheSwitchBelongsToTheCircuitInUndoAndInLinks) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.S......", "WWWH....."});
    auto* sw = test::part_on(h, 12);
    sw->geschlossen = 0;
    measure(h);
    h.frames(3);
    const double x = circuit::centre_x(12), y = circuit::centre_y(12);
    auto hold = [&](double px, double py) {
        h.press(px, py);
        h.frames(60);
        h.release();
        h.frames(3);
    };
    h.answer("47"); // a change before the toggle
    hold(circuit::centre_x(2), circuit::centre_y(2));
    ASSERT_EQ(circuit::globals(h.world).widerstand[2], 47);
    auto steps = history::undo_steps(h.world);
    hold(x, y);
    ASSERT_EQ(sw->geschlossen, 1);
    EXPECT_EQ(history::undo_steps(h.world), steps + 1);
    EXPECT_NEAR(test::part_on(h, 2)->strom, 12.0 / 47, 1e-5);

    // the hand-out: closed, measured, with the working
    h.world.state<shell::Working>().working = 1;
    h.frames(2);
    auto link = share::encode(*share::read(h.world));
    test::Harness got;
    ASSERT_TRUE(history::open_link(got.world, link));
    got.frames(3);
    EXPECT_TRUE(circuit::measure_on(got.world));
    EXPECT_TRUE(shell::working_on(got.world));
    ASSERT_NE(test::part_on(got, 12), nullptr);
    EXPECT_EQ(test::part_on(got, 12)->geschlossen, 1);
    EXPECT_NEAR(test::part_on(got, 2)->strom, 12.0 / 47, 1e-5);

    // undo takes back the toggle alone, then the value; the views stay as they are
    history::request(h.world, history::Request::undo);
    h.frames(2);
    sw = test::part_on(h, 12);
    EXPECT_EQ(sw->geschlossen, 0);
    EXPECT_EQ(circuit::globals(h.world).widerstand[2], 47);
    EXPECT_TRUE(circuit::measure_on(h.world));
    EXPECT_TRUE(shell::working_on(h.world));
    history::request(h.world, history::Request::undo);
    h.frames(2);
    EXPECT_EQ(circuit::globals(h.world).widerstand[2], 10);

    // a circuit with every switch open and no view on makes the link it made before (no more bits), and such a
    // link leaves the views as they are
    measure(h, false);
    h.world.state<shell::Working>().working = 0;
    h.frames(2);
    auto plain = share::encode(*share::read(h.world));
    test::Harness before;
    before.world.state<circuit::Measure>().messen = 1;
    ASSERT_TRUE(history::open_link(before.world, plain));
    before.frames(2);
    EXPECT_TRUE(circuit::measure_on(before.world));
    EXPECT_EQ(test::part_on(before, 12)->geschlossen, 0);
    EXPECT_LT(plain.size(), link.size());
}

// ---------------------------------------------------------------- in time

TEST(Measure, CapacitorAndCoilMoveInRealTimeThenTheScreenRests) {
    struct Case {
        const char* what;
        char part;
        double tau;         // seconds
        bool voltage_rises; // the capacitor's voltage, else the coil's current
    } cases[] = {{"1 F behind 10 Ohm", 'C', 10, true}, {"10 H behind 10 Ohm", 'L', 1, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, {"BRW......", std::string("W.") + c.part + "......", "WWW......"});
        measure(h);
        h.frames(static_cast<long long>(c.tau * 60) - 2); // one time constant after the view came on
        auto* p = test::part_on(h, 12);
        double expected = (c.voltage_rises ? 12 : 1.2) * (1 - std::exp(-1.0));
        EXPECT_NEAR(c.voltage_rises ? p->spannung : p->strom, expected, 0.01 * expected);
        EXPECT_TRUE(view(h).moving());
        EXPECT_NEAR(view(h).time(), c.tau, 0.05);
        // the plot follows it, its samples a frame apart
        EXPECT_EQ(view(h).selected(), 12);
        EXPECT_GT(view(h).samples().size(), 50u);
        // long after: settled, nothing solved and nothing drawn anew
        h.frames(static_cast<long long>(c.tau * 60 * 25));
        EXPECT_FALSE(view(h).moving());
        int solves = view(h).solves();
        auto before = h.world.canvas().ops();
        h.frames(30);
        EXPECT_EQ(view(h).solves(), solves);
        EXPECT_TRUE(h.world.canvas().ops() == before);
        EXPECT_NEAR(c.voltage_rises ? p->spannung : p->strom, c.voltage_rises ? 12 : 1.2, 1e-4);
    }
}

TEST(Measure, AnUnchangedCircuitIsSolvedOnce) {
    test::Harness h;
    test::place_grid(h, ring);
    measure(h);
    int solves = view(h).solves();
    EXPECT_GE(solves, 1);
    h.frames(20);
    EXPECT_EQ(view(h).solves(), solves);
    circuit::globals(h.world).widerstand[2] = 20; // a value changed
    h.frames(2);
    EXPECT_EQ(view(h).solves(), solves + 1);
    EXPECT_NEAR(test::part_on(h, 2)->strom, 12.0 / 21, 1e-5);
}

// ---------------------------------------------------------------- the plot

// The plot's traces (2 px lines in the reading colours) and the texts drawn inside its frame.
struct Plot {
    double right_of_curves = 0, left_of_latest = 1e9;
    std::vector<std::string> texts;
    int traces = 0;
};

Plot plot_of(test::Harness& h) {
    Plot p;
    const engine::Colour volt{0x1e, 0x7a, 0x3c};
    for (auto& op : h.world.canvas().ops()) {
        if (op.type == engine::DrawOp::Type::line && op.width == 2 &&
            (op.colour == volt || op.colour == engine::accent)) {
            p.right_of_curves = std::max({p.right_of_curves, op.x1, op.x2});
            ++p.traces;
        }
        if (op.type == engine::DrawOp::Type::text && op.font == engine::Font::label && op.y1 > 580) {
            p.texts.push_back(op.name);
            if (op.align == engine::Align::right &&
                (op.name.find("Volt") != std::string::npos || op.name.find("Ampere") != std::string::npos))
                p.left_of_latest = std::min(p.left_of_latest, op.x1 - shell::estimated_text_width(op.name, op.font));
        }
    }
    return p;
}

bool has_text(const Plot& p, const std::string& t) {
    return std::find(p.texts.begin(), p.texts.end(), t) != p.texts.end();
}

TEST(Plot, APartAtRestIsAFlatLineAndItsHistoryStaysWhenItIsTouchedAgain) {
    test::Harness h;
    test::place_grid(h, ring);
    measure(h);
    h.tap(circuit::centre_x(2), circuit::centre_y(2));
    h.frames(2);
    auto& v = view(h);
    EXPECT_EQ(v.selected(), 2);
    ASSERT_FALSE(v.samples().empty());
    EXPECT_NEAR(v.samples().back().i, 12.0 / 11, 1e-5);
    auto p = plot_of(h);
    EXPECT_GE(p.traces, 2); // U and I, each flat across the window
    EXPECT_TRUE(has_text(p, "Resistor R1/Widerstand R1"));
    EXPECT_FALSE(has_text(p, "Touch a part: its U and I here/"));

    // a capacitor charging (1 F behind 10 Ohm and the lamp's 1): touched again, the plot keeps what it drew
    test::Harness g;
    test::place_grid(g, {"BRW......", "W.C......", "WWW......"});
    measure(g);
    g.frames(120);
    ASSERT_EQ(view(g).selected(), 12);
    auto before = view(g).samples().size();
    g.tap(circuit::centre_x(12), circuit::centre_y(12));
    g.frames(1);
    EXPECT_GT(view(g).samples().size(), before);
    EXPECT_EQ(view(g).samples().front().t, 1.0 / 60);
    // 25 s later it holds the last 20 s
    g.frames(25 * 60);
    auto& s = view(g).samples();
    EXPECT_NEAR(s.back().t - s.front().t, 20, 0.05);
    EXPECT_EQ(view(g).window(), 20);
    // another part followed starts afresh
    double then = view(g).time();
    g.tap(circuit::centre_x(2), circuit::centre_y(2));
    g.frames(1);
    EXPECT_EQ(view(g).selected(), 2);
    EXPECT_GE(view(g).samples().front().t, then);
}

TEST(Plot, ItsWindowFitsWhatMovesAndTheLatestValueStandsClearOfTheCurves) {
    struct Case {
        const char* what;
        char part;
        double value; // with 10 Ohm before it: tau = 10 x C or L / 10
        double window;
    } cases[] = {
        {"10 mF: tau 0.1 s", 'C', 0.01, 2}, {"100 mF: tau 1 s", 'C', 0.1, 5}, {"10 H: tau 1 s", 'L', 10, 5},
        {"200 mF: tau 2 s", 'C', 0.2, 10},  {"1 F: tau 10 s", 'C', 1, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        // the coil has no resistance but the lamp's and the resistor's: 10 + 1 Ohm
        test::place_grid(h, {"BRW......", std::string("W.") + c.part + "......", "WWW......"}, {{12, c.value}});
        measure(h);
        h.frames(90);
        EXPECT_EQ(view(h).window(), c.window);
        auto p = plot_of(h);
        EXPECT_TRUE(has_text(p, "\u2212" + engine::shortest(c.window) + " s"));
        EXPECT_GT(p.traces, 2);
        EXPECT_LT(p.right_of_curves, p.left_of_latest - 4);
    }
}

// ---------------------------------------------------------------- with the working

TEST(Measure, WithTheWorkingTheLawsOfThePartLastTouched) {
    test::Harness h;
    test::place_grid(h, {"BRWWW....", "W.R.R....", "WWWWW...."}, {{12, 10}, {14, 40}});
    h.world.state<shell::Working>().working = 1;
    measure(h);
    h.tap(circuit::centre_x(12), circuit::centre_y(12));
    h.frames(2);
    auto& v = view(h);
    ASSERT_EQ(v.selected(), 12);
    std::size_t part = 0;
    for (std::size_t i = 0; i < v.network().parts.size(); ++i)
        if (v.network().parts[i].cell == 12) part = i;
    auto laws = circuit::laws_for(v.network(), v.solution(), part);
    ASSERT_EQ(laws.size(), 4u);
    // 10 Ohm in series with 10 and 40 Ohm side by side: 12 / 18 Ampere, shared 4 to 1
    EXPECT_EQ(laws[0], "R2: U = I x R = 533m Ampere x 10 Ohm = 5.33 Volt");
    EXPECT_EQ(laws[1], "KCL/Knotenregel: in 667m Ampere = out/ab 533m Ampere + 133m Ampere");
    EXPECT_EQ(laws[2].rfind("KVL/Maschenregel: ", 0), 0u);
    EXPECT_NE(laws[2].find("= 0 Volt"), std::string::npos) << laws[2];
    EXPECT_EQ(laws[3], "R2: P = U x I = 5.33 Volt x 533m Ampere = 2.84 Watt");
    // drawn in the working's panel on the free cells, with the circuit's own working after them
    std::vector<std::string> drawn;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.x1 >= circuit::grid_left + 5 * circuit::cell_size)
            drawn.push_back(op.name);
    std::string panel; // its lines as one text: a long law wraps onto the next line
    for (auto& l : drawn) panel += l + " ";
    for (auto& law : laws) EXPECT_NE(panel.find(law), std::string::npos) << law;
    // 10 Ohm and 40 Ohm side by side are 8 Ohm, after 10 Ohm in a row: worked by hand
    const std::vector<std::string> working = {
        "R2 || R3 = 10 x 40 / (10 + 40) = 8 Ohm",
        "R_total = R1 + R2 || R3 = 10 + 8 = 18 Ohm",
        "I = U / R_total = 12 Volt / 18 Ohm = 667m Ampere",
        "R1: U = I x R = 667m Ampere x 10 Ohm = 6.67 Volt",
        "R2 || R3: U = I x R = 667m Ampere x 8 Ohm = 5.33 Volt",
        "R2: I = U / R = 5.33 Volt / 10 Ohm = 533m Ampere",
        "R3: I = U / R = 5.33 Volt / 40 Ohm = 133m Ampere",
    };
    auto own = circuit::circuit_working(v.network(), v.solution(), circuit::learner_names(v.network()));
    EXPECT_TRUE(own.reduced);
    EXPECT_EQ(own.lines, working);
    for (auto& line : working) EXPECT_NE(panel.find(line), std::string::npos) << line;
}

// With no free cells, the laws stand in the three lines below the grid: the current law at a junction, however
// long, leaves the voltage law its line.
TEST(Measure, BelowAFullGridTheVoltageLawKeepsItsLine) {
    test::Harness h;
    test::place_grid(h, {"WWWWWWWWW", "BRLHDQCFS", "RCFSdRHLD", "WWWWWWWWW"});
    h.world.state<shell::Working>().working = 1;
    measure(h);
    h.tap(circuit::centre_x(12), circuit::centre_y(12));
    h.frames(2);
    auto& v = view(h);
    std::size_t part = 0;
    for (std::size_t i = 0; i < v.network().parts.size(); ++i)
        if (v.network().parts[i].cell == 12) part = i;
    auto laws = circuit::laws_for(v.network(), v.solution(), part);
    ASSERT_GE(laws.size(), 3u);
    ASSERT_EQ(laws[1].rfind("KCL/", 0), 0u);
    ASSERT_EQ(laws[2].rfind("KVL/", 0), 0u);
    std::vector<std::string> band;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.y1 >= circuit::grid_bottom && op.x1 == circuit::grid_left)
            band.push_back(op.name);
    ASSERT_EQ(band.size(), 3u);
    EXPECT_EQ(band[0].rfind(laws[0].substr(0, 12), 0), 0u) << band[0];
    EXPECT_EQ(band[1].rfind("KCL/Knotenregel: ", 0), 0u) << band[1];
    EXPECT_EQ(band[2].rfind("KVL/Maschenregel: ", 0), 0u) << band[2];
}

TEST(Measure, ANetworkThatDoesNotReduceIsSolvedAsAWhole) {
    // a bridge of five resistors, written out by hand: + of the supply at node 0, its - at node 3
    circuit::Network n;
    n.nodes = 4;
    n.groups = 1;
    auto part = [&](int cell, const char* kind, double value, int a, int b) {
        circuit::Part p;
        p.cell = cell;
        p.row = circuit::component_kind(kind);
        p.value = value;
        p.a = a;
        p.b = b;
        p.group = 0;
        n.parts.push_back(p);
    };
    part(1, "Supply", 12, 0, 3);
    part(2, "Widerstand", 10, 0, 1);
    part(3, "Widerstand", 20, 0, 2);
    part(4, "Widerstand", 30, 1, 3);
    part(5, "Widerstand", 40, 2, 3);
    part(6, "Widerstand", 50, 1, 2);
    auto s = circuit::solve(n, 0);
    auto w = circuit::circuit_working(n, s, circuit::learner_names(n));
    EXPECT_FALSE(w.reduced);
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0], "not series-parallel (a bridge): solved as a whole/keine Reihen-Parallel-Schaltung "
                          "(eine Br\u00fccke): als Ganzes gel\u00f6st");
    // nodal analysis by hand: 501.18m Ampere, 23.944 Ohm
    EXPECT_EQ(w.lines[1], "G1: I = 501m Ampere, U / I = 12 Volt / 501m Ampere = 23.9 Ohm");
    // without the middle resistor it reduces: (10 + 30) || (20 + 40) = 24 Ohm
    n.parts.pop_back();
    s = circuit::solve(n, 0);
    w = circuit::circuit_working(n, s, circuit::learner_names(n));
    EXPECT_TRUE(w.reduced);
    EXPECT_NEAR(w.total, 24, 1e-9);

    // two supplies in one ring
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.Q......", "WWW......"});
    h.world.state<shell::Working>().working = 1;
    measure(h);
    auto& v = view(h);
    auto two = circuit::circuit_working(v.network(), v.solution(), circuit::learner_names(v.network()));
    EXPECT_FALSE(two.reduced);
    ASSERT_FALSE(two.lines.empty());
    EXPECT_EQ(two.lines[0].rfind("not series-parallel (two supplies): solved as a whole", 0), 0u) << two.lines[0];
}

// ---------------------------------------------------------------- off, and what never changes

// The editor with the view off draws what it draws without the view's elements, op for op; the series total, its
// globals and its message box are the same with the view on.
TEST(Measure, OffItChangesNothingAndTheSeriesTotalNeverChanges) {
    auto session = [](test::Harness& h) {
        test::place_grid(h, {"BRWDW....", "W.H.C....", "WWWSW...."});
        h.press(circuit::centre_x(12), circuit::centre_y(12));
        h.frames(60); // a long press on the lamp: nothing to edit
        h.release();
        h.frames(2);
    };
    test::Harness with, without;
    session(with);
    session(without);
    measure(with, true);
    measure(with, false);
    for (auto& e : without.world.elements())
        if (e->kind() == "measurebutton" || e->kind() == "measureview") without.world.remove(*e);
    without.frame();
    with.frame();
    std::vector<engine::DrawOp> seen;
    for (auto& op : with.world.canvas().ops())
        if (op.name.rfind("measurebutton", 0) != 0) seen.push_back(op);
    auto& expected = without.world.canvas().ops();
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == expected[i]) << "op " << i << " " << seen[i].name;
    for (int cell : {1, 2, 4, 12, 14, 22}) EXPECT_EQ(test::part_on(with, cell)->strom, 0);

    // the calculator with the view on
    test::Harness on;
    test::place_grid(on, {"BRW......", "W.H......", "WWW......"});
    auto total = circuit::globals(on.world).gesamtwiderstand;
    measure(on);
    EXPECT_EQ(circuit::globals(on.world).gesamtwiderstand, total);
    EXPECT_EQ(circuit::globals(on.world).gesamtwiderstand, 23); // 12 + 10 + 1
    auto* calc = on.find("RCalculator");
    on.press(calc->x, calc->y);
    on.frames(2);
    on.release();
    ASSERT_FALSE(on.dialogs.log.empty());
    EXPECT_EQ(on.dialogs.log.back().caption, "23");
}

TEST(Measure, TheButtonIsLargeEnoughAndSwitchesTheViewForTheWholeProgram) {
    test::Harness h;
    test::place_grid(h, ring);
    auto* b = h.find("measurebutton");
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b->picture_size().w, 44);
    EXPECT_GE(b->picture_size().h, 44);
    EXPECT_EQ(h.world.state<circuit::Measure>().messen, 0);
    h.click(b->x, b->y);
    h.frame();
    EXPECT_TRUE(circuit::measure_on(h.world));
    EXPECT_EQ(b->picture(), "measurebutton_on_sprite");
    h.back();
    h.frame();
    test::place_grid(h, ring); // entered again: still on
    EXPECT_TRUE(circuit::measure_on(h.world));
    EXPECT_GT(test::part_on(h, 2)->strom, 1);
    // pressed again it goes off, and the parts read nothing
    b = h.find("measurebutton");
    h.click(b->x, b->y);
    h.frames(2);
    EXPECT_FALSE(circuit::measure_on(h.world));
    EXPECT_EQ(b->picture(), "measurebutton_sprite");
    EXPECT_EQ(test::part_on(h, 2)->strom, 0);
}

} // namespace

// ---------------------------------------------------------------- the readings' layout

namespace layout {

// What the view hands the layout, read off the parts as they stand.
std::vector<circuit::LayoutPart> input_of(test::Harness& h) {
    auto kinds = test::kinds_on(h);
    auto names = circuit::learner_names(kinds);
    std::vector<circuit::LayoutPart> in;
    for (auto& e : h.world.elements())
        if (auto* p = dynamic_cast<circuit::Component*>(e.get()); p && !p->removed() && p->selffeld) {
            circuit::LayoutPart lp;
            lp.cell = p->selffeld;
            lp.kind = &p->row();
            lp.horizontal = p->picture() == p->row().horizontal;
            if (p->row().caption) lp.value = p->einheitenanzeige;
            lp.name = names[p->selffeld];
            lp.current = circuit::reading_text(p->current);
            lp.voltage = circuit::reading_text(p->voltage);
            lp.arrows = view(h).arrows_on(p->selffeld);
            in.push_back(lp);
        }
    return in;
}

bool same(const std::vector<circuit::PlacedText>& a, const std::vector<circuit::PlacedText>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto& x = a[i];
        auto& y = b[i];
        if (x.cell != y.cell || x.what != y.what || x.x != y.x || x.y != y.y || x.lines != y.lines ||
            x.leader != y.leader || x.lx1 != y.lx1 || x.ly1 != y.ly1 || x.lx2 != y.lx2 || x.ly2 != y.ly2)
            return false;
    }
    return true;
}

} // namespace layout

TEST(Layout, KeptPlacesAreThoseOfALayoutFromScratchOverChargingFramesAndEdits) {
    // every kind on a full grid; two small capacitors charge, so readings change from frame to frame
    test::Harness h;
    test::place_grid(h, {"WWWWWWWWW", "BRLHDQCFS", "RCFSdRHLD", "WWWWWWWWW"}, {{11, 4.7e-5}, {16, 0.05}, {20, 0.02}});
    measure(h);
    auto& g = circuit::globals(h.world);
    auto kinds = test::kinds_on(h);
    circuit::ReadingLayout kept;
    int partly = 0, frames = 0;
    std::string before;
    for (int f = 0; f < 90; ++f, h.frame()) {
        auto in = layout::input_of(h);
        auto& texts = kept.update(g.feld, kinds, in, {});
        ASSERT_TRUE(layout::same(texts, circuit::lay_out_readings(g.feld, kinds, in, {}))) << "frame " << f;
        std::string now;
        for (auto& p : in) now += p.current + p.voltage;
        if (f > 0 && now != before) {
            ++frames;
            partly += kept.replaced() > 0 && kept.replaced() < static_cast<int>(texts.size());
        }
        before = now;
    }
    EXPECT_GT(frames, 20);     // the readings moved in many frames
    EXPECT_GE(partly, frames); // and each time only part of the texts looked for a place again
    EXPECT_LT(view(h).texts_placed_anew(), static_cast<int>(view(h).placed_texts().size()));

    // edits one after the other, each kept layout against one from scratch
    auto in = layout::input_of(h);
    std::vector<circuit::Box> clear;
    auto at = [&](int cell) -> circuit::LayoutPart& {
        for (auto& p : in)
            if (p.cell == cell) return p;
        throw std::runtime_error("no part");
    };
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"a long value", [&] { at(11).value = "1000.00k"; }},
        {"arrows go", [&] { at(12).arrows = !at(12).arrows; }},
        {"a reading grows", [&] { at(13).current = "888.888m"; }},
        {"a diode blocks", [&] { at(23).current = "blocks/sperrt"; }},
        {"a plot's room kept clear",
         [&] {
             clear.push_back({448, 320, 704, 448});
         }},
        {"a wire piece goes", [&] { g.feld[5] = 0; }},
        {"a name goes", [&] { at(17).name.clear(); }},
        {"the plot's room is free again", [&] { clear.clear(); }},
        {"the wire piece is back, the value short", [&] { g.feld[5] = 100, at(11).value = "1"; }},
        {"a part goes", [&] { in.erase(in.begin() + 3); }},
    };
    for (auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        edit();
        auto& texts = kept.update(g.feld, kinds, in, clear);
        EXPECT_TRUE(layout::same(texts, circuit::lay_out_readings(g.feld, kinds, in, clear)));
    }
}

// The layout keeps texts off each kind's picture as the kind's own row draws it, whatever the kind is called.
TEST(Layout, APicturesInkComesFromItsKindsRow) {
    circuit::Table feld{};
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    const double cx = circuit::centre_x(11), cy = circuit::centre_y(11);
    for (auto& row : circuit::component_kinds) {
        SCOPED_TRACE(row.kind);
        circuit::ComponentKind renamed = row;
        renamed.kind = "renamed";
        renamed.body = {-1, -2, 3, 4};
        feld[11] = row.vertical_code;
        kinds[11] = &renamed;
        std::vector<circuit::Box> boxes;
        circuit::drawn_boxes(feld, kinds, nullptr, 11, boxes);
        bool body = false;
        for (auto& b : boxes)
            body = body || (b.left == cx - 1 && b.top == cy - 2 && b.right == cx + 3 && b.bottom == cy + 4);
        EXPECT_TRUE(body);
        // a supply's + mark too
        bool plus = row.plus.right > row.plus.left;
        bool plus_drawn = false;
        for (auto& b : boxes)
            plus_drawn = plus_drawn || (b.left == cx + row.plus.left && b.top == cy + row.plus.top &&
                                        b.right == cx + row.plus.right && b.bottom == cy + row.plus.bottom);
        EXPECT_EQ(plus_drawn, plus);
        EXPECT_EQ(plus, row.model == circuit::Model::supply);
    }
}

// In a loop a reversed diode blocks, what flows is the solve's rounding and the diode's picoamperes: the parts read 0,
// as a meter of the circuit's resolution does, while the diode holds the battery's 12 V. A small current beside a
// large one (60 microampere beside 6 A, a ten-thousandth) still reads.
TEST(Measure, ReadingsBelowTheCircuitsResolutionReadZero) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::map<int, double> values;
        std::map<int, std::pair<double, double>> reads; // cell: current, voltage by hand
    } cases[] = {
        {"a blocked ring", {"BRW......", "W.d......", "WWW......"}, {}, {{1, {0, 12}}, {2, {0, 0}}, {12, {0, 12}}}},
        {"a blocked branch beside a live one",
         {"BRWW.....", "W.dR.....", "WWWW....."},
         {{13, 1e5}},
         // 12 V / (10 + 100000 Ohm) = 119.988 microampere; 1.19988 mV over R1
         {{1, {1.19988e-4, 12}}, {2, {1.19988e-4, 1.19988e-3}}, {12, {0, 11.9988}}, {13, {1.19988e-4, 11.9988}}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        measure(h);
        for (auto [cell, reads] : c.reads) {
            SCOPED_TRACE(cell);
            auto* p = test::part_on(h, cell);
            EXPECT_NEAR(p->strom, reads.first, 1e-5 * reads.first);
            EXPECT_NEAR(p->spannung, reads.second, 1e-5 * reads.second + 1e-9);
            if (reads.first == 0) {
                EXPECT_EQ(p->strom, 0);
                EXPECT_FALSE(view(h).arrows_on(cell));
            }
            if (reads.second == 0) {
                EXPECT_EQ(p->spannung, 0);
            }
        }
    }
}
