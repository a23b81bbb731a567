// The circuit editor's practice: ten thousand generated tasks of each kind and level checked against hand working
// (series sums, reciprocal sums, Ohm's law), the build task's judge, and a round on the screen with its circuit
// placed, its readings hidden, the truth shown after the answer and the learner's own circuit given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "circuit/descriptor.h"
#include "circuit/measure.h"
#include "circuit/practice.h"
#include "circuit/solver.h"
#include "circuit_grid.h"
#include "driver/runner.h"
#include "harness.h"
#include "history/history.h"
#include "platform/sdl/offscreen.h"
#include "practice/judge.h"
#include "practice/mode.h"
#include "practice/round.h"
#include "shell/describe.h"
#include "shell/working.h"
#include "support/practice_steps.h"
#include "support/screens_png.h"

namespace {

using engine::practice::Answer;
using engine::practice::Task;

const engine::practice::TaskKind& kind_named(const std::string& name) {
    for (auto& k : circuit::practice_tasks().kinds)
        if (k.name == name) return k;
    throw std::runtime_error("no kind " + name);
}

// ---------------------------------------------------------------- hand working

// A task's circuit as a learner reads it off the grid: the battery G1 in the left column, parts on the rails (rows
// 1 and 3) ahead of every branch, the branches in row 2, an open switch on the top rail cutting off the branches
// after it, and fuses on the top rail carrying the branches after them.
struct Hand {
    double volts = 0;
    double series = 0;                         // rail resistances, in series with the whole
    std::vector<std::pair<int, double>> rungs; // column, resistance, of the branches that carry current
    std::vector<std::pair<int, double>> fuses; // column, rating
    int cut = 99;                              // the column of an open switch on the rail
    // a ring's right side that is a wire piece is no resistance at all
    double total() const {
        double g = 0;
        for (auto& [col, r] : rungs) g += 1 / r;
        return rungs.empty() ? series : series + 1 / g;
    }
    double current() const { return volts / total(); }
    double rung_volts() const { return volts - current() * series; }
};

Hand hand_of(const circuit::Content& c) {
    Hand h;
    for (auto& p : c.cells) {
        const int col = (p.cell - 1) % circuit::columns;
        if (p.kind == 0) h.volts = p.value;
        if (p.kind == 7 && !p.closed) h.cut = std::min(h.cut, col);
        if (p.kind == 5) h.fuses.push_back({col, p.value});
    }
    for (auto& p : c.cells) {
        const int row = (p.cell - 1) / circuit::columns, col = (p.cell - 1) % circuit::columns;
        if (p.kind != 2 && p.kind != 6) continue; // resistors and lamps
        if (row == 2 && col > 0) {
            if (col < h.cut) h.rungs.push_back({col, p.value});
        } else {
            h.series += p.value;
        }
    }
    return h;
}

// The solver's supplies have a micro-ohm inside, a ten-millionth of the smallest resistor here.
bool close(double a, double b) { return std::abs(a - b) <= 1e-6 * std::abs(b); }

// A resistance of the E12 (or E24) series between 10 Ohm and top.
bool preferred(double r, int series, double top) {
    if (r < 10 || r > top) return false;
    const double m = r / std::pow(10.0, std::floor(std::log10(r)) - 2);
    const int mantissa = static_cast<int>(std::lround(m));
    if (std::abs(m - mantissa) > 1e-9) return false;
    auto& e12 = engine::practice::e12;
    auto& e24 = engine::practice::e24;
    return series == 12 ? std::find(e12.begin(), e12.end(), mantissa) != e12.end()
                        : std::find(e24.begin(), e24.end(), mantissa) != e24.end();
}

// The circuit stands as a learner draws it: every lead meets another, nothing is built wrong, all in the three
// lower rows, the codes those the parts give themselves.
void expect_well_drawn(const circuit::Content& c) {
    circuit::Table feld{}, widerstand{};
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    for (auto& p : c.cells) {
        EXPECT_GT(p.cell, circuit::columns) << "cell " << p.cell;
        feld[p.cell] = p.code;
        widerstand[p.cell] = p.value;
        if (p.kind < 10) kinds[p.cell] = &circuit::component_kinds[p.kind];
    }
    auto n = circuit::build_network(feld, widerstand, kinds);
    for (auto& p : n.parts) {
        EXPECT_FALSE(p.open_end) << "cell " << p.cell;
        for (auto& q : c.cells)
            if (q.cell == p.cell && p.row->model == circuit::Model::switch_part) p.closed = q.closed;
    }
    EXPECT_TRUE(n.open_wire_cells.empty());
    EXPECT_EQ(n.groups, 1);
    auto s = circuit::solve(n, 0);
    // fuses rated to blow do so here; what is asked of them is checked by hand
    EXPECT_TRUE(s.converged);
}

struct Case {
    const char* kind;
    int level;
};

TEST(CircuitPracticeTasks, TenThousandOfEachKindAndLevelAgreeWithHandWorking) {
    const Case cases[] = {{"I", 1},      {"I", 2},      {"I", 3},      {"U", 1},    {"U", 2},    {"U", 3},
                          {"Rtotal", 1}, {"Rtotal", 2}, {"Rtotal", 3}, {"fuse", 2}, {"fuse", 3}, {"build", 3}};
    for (auto& cs : cases) {
        SCOPED_TRACE(std::string(cs.kind) + " level " + std::to_string(cs.level));
        auto& kind = kind_named(cs.kind);
        std::set<int> answers; // of the choices: which one is right, that each is
        for (std::uint64_t seed = 1; seed <= 10000 && !HasFailure(); ++seed) {
            engine::practice::Rng rng(seed);
            Task t = kind.make(rng, cs.level);
            if (t.answer == Answer::circuit) {
                // the way the working gives: the lamp's 1 Ohm and a resistor in series
                ASSERT_GE(t.setup.size(), 3u);
                const double u = t.setup[1], r = t.setup[2];
                EXPECT_TRUE(preferred(r, 12, 820)) << r;
                EXPECT_TRUE(std::find(engine::practice::voltages.begin(), engine::practice::voltages.end(), u) !=
                            engine::practice::voltages.end());
                EXPECT_TRUE(close(t.value, u / (r + 1))) << t.value;
                EXPECT_NE(t.question.find(practice::value_text(t.value, "Ampere")), std::string::npos);
                EXPECT_TRUE(circuit::practice_content(t).cells.empty());
            } else {
                const auto c = circuit::practice_content(t);
                expect_well_drawn(c);
                const Hand h = hand_of(c);
                EXPECT_GE(h.volts, 1.5);
                EXPECT_LE(h.volts, cs.level == 1 ? 24 : cs.level == 2 ? 36 : 48);
                for (auto& p : c.cells) {
                    if (p.kind == 2) {
                        EXPECT_TRUE(preferred(p.value, cs.level == 3 ? 24 : 12, cs.level == 1 ? 820 : 9100)) << p.value;
                    }
                }
                if (cs.level == 1) {
                    EXPECT_LE(h.rungs.size(), 1u); // one ring: all in series
                }
                if (cs.level >= 2 && t.answer == Answer::number) {
                    EXPECT_GE(h.rungs.size(), 2u);
                    EXPECT_EQ(h.series > 0, cs.level == 3);
                }
                if (t.answer == Answer::number) {
                    EXPECT_TRUE(practice::judge_number(t.answer_text, t.value, t.unit));
                    EXPECT_NE(t.answer_text.substr(0, 2), "0 ");
                    // the working's first line, its slashes spaced so that the card reads no German half in it
                    auto bare = [](std::string x) {
                        x.erase(std::remove(x.begin(), x.end(), ' '), x.end());
                        return x;
                    };
                    EXPECT_EQ(bare(t.hint), bare(t.working.front()));
                    for (std::size_t k = 0; k < t.hint.size(); ++k) {
                        if (t.hint[k] == '/') {
                            EXPECT_TRUE(t.hint[k - 1] == ' ' && t.hint[k + 1] == ' ') << t.hint;
                        }
                    }
                    double expected = h.total();
                    const int asked = static_cast<int>(t.setup[0]);
                    if (asked) {
                        const int row = (asked - 1) / circuit::columns;
                        double r = 0;
                        for (auto& p : c.cells)
                            if (p.cell == asked) r = p.value;
                        const bool rung = row == 2;
                        const double i = rung ? h.rung_volts() / r : h.current();
                        expected = t.unit == "Ampere" ? i : i * r;
                    }
                    EXPECT_TRUE(close(t.value, expected)) << t.value << " by hand " << expected << " " << t.question;
                    // the hand value rounds as the answer shown: no value on the edge of its third digit
                    EXPECT_TRUE(practice::judge_number(practice::value_text(expected, t.unit), t.value, t.unit))
                        << expected;
                } else {
                    ASSERT_EQ(t.answer, Answer::choice);
                    std::set<std::string> choices(t.choices.begin(), t.choices.end());
                    EXPECT_EQ(choices.size(), 3u);
                    ASSERT_EQ(h.fuses.size(), 3u);
                    // each fuse carries the branches after it; exactly one is over its rating, and it is the answer
                    int over = 0, which = -1;
                    for (std::size_t f = 0; f < h.fuses.size(); ++f) {
                        double through = 0;
                        for (auto& [col, r] : h.rungs)
                            if (col > h.fuses[f].first) through += h.rung_volts() / r;
                        if (through > h.fuses[f].second) ++over, which = static_cast<int>(f);
                    }
                    EXPECT_EQ(over, 1);
                    EXPECT_EQ(which, t.right);
                    answers.insert(t.right);
                }
            }
        }
        if (std::string(cs.kind) == "fuse") {
            EXPECT_EQ(answers.size(), 3u); // each fuse is the answer at times
        }
    }
}

TEST(CircuitPracticeTasks, OneSeedGivesOneSet) {
    auto& tasks = circuit::practice_tasks();
    // 15 V on 270, 180 and 18 Ohm in a ring: 15 / 468 A through each, 18 Ohm of it 0.577 V
    const Task first = practice::make_task(tasks, 1, 4242, 0);
    EXPECT_EQ(first.question, "U of R3 = ? The voltage across R3, in Volt./U an R3 = ? Die Spannung an R3, in Volt.");
    EXPECT_EQ(first.answer_text, "577m Volt");
    for (int level = 1; level <= 3; ++level) {
        std::set<std::string> kinds;
        for (int i = 0; i < 10; ++i) {
            auto a = practice::make_task(tasks, level, 777, i), b = practice::make_task(tasks, level, 777, i);
            EXPECT_EQ(a.question, b.question);
            EXPECT_EQ(a.setup, b.setup);
            EXPECT_NE(a.setup, practice::make_task(tasks, level, 778, i).setup);
        }
        // the fuses from level 2, the build task at level 3 only
        for (std::uint64_t seed = 1; seed <= 300; ++seed) kinds.insert(practice::make_task(tasks, level, seed, 0).kind);
        EXPECT_EQ(kinds.count("fuse"), level >= 2 ? 1u : 0u);
        EXPECT_EQ(kinds.count("build"), level == 3 ? 1u : 0u);
    }
}

// ---------------------------------------------------------------- the build task's judge

// The build task of 12 V and a lamp with 12 / 221 A through it: the lamp's 1 Ohm and 220 Ohm.
Task build_12v() {
    Task t;
    t.answer = Answer::circuit;
    t.setup = {0, 12, 220};
    t.value = 12.0 / 221;
    t.unit = "Ampere";
    return t;
}

TEST(CircuitPracticeBuild, AnyCircuitThatMeetsItIsRightAndNearMissesAreNot) {
    // the battery at cell 19 (row 2, column 0)
    struct Row {
        const char* what;
        std::vector<std::string> grid;
        std::map<int, double> values;
        bool right;
    } table[] = {
        {"lamp and 220 Ohm in a ring",
         {".........", "WWHWW....", "B...R....", "WWWWW...."},
         {{19, 12}, {23, 220}},
         true},
        {"lamp ahead of two 440 Ohm side by side",
         {".........", "WHWWW....", "B.R.R....", "WWWWW...."},
         {{19, 12}, {21, 440}, {23, 440}},
         true},
        {"222 Ohm: 53.8 mA", {".........", "WWHWW....", "B...R....", "WWWWW...."}, {{19, 12}, {23, 222}}, false},
        {"the same current from 24 V",
         {".........", "WWHWW....", "B...R....", "WWWWW...."},
         {{19, 24}, {23, 441}},
         false},
        {"a wire end left open", {".........", "WWHWWW...", "B...R....", "WWWWW...."}, {{19, 12}, {23, 220}}, false},
        {"two lamps", {".........", "WWHWH....", "B...R....", "WWWWW...."}, {{19, 12}, {23, 219}}, false},
        {"the switch left open", {".........", "WWHWS....", "B...R....", "WWWWW...."}, {{19, 12}, {23, 220}}, false},
    };
    for (auto& row : table) {
        SCOPED_TRACE(row.what);
        test::Harness h;
        test::place_grid(h, row.grid, row.values);
        if (std::string(row.what) == "the switch left open") test::part_on(h, 14)->geschlossen = 0;
        EXPECT_EQ(circuit::meets_build(h.world, build_12v()), row.right);
    }
}

// ---------------------------------------------------------------- on the screen

std::uint64_t seed_for(const std::string& kind, int level) {
    for (std::uint64_t seed = 1;; ++seed)
        if (practice::make_task(circuit::practice_tasks(), level, seed, 0).kind == kind) return seed;
}

std::vector<circuit::PlacedCell> cells_on(test::Harness& h) {
    auto c = circuit::descriptor().read(h.world);
    return c.as<circuit::Content>()->cells;
}

const circuit::MeasureView& view(test::Harness& h) { return *h.world.find_first<circuit::MeasureView>(); }

TEST(CircuitPracticeMode, ATaskPlacesItsCircuitHidesItsReadingsAndShowsTheTruthOnceAnswered) {
    test::Harness h;
    test::place_grid(h, {".........", ".WWW.....", ".B.R.....", ".WWW....."}, {{20, 9}, {22, 47}});
    h.world.state<circuit::Measure>().messen = 1; // the learner had the Measure view on
    h.frames(2);
    const auto own = cells_on(h);
    const auto undo = history::undo_steps(h.world);
    ASSERT_GT(undo, 0u);

    // the icon draws no words; the mirror names it
    auto named = [&](const std::string& kind, const std::string& name) {
        auto d = shell::describe(h.world);
        return std::any_of(d.elements.begin(), d.elements.end(),
                           [&](const shell::DescribedElement& e) { return e.kind == kind && e.name == name; });
    };
    EXPECT_TRUE(named("practicebutton", "Practice/\u00dcben"));
    tap_kind(h, "practicebutton");
    auto& tasks = circuit::practice_tasks();
    practice::start(h.world, tasks, 3, seed_for("I", 3));
    h.frames(2);
    auto& r = practice::round(h.world);
    // the task's circuit stands as generated, the parts keeping the shapes they were given
    EXPECT_EQ(cells_on(h), circuit::practice_content(r.task).cells);
    EXPECT_FALSE(circuit::measure_on(h.world));
    for (const char* hidden : {"measurebutton", "workingbutton", "Widerstand_menu", "leiter_menu", "RCalculator"})
        EXPECT_FALSE(h.find(hidden)->visible) << hidden;
    const std::string reading = circuit::reading_text(r.task.value) + " Ampere";
    EXPECT_FALSE(h.drew_text(reading));
    // the parts keep their values: a long press opens no prompt
    const auto prompts = h.prompts().size();
    auto* part = test::part_on(h, static_cast<int>(r.task.setup[0]));
    ASSERT_NE(part, nullptr);
    h.press(part->x, part->y);
    h.frames(90);
    h.release();
    h.frame();
    EXPECT_EQ(h.prompts().size(), prompts);

    // wrong: the hint is the working's first line; then right
    h.answer("1e9");
    tap_kind(h, "answerbutton");
    EXPECT_TRUE(h.drew_text("Hint: " + r.task.hint)) << r.task.hint;
    h.answer(practice::value_text(r.task.value, "Ampere"));
    tap_kind(h, "answerbutton");
    EXPECT_EQ(r.right, 1);
    h.frames(2);
    // the truth: the Measure view and the working on, the asked part's reading the task's answer
    EXPECT_TRUE(circuit::measure_on(h.world));
    EXPECT_TRUE(shell::working_on(h.world));
    EXPECT_TRUE(h.find("measurebutton")->visible);
    EXPECT_TRUE(h.drew_text(reading)) << reading;
    for (std::size_t i = 0; i < view(h).network().parts.size(); ++i)
        if (view(h).network().parts[i].cell == static_cast<int>(r.task.setup[0])) {
            EXPECT_NEAR(std::abs(view(h).solution().current[i]), r.task.value, 1e-9 * r.task.value);
        }

    // off again: the learner's circuit and views back, the undo history as it was
    tap_kind(h, "practicebutton");
    h.frames(3);
    EXPECT_EQ(cells_on(h), own);
    EXPECT_TRUE(circuit::measure_on(h.world));
    EXPECT_FALSE(shell::working_on(h.world));
    EXPECT_EQ(history::undo_steps(h.world), undo);
    EXPECT_EQ(history::redo_steps(h.world), 0u);
}

TEST(CircuitPracticeMode, TheRightFuseBlowsInTheMeasureViewOnceChosen) {
    test::Harness h("easycircuit");
    h.frame();
    tap_kind(h, "practicebutton");
    practice::start(h.world, circuit::practice_tasks(), 2, seed_for("fuse", 2));
    h.frame();
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::choice);
    EXPECT_TRUE(h.find("choice1")->visible);
    EXPECT_FALSE(h.find("answerbutton")->visible);
    tap_kind(h, "choice" + std::to_string(r.task.right + 1));
    EXPECT_EQ(r.right, 1);
    h.frames(2);
    // F1, F2, F3 stand on the top rail at columns 1, 3 and 5
    const int cells[3] = {11, 13, 15};
    for (int f = 0; f < 3; ++f) EXPECT_EQ(test::part_on(h, cells[f])->durchgebrannt, f == r.task.right ? 1 : 0) << f;
}

TEST(CircuitPracticeMode, ABuildTaskKeepsThePaletteAndIsJudgedByCheck) {
    test::Harness h("easycircuit");
    h.frame();
    tap_kind(h, "practicebutton");
    auto& tasks = circuit::practice_tasks();
    practice::start(h.world, tasks, 3, seed_for("build", 3));
    h.frame();
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::circuit);
    EXPECT_TRUE(cells_on(h).empty());
    EXPECT_TRUE(h.find("Widerstand_menu")->visible);
    EXPECT_TRUE(h.find("leiter_menu")->visible);
    EXPECT_FALSE(h.find("answerbutton")->visible);
    auto* check = h.find("checkbutton");
    ASSERT_TRUE(check->visible);
    EXPECT_GT(check->y, circuit::grid_bottom - circuit::cell_size); // below the palette, at the bottom right

    // an empty grid is wrong; the ring the working gives is right
    tap_kind(h, "checkbutton");
    EXPECT_EQ(r.tries, 1);
    EXPECT_TRUE(h.drew_text("Hint: " + r.task.hint.substr(0, r.task.hint.find("/R_ges")))) << r.task.hint;
    const double u = r.task.setup[1], ohms = r.task.setup[2];
    test::place_grid(h, {".........", "WWHWW....", "B...R....", "WWWWW...."}, {{19, u}, {23, ohms}});
    tap_kind(h, "checkbutton");
    EXPECT_EQ(r.right, 1) << r.verdict;
    h.frames(2);
    EXPECT_TRUE(circuit::measure_on(h.world));
}

TEST(CircuitPracticeDriver, ARoundThroughTheDriver) {
    auto run = support::run_script("click @menu_eplan\nframes 1\ntap @practicebutton\ndump\n"
                                   "answer 1e9\ntap @answerbutton\nanswer 1e9\ntap @answerbutton\nframes 1\ndump\n");
    EXPECT_EQ(run.code, 0) << run.err;
    auto has = [&](const std::string& s) { return run.out.find(s) != std::string::npos; };
    EXPECT_TRUE(has("\ntask \"1/10 ")) << run.out.substr(0, 600);
    EXPECT_TRUE(has("\nverdict wrong \"Not yet: one more try./Noch nicht: ein Versuch noch.\"\n"));
    EXPECT_TRUE(has("\nverdict wrong \"Wrong: the answer is "));
    EXPECT_TRUE(has("\nglobal score 0 1\n"));
    EXPECT_TRUE(has("\nglobal messen 1\n"));
}

// ---------------------------------------------------------------- the texts in their boxes

// Each kind of task asked and settled, drawn at 1280 x 768 and 800 x 480 to build/screens/circuit_practice_*.png:
// the card's lines stand inside the card and every key's label inside its key.
TEST(CircuitPracticeRender, TextsStayInsideTheCardAndTheKeysAtBothSizes) {
    const Case cases[] = {{"I", 1}, {"U", 3}, {"Rtotal", 2}, {"fuse", 3}, {"build", 3}};
    for (auto& cs : cases) {
        for (int phase = 0; phase < 3; ++phase) {
            const std::string name = std::string("circuit_practice_") + cs.kind + std::to_string(cs.level) + "_" +
                                     (phase == 0   ? "asked"
                                      : phase == 1 ? "hint"
                                                   : "settled");
            SCOPED_TRACE(name);
            test::Harness h("easycircuit");
            h.frame();
            tap_kind(h, "practicebutton");
            practice::start(h.world, circuit::practice_tasks(), cs.level, seed_for(cs.kind, cs.level));
            h.frame();
            auto& r = practice::round(h.world);
            for (int i = 0; i < phase; ++i) answer_wrong(h);
            h.frames(2);
            auto* card = h.world.find_first<practice::Card>();
            const auto& p = card->place();
            const bool build = r.task.answer == Answer::circuit;
            const double cl = build ? p.build_card_x : p.card_x, ct = build ? p.build_card_y : p.card_y;
            const double cr = cl + (build ? p.build_card_w : p.card_w), cb = ct + (build ? p.build_card_h : p.card_h);
            int in_card = 0;
            for (auto& op : h.world.canvas().ops()) {
                if (op.type != engine::DrawOp::Type::text) continue;
                double w = 0, lh = 0;
                std::string error;
                ASSERT_TRUE(platform::sdl::text_size(h.world, op.name, op.font, w, lh, error)) << error;
                const double left = op.align == engine::Align::left     ? op.x1
                                    : op.align == engine::Align::centre ? op.x1 - w / 2
                                                                        : op.x1 - w;
                if (op.x1 == cl + 14 && op.y1 > ct && op.y1 < cb) {
                    ++in_card;
                    EXPECT_LE(left + w, cr) << op.name;
                    EXPECT_LE(op.y1 + 0.8 * lh, cb) << op.name;
                }
                for (auto& e : h.world.elements()) {
                    if (e->removed() || !e->visible || !dynamic_cast<practice::Key*>(e.get())) continue;
                    const double kw = e->picture_size().w, kh = e->picture_size().h;
                    if (op.x1 != e->x || op.y1 < e->y - kh / 2 || op.y1 > e->y + kh / 2) continue;
                    EXPECT_GE(left, e->x - kw / 2) << op.name << " on " << e->kind();
                    EXPECT_LE(left + w, e->x + kw / 2) << op.name << " on " << e->kind();
                    EXPECT_LE(op.y1 + 0.8 * lh, e->y + kh / 2) << op.name << " on " << e->kind();
                }
            }
            EXPECT_GE(in_card, 3); // the score, the question in both languages
            for (auto [w, hgt, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) {
                std::string error;
                const std::string file = (support::screens_dir() / (name + suffix + ".png")).string();
                ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error, w, hgt)) << error;
            }
        }
    }
}

} // namespace
