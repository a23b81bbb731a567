// What the logic simulator's working explains: the minimal expression of each lamp, the Karnaugh map, the timing
// diagram, and the panel that shows them beside the circuit without hiding it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/runner.h"
#include "driver/scenes.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/expression.h"
#include "logic/globals.h"
#include "logic/panel.h"
#include "platform/sdl/offscreen.h"
#include "shell/describe.h"
#include "shell/working.h"
#include "support/dump_lines.h"
#include "support/screens_png.h"

namespace {

using logic::Function;
using logic::Product;

std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back("S" + std::to_string(k));
    return out;
}

void expect_truth_table(const Function& f, const std::vector<Product>& sum) {
    for (unsigned r = 0; r < (1u << f.n); ++r)
        ASSERT_EQ(logic::evaluate(sum, r), f.at(r)) << "n " << f.n << " ones " << f.ones << " row " << r;
}

// The cheapest cover of f by any of its implicants (not only the primes), by exhaustive search: fewest terms, then
// fewest literals. Used to show that no shorter sum of products exists.
struct BruteForce {
    std::vector<Product> implicants;
    unsigned rows = 0;
    int best_terms = 0, best_literals = 0;

    BruteForce(const Function& f, int terms_limit, int literals_limit)
        : best_terms(terms_limit), best_literals(literals_limit) {
        rows = 1u << f.n;
        const unsigned full = rows - 1;
        for (unsigned mask = 0; mask <= full; ++mask)
            for (unsigned value = 0; value <= full; ++value) {
                if (value & ~mask) continue;
                Product p{value, mask};
                bool implicant = true;
                for (unsigned r = 0; r < rows && implicant; ++r)
                    if (p.covers(r) && !f.at(r)) implicant = false;
                if (implicant) implicants.push_back(p);
            }
        search(f, 0, 0, 0);
    }
    // true when a cover strictly cheaper than the limits was found
    bool found = false;
    void search(const Function& f, std::uint64_t covered, int terms, int literals) {
        int first = -1;
        for (unsigned r = 0; r < rows; ++r)
            if (f.at(r) && !((covered >> r) & 1)) {
                first = static_cast<int>(r);
                break;
            }
        if (first < 0) {
            if (terms < best_terms || (terms == best_terms && literals < best_literals)) {
                best_terms = terms;
                best_literals = literals;
                found = true;
            }
            return;
        }
        if (terms + 1 > best_terms) return;
        for (auto& p : implicants) {
            if (!p.covers(static_cast<unsigned>(first))) continue;
            if (terms + 1 == best_terms && literals + p.literals() >= best_literals) continue;
            std::uint64_t m = covered;
            for (unsigned r = 0; r < rows; ++r)
                if (p.covers(r)) m |= std::uint64_t{1} << r;
            search(f, m, terms + 1, literals + p.literals());
        }
    }
};

int literals_of(const std::vector<Product>& sum) {
    int n = 0;
    for (auto& p : sum) n += p.literals();
    return n;
}

TEST(LogicExpression, EveryFunctionOfUpToThreeInputsIsItsTruthTableAndMinimal) {
    // the search itself finds a shorter sum where there is one: S1 ∧ S2 ∨ S1 ∧ ¬S2 is S1
    EXPECT_TRUE(BruteForce({2, 0b1100}, 2, 4).found);
    for (int n = 0; n <= 3; ++n)
        for (std::uint64_t ones = 0; ones < (std::uint64_t{1} << (1u << n)); ++ones) {
            Function f{n, ones};
            auto sum = logic::minimal_sum(f);
            expect_truth_table(f, sum);
            BruteForce b(f, static_cast<int>(sum.size()), literals_of(sum));
            EXPECT_FALSE(b.found) << "n " << n << " ones " << ones << ": " << logic::sum_text(sum, n, names(n));
        }
}

TEST(LogicExpression, NoShorterSumExistsForAnyFunctionOfFourInputs) {
    for (std::uint64_t ones = 0; ones < (1u << 16); ++ones) {
        Function f{4, ones};
        auto sum = logic::minimal_sum(f);
        expect_truth_table(f, sum);
        BruteForce b(f, static_cast<int>(sum.size()), literals_of(sum));
        ASSERT_FALSE(b.found) << "ones " << ones << ": " << logic::sum_text(sum, 4, names(4)) << " against "
                              << b.best_terms << " terms, " << b.best_literals << " literals";
    }
}

TEST(LogicExpression, RandomFunctionsOfFourToSixInputsAreTheirTruthTable) {
    std::mt19937_64 random(20261225);
    for (int n = 4; n <= 6; ++n)
        for (int i = 0; i < 300; ++i) {
            std::uint64_t ones = random();
            if (n < 6) ones &= (std::uint64_t{1} << (1u << n)) - 1;
            Function f{n, ones};
            auto sum = logic::minimal_sum(f);
            expect_truth_table(f, sum);
            // every term is prime: dropping any literal lets it cover a 0
            for (auto& p : sum)
                for (unsigned bit = 1; bit < (1u << n); bit <<= 1)
                    if (p.mask & bit) {
                        Product wider{p.value & ~bit, p.mask & ~bit};
                        bool covers_zero = false;
                        for (unsigned r = 0; r < (1u << n); ++r)
                            if (wider.covers(r) && !f.at(r)) covers_zero = true;
                        EXPECT_TRUE(covers_zero) << "n " << n << " ones " << ones;
                    }
        }
    // parity of six is the worst case: 32 terms of six literals each
    std::uint64_t parity = 0;
    for (unsigned r = 0; r < 64; ++r)
        if (std::popcount(r) % 2) parity |= std::uint64_t{1} << r;
    auto sum = logic::minimal_sum({6, parity});
    EXPECT_EQ(sum.size(), 32u);
    EXPECT_EQ(literals_of(sum), 32 * 6);
}

TEST(LogicExpression, TextInSchoolNotation) {
    struct Case {
        int n;
        std::uint64_t ones;
        std::string text;
    } cases[] = {
        {2, 0b0000, "0"},
        {2, 0b1111, "1"},
        {0, 1, "1"},
        {2, 0b1000, "S1 ∧ S2"},             // AND: only row 11
        {2, 0b0110, "S1 ∧ ¬S2 ∨ ¬S1 ∧ S2"}, // XOR
        {2, 0b1011, "¬S1 ∨ S2"},            // implication: 0 only for S1 = 1, S2 = 0
        {1, 0b01, "¬S1"},
        // S1 ∧ ¬S2 ∨ S3: rows with S3 = 1, and rows 100 and 101 (S1 the highest bit)
        {3, 0b10111010, "S1 ∧ ¬S2 ∨ S3"},
    };
    for (auto& c : cases) {
        Function f{c.n, c.ones};
        EXPECT_EQ(logic::sum_text(logic::minimal_sum(f), c.n, names(c.n)), c.text) << c.ones;
    }
}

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
    k.tap_text("Terms/Terme");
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
    k.tap_text("Terms/Terme");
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
    k.tap_text("Terms/Terme");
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

TEST(LogicPanel, FoldsWhenThereIsNoRoomAndAPressOnItReachesNoPart) {
    Logic k;
    // parts in every place: nothing is left for the panel, which folds to its title bar
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) k.place("and_object", 80 + 140 * col, 290 + 140 * row);
    k.frames(2);
    auto bar = k.at();
    EXPECT_EQ(bar.h, 44);
    EXPECT_TRUE(k.drew_text("Table/Tafel"));
    // the bar lies over a part; a press on it (away from the bar's button) picks nothing up and starts no wire
    double px = 0, py = 0;
    for (auto& e : k.world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get())) {
            double l = std::max(bar.x, o->x - 64), r = std::min(bar.x + bar.w - 44, o->x + 64);
            double t = std::max(bar.y, o->y - 64), b = std::min(bar.y + bar.h, o->y + 64);
            if (l < r && t < b) {
                px = (l + r) / 2;
                py = (t + b) / 2;
            }
        }
    ASSERT_GT(px, 0) << "the folded bar covers no part";
    k.press(px, py);
    EXPECT_EQ(k.g().connection, 0);
    for (auto& e : k.world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get())) {
            EXPECT_EQ(o->press.status, 0);
        }
    k.release();
    // removing parts gives room again: it opens by itself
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

// The one case with no room at all: the bar lies over parts. A wire drawn to the bar and released there ends as on
// empty space, and the scissors dropped there cut nothing, as a press there reaches no part.
TEST(LogicPanel, AWireOrTheScissorsReleasedOnTheFoldedBarReachNoPartUnderIt) {
    std::ostringstream out, err;
    driver::Runner r(out, err, app::all_screens());
    driver::fill_logic(r.world());
    ASSERT_EQ(r.run("click @workingbutton\nframes 3\n"), 0) << err.str();
    const auto bar = r.world().find_first<logic::TruthTablePanel>()->place();
    ASSERT_EQ(bar.h, 44) << "not folded";
    // a part under the bar (away from its button), and a point there above the part's middle: input 1
    auto& g = logic::globals(r.world());
    int under = 0;
    double px = 0, py = 0;
    for (int b = 1; b <= logic::slots && !under; ++b)
        for (double x = bar.x + 4; x < bar.x + bar.w - 48 && !under; x += 4)
            for (double y = bar.y + 4; y < bar.y + bar.h - 4 && !under; y += 4)
                if (logic::in_slot_box(g, b, x, y) && y < g.logicobjecty[b]) under = b, px = x, py = y;
    ASSERT_GT(under, 0) << "the bar covers no part";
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
    // the same wire released on the part where the bar leaves it free does connect
    const auto now = r.world().find_first<logic::TruthTablePanel>()->place();
    double free_y = now.y + now.h + 4;
    ASSERT_TRUE(logic::in_slot_box(g, under, px, free_y) && free_y < g.logicobjecty[under]);
    release_at(pin.str(), px, free_y, false);
    EXPECT_EQ(g.logicobjectinput1[under], from);
    // the scissors: on the bar they cut nothing, on the part where the bar leaves it free they cut its wires
    release_at("press @cut_logic", px, py, true);
    EXPECT_EQ(g.logicobjectinput1[under], from);
    release_at("press @cut_logic", px, free_y, false);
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
    k.tap_text("Timing/Zeitverlauf");
    EXPECT_FALSE(k.panel_says("S1 S2 | L1 L2"));
    k.tap_text("Table/Tafel");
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
    k.tap_text("Timing/Zeitverlauf");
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
        k.tap_text(sc.tab);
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

} // namespace
