// A practice task generated and its answer worked out and judged, for each set of tasks, and a task put on its
// screen and answered there through the value prompt.
#include <benchmark/benchmark.h>

#include "circuit/practice.h"
#include "colorcode/practice.h"
#include "dividers/practice.h"
#include "ipcode/practice.h"
#include "logic/descriptor.h"
#include "logic/expression.h"
#include "logic/practice.h"
#include "practice/judge.h"
#include "practice/round.h"
#include "stardelta/practice.h"
#include "support/test_world.h"

namespace {

const engine::practice::Tasks& set(int i) {
    switch (i) {
    case 0:
        return colorcode::practice_tasks(colorcode::Bands::four);
    case 1:
        return colorcode::practice_tasks(colorcode::Bands::five);
    case 2:
        return dividers::voltage_tasks();
    case 3:
        return dividers::current_tasks();
    case 4:
        return stardelta::practice_tasks(true);
    default:
        return ipcode::practice_tasks();
    }
}

// Generated at the top level, its answer text made and judged.
void BM_PracticeTaskMadeAndJudged(benchmark::State& state) {
    auto& tasks = set(static_cast<int>(state.range(0)));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto t = practice::make_task(tasks, 3, seed++, 3);
        bool right = t.answer == practice::Answer::number ? practice::judge_number(t.answer_text, t.value, t.unit)
                                                          : !t.choices[static_cast<std::size_t>(t.right)].empty();
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(BM_PracticeTaskMadeAndJudged)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// On the voltage divider's screen: a round started (its first task put on the screen, the resistors placed), the
// answer given through the prompt and judged, one frame drawn.
void BM_PracticeTaskOnTheDividerScreen(benchmark::State& state) {
    support::TestWorld b("spannungsteiler");
    b.frame();
    auto& tasks = dividers::voltage_tasks();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        practice::round(b.world).practice = 1;
        practice::start(b.world, tasks, 3, seed++);
        auto& r = practice::round(b.world);
        practice::answer_text(b.world, practice::value_text(r.task.value, r.task.unit));
        b.frame();
        benchmark::DoNotOptimize(r.right);
    }
}
BENCHMARK(BM_PracticeTaskOnTheDividerScreen)->Unit(benchmark::kMicrosecond);

// ---- the circuit editor

// The circuit editor's tasks at each level: the circuit drawn, solved by the editor's solver and worked out by its
// reduction (the answer, the hint and the working), and the answer judged.
void BM_PracticeCircuitTaskMadeAndWorkedOut(benchmark::State& state) {
    auto& tasks = circuit::practice_tasks();
    const int level = static_cast<int>(state.range(0));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto t = practice::make_task(tasks, level, seed++, 3);
        bool right = t.answer == practice::Answer::choice ? !t.choices[static_cast<std::size_t>(t.right)].empty()
                                                          : practice::judge_number(t.answer_text, t.value, t.unit);
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(BM_PracticeCircuitTaskMadeAndWorkedOut)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// On the circuit editor's screen: a round started (its circuit placed on the grid), the answer given and judged,
// one frame stepped and drawn with the Measure view and the working switched on for it.
void BM_PracticeTaskOnTheCircuitScreen(benchmark::State& state) {
    support::TestWorld b("easycircuit");
    b.frame();
    auto& tasks = circuit::practice_tasks();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        practice::round(b.world).practice = 1;
        practice::start(b.world, tasks, 2, seed++);
        auto& r = practice::round(b.world);
        if (r.task.answer == practice::Answer::choice)
            practice::answer_text(b.world, std::to_string(r.task.right + 1));
        else
            practice::answer_text(b.world, practice::value_text(r.task.value, r.task.unit));
        b.frame();
        b.frame();
        benchmark::DoNotOptimize(r.right);
    }
}
BENCHMARK(BM_PracticeTaskOnTheCircuitScreen)->Unit(benchmark::kMicrosecond);

// ---- the logic simulator

// Each logic task kind generated at the top level (four switches) with its answer and working.
void BM_LogicPracticeTaskMade(benchmark::State& state) {
    auto& kind = logic::practice_tasks().kinds[static_cast<std::size_t>(state.range(0))];
    engine::practice::Rng rng(1);
    for (auto _ : state) {
        auto t = kind.make(rng, 3);
        benchmark::DoNotOptimize(t.answer_text);
    }
}
BENCHMARK(BM_LogicPracticeTaskMade)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A circuit of NOTs, ANDs and ORs for the sum of products, from the switches in slots 1 to n to the lamp.
logic::Content built_from(const std::vector<logic::Product>& sum, int n) {
    constexpr int k_and = 0, k_or = 1, k_not = 2, k_switch = 6, k_lamp = 7;
    logic::Content c;
    auto add = [&c](int kind, int in1, int in2) {
        const int slot = static_cast<int>(c.parts.size()) + 1;
        logic::PlacedPart p{kind, slot, 100.0 + 30 * slot, 300.0 + 10 * slot};
        p.input1 = in1;
        p.input2 = in2;
        c.parts.push_back(p);
        return slot;
    };
    for (int k = 0; k < n; ++k) add(k_switch, 0, 0);
    std::vector<int> negated(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) negated[static_cast<std::size_t>(k)] = add(k_not, k + 1, 0);
    int sum_out = 0;
    for (auto& p : sum) {
        int term = 0;
        for (int k = 0; k < n; ++k) {
            const unsigned bit = 1u << (n - 1 - k);
            if (!(p.mask & bit)) continue;
            int lit = (p.value & bit) ? k + 1 : negated[static_cast<std::size_t>(k)];
            term = term ? add(k_and, term, lit) : lit;
        }
        sum_out = sum_out ? add(k_or, sum_out, term) : term;
    }
    add(k_lamp, sum_out, 0);
    return c;
}

// A build task of four switches judged by Check: the learner's circuit (one for its expression, of NOTs, ANDs and
// ORs) worked out by the analysis and compared with the task's table.
void BM_LogicBuildTaskJudged(benchmark::State& state) {
    support::TestWorld b("easylogic");
    b.frame();
    auto& tasks = logic::practice_tasks();
    practice::round(b.world).practice = 1;
    std::uint64_t seed = 1;
    while (practice::make_task(tasks, 3, seed, 0).kind != "build") ++seed;
    practice::start(b.world, tasks, 3, seed);
    auto& r = practice::round(b.world);
    auto f = logic::task_function(r.task);
    auto& tool = logic::descriptor();
    tool.put(b.world, engine::ToolContent(tool, built_from(logic::minimal_sum(f), f.n)), {});
    b.frames(2);
    if (!logic::lamp_follows(b.world, f)) state.SkipWithError("the circuit built does not follow the task");
    for (auto _ : state) {
        r.phase = practice::Round::Phase::asking;
        r.tries = 0;
        practice::answer_check(b.world);
        benchmark::DoNotOptimize(r.last_right);
    }
    if (!r.last_right) state.SkipWithError("judged wrong");
}
BENCHMARK(BM_LogicBuildTaskJudged)->Unit(benchmark::kMicrosecond);

} // namespace
