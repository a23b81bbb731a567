// The Measure view's reading layout on a full grid: every cell filled, two rails of wire and eighteen parts of every
// kind between them, each with its name and two readings to place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/measure_layout.h"
#include "circuit/names.h"
#include "circuit/parts.h"
#include "support/test_world.h"

namespace {

// The full grid's parts as the layout takes them, with their readings.
struct FullGrid {
    support::TestWorld b;
    circuit::Table feld{};
    std::array<const circuit::ComponentKind*, circuit::cells + 1> on{};
    std::vector<circuit::LayoutPart> in;
    FullGrid();
};

FullGrid::FullGrid() {
    engine::World& world = b.world;
    world.goto_screen("easycircuit");
    world.frame();
    auto& g = circuit::globals(world);
    const char* rows[] = {"WWWWWWWWW", "BRLHDQCFS", "RCFSdRHLD", "WWWWWWWWW"};
    const char* kinds = "BQRCLFHSDd";
    const char* names[] = {"Supply", "Supply2", "Widerstand", "capacitor", "coil",
                           "fuseob", "lamp",    "switchob",   "diod1",     "diod2"};
    for (int r = 0; r < circuit::rows; ++r)
        for (int i = 0; i < circuit::columns; ++i) {
            int cell = circuit::columns * r + i + 1;
            double x = circuit::centre_x(cell), y = circuit::centre_y(cell);
            world.input().move_to(x, y);
            char letter = rows[r][i];
            if (letter == 'W') {
                world.create<circuit::Leiter>(x, y);
                g.feld[cell] = 100;
                continue;
            }
            auto* k = circuit::component_kind(names[std::string_view(kinds).find(letter)]);
            auto& p = world.create<circuit::Component>(x, y, *k);
            p.geschlossen = 1;
            g.feld[cell] = k->vertical_code;
        }
    world.state<circuit::Measure>().messen = 1;
    world.input().move_to(640, 20);
    for (int i = 0; i < 3; ++i) world.frame();

    std::vector<circuit::Component*> parts;
    for (auto& e : world.elements())
        if (auto* p = dynamic_cast<circuit::Component*>(e.get()); p && p->selffeld) {
            on[p->selffeld] = &p->row();
            parts.push_back(p);
        }
    auto learner = circuit::learner_names(on);
    for (auto* p : parts) {
        circuit::LayoutPart lp;
        lp.cell = p->selffeld;
        lp.kind = &p->row();
        lp.horizontal = p->picture() == p->row().horizontal;
        if (p->row().caption) lp.value = p->einheitenanzeige;
        lp.name = learner[p->selffeld];
        lp.current = circuit::reading_text(p->current);
        lp.voltage = circuit::reading_text(p->voltage);
        lp.arrows = p->current != 0;
        in.push_back(lp);
    }
    feld = g.feld;
}

// A layout from scratch, as when the grid changed.
void BM_ReadingLayoutFullGrid(benchmark::State& state) {
    FullGrid f;
    std::size_t placed = 0;
    for (auto _ : state) {
        auto out = circuit::lay_out_readings(f.feld, f.on, f.in, {});
        placed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["parts"] = static_cast<double>(f.in.size());
    state.counters["texts"] = static_cast<double>(placed);
}
BENCHMARK(BM_ReadingLayoutFullGrid)->Unit(benchmark::kMicrosecond);

// A frame while a capacitor charges: its current and voltage read anew, the rest kept where it stood.
void BM_ReadingLayoutChargingFrame(benchmark::State& state) {
    FullGrid f;
    circuit::LayoutPart* capacitor = nullptr;
    for (auto& p : f.in)
        if (p.kind->model == circuit::Model::capacitor) capacitor = &p;
    circuit::ReadingLayout layout;
    layout.update(f.feld, f.on, f.in, {});
    int frame = 0, replaced = 0;
    for (auto _ : state) {
        ++frame;
        capacitor->current = circuit::reading_text(0.05 * std::exp(-frame % 600 / 60.0));
        capacitor->voltage = circuit::reading_text(12 * (1 - std::exp(-frame % 600 / 60.0)));
        auto& out = layout.update(f.feld, f.on, f.in, {});
        replaced += layout.replaced();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["replaced"] = static_cast<double>(replaced) / std::max(frame, 1); // texts a frame
}
BENCHMARK(BM_ReadingLayoutChargingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
