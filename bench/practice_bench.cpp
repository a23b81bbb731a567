// A practice task generated and its answer worked out and judged, for each set of tasks, and a task put on its
// screen and answered there through the value prompt.
#include <benchmark/benchmark.h>

#include "circuit/practice.h"
#include "colorcode/practice.h"
#include "dividers/practice.h"
#include "ipcode/practice.h"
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

} // namespace
