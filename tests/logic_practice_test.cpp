// Practice on the logic simulator: the generated tasks (ten thousand a kind and level) against a reader of their
// texts written here, build tasks judged by what the circuit does, the round on the screen and the driver.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "harness.h"
#include "logic/analysis.h"
#include "logic/descriptor.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/panel.h"
#include "logic/practice.h"
#include "practice/link.h"
#include "practice/mode.h"
#include "practice/round.h"
#include "shell/working.h"
#include "support/practice_steps.h"

namespace {

using test::plain;

using practice::Answer;
using practice::Task;

// ---- a reader of "L1 = ¬S1 ∧ S2 ∨ S3", independent of the code that writes it

std::vector<std::string> split(const std::string& s, const std::string& by) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size())
        out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

// The rows (S1 the highest bit of n) where the expression is 1; -1 when a piece reads as nothing.
long long rows_of(std::string text, int n) {
    text = plain(text);
    if (text.rfind("L1 = ", 0) != 0) return -1;
    text = text.substr(5);
    if (text == "0") return 0;
    if (text == "1") return (1ll << (1 << n)) - 1;
    long long ones = 0;
    for (auto& term : split(text, " \u2228 ")) {
        long long covered = (1ll << (1 << n)) - 1;
        for (auto lit : split(term, " \u2227 ")) {
            bool negated = lit.rfind("\u00ac", 0) == 0;
            if (negated) lit = lit.substr(std::string("\u00ac").size());
            if (lit.size() != 2 || lit[0] != 'S' || lit[1] < '1' || lit[1] > '0' + n) return -1;
            int k = lit[1] - '1';
            long long lit_rows = 0;
            for (int row = 0; row < (1 << n); ++row)
                if ((((row >> (n - 1 - k)) & 1) == 1) != negated) lit_rows |= 1ll << row;
            covered &= lit_rows;
        }
        ones |= covered;
    }
    return ones;
}

// The rows where the table shown gives L1 = 1; every row must be there once.
long long rows_of_table(const std::vector<std::string>& lines, int n) {
    std::map<int, int> seen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        for (std::size_t at = 0; at + n + 2 <= tokens.size(); at += n + 2) {
            int row = 0;
            for (int k = 0; k < n; ++k) row = 2 * row + (tokens[at + k] == "1");
            EXPECT_EQ(tokens[at + n], "|");
            EXPECT_EQ(seen.count(row), 0u);
            seen[row] = tokens[at + n + 1] == "1";
        }
    }
    EXPECT_EQ(seen.size(), std::size_t{1} << n);
    long long ones = 0;
    for (auto& [row, lit] : seen)
        if (lit) ones |= 1ll << row;
    return ones;
}

bool every_switch_matters(long long ones, int n) {
    for (int k = 0; k < n; ++k) {
        bool matters = false;
        for (int row = 0; row < (1 << n); ++row)
            matters = matters || ((ones >> row) & 1) != ((ones >> (row ^ (1 << (n - 1 - k)))) & 1);
        if (!matters) return false;
    }
    return true;
}

const practice::TaskKind& kind_named(const std::string& name) {
    for (auto& k : logic::practice_tasks().kinds)
        if (k.name == name) return k;
    throw std::runtime_error(name);
}

TEST(LogicPracticeTasks, BuildTasksAskForAFunctionOfEverySwitchNamedAsTheTextSays) {
    for (const char* kind : {"build", "table"})
        for (int level = 1; level <= practice::levels; ++level) {
            SCOPED_TRACE(std::string(kind) + " level " + std::to_string(level));
            practice::Rng rng(static_cast<std::uint64_t>(level) * 977);
            std::set<long long> functions;
            for (int i = 0; i < 10000; ++i) {
                Task t = kind_named(kind).make(rng, level);
                ASSERT_EQ(t.answer, Answer::circuit);
                auto f = logic::task_function(t);
                const int n = level + 1;
                ASSERT_EQ(f.n, n);
                const long long ones = static_cast<long long>(f.ones);
                ASSERT_NE(ones, 0);
                ASSERT_NE(ones, (1ll << (1 << n)) - 1);
                ASSERT_TRUE(every_switch_matters(ones, n)) << t.answer_text;
                ASSERT_EQ(rows_of(t.answer_text, n), ones) << t.answer_text;
                if (std::string(kind) == "build") {
                    ASSERT_NE(t.question.find(t.answer_text), std::string::npos) << t.question;
                } else {
                    ASSERT_EQ(rows_of_table(t.givens, n), ones);
                    ASSERT_EQ(t.answer_text.rfind("L1 = ", 0), 0u);
                }
                // the minimal expression the analysis gives is the one the task names
                logic::Function g{n, static_cast<std::uint64_t>(ones)};
                ASSERT_EQ(plain(t.answer_text),
                          "L1 = " + logic::sum_text(logic::minimal_sum(g), n, {"S1", "S2", "S3", "S4"}));
                ASSERT_FALSE(t.hint.empty());
                ASSERT_FALSE(t.working.empty());
                functions.insert(ones);
            }
            // not one task over and over
            EXPECT_GE(functions.size(), level == 1 ? 6u : 30u);
        }
}

TEST(LogicPracticeTasks, TheCircuitPlacedHasTheFunctionOfTheRightChoiceAndOfNoOther) {
    test::Harness h("easylogic");
    h.frame();
    auto& kind = kind_named("expr");
    for (int level = 1; level <= practice::levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        practice::Rng rng(static_cast<std::uint64_t>(level) * 31337);
        for (int i = 0; i < 10000; ++i) {
            Task t = kind.make(rng, level);
            ASSERT_EQ(t.answer, Answer::choice);
            const int n = level + 1;
            kind.show(h.world, t);
            // what the analysis makes of the circuit on the screen
            auto a = logic::analyse(logic::globals(h.world), logic::parts_of(h.world));
            ASSERT_EQ(a.switch_names.size(), static_cast<std::size_t>(n));
            ASSERT_EQ(a.lamps.size(), 1u);
            ASSERT_EQ(a.lamps[0].says, logic::LampExplained::Says::expression);
            const long long placed = static_cast<long long>(a.lamps[0].f.ones);
            ASSERT_EQ(placed, static_cast<long long>(logic::task_function(t).ones));
            ASSERT_NE(placed, 0);
            ASSERT_NE(placed, (1ll << (1 << n)) - 1);
            ASSERT_TRUE(every_switch_matters(placed, n));
            std::set<long long> choices;
            for (int c = 0; c < 3; ++c) {
                long long rows = rows_of(t.choices[static_cast<std::size_t>(c)], n);
                ASSERT_GE(rows, 0) << t.choices[static_cast<std::size_t>(c)];
                ASSERT_EQ(rows == placed, c == t.right) << t.choices[static_cast<std::size_t>(c)];
                choices.insert(rows);
            }
            ASSERT_EQ(choices.size(), 3u);
            ASSERT_EQ(rows_of(t.answer_text, n), placed);
            // the circuit keeps left of the choices, on the work area and off the history buttons
            for (auto& e : h.world.elements())
                if (auto* o = dynamic_cast<logic::LogicObject*>(e.get()); o && !o->removed()) {
                    ASSERT_GE(o->x - 64, 0);
                    ASSERT_LE(o->x + 64, 712 - 190);
                    ASSERT_GE(o->y, 256);
                    ASSERT_LE(o->y + 64, 667);
                }
            if (i % 200 == 0) h.frame(); // the parts taken away are dropped at the end of a frame
        }
    }
}

TEST(LogicPracticeTasks, OneSeedGivesOneSetAndAnotherSeedAnother) {
    auto& tasks = logic::practice_tasks();
    auto set = [&](std::uint64_t seed) {
        std::vector<std::string> out;
        for (int i = 0; i < 10; ++i) {
            auto t = practice::make_task(tasks, 3, seed, i);
            out.push_back(t.kind + t.question + t.answer_text + t.choices[0] + t.choices[1] + t.choices[2]);
        }
        return out;
    };
    EXPECT_EQ(set(77), set(77));
    EXPECT_NE(set(77), set(78));
}

// ---- build tasks judged by what the circuit does

constexpr int k_and = 0, k_or = 1, k_not = 2, k_nand = 4, k_nor = 5, k_switch = 6, k_lamp = 7, k_rs = 10;

struct Wire {
    int kind;
    int in1, in2; // slots, 0 for none
};

// S1, S2 (and S3 when asked) in slots 1 to 3, then the gates in order, the lamp last, fed by the last gate.
logic::Content circuit(const std::vector<Wire>& gates, int switches = 2) {
    logic::Content c;
    int slot = 0;
    for (int k = 0; k < switches; ++k) c.parts.push_back({k_switch, ++slot, 76, 300.0 + 120 * k});
    for (auto& g : gates) {
        logic::PlacedPart p{g.kind, ++slot, 200.0 + 130 * (slot - switches), 400};
        p.input1 = g.in1;
        p.input2 = g.in2;
        c.parts.push_back(p);
    }
    logic::PlacedPart lamp{k_lamp, ++slot, 800, 420};
    lamp.input1 = gates.empty() ? 0 : slot - 1;
    c.parts.push_back(lamp);
    return c;
}

std::uint64_t seed_asking(const std::string& kind, const std::string& answer, int level = 1) {
    for (std::uint64_t seed = 1; seed < 200000; ++seed) {
        auto t = practice::make_task(logic::practice_tasks(), level, seed, 0);
        if (t.kind == kind && (answer.empty() || t.answer_text == answer)) return seed;
    }
    ADD_FAILURE() << "no seed for " << kind << " " << answer;
    return 0;
}

TEST(LogicPracticeJudge, AnyCircuitWithTheTableIsRightAndANearMissIsNot) {
    const std::uint64_t seed = seed_asking("build", "L1 = \u00acS1 \u2227 \u00acS2");
    struct Case {
        const char* what;
        std::vector<Wire> gates;
        int switches;
        bool right;
    } cases[] = {
        {"AND of NOTs", {{k_not, 1, 0}, {k_not, 2, 0}, {k_and, 3, 4}}, 2, true},
        {"NOR", {{k_nor, 1, 2}}, 2, true},
        {"NOT of OR", {{k_or, 1, 2}, {k_not, 3, 0}}, 2, true},
        {"a third switch that changes nothing", {{k_nor, 1, 2}}, 3, true},
        {"one wire to the wrong input: S2 past its NOT", {{k_not, 1, 0}, {k_not, 2, 0}, {k_and, 3, 2}}, 2, false},
        {"NAND", {{k_nand, 1, 2}}, 2, false},
        {"NOT of S1 alone", {{k_not, 1, 0}}, 2, false},
        {"the third switch in it", {{k_nor, 1, 2}, {k_nor, 4, 3}, {k_not, 5, 0}}, 3, false},
        {"the lamp unconnected", {}, 2, false},
        {"through a flip-flop", {{k_nor, 1, 2}, {k_rs, 0, 3}}, 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h("easylogic");
        h.frame();
        auto& r = practice::round(h.world);
        r.practice = 1;
        practice::start(h.world, logic::practice_tasks(), 1, seed);
        h.frames(2);
        // what the task put there: S1, S2 and L1
        EXPECT_EQ(h.world.count("eingang_object"), 2u);
        EXPECT_EQ(h.world.count("ausgang_object"), 1u);
        auto& tool = logic::descriptor();
        tool.put(h.world, engine::ToolContent(tool, circuit(c.gates, c.switches)), {});
        h.frames(3);
        tap_kind(h, "checkbutton");
        EXPECT_EQ(r.last_right, c.right);
        EXPECT_EQ(r.tries, 1);
    }
}

// ---- the round on the screen

TEST(LogicPracticeMode, AnExpressionTaskKeepsItsCircuitAndHidesTheWorkingUntilSettled) {
    test::Harness h("easylogic");
    h.frame();
    tap_kind(h, "workingbutton");
    // the panel makes itself anew after parts placed after it
    auto panel_shown = [&h] {
        auto* panel = h.world.find_first<logic::TruthTablePanel>();
        return panel && panel->visible && panel->place().w > 0;
    };
    auto& r = practice::round(h.world);
    r.practice = 1;
    practice::start(h.world, logic::practice_tasks(), 2, seed_asking("expr", "", 2));
    h.frames(3);
    ASSERT_EQ(r.task.kind, "expr");
    EXPECT_FALSE(panel_shown()); // nor does it take a press
    EXPECT_FALSE(h.world.find_first<logic::TruthTablePanel>()->visible);
    EXPECT_FALSE(drew_within(h, "Tafel"));
    // the names the choices speak of stand on the parts
    EXPECT_TRUE(h.drew_text("S1"));
    EXPECT_TRUE(h.drew_text("L1"));
    // a part dragged does not move, nor does a wire start at its pin
    for (const char* kind : {"eingang_object", "ausgang_object"}) {
        auto* part = h.find(kind);
        ASSERT_NE(part, nullptr);
        logic::Content before = *logic::descriptor().read(h.world).as<logic::Content>();
        h.drag(part->x, part->y, part->x + 150, part->y + 40);
        h.drag(part->x + 50, part->y, 700, 650);
        h.drag(part->x - 50, part->y - 10, 300, 650);
        h.frames(2);
        EXPECT_EQ(*logic::descriptor().read(h.world).as<logic::Content>(), before) << kind;
    }
    // nor does undo take the task's circuit back to the learner's
    logic::Content placed = *logic::descriptor().read(h.world).as<logic::Content>();
    tap_kind(h, "undobutton");
    h.frames(2);
    EXPECT_EQ(*logic::descriptor().read(h.world).as<logic::Content>(), placed);

    const int wrong = (r.task.right + 1) % 3 + 1;
    tap_kind(h, "choice" + std::to_string(wrong));
    EXPECT_EQ(r.tries, 1);
    EXPECT_NE(h.find("practicecard"), nullptr);
    EXPECT_TRUE(drew_within(h, "Hint: First the truth table"));
    EXPECT_FALSE(panel_shown());
    tap_kind(h, "choice" + std::to_string(wrong));
    ASSERT_EQ(r.phase, practice::Round::Phase::settled);
    h.frames(2);
    // settled: the whole working on the card, and the panel with the circuit's table and terms
    EXPECT_TRUE(drew_within(h, "Wrong: the answer is"));
    EXPECT_TRUE(drew_within(h, r.task.working.back())) << r.task.working.back();
    EXPECT_TRUE(drew_within(h, "Wrong: the answer is L1 = "));
    EXPECT_TRUE(panel_shown());
    EXPECT_TRUE(drew_within(h, "Tafel"));
    // beside the card, not over it
    auto at = h.world.find_first<logic::TruthTablePanel>()->place();
    auto& card = logic::practice_screen().place;
    EXPECT_TRUE(at.x + at.w <= card.card_x || at.x >= card.card_x + card.card_w || at.y + at.h <= card.card_y ||
                at.y >= card.card_y + card.card_h)
        << at.x << " " << at.y << " " << at.w << " " << at.h;
}

TEST(LogicPracticeMode, OffAgainTheLearnersCircuitComesBack) {
    test::Harness h("easylogic");
    h.frame();
    auto& tool = logic::descriptor();
    auto mine = circuit({{k_and, 1, 2}, {k_not, 3, 0}}, 3);
    tool.put(h.world, engine::ToolContent(tool, mine), {});
    logic::globals(h.world).logicobjectvalue[2] = 1; // S2 on
    h.frames(2);
    const auto before = *tool.read(h.world).as<logic::Content>();
    tap_kind(h, "practicebutton");
    EXPECT_NE(*tool.read(h.world).as<logic::Content>(), before);
    EXPECT_TRUE(engine::practice::practising(h.world));
    tap_kind(h, "practicebutton");
    h.frame();
    EXPECT_EQ(*tool.read(h.world).as<logic::Content>(), before);
    EXPECT_FALSE(engine::practice::practising(h.world));
    // with practice off, the names are the working's again
    EXPECT_FALSE(h.drew_text("S1"));
}

// ---- the driver: a build task opened from a teacher's link, built with the pointer as a learner does, checked

TEST(LogicPracticeDriver, ABuildTaskFromALinkBuiltByDragsAndChecked) {
    test::Harness teacher("easylogic");
    teacher.frame();
    auto& r = practice::round(teacher.world);
    r.practice = 1;
    practice::start(teacher.world, logic::practice_tasks(), 1, seed_asking("build", "L1 = S1 \u2227 S2"));
    auto link = practice::link(teacher.world);
    ASSERT_TRUE(link);
    // S1 at (76, 340), S2 at (76, 480), L1 at (800, 420): an AND between them, wired output to input
    auto run = support::run_script("open " + *link +
                                   "\nframes 1\ndump\n"
                                   "drag @and_menu 400 420\n"
                                   "drag @eingang_object#1+50-3 400 400\n"
                                   "drag @eingang_object#2+50-3 400 440\n"
                                   "tap @checkbutton\ndump\n"
                                   "drag @and_object+50-3 800 400\ntap @checkbutton\ndump\n");
    EXPECT_EQ(run.code, 0) << run.err;
    auto has = [&](const std::string& s) { return run.out.find(s) != std::string::npos; };
    EXPECT_TRUE(has("\ntask \"1/10 build: Build a circuit whose lamp follows L1 = S1 \u2227 S2/"))
        << run.out.substr(0, 800);
    EXPECT_TRUE(has("\nverdict wrong \"Not yet: one more try./Noch nicht: ein Versuch noch.\"\n"));
    EXPECT_TRUE(has("\nverdict right \"Right at the second try./Richtig im zweiten Versuch.\"\n"));
    EXPECT_TRUE(has("\nglobal score 1 1\n"));
}

} // namespace
