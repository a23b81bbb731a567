// One frame of `easylogic` with a full work area: 36 elements and 68 wires, every step and every draw.
#include <benchmark/benchmark.h>

#include "engine/pictures.h"
#include "engine/world.h"
#include "logic/analysis.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/truth_table.h"
#include "shell/working.h"
#include "support/scenes.h"
#include "support/test_world.h"

namespace {

void BM_LogicFrameFull(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    support::fill_logic(world);
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_LogicFrameFull);

} // namespace

namespace {

// The working at its costliest: six switches, so 64 rows; 24 XOR gates in a chain over them; five lamps on the
// chain, the first on the parity of all six, whose minimal expression has 32 terms; and a NOT fed by itself,
// which flips every frame, so that no row of the copy settles before 64 frames and the values on the screen never
// rest.
void costliest_working(engine::World& world) {
    logic::reset(world);
    world.goto_screen("easylogic");
    auto& g = logic::globals(world);
    auto place = [&](const char* kind, int k) {
        // close together at the left, so that the panel opens beside them with the table's 32 rows of 11 columns
        double x = 70 + 70 * ((k - 1) % 9), y = 300 + 110 * ((k - 1) / 9);
        return static_cast<int>(world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
    };
    int k = 1;
    for (; k <= 6; ++k) place("eingang_object", k);
    for (; k <= 30; ++k) {
        int s = place("xor_object", k);
        g.logicobjectinput1[s] = s - 1;
        g.logicobjectinput2[s] = (s - 1) % 6 + 1;
    }
    int loop = place("not_object", k++);
    g.logicobjectinput1[loop] = loop;
    for (int lamp = 0; lamp < 5; ++lamp)
        g.logicobjectinput1[place("ausgang_object", k++)] = 11 + lamp; // L1 the parity of all six
    world.state<shell::Working>().working = 1;
    world.frame();
}

// A frame with the panel shown: its table and expressions are worked out when the circuit changes, so a frame
// only replays them.
void BM_LogicFrameWorkingTruthTable(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    costliest_working(world);
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
    state.counters["ops"] = static_cast<double>(world.canvas().ops().size());
}
BENCHMARK(BM_LogicFrameWorkingTruthTable);

// What one change of that circuit costs: the table, each lamp's cone and its minimal expression.
void BM_LogicWorkingOutAChange(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    costliest_working(world);
    auto& g = logic::globals(world);
    auto parts = logic::parts_of(world);
    for (auto _ : state) {
        auto a = logic::analyse(g, parts);
        benchmark::DoNotOptimize(a.table.rows.data());
    }
}
BENCHMARK(BM_LogicWorkingOutAChange);

} // namespace

namespace {

// A full work area with the working shown: the panel finds no free place and lies over the fewest parts.
void full_with_working(engine::World& world) {
    support::fill_logic(world);
    world.state<shell::Working>().working = 1;
    world.frame();
    world.frame();
}

// A frame of that screen with nothing changing: the panel replays what it drew.
void BM_LogicFrameWorkingFullStill(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    full_with_working(world);
    for (auto _ : state) {
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
}
BENCHMARK(BM_LogicFrameWorkingFullStill);

// The same frame after a part was dropped somewhere new, every frame: the panel looks for its place again among
// all 36 parts and 68 wires, in both its forms, free and then hiding the least. Less the still frame above, this is
// the cost of placing it after a drop.
void BM_LogicFrameWorkingFullAfterADrop(benchmark::State& state) {
    support::TestWorld b;
    engine::World& world = b.world;
    full_with_working(world);
    logic::LogicObject* moved = nullptr;
    for (auto& e : world.elements())
        if (auto* o = dynamic_cast<logic::LogicObject*>(e.get())) moved = o;
    auto& g = logic::globals(world);
    const int slot = static_cast<int>(moved->selfindex);
    const double x0 = moved->x, y0 = moved->y;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        moved->x = away ? x0 - 40 : x0;
        moved->y = away ? y0 - 30 : y0;
        g.logicobjectx[slot] = moved->x;
        g.logicobjecty[slot] = moved->y;
        world.frame();
        benchmark::DoNotOptimize(world.canvas().ops().data());
    }
}
BENCHMARK(BM_LogicFrameWorkingFullAfterADrop);

} // namespace
