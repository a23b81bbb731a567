// The logic simulator's working panel on the screen: what each view shows, that it opens whenever it is asked for
// and hides no part it need not, where it stands, what the keyboard and the driver reach of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/all_screens.h"
#include "driver/runner.h"
#include "driver/scenes.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/panel.h"
#include "logic/panel_timing.h"
#include "platform/sdl/offscreen.h"
#include "shell/describe.h"
#include "shell/working.h"
#include "support/dump_lines.h"
#include "support/screens_png.h"
#include "support/test_world.h"
#include "support/text_boxes.h"

namespace {

// ---------------------------------------------------------------- the panel on the screen

// `easylogic` with the working shown and parts placed straight into the tables.
struct Logic : test::Harness {
    Logic() {
        world.goto_screen("menu");
        auto* b = find("menu_logic");
        click(b->x, b->y);
        frame();
        world.state<shell::Working>().working = 1;
    }
    int place(const char* kind, double x, double y, int in1 = 0, int in2 = 0) {
        int s = static_cast<int>(world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
        g().logicobjectinput1[s] = in1;
        g().logicobjectinput2[s] = in2;
        return s;
    }
    logic::Globals& g() { return logic::globals(world); }
    logic::TruthTablePanel& panel() { return *world.find_first<logic::TruthTablePanel>(); }
    logic::Rect at() { return panel().place(); }
    // the texts drawn inside the panel, in drawing order
    std::vector<std::string> panel_texts() {
        std::vector<std::string> out;
        for (auto& op : world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && at().contains(op.x1, op.y1)) out.push_back(op.name);
        return out;
    }
    bool panel_says(const std::string& t) {
        auto all = panel_texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    // the first text of the panel that reads t; nullptr when none
    const engine::DrawOp* panel_text(const std::string& t) {
        for (auto& op : world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.name == t && at().contains(op.x1, op.y1)) return &op;
        return nullptr;
    }
    void tap_text(const std::string& t) {
        auto* op = panel_text(t);
        ASSERT_NE(op, nullptr) << t;
        double x = op->x1 + (op->align == engine::Align::left ? 8 : 0);
        tap(x, op->y1 + 8);
    }
    // the panel's button of that name (a tab, the fold button, an arrow), as the keyboard reaches it
    void tap_stop(const std::string& name) {
        std::vector<engine::FocusStop> stops;
        panel().focus_stops(stops);
        for (auto& st : stops)
            if (st.name == name) {
                tap(st.x, st.y);
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }
    // no part's box, with its name above it, meets the panel
    void expect_clear_of_parts() {
        auto r = at();
        for (auto& e : world.elements())
            if (auto* o = dynamic_cast<const logic::LogicObject*>(e.get()); o && !o->removed()) {
                logic::Rect box{o->x - 64, o->y - 78, 128, 142};
                EXPECT_FALSE(box.overlaps(r)) << o->kind() << " at " << o->x << " " << o->y;
            }
    }
};

// S1 and S2 into an AND and an XOR, into L1 and L2.
struct TwoGates : Logic {
    int s1, s2, l1, l2;
    TwoGates() {
        s1 = place("eingang_object", 200, 330);
        s2 = place("eingang_object", 200, 560);
        int a = place("and_object", 420, 360, s1, s2), x = place("xor_object", 420, 560, s1, s2);
        l1 = place("ausgang_object", 620, 360, a);
        l2 = place("ausgang_object", 620, 560, x);
        frames(3);
    }
};

TEST(LogicPanel, TableNamesTheColumnsAsThePartsAndListsEveryRow) {
    TwoGates k;
    EXPECT_TRUE(k.panel_says("S1 S2 | L1 L2"));
    EXPECT_TRUE(k.drew_text("S1") && k.drew_text("S2") && k.drew_text("L1") && k.drew_text("L2"));
    // the cells under the header, a row at a time, each centred under its name
    auto* header = k.panel_text("S1 S2 | L1 L2");
    ASSERT_NE(header, nullptr);
    std::map<double, std::string> rows; // y -> the row's digits from left to right
    std::vector<std::pair<double, const engine::DrawOp*>> cells;
    for (auto& op : k.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && (op.name == "0" || op.name == "1") && op.y1 > header->y1 &&
            k.at().contains(op.x1, op.y1))
            cells.push_back({op.x1, &op});
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [x, op] : cells) rows[op->y1] += op->name;
    std::vector<std::string> got;
    for (auto& [y, r] : rows) got.push_back(r);
    EXPECT_EQ(got, (std::vector<std::string>{"0000", "0101", "1001", "1110"}));
}

TEST(LogicPanel, ExpressionsOfEveryLampAndWhyALampHasNone) {
    Logic k;
    int s1 = k.place("eingang_object", 80, 300), s2 = k.place("eingang_object", 80, 450);
    int s3 = k.place("eingang_object", 80, 600);
    int n2 = k.place("not_object", 220, 450, s2);
    int a = k.place("and_object", 360, 300, s1, n2);
    int o = k.place("or_object", 500, 450, a, s3);
    k.place("ausgang_object", 640, 450, o);
    int ff = k.place("sr_object", 220, 640, s1, s2);
    k.place("ausgang_object", 360, 640, ff);
    int nand = k.place("nand_object", 500, 640, s1, s1);
    k.g().logicobjectinput2[nand] = 0;
    k.place("ausgang_object", 640, 640, nand); // NAND with one input unconnected: not S1
    k.place("ausgang_object", 640, 300);       // nothing connected: 0
    k.frames(2);
    k.tap_stop("Terms/Terme");
    k.frame();
    EXPECT_TRUE(k.panel_says("L1 = S1 ∧ ¬S2 ∨ S3")) << testing::PrintToString(k.panel_texts());
    EXPECT_TRUE(k.panel_says("L3 = 1")) << testing::PrintToString(k.panel_texts());
    EXPECT_TRUE(k.panel_says("L4 = 0"));
    bool memory_line = false;
    for (auto& t : k.panel_texts()) memory_line |= t.rfind("L2 depends on memory", 0) == 0;
    EXPECT_TRUE(memory_line) << testing::PrintToString(k.panel_texts());
    // a loop is memory too
    int inv = k.place("not_object", 360, 450);
    k.g().logicobjectinput1[inv] = inv;
    k.place("ausgang_object", 500, 300, inv);
    k.frames(2);
    memory_line = false;
    for (auto& t : k.panel_texts()) memory_line |= t.rfind("L5 depends on memory (a feedback loop)", 0) == 0;
    EXPECT_TRUE(memory_line) << testing::PrintToString(k.panel_texts());
}

TEST(LogicPanel, KarnaughMapInGrayOrderWithTheGroupsOutlined) {
    Logic k;
    int s1 = k.place("eingang_object", 80, 300), s2 = k.place("eingang_object", 80, 450);
    int s3 = k.place("eingang_object", 80, 600);
    int n2 = k.place("not_object", 220, 450, s2);
    int a = k.place("and_object", 360, 380, s1, n2);
    int o = k.place("or_object", 500, 450, a, s3);
    k.place("ausgang_object", 640, 450, o); // S1 ∧ ¬S2 ∨ S3
    k.frames(2);
    k.tap_stop("Terms/Terme");
    k.frame();
    ASSERT_TRUE(k.panel_says("KV map of L1/KV-Diagramm von L1"));
    auto* corner = k.panel_text("S1");
    auto* top = k.panel_text("S2 S3");
    ASSERT_TRUE(corner && top);
    // the column codes in Gray order, left to right, and the cells row by row
    std::vector<std::pair<double, std::string>> codes;
    std::map<double, std::vector<std::pair<double, std::string>>> cells;
    for (auto& op : k.world.canvas().ops()) {
        if (op.type != engine::DrawOp::Type::text || !k.at().contains(op.x1, op.y1) || op.y1 <= top->y1) continue;
        if (op.name.size() == 2 && op.name[0] != 'S' && op.y1 == corner->y1) codes.push_back({op.x1, op.name});
        if (op.name.size() == 1 && op.y1 > corner->y1 + 10 && op.align == engine::Align::centre)
            cells[op.y1].push_back({op.x1, op.name});
    }
    std::sort(codes.begin(), codes.end());
    std::vector<std::string> order;
    for (auto& c : codes) order.push_back(c.second);
    EXPECT_EQ(order, (std::vector<std::string>{"00", "01", "11", "10"}));
    std::vector<std::string> map;
    for (auto& [y, row] : cells) {
        std::sort(row.begin(), row.end());
        std::string r;
        for (auto& c : row) r += c.second;
        map.push_back(r);
    }
    // S1 = 0: S3 alone, columns 01 and 11; S1 = 1: ¬S2 or S3, all but column 10
    EXPECT_EQ(map, (std::vector<std::string>{"0110", "1110"}));
    // two groups, each outlined in its own colour: S1 ∧ ¬S2 (2 cells) and S3 (4 cells)
    std::map<std::string, int> thick; // colour -> lines of width 3 in the panel
    for (auto& op : k.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::line && op.width == 3 && k.at().contains(op.x1, op.y1))
            ++thick[std::to_string(op.colour.r) + "," + std::to_string(op.colour.g) + "," +
                    std::to_string(op.colour.b)];
    ASSERT_EQ(thick.size(), 2u);
    for (auto& [colour, n] : thick) EXPECT_EQ(n, 5) << colour; // four sides and the legend's swatch
    EXPECT_TRUE(k.panel_says("S1 ∧ ¬S2") && k.panel_says("S3"));
}

TEST(LogicPanel, KarnaughMapOfFourSwitchesWrapsRoundTheEdges) {
    Logic k;
    std::vector<int> s;
    for (int i = 0; i < 4; ++i) s.push_back(k.place("eingang_object", 120, 290 + 140 * i));
    // ¬S2 ∧ ¬S4: the four corners of the map
    int nor = k.place("nor_object", 300, 450, s[1], s[3]);
    k.place("ausgang_object", 450, 450, nor);
    k.frames(2);
    k.tap_stop("Terms/Terme");
    k.frame();
    EXPECT_TRUE(k.panel_says("L1 = ¬S2 ∧ ¬S4"));
    int pieces = 0;
    for (auto& op : k.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::line && op.width == 3 && k.at().contains(op.x1, op.y1)) ++pieces;
    // one corner cell each, open towards both edges: two sides each, and the legend's swatch
    EXPECT_EQ(pieces, 4 * 2 + 1);
    // with five switches the map says why there is none
    k.place("eingang_object", 120, 700);
    k.frames(2);
    bool says = false;
    for (auto& t : k.panel_texts()) says |= t.rfind("A KV map needs 2 to 4 switches", 0) == 0;
    EXPECT_TRUE(says);
}

TEST(LogicPanel, NeverCoversAPartAndMakesWayForOne) {
    TwoGates k;
    k.expect_clear_of_parts();
    auto before = k.at();
    EXPECT_GT(before.w, 0);
    // a part dropped from the palette right under the panel: the panel moves aside
    auto* item = k.find("and_menu");
    double cx = before.x + before.w / 2, cy = before.y + before.h / 2;
    k.drag(item->x, item->y, cx, cy);
    k.frame();
    EXPECT_EQ(k.world.count("and_object"), 2);
    k.expect_clear_of_parts();
    EXPECT_FALSE(k.at() == before);
    // while a part is dragged over it, it makes way too, so that the part is seen where it will land
    auto* lamp = k.find("ausgang_object");
    double lx = lamp->x, ly = lamp->y;
    auto r = k.at();
    k.press(lx, ly);
    k.move(r.x + r.w / 2, r.y + r.h / 2);
    k.frame();
    EXPECT_FALSE(k.at().contains(k.world.input().x(), k.world.input().y()));
    k.release();
    k.frame();
    k.expect_clear_of_parts();
}

// A full screen leaves no free place: the panel still opens, in full, over the least of the parts; those are drawn
// faint, and a press on the panel reaches none of them. Once parts go, it moves to a free place.
TEST(LogicPanel, OpensOverTheFewestPartsWhenThereIsNoRoomAndAPressOnItReachesNoPart) {
    Logic k;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) k.place("and_object", 80 + 140 * col, 290 + 140 * row);
    k.frames(2);
    auto r = k.at();
    EXPECT_GT(r.h, 100);
    EXPECT_TRUE(k.panel_says("Table/Tafel") || k.panel_says("Table/"));
    // the parts it lies over are veiled, and only those
    int veils = 0, hidden = 0;
    for (auto& op : k.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::rect && op.alpha < 1 && op.colour == engine::background) ++veils;
    for (auto& e : k.world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get()))
            hidden += logic::Rect{o->x - 68, o->y - 80, 136, 146}.overlaps(r);
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(veils, hidden);
    // a press on the panel over a part (away from its buttons) picks nothing up and starts no wire
    double px = 0, py = 0;
    for (auto& e : k.world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get())) {
            double l = std::max(r.x, o->x - 64), rr = std::min(r.x + r.w, o->x + 64);
            double t = std::max(r.y + 60, o->y - 64), b = std::min(r.y + r.h, o->y + 64);
            if (l < rr && t < b) {
                px = (l + rr) / 2;
                py = (t + b) / 2;
            }
        }
    ASSERT_GT(px, 0) << "the panel covers no part";
    k.press(px, py);
    EXPECT_EQ(k.g().connection, 0);
    for (auto& e : k.world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get())) {
            EXPECT_EQ(o->press.status, 0);
        }
    k.release();
    // removing parts gives room again: it moves to a free place by itself
    for (int i = 0; i < 18; ++i) {
        auto* e = k.find("and_object");
        int slot = static_cast<int>(dynamic_cast<logic::LogicObject*>(e)->selfindex);
        k.world.remove(*e);
        k.g().logicobject[slot] = 0;
        k.g().logicobjectx[slot] = k.g().logicobjecty[slot] = 0;
        k.g().numberlogicobjects -= 1;
    }
    k.frames(2);
    EXPECT_GT(k.at().h, 44);
    k.expect_clear_of_parts();
}

// The one case with no room at all: the panel lies over parts. A wire drawn to it and released there ends as on
// empty space, and the scissors dropped there cut nothing, as a press there reaches no part.
TEST(LogicPanel, AWireOrTheScissorsReleasedOnThePanelReachNoPartUnderIt) {
    std::ostringstream out, err;
    driver::Runner r(out, err, app::all_screens());
    driver::fill_logic(r.world());
    ASSERT_EQ(r.run("click @workingbutton\nframes 3\n"), 0) << err.str();
    const auto bar = r.world().find_first<logic::TruthTablePanel>()->place();
    ASSERT_GT(bar.h, 44) << "folded";
    // a part half under the panel's left or right edge, a point on the panel above the part's middle (input 1),
    // and one beside it off the panel
    auto& g = logic::globals(r.world());
    int under = 0;
    double px = 0, py = 0, fx = 0;
    for (int b = 1; b <= logic::slots && !under; ++b)
        for (auto [on, off] : {std::pair{bar.x + 4, bar.x - 4}, {bar.x + bar.w - 4, bar.x + bar.w + 4}})
            for (double y = std::max(bar.y + 50, g.logicobjecty[b] - 60); y < g.logicobjecty[b] - 8 && !under; y += 4)
                if (y < bar.y + bar.h && logic::in_slot_box(g, b, on, y) && logic::in_slot_box(g, b, off, y))
                    under = b, px = on, py = y, fx = off;
    ASSERT_GT(under, 0) << "the panel covers no part at its edge";
    // the wire from the output of a part away from the bar, one that does not feed that part yet
    int from = 0;
    for (int k = 1; k <= logic::slots && !from; ++k)
        if (k != under && g.logicobjectinput1[under] != k &&
            !bar.overlaps({g.logicobjectx[k] - 64, g.logicobjecty[k] - 64, 128, 128}))
            from = k;
    ASSERT_GT(from, 0);
    auto wiring = [](const std::string& dump) {
        std::istringstream lines(dump);
        std::string l, got;
        while (std::getline(lines, l))
            if (l.rfind("global logicobjectinput", 0) == 0 || l.rfind("global logicobjectoutput", 0) == 0)
                got += l + "\n";
        return got;
    };
    out.str("");
    ASSERT_EQ(r.run("dump\n"), 0);
    const std::string before = wiring(out.str());
    ASSERT_FALSE(before.empty());
    // The bar makes way for a held pointer, so a wire or the scissors reach it only in the frame they are released
    // in: a quick flick, the last move and the release in one frame, on the bar as it was drawn.
    auto release_at = [&](const std::string& press, double x, double y, bool on_bar) {
        ASSERT_EQ(r.run(press + "\nmove 640 100\n"), 0) << err.str();
        ASSERT_EQ(r.world().find_first<logic::TruthTablePanel>()->covers(x, y), on_bar);
        r.world().input().move_to(x, y);
        r.world().input().release();
        ASSERT_EQ(r.run("frames 2\n"), 0);
    };
    std::ostringstream pin;
    pin << "press " << g.logicobjectx[from] + 50 << ' ' << g.logicobjecty[from] - 3;
    release_at(pin.str(), px, py, true);
    out.str("");
    ASSERT_EQ(r.run("dump\n"), 0);
    EXPECT_EQ(wiring(out.str()), before);
    EXPECT_EQ(g.connection, 0); // the wire is over, as on empty space
    // the same wire released on the part where the panel leaves it free does connect
    release_at(pin.str(), fx, py, false);
    EXPECT_EQ(g.logicobjectinput1[under], from);
    // the scissors: on the bar they cut nothing, on the part where the bar leaves it free they cut its wires
    release_at("press @cut_logic", px, py, true);
    EXPECT_EQ(g.logicobjectinput1[under], from);
    release_at("press @cut_logic", fx, py, false);
    EXPECT_EQ(g.logicobjectinput1[under], 0);
}

TEST(LogicPanel, DraggedByItsTitleFoldedByItsButtonAndTabsByATap) {
    TwoGates k;
    auto r = k.at();
    // a drag on the title bar, dropped in the free space at the lower right
    k.drag(r.x + 60, r.y + 20, 1000, 650, 10);
    k.frame();
    auto moved = k.at();
    EXPECT_NE(moved.y, r.y);
    EXPECT_LE(moved.y + moved.h, 730);
    k.expect_clear_of_parts();
    // dropped over parts, it settles on the nearest free place
    k.drag(moved.x + 60, moved.y + 20, 300, 400, 10);
    k.frame();
    k.expect_clear_of_parts();
    // the button at the right end of the title bar folds it, a tap on the bar opens it
    r = k.at();
    k.tap(r.x + r.w - 20, r.y + 22);
    EXPECT_EQ(k.at().h, 44);
    EXPECT_FALSE(k.panel_says("S1 S2 | L1 L2"));
    r = k.at();
    k.tap(r.x + 30, r.y + 22);
    EXPECT_TRUE(k.panel_says("S1 S2 | L1 L2"));
    // the tabs
    k.tap_stop("Timing/Zeitverlauf");
    EXPECT_FALSE(k.panel_says("S1 S2 | L1 L2"));
    k.tap_stop("Table/Tafel");
    EXPECT_TRUE(k.panel_says("S1 S2 | L1 L2"));
}

// The panel's buttons from the keyboard: Tab reaches the tabs, the fold button and the map's arrows, read together
// at the title bar; Enter does what a tap does; folded, only the fold button is left, and hidden, nothing.
TEST(LogicPanel, TheKeyboardReachesItsTabsItsFoldButtonAndTheMapsArrows) {
    TwoGates k;
    auto key = [&](engine::Key x) {
        k.world.input().key(x);
        k.frame();
    };
    auto panel_stops = [&] {
        std::vector<engine::Focus::Stop> out;
        for (auto& s : engine::Focus::stops(k.world))
            if (s.owner == &k.panel() && s.shown) out.push_back(s);
        return out;
    };
    auto focused = [&]() -> std::string {
        if (k.world.focus().focused() != &k.panel()) return "";
        for (auto& s : panel_stops())
            if (s.index == k.world.focus().focused_index()) return s.s.name;
        return "?";
    };
    auto tab_to = [&](const std::string& name) {
        for (int i = 0; i < 100 && focused() != name; ++i) key(engine::Key::next);
        ASSERT_EQ(focused(), name);
    };
    const std::string fold = "Fold the working panel/Rechenweg-Feld einklappen";
    const std::string open = "Open the working panel/Rechenweg-Feld aufklappen";
    // the ring around a button of the title bar stays inside the bar, clear of the panel's border
    auto ring_in_title_bar = [&] {
        auto r = k.at();
        int lines = 0;
        for (auto& op : k.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::line && op.colour == engine::Colour{0xb3, 0x5c, 0x00}) {
                ++lines;
                const double h = op.width / 2;
                EXPECT_TRUE(std::min(op.x1, op.x2) - h >= r.x && std::max(op.x1, op.x2) + h <= r.x + r.w &&
                            std::min(op.y1, op.y2) - h >= r.y && std::max(op.y1, op.y2) + h <= r.y + 44)
                    << focused();
            }
        EXPECT_EQ(lines, 4) << focused();
    };
    tab_to("Table/Tafel");
    ring_in_title_bar();
    std::vector<std::string> walked;
    for (int i = 0; i < 3; ++i) {
        key(engine::Key::next);
        walked.push_back(focused());
        ring_in_title_bar();
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Terms/Terme", "Timing/Zeitverlauf", fold}));
    // an arrow goes to the neighbouring tab; Enter opens it as a tap does
    key(engine::Key::previous);
    key(engine::Key::left);
    EXPECT_EQ(focused(), "Terms/Terme");
    key(engine::Key::activate);
    k.frame();
    EXPECT_TRUE(k.panel_says("KV map of L1/KV-Diagramm von L1"));
    // the map's arrows pick the lamp; the focus stays on the arrow pressed
    tab_to("Next lamp/Nächste Lampe");
    key(engine::Key::value);
    k.frame();
    EXPECT_TRUE(k.panel_says("KV map of L2/KV-Diagramm von L2"));
    EXPECT_EQ(focused(), "Next lamp/Nächste Lampe");
    for (auto [w, h, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) { // for a look
        std::string error;
        ASSERT_TRUE(platform::sdl::render_to_png(
            k.world, (support::screens_dir() / (std::string("logic_panel_focus") + suffix + ".png")).string(), error, w,
            h))
            << error;
    }
    // the screen reader's words: each button by its own name, the panel's texts apart but for the buttons' labels
    auto d = shell::describe(k.world);
    int terms = 0;
    for (auto& e : d.elements)
        if (e.name == "Terms/Terme") {
            EXPECT_EQ(e.value, "shown/gezeigt");
            ++terms;
        }
    EXPECT_EQ(terms, 1);
    bool heading = false, tab_text = false;
    for (auto& t : d.texts) {
        heading |= t.text == "KV map of L2/KV-Diagramm von L2";
        tab_text |= t.text == "Terms/Terme" || t.text == "−";
    }
    EXPECT_TRUE(heading);
    EXPECT_FALSE(tab_text);
    // folded by its button, only that button is left, and the focus stays on it
    tab_to(fold);
    key(engine::Key::activate);
    k.frame();
    EXPECT_EQ(k.at().h, 44);
    ASSERT_EQ(panel_stops().size(), 1u);
    EXPECT_EQ(focused(), open);
    key(engine::Key::activate);
    k.frame();
    EXPECT_GT(k.at().h, 44);
    EXPECT_EQ(panel_stops().size(), 6u);
    // with the working hidden the panel has no stops, and the focus leaves the one it was on
    tab_to("Timing/Zeitverlauf");
    k.world.state<shell::Working>().working = 0;
    k.frame();
    EXPECT_TRUE(panel_stops().empty());
    EXPECT_NE(k.world.focus().focused(), nullptr);
    EXPECT_NE(k.world.focus().focused(), &k.panel());
}

TEST(LogicPanel, WorkedOutWhenTheCircuitChangesNotEveryFrame) {
    TwoGates k;
    long n = k.panel().analyses();
    k.frames(30);
    EXPECT_EQ(k.panel().analyses(), n);
    k.g().logicobjectvalue[k.s1] = 1; // a switch turned on
    k.frames(3);
    EXPECT_GT(k.panel().analyses(), n);
    n = k.panel().analyses();
    // a loop that oscillates for ever changes the values every frame but not the circuit
    int inv = k.place("not_object", 900, 640);
    k.g().logicobjectinput1[inv] = inv;
    k.frames(2);
    n = k.panel().analyses();
    k.frames(30);
    EXPECT_EQ(k.panel().analyses(), n);
}

// The timing diagram's pieces of one row: (x1, x2, y) of each level drawn, from left to right.
struct Level {
    double x1, x2, y;
    bool one;
};
std::vector<Level> row_of(Logic& k, const std::string& name) {
    auto* label = k.panel_text(name);
    std::vector<Level> out;
    if (!label) return out;
    for (auto& op : k.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::line && op.y1 == op.y2 && op.width == 2 && op.y1 > label->y1 - 4 &&
            op.y1 < label->y1 + 26)
            out.push_back({op.x1, op.x2, op.y1, op.colour == engine::signal_red});
    return out;
}

TEST(LogicPanel, TimingDiagramShowsAPulseAndAStateKeptAndRestsWhenNothingChanges) {
    Logic k;
    int s1 = k.place("eingang_object", 150, 330), s2 = k.place("eingang_object", 150, 560);
    int edge = k.place("posflanke_object", 330, 330, s1);
    int ff = k.place("rs_object", 480, 450, s2, edge); // the edge sets, S2 resets
    k.place("ausgang_object", 480, 300, edge);
    k.place("ausgang_object", 640, 450, ff);
    k.frames(2);
    k.tap_stop("Timing/Zeitverlauf");
    k.frames(2);
    for (auto* name : {"S1", "S2", "L1", "L2", "Q1"}) EXPECT_TRUE(k.panel_says(name)) << name;
    k.g().logicobjectvalue[s1] = 1;
    k.frames(40);
    // L1 pulses for one frame, drawn a few pixels wide; Q1 and L2 stay at 1
    auto l1 = row_of(k, "L1");
    int pulses = 0;
    for (auto& l : l1)
        if (l.one) {
            ++pulses;
            EXPECT_GE(l.x2 - l.x1, 2.5);
            EXPECT_LE(l.x2 - l.x1, 4);
        }
    EXPECT_EQ(pulses, 1);
    auto q = row_of(k, "Q1");
    ASSERT_FALSE(q.empty());
    EXPECT_TRUE(q.back().one);
    // it scrolls while the run-on lasts and then stands still: the same picture frame after frame
    auto scrolled = k.world.canvas().ops();
    k.frame();
    EXPECT_FALSE(k.world.canvas().ops() == scrolled);
    k.frames(logic::timing_run_on);
    auto still = k.world.canvas().ops();
    k.frames(5);
    EXPECT_TRUE(k.world.canvas().ops() == still);
    // a reset: Q1 and L2 fall; the pause before it is marked
    k.g().logicobjectvalue[s2] = 1;
    k.frames(20);
    q = row_of(k, "Q1");
    EXPECT_FALSE(q.back().one);
    (void)ff;
}

// The diagram begins at the last change of the circuit itself: the traces start together after the last wire, and
// no pause is marked for the building; a switch turned afterwards is recorded, not a new beginning.
TEST(LogicPanel, TimingDiagramBeginsAtTheLastChangeOfTheCircuit) {
    Logic k;
    k.frames(2);
    k.tap_stop("Timing/Zeitverlauf");
    int s1 = k.place("eingang_object", 200, 360);
    k.frames(100);
    int s2 = k.place("eingang_object", 200, 560);
    k.frames(100);
    int lamp = k.place("ausgang_object", 640, 450);
    k.frames(100);
    k.g().logicobjectinput1[lamp] = k.place("and_object", 420, 450, s1, s2);
    k.frames(100);
    auto starts = [&] {
        std::vector<double> out;
        for (auto* name : {"S1", "S2", "L1"}) {
            auto row = row_of(k, name);
            out.push_back(row.empty() ? -1 : row.front().x1);
        }
        return out;
    };
    auto dashes = [&] {
        int n = 0;
        for (auto& op : k.world.canvas().ops())
            n += op.type == engine::DrawOp::Type::line && op.x1 == op.x2 && op.width == 1 &&
                 op.colour == engine::faint_ink && op.y2 - op.y1 == 4 && k.at().contains(op.x1, op.y1);
        return n;
    };
    auto begun = starts();
    ASSERT_GT(begun[0], 0);
    EXPECT_EQ(begun, std::vector<double>(3, begun[0]));
    EXPECT_EQ(dashes(), 0);
    // S1 turned on after a pause: its row goes on from the same beginning, low and then high, the pause dashed
    k.g().logicobjectvalue[s1] = 1;
    k.frames(30);
    auto row = row_of(k, "S1");
    ASSERT_GE(row.size(), 2u);
    EXPECT_FALSE(row.front().one);
    EXPECT_TRUE(row.back().one);
    EXPECT_EQ(starts(), std::vector<double>(3, starts()[0]));
    EXPECT_GT(dashes(), 0);
}

// Every text of the panel lies inside it, clear of its border, as the renderer draws it at both sizes; the pictures
// go to build/screens for a look.
TEST(LogicPanel, TextsKeepClearOfTheBorderAtBothSizes) {
    struct Scene {
        const char* name;
        const char* tab;
        std::function<void(Logic&)> build;
    };
    auto gates = [](Logic& k) {
        int s1 = k.place("eingang_object", 120, 300), s2 = k.place("eingang_object", 120, 450);
        int s3 = k.place("eingang_object", 120, 600);
        int n2 = k.place("not_object", 270, 450, s2);
        int a = k.place("and_object", 400, 330, s1, n2);
        int o = k.place("or_object", 530, 450, a, s3);
        k.place("ausgang_object", 660, 450, o);
        int ff = k.place("sr_object", 400, 620, s1, s3);
        k.place("ausgang_object", 530, 620, ff);
        k.g().logicobjectvalue[s1] = 1;
    };
    std::vector<Scene> scenes = {
        {"table", "Table/Tafel", gates},
        {"terms", "Terms/Terme", gates},
        {"timing", "Timing/Zeitverlauf",
         [](Logic& k) {
             // an edge detector setting a flip-flop, a second switch resetting it; switched now and then
             int s1 = k.place("eingang_object", 120, 330), s2 = k.place("eingang_object", 120, 560);
             int edge = k.place("posflanke_object", 300, 330, s1);
             int ff = k.place("rs_object", 460, 450, s2, edge);
             k.place("ausgang_object", 460, 300, edge);
             k.place("ausgang_object", 620, 450, ff);
             for (int v : {1, 0, 1}) {
                 k.g().logicobjectvalue[s1] = v;
                 k.frames(50);
             }
             k.g().logicobjectvalue[s2] = 1;
             k.frames(40);
             k.g().logicobjectvalue[s2] = 0;
             k.frames(200); // a pause
             k.g().logicobjectvalue[s1] = 0;
             k.frames(30);
             k.g().logicobjectvalue[s1] = 1;
         }},
        {"six", "Table/Tafel",
         [](Logic& k) {
             std::vector<int> s;
             for (int i = 0; i < 6; ++i)
                 s.push_back(k.place("eingang_object", 80 + 120 * (i % 2), 300 + 140 * (i / 2)));
             int x = k.place("xor_object", 330, 300, s[0], s[1]), y = k.place("xor_object", 330, 440, s[2], s[3]);
             int z = k.place("xor_object", 330, 580, s[4], s[5]);
             k.place("ausgang_object", 460, 300, x);
             k.place("ausgang_object", 460, 440, y);
             k.place("ausgang_object", 460, 580, z);
         }},
    };
    // the costliest circuit, packed at the left: six switches, a chain of XOR gates, a NOT fed by itself, five lamps
    scenes.push_back({"crowded", "Terms/Terme", [](Logic& k) {
                          auto at = [&](const char* kind, int n, int in1 = 0, int in2 = 0) {
                              return k.place(kind, 70 + 70 * ((n - 1) % 9), 300 + 110 * ((n - 1) / 9), in1, in2);
                          };
                          int n = 1;
                          for (; n <= 6; ++n) at("eingang_object", n);
                          for (; n <= 30; ++n) at("xor_object", n, n - 1, (n - 1) % 6 + 1);
                          int loop = at("not_object", n++);
                          k.g().logicobjectinput1[loop] = loop;
                          for (int lamp = 0; lamp < 5; ++lamp)
                              at("ausgang_object", n++, 11 + lamp); // L1 the parity of all six
                      }});
    for (auto& sc : scenes) {
        SCOPED_TRACE(sc.name);
        Logic k;
        sc.build(k);
        k.frames(3);
        k.tap_stop(sc.tab);
        k.frames(30);
        auto r = k.at();
        for (auto& op : k.world.canvas().ops()) {
            if (op.type != engine::DrawOp::Type::text || !r.contains(op.x1, op.y1)) continue;
            double w = 0, lh = 0;
            std::string error;
            ASSERT_TRUE(platform::sdl::text_size(k.world, op.name, op.font, w, lh, error)) << error;
            double left = op.align == engine::Align::left     ? op.x1
                          : op.align == engine::Align::centre ? op.x1 - w / 2
                                                              : op.x1 - w;
            EXPECT_GE(left, r.x + 4) << op.name;
            EXPECT_LE(left + w, r.x + r.w - 4) << op.name;
            EXPECT_GE(op.y1, r.y + 4) << op.name;
            EXPECT_LE(op.y1 + lh, r.y + r.h - 2) << op.name; // below its descenders
        }
        for (auto [w, h, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) {
            std::string file =
                (support::screens_dir() / (std::string("logic_panel_") + sc.name + suffix + ".png")).string();
            std::string error;
            ASSERT_TRUE(platform::sdl::render_to_png(k.world, file, error, w, h)) << error;
        }
    }
}

// What a script sees: the panel's place in its fields and as its rectangles, the table, the expression and the
// map's cells as texts, the diagram's rows as lines.
TEST(LogicPanel, TheDriverDumpShowsThePanelTheExpressionTheMapAndTheDiagram) {
    const std::string build = "click @menu_logic\nframes 1\n" +
                              [] {
                                  std::string wheel;
                                  for (int i = 0; i < 16; ++i)
                                      wheel += "wheel down\n"; // the switch and the lamp into view on the strip
                                  return wheel;
                              }() +
                              "drag @eingang_menu 200 300\ndrag @eingang_menu 200 520\ndrag @ausgang_menu 520 400\n"
                              "drag 250 297 520 380\nclick @workingbutton\nframes 2\n";
    auto first = support::run_script(build + "dump\n");
    ASSERT_EQ(first.code, 0) << first.err;
    first.out = support::without_boxes(first.out);
    auto has = [](const std::string& dump, const std::string& piece) { return dump.find(piece) != std::string::npos; };
    EXPECT_TRUE(has(first.out, " \"S1 S2 | L1\"\n")) << first.out;
    // the panel's place, as a field and as the rectangle drawn
    std::istringstream lines(first.out);
    std::string l, panel;
    double left = -1, top = -1, width = -1, height = -1, tab_x = 0, tab_y = 0, timing_x = 0, timing_y = 0;
    while (std::getline(lines, l)) {
        if (l.rfind("element truthtable", 0) == 0) panel = l;
        if (l.find("\"Terms/Terme\"") != std::string::npos && l.rfind("text ", 0) == 0) {
            std::istringstream t(l.substr(5));
            t >> tab_x >> tab_y;
        }
        if (l.find("\"Timing/Zeitverlauf\"") != std::string::npos && l.rfind("text ", 0) == 0) {
            std::istringstream t(l.substr(5));
            t >> timing_x >> timing_y;
        }
    }
    ASSERT_FALSE(panel.empty()) << first.out;
    auto field = [&](const std::string& name) {
        auto at = panel.find(" " + name + "=");
        return at == std::string::npos ? -1.0 : std::stod(panel.substr(at + name.size() + 2));
    };
    left = field("left");
    top = field("top");
    width = field("width");
    height = field("height");
    EXPECT_TRUE(has(panel, "tab=\"Table/Tafel\"") && has(panel, "folded=0")) << panel;
    EXPECT_GT(width, 0);
    std::ostringstream paper;
    paper << "rect " << left << ' ' << top << ' ' << width << ' ' << height << " #ffffff";
    EXPECT_TRUE(has(first.out, paper.str())) << paper.str();

    // the terms tab: the expression, and the map's four cells; then the timing tab with a row a signal
    ASSERT_GT(tab_x, 0);
    std::ostringstream tabs;
    tabs << "tap " << tab_x << ' ' << tab_y + 8 << "\ndump\n";
    auto second = support::run_script(build + tabs.str());
    ASSERT_EQ(second.code, 0) << second.err;
    second.out = support::without_boxes(second.out);
    EXPECT_TRUE(has(second.out, " \"L1 = S1\"\n")) << second.out;
    EXPECT_TRUE(has(second.out, " \"KV map of L1/KV-Diagramm von L1\"\n"));
    int cells = 0;
    std::istringstream out(second.out);
    while (std::getline(out, l))
        if (l.rfind("text ", 0) == 0 && l.find(" centre ") != std::string::npos &&
            l.find("#4a5a6a") == std::string::npos && // not the column codes above the cells
            (l.ends_with(" \"0\"") || l.ends_with(" \"1\"")))
            ++cells;
    EXPECT_EQ(cells, 4);

    // the timing tab after S1 is switched on by a long press: its row is line pieces, low (ink) then high (red)
    std::ostringstream timing;
    timing << "tap " << timing_x << ' ' << timing_y + 8
           << "\npress @eingang_object\nhold 60\nrelease\nframes 10\ndump\n";
    auto third = support::run_script(build + timing.str());
    ASSERT_EQ(third.code, 0) << third.err;
    EXPECT_TRUE(has(third.out, "global logicobjectvalue 0 1 ")) << "S1 is on";
    int low = 0, high = 0;
    std::istringstream rows(third.out);
    while (std::getline(rows, l))
        if (l.rfind("line ", 0) == 0 && l.find(" 2 #") != std::string::npos) {
            low += l.ends_with(" 2 #22303c");
            high += l.ends_with(" 2 #d01010");
        }
    EXPECT_GE(low, 2) << third.out; // S2 and L1 are 0, S1 was
    EXPECT_GE(high, 1);
}

// The report's two circuits as a script sees them: the four-part AND with the lamp at x = 800 and the NOR pair with
// lamps at x = 850, built by pointer; each tab pressed by name opens in full, and `folded=1` only after the fold
// button.
TEST(LogicPanel, AScriptPressesEachTabByNameAndSeesItOpen) {
    std::string wheel;
    for (int i = 0; i < 16; ++i) wheel += "wheel down\n"; // the switch and the lamp into view on the strip
    const std::string and_circuit = "click @menu_logic\nframes 1\ndrag @and_menu 500 450\n" + wheel +
                                    "drag @eingang_menu 250 360\ndrag @eingang_menu 250 560\n"
                                    "drag @ausgang_menu 800 450\n"
                                    "drag 300 357 445 415\ndrag 300 557 445 485\ndrag 550 447 750 448\n";
    const std::string nor_circuit = "click @menu_logic\nframes 1\ndrag @nor_menu 550 380\ndrag @nor_menu 550 560\n" +
                                    wheel +
                                    "drag @eingang_menu 250 380\ndrag @eingang_menu 250 560\n"
                                    "drag @ausgang_menu 850 380\ndrag @ausgang_menu 850 560\n"
                                    "drag 300 377 495 345\ndrag 300 557 495 595\ndrag 600 377 800 378\n"
                                    "drag 600 557 800 558\ndrag 600 557 495 415\ndrag 600 377 495 525\n";
    auto panel_line = [](const std::string& dump) {
        std::istringstream lines(dump);
        std::string l;
        while (std::getline(lines, l))
            if (l.rfind("element truthtable", 0) == 0) return l;
        return std::string();
    };
    for (auto* circuit : {&and_circuit, &nor_circuit}) {
        auto opened = support::run_script(*circuit + "click @workingbutton\nframes 2\ndump\n");
        ASSERT_EQ(opened.code, 0) << opened.err;
        EXPECT_NE(panel_line(opened.out).find("tab=\"Table/Tafel\" folded=0"), std::string::npos)
            << panel_line(opened.out);
        for (auto [name, tab] :
             {std::pair{"terms", "Terms/Terme"}, {"timing", "Timing/Zeitverlauf"}, {"TABLE", "Table/Tafel"}}) {
            auto r = support::run_script(*circuit + "click @workingbutton\nframes 2\ntap @truthtable:" + name +
                                         "\nframes 2\ndump\n");
            ASSERT_EQ(r.code, 0) << r.err;
            auto line = panel_line(r.out);
            EXPECT_NE(line.find(std::string("tab=\"") + tab + "\" folded=0"), std::string::npos) << line;
            EXPECT_NE(line.find("hides=0"), std::string::npos) << line;
        }
        auto folded = support::run_script(
            *circuit + "click @workingbutton\nframes 2\ntap @truthtable:terms\ntap @truthtable:fold\n"
                       "frames 1\ndump\ntap @truthtable:open\nframes 2\ndump\n");
        ASSERT_EQ(folded.code, 0) << folded.err;
        auto second = folded.out.find("element truthtable");
        ASSERT_NE(second, std::string::npos);
        EXPECT_NE(panel_line(folded.out).find("folded=1"), std::string::npos) << panel_line(folded.out);
        EXPECT_NE(panel_line(folded.out.substr(second + 1)).find("tab=\"Terms/Terme\" folded=0"), std::string::npos);
    }
    // a button the panel does not have is an error, and so is the panel while the working is hidden
    auto bad = support::run_script(and_circuit + "click @workingbutton\nframes 2\ntap @truthtable:nothing\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("no button nothing on @truthtable"), std::string::npos) << bad.err;
}

// ---------------------------------------------------------------- every circuit, every view, both sizes

// The circuits a learner builds first, up to a full screen.
void and_of_two(Logic& k) { // the lamp at x = 800 leaves about 450 x 300 free at its right
    int s1 = k.place("eingang_object", 250, 360), s2 = k.place("eingang_object", 250, 560);
    k.place("ausgang_object", 800, 450, k.place("and_object", 500, 450, s1, s2));
}
void nor_latch(Logic& k) { // two NORs fed by each other, lamps at x = 850
    int s1 = k.place("eingang_object", 250, 380), s2 = k.place("eingang_object", 250, 560);
    int a = k.place("nor_object", 550, 380, s1), b = k.place("nor_object", 550, 560, 0, s2);
    k.g().logicobjectinput2[a] = b;
    k.g().logicobjectinput1[b] = a;
    k.place("ausgang_object", 850, 380, a);
    k.place("ausgang_object", 850, 560, b);
}
void xor_from_gates(Logic& k) { // S1 ∧ ¬S2 ∨ ¬S1 ∧ S2 from two NOTs, two ANDs and an OR
    int s1 = k.place("eingang_object", 120, 330), s2 = k.place("eingang_object", 120, 560);
    int n1 = k.place("not_object", 280, 330, s1), n2 = k.place("not_object", 280, 560, s2);
    int a1 = k.place("and_object", 450, 330, s1, n2), a2 = k.place("and_object", 450, 560, n1, s2);
    k.place("ausgang_object", 790, 450, k.place("or_object", 620, 450, a1, a2));
}
void full_screen(Logic& k) { // 36 parts: two switches, 30 gates each fed by the two before, four lamps
    const char* gates[] = {"and_object", "or_object",          "xor_object",       "nand_object",
                           "nor_object", "implikation_object", "aquivalenz_object"};
    for (int n = 1; n <= 36; ++n) {
        double x = 90 + 130 * ((n - 1) % 9), y = 300 + 130 * ((n - 1) / 9);
        if (n <= 2)
            k.place("eingang_object", x, y);
        else if (n <= 32)
            k.place(gates[n % 7], x, y, n - 1, n - 2);
        else
            k.place("ausgang_object", x, y, n - 4);
    }
}
void flip_flop(Logic& k) { // a rising edge of S1 sets, S2 resets
    int s1 = k.place("eingang_object", 150, 330), s2 = k.place("eingang_object", 150, 560);
    int edge = k.place("posflanke_object", 330, 330, s1);
    int ff = k.place("rs_object", 480, 450, s2, edge);
    k.place("ausgang_object", 480, 300, edge);
    k.place("ausgang_object", 640, 450, ff);
    k.g().logicobjectvalue[s1] = 1;
}

std::string field_of(Logic& k, const std::string& name) {
    struct Fields : engine::FieldWriter {
        std::map<std::string, std::string> got;
        void number(const std::string& n, double v) override { got[n] = std::to_string(v); }
        void text(const std::string& n, const std::string& v) override { got[n] = v; }
    } f;
    k.panel().fields(f);
    return f.got[name];
}

// Each view asked for by its tab opens in full in every circuit, at both sizes: its texts lie inside the panel and
// apart as the renderer draws them, a map's cells are at least 44 px, an expression breaks only at an operator, and
// a press on the panel reaches no part under it.
TEST(LogicPanel, EveryViewOpensInFullInEveryCircuitAtBothSizes) {
    struct Circuit {
        const char* name;
        void (*build)(Logic&);
    } circuits[] = {{"and", and_of_two},
                    {"nor", nor_latch},
                    {"xor", xor_from_gates},
                    {"full", full_screen},
                    {"flipflop", flip_flop}};
    struct View {
        const char* name;
        const char* tab;
        std::function<bool(const std::string&)> says; // a text only that view shows
    } views[] = {
        {"table", "Table/Tafel", [](const std::string& t) { return t.find(" | ") != std::string::npos; }},
        {"terms", "Terms/Terme", [](const std::string& t) { return t.rfind("L1 ", 0) == 0; }},
        {"map", "Terms/Terme", [](const std::string& t) { return t.rfind("KV map of L", 0) == 0; }},
        {"timing", "Timing/Zeitverlauf", [](const std::string& t) { return t.rfind("The last 10 s", 0) == 0; }},
    };
    auto is_operator = [](const std::string& w) { return w == "∧" || w == "∨" || w == "="; };
    auto is_name = [](const std::string& w) {
        std::string n = w.rfind("¬", 0) == 0 ? w.substr(std::string("¬").size()) : w;
        return n.size() >= 2 && (n[0] == 'S' || n[0] == 'L') &&
               std::all_of(n.begin() + 1, n.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (auto& c : circuits)
        for (auto& v : views) {
            Logic k;
            c.build(k);
            k.frames(3);
            k.tap_stop(v.tab);
            k.frames(3);
            const auto r = k.at();
            SCOPED_TRACE(std::string(c.name) + " " + v.name + " at " + std::to_string(r.x) + " " + std::to_string(r.y) +
                         " " + std::to_string(r.w) + " x " + std::to_string(r.h));
            EXPECT_EQ(field_of(k, "tab"), v.tab);
            EXPECT_EQ(field_of(k, "folded"), std::to_string(0.0));
            auto texts = k.panel_texts();
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), v.says)) << testing::PrintToString(texts);
            for (auto [w, h, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) {
                SCOPED_TRACE(w);
                std::vector<support::Box> boxes;
                for (auto& op : k.world.canvas().ops()) {
                    if (op.type != engine::DrawOp::Type::text || !r.contains(op.x1, op.y1)) continue;
                    double tw = 0, lh = 0;
                    std::string error;
                    ASSERT_TRUE(platform::sdl::text_size(k.world, op.name, op.font, tw, lh, error, w, h)) << error;
                    double left = op.align == engine::Align::left     ? op.x1
                                  : op.align == engine::Align::centre ? op.x1 - tw / 2
                                                                      : op.x1 - tw;
                    EXPECT_GE(left, r.x + 4) << op.name;
                    EXPECT_LE(left + tw, r.x + r.w - 4) << op.name;
                    EXPECT_GE(op.y1, r.y + 4) << op.name;
                    EXPECT_LE(op.y1 + lh, r.y + r.h - 2) << op.name;
                    support::Box ink{left, op.y1 + 0.1 * lh, left + tw, op.y1 + 0.8 * lh};
                    for (auto& b : boxes) EXPECT_FALSE(b.overlaps(ink)) << op.name;
                    boxes.push_back(ink);
                }
                std::string file =
                    (support::screens_dir() / (std::string("logic_panel_") + c.name + "_" + v.name + suffix + ".png"))
                        .string();
                std::string error;
                ASSERT_TRUE(platform::sdl::render_to_png(k.world, file, error, w, h)) << error;
            }
            // the map's cells: the spacing of its grid lines
            std::vector<double> xs, ys;
            for (auto& op : k.world.canvas().ops())
                if (op.type == engine::DrawOp::Type::line && op.width == 1 && op.colour == engine::ink &&
                    r.contains(op.x1, op.y1) && v.name == std::string("map")) {
                    if (op.y1 == op.y2) ys.push_back(op.y1);
                    if (op.x1 == op.x2) xs.push_back(op.x1);
                }
            for (auto* line : {&xs, &ys}) {
                std::sort(line->begin(), line->end());
                for (std::size_t i = 1; i < line->size(); ++i) EXPECT_GE((*line)[i] - (*line)[i - 1], 44);
            }
            // an expression's lines: names and operators whole, no line ending on an operator
            for (auto& t : texts) {
                if (!(t.rfind("L", 0) == 0 && t.find(" = ") != std::string::npos) && t.rfind("∨ ", 0) != 0 &&
                    t.rfind("∧ ", 0) != 0)
                    continue;
                std::istringstream words(t);
                std::string word, last;
                while (words >> word) {
                    EXPECT_TRUE(is_name(word) || is_operator(word) || word == "0" || word == "1") << t;
                    last = word;
                }
                EXPECT_FALSE(is_operator(last)) << t;
            }
            // a press on the panel over a part takes no part up and starts no wire
            for (auto& e : k.world.elements()) {
                auto* o = dynamic_cast<logic::LogicObject*>(e.get());
                if (!o) continue;
                double l = std::max(r.x + 2, o->x - 63), rr = std::min(r.x + r.w - 2, o->x + 63);
                double t = std::max(r.y + 64, o->y - 63), b = std::min(r.y + r.h - 2, o->y + 63);
                if (l >= rr || t >= b) continue;
                double x = o->x, y = o->y;
                k.press((l + rr) / 2, (t + b) / 2);
                k.frames(2);
                EXPECT_EQ(o->press.status, 0) << o->kind();
                EXPECT_EQ(k.g().connection, 0);
                k.release();
                k.frame();
                EXPECT_EQ(o->x, x);
                EXPECT_EQ(o->y, y);
            }
        }
}

// The circuit of the report: two switches, an AND and a lamp at x = 800. Each tab opens in full; only the fold
// button folds it, and a tap on the folded bar, wherever it was dragged, opens it again.
TEST(LogicPanel, OnlyTheLearnerFoldsItAndPlusAlwaysOpensIt) {
    Logic k;
    and_of_two(k);
    k.frames(3);
    for (auto* tab : {"Terms/Terme", "Timing/Zeitverlauf", "Table/Tafel", "Terms/Terme"}) {
        k.tap_stop(tab);
        k.frames(2);
        EXPECT_EQ(field_of(k, "folded"), std::to_string(0.0)) << tab;
        EXPECT_EQ(field_of(k, "tab"), tab);
        k.expect_clear_of_parts();
    }
    k.tap_stop("Fold the working panel/Rechenweg-Feld einklappen");
    EXPECT_EQ(field_of(k, "folded"), std::to_string(1.0));
    EXPECT_EQ(k.at().h, 44);
    // dragged to the empty top right and opened there
    auto bar = k.at();
    k.drag(bar.x + 20, bar.y + 20, 1100, 240, 10);
    k.frame();
    k.tap_stop("Open the working panel/Rechenweg-Feld aufklappen");
    k.frames(2);
    EXPECT_EQ(field_of(k, "folded"), std::to_string(0.0));
    EXPECT_TRUE(k.panel_says("L1 = S1 ∧ S2"));
    // folded, then the working hidden and shown again: the button opens it
    k.tap_stop("Fold the working panel/Rechenweg-Feld einklappen");
    k.world.state<shell::Working>().working = 0;
    k.frames(2);
    k.world.state<shell::Working>().working = 1;
    k.frames(2);
    EXPECT_EQ(field_of(k, "folded"), std::to_string(0.0));
    EXPECT_GT(k.at().h, 44);
}

// Left alone, an open panel draws the same frame after frame: nothing new to present.
TEST(LogicPanel, OpenAndUnchangedItDrawsNothingNew) {
    for (auto* tab : {"Table/Tafel", "Terms/Terme", "Timing/Zeitverlauf"}) {
        Logic k;
        full_screen(k);
        k.frames(3);
        k.tap_stop(tab);
        k.frames(logic::timing_run_on + 5);
        auto still = k.world.canvas().ops();
        k.frames(10);
        EXPECT_TRUE(k.world.canvas().ops() == still) << tab;
    }
}

// ---------------------------------------------------------------- faults a learner would see

TEST(LogicPanel, AMemoryAnywhereBeforeALampIsNamedAndTheTableSaysSo) {
    struct Case {
        const char* name;
        std::function<void(Logic&)> build;
        const char* lamp_starts; // the first lamp's line
        bool memory_note;
    } cases[] = {
        {"a flip-flop on a gate's second input",
         [](Logic& k) {
             int s1 = k.place("eingang_object", 120, 330), s2 = k.place("eingang_object", 120, 560);
             int ff = k.place("sr_object", 300, 560, s1, s2);
             k.place("ausgang_object", 640, 450, k.place("and_object", 470, 450, s1, ff));
         },
         "L1 depends on memory (a flip-flop", true},
        {"a NOR latch", nor_latch, "L1 depends on memory (a feedback loop)", true},
        {"the 36th part a NOT",
         [](Logic& k) {
             int s1 = k.place("eingang_object", 80, 300);
             k.place("ausgang_object", 220, 300, 36);
             for (int n = 3; n <= 35; ++n) k.place("or_object", 80 + 140 * ((n - 1) % 9), 300 + 140 * ((n - 1) / 9));
             k.place("not_object", 1200, 720, s1);
         },
         "L1 = ¬S1", false},
        {"the 36th part a flip-flop",
         [](Logic& k) {
             int s1 = k.place("eingang_object", 80, 300);
             k.place("ausgang_object", 220, 300, 36);
             for (int n = 3; n <= 35; ++n) k.place("or_object", 80 + 140 * ((n - 1) % 9), 300 + 140 * ((n - 1) / 9));
             k.place("sr_object", 1200, 720, s1);
         },
         "L1 depends on memory (a flip-flop", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logic k;
        c.build(k);
        k.frames(3);
        // the panel's texts as one, its lines joined where they were broken
        auto said = [&] {
            std::string all;
            for (auto& t : k.panel_texts()) all += t + " ";
            return all;
        };
        EXPECT_EQ(said().find("Memory: each row starts from the present state") != std::string::npos, c.memory_note)
            << said();
        k.tap_stop("Terms/Terme");
        k.frames(2);
        EXPECT_NE(said().find(c.lamp_starts), std::string::npos) << said();
    }
}

// Six switches and six lamps: a column a page, four pages; each tap on "next" turns one page.
TEST(LogicPanel, NextRowsTurnsOnePageAtATime) {
    Logic k;
    for (int i = 0; i < 6; ++i) {
        int s = k.place("eingang_object", 90, 300 + 80 * i);
        k.place("ausgang_object", 300, 300 + 80 * i, s);
    }
    k.frames(3);
    auto rows_shown = [&] {
        for (auto& t : k.panel_texts())
            if (t.rfind("Rows ", 0) == 0) return t.substr(0, t.find(" of"));
        return std::string("none");
    };
    EXPECT_EQ(rows_shown(), "Rows 1–16");
    for (auto* next : {"Rows 17–32", "Rows 33–48", "Rows 49–64", "Rows 49–64"}) {
        k.tap_stop("Next rows/Nächste Zeilen");
        k.frames(2);
        EXPECT_EQ(rows_shown(), next);
    }
    k.tap_stop("Previous rows/Vorige Zeilen");
    k.frames(2);
    EXPECT_EQ(rows_shown(), "Rows 33–48");
}

// The first place on an empty circuit is the top right of the work area, under the working button; a part held
// near the top, over the panel, sends it aside.
TEST(LogicPanel, FirstAtTheTopRightAndAsideForAPartHeldNearTheTop) {
    Logic k;
    k.frames(2);
    auto r = k.at();
    EXPECT_EQ(r.x + r.w, 1272);
    EXPECT_EQ(r.y, 214);
    int s = k.place("eingang_object", 200, 400);
    k.frames(2);
    auto* part = k.find("eingang_object");
    ASSERT_NE(part, nullptr);
    r = k.at();
    k.press(200, 400);
    const double hx = r.x + r.w / 2, hy = 170; // the held part reaches 40 px into the work area
    k.move(hx, hy);
    k.frames(2);
    logic::Rect held{hx - 64, hy - 64, 128, 128};
    EXPECT_FALSE(held.overlaps(k.at())) << k.at().x << " " << k.at().y;
    k.release();
    (void)s;
}

} // namespace
