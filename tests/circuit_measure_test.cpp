// The circuit editor's Measure view: the network the grid draws, what each part reads, the faults it names, the
// switch, the fuse, the capacitor and coil in time, the laws of the working, and that with it off the editor draws
// exactly what it drew before.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "circuit/calculator.h"
#include "circuit/measure.h"
#include "circuit/names.h"
#include "circuit/solver.h"
#include "circuit_grid.h"
#include "app/all_screens.h"
#include "driver/runner.h"
#include "driver/script.h"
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
    for (auto* t : {"1.09 Ampere", "1.09 Volt", "10.9", "Volt", "Ampere", "12"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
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
    EXPECT_EQ(circuit::named_kind("Supply", "G1"), "Battery G1/Batterie G1"); // the strip's card's word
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
         "short circuit: Supply in cell 11/Kurzschluss: Batterie in Feld 11"},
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
    ASSERT_EQ(laws.size(), 3u);
    // 10 Ohm in series with 10 and 40 Ohm side by side: 12 / 18 Ampere, shared 4 to 1
    EXPECT_EQ(laws[0], "R2: U = I x R = 533m Ampere x 10 Ohm = 5.33 Volt");
    EXPECT_EQ(laws[1], "KCL/Knotenregel: in 667m Ampere = out/ab 533m Ampere + 133m Ampere");
    EXPECT_EQ(laws[2].rfind("KVL/Maschenregel: ", 0), 0u);
    EXPECT_NE(laws[2].find("= 0 Volt"), std::string::npos) << laws[2];
    std::vector<std::string> drawn;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.y1 >= 704) drawn.push_back(op.name);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), laws[0]), drawn.end());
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
}

} // namespace
