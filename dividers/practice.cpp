/*
 * Builds the practice tasks of both divider screens and puts their circuits on the screen. A task
 * function draws a random Circuit, lets the screen's own calculators solve it on a private
 * Globals, and writes question, hint, working and answer from those results. The circuit travels
 * inside the Task as a flat list of numbers, from which show_circuit later rebuilds elements and
 * globals. keep saves the learner's own circuit and returns the function that restores it.
 * practice_screen hands the engine the task tables together with the layout and the affected
 * element kinds.
 */
#include "dividers/practice.h"

#include <algorithm>

#include "dividers/elements.h"
#include "dividers/globals.h"
#include "engine/practice.h"
#include "shell/units.h"
#include "shell/working.h"

namespace dividers {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;

// Setup: the source voltage, then pairs of the resistance's entry (0 and 1 fixed, the others slots) and its value,
// in the order the learner's names R1, R2, ... count them.
struct Circuit {
    double voltage = 12;
    std::vector<std::pair<int, double>> resistors;
};

// 12 V with 10 Ohm in entry 0 and 20 Ohm in entry 1 becomes {12, 0, 10, 1, 20}; circuit_of reads
// the same layout, so the two change together.
std::vector<double> setup_of(const Circuit& c) {
    std::vector<double> s{c.voltage};
    for (auto& [entry, r] : c.resistors) {
        s.push_back(entry);
        s.push_back(r);
    }
    return s;
}

Circuit circuit_of(const Task& t) {
    Circuit c;
    // An empty setup falls back to 12 V and no resistors. The loop takes whole pairs only, so a
    // last number without a partner is ignored.
    c.voltage = t.setup.empty() ? 12 : t.setup[0];
    for (std::size_t i = 1; i + 1 < t.setup.size(); i += 2)
        c.resistors.push_back({static_cast<int>(t.setup[i]), t.setup[i + 1]});
    return c;
}

// Works on a Globals of its own, so solving a task leaves the screen's state alone.
Globals globals_of(const Circuit& c, bool parallel) {
    Globals g;
    g.spgt_voltage = c.voltage;
    // A new Globals starts with 10 Ohm in entry 0; clearing it leaves only what the circuit names.
    g.spgt_widerstand.fill(0);
    g.spgt_feld.fill(0);
    for (auto& [entry, r] : c.resistors) {
        g.spgt_widerstand[static_cast<std::size_t>(entry)] = r;
        // Entries below the limit are fixed and need no flag: entry 0 in the chain, 0 and 1 in the
        // parallel circuit.
        if (entry >= (parallel ? 2 : 1)) g.spgt_feld[static_cast<std::size_t>(entry)] = 1;
    }
    return g;
}

// The entries in the order of the learner's names: the chain's fixed resistor and slots 1, 2, 5 along the current,
// or the two fixed branches and slots 2, 3.
constexpr int series_entries[] = {0, 1, 2, 5};
// The fixed branches come first, so even a circuit of two resistors fills both. draw_circuit takes
// the first n entries, so n must not exceed the length of either table.
constexpr int parallel_entries[] = {0, 1, 2, 3};

Circuit draw_circuit(Rng& rng, int level, bool parallel) {
    static const int count[3] = {2, 3, 4};
    static const int series[3] = {12, 12, 24};
    static const int highest[3] = {2, 3, 4};
    // Levels outside 1 to 3 are pulled to the nearest one before they index the tables.
    const int l = std::clamp(level, 1, 3) - 1;
    Circuit c;
    const int top_voltage = l == 0 ? 8 : l == 1 ? 10 : 12; // 24 V, 36 V, 48 V
    c.voltage = engine::practice::voltages[static_cast<std::size_t>(rng.below(top_voltage))];
    // The chain gets 2, 3 or 4 resistors by level. The parallel circuit may get one fewer, but
    // never under 2, as both fixed branches have to be set.
    int n = parallel ? std::max(2, count[l] - rng.below(2)) : count[l];
    std::vector<double> used;
    for (int i = 0; i < n; ++i) {
        // Draws again until the value is new, so the range of a level has to offer at least as
        // many different values as resistors are drawn.
        double r;
        // every resistor a value of its own, so that naming one by its value is plain
        do r = engine::practice::resistance(rng, series[l], 1, highest[l]);
        while (std::find(used.begin(), used.end(), r) != used.end());
        used.push_back(r);
        c.resistors.push_back({parallel ? parallel_entries[i] : series_entries[i], r});
    }
    return c;
}

std::string ohm(double r) { return engine::practice::value_text(r, "Ohm"); }
std::string volt(double v) { return engine::practice::value_text(v, "Volt"); }
std::string amp(double a) { return engine::practice::value_text(a, "Ampere"); }
// Turns the index from 0 into the learner's number from 1: index 0 is R1.
std::string name(std::size_t i) { return std::to_string(i + 1); }

// For three resistors the left side reads R1 + R2 + R3, and the right side lists their values in
// the same order.
std::string sum_of(const Circuit& c) {
    std::string names, values;
    for (std::size_t i = 0; i < c.resistors.size(); ++i) {
        names += (i ? " + R" : "R") + name(i);
        values += (i ? " + " : "") + shell::unit_display(c.resistors[i].second).text;
    }
    return names + " = " + values;
}

// Same pattern as sum_of with reciprocals; it brings its own left side, so callers put nothing in
// front of it.
std::string reciprocal_sum_of(const Circuit& c) {
    std::string names, values;
    for (std::size_t i = 0; i < c.resistors.size(); ++i) {
        names += (i ? " + 1 / R" : "1 / R") + name(i);
        values += (i ? " + 1 / " : "1 / ") + shell::unit_display(c.resistors[i].second).text;
    }
    return "1 / R_total = " + names + " = " + values;
}

// What the screen's own calculators give for the circuit: the total, the current it sets, and each resistor's
// voltage (chain) or current (branches).
struct Results {
    double total = 0, current = 0;
    // In the order of Circuit::resistors, so one index k names a resistor and its result.
    std::vector<double> second;
};
// In a chain of 10 and 20 Ohm at 12 V the total is 30 Ohm, the current 0.4 A and the voltages 4 V
// and 8 V. The same two in parallel carry 1.2 A and 0.6 A, together 1.8 A.
Results results_of(const Circuit& c, bool parallel) {
    Globals g = globals_of(c, parallel);
    Results r;
    r.total = parallel ? parallel_total(g) : series_total(g);
    // Has to come before the loop: voltage_across reads spgt_strom, which is still 0 in a new
    // Globals.
    g.spgt_strom = g.spgt_voltage / r.total;
    r.current = g.spgt_strom;
    for (auto& [entry, value] : c.resistors)
        r.second.push_back((parallel ? current_divider : voltage_divider).second(g, value));
    return r;
}

// Fills what the tasks have in common; the caller adds the texts, and finish the value and the
// unit.
Task base(const Circuit& c) {
    Task t;
    t.answer = Answer::number;
    t.setup = setup_of(c);
    return t;
}

// The number to compare and the text to show come from the same value and unit, so they cannot
// drift apart.
Task finish(Task t, double value, const char* unit) {
    t.value = value;
    t.unit = unit;
    t.answer_text = engine::practice::value_text(value, unit);
    return t;
}

Task series_voltage(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, false);
    auto r = results_of(c, false);
    // Picks the resistor asked for as an index from 0; name(k) gives its number in the texts.
    std::size_t k = static_cast<std::size_t>(rng.below(static_cast<int>(c.resistors.size())));
    Task t = base(c);
    const std::string rk = "R" + name(k) + " = " + ohm(c.resistors[k].second);
    t.question = "U" + name(k) + " = ? The voltage across " + rk + ", in Volt/U" + name(k) + " = ? Die Spannung an " +
                 rk + ", in Volt";
    t.hint = "First the total resistance: R_total = " + sum_of(c) +
             "; then the current./Zuerst der Gesamtwiderstand: R_ges = " + sum_of(c) + "; dann der Strom.";
    // Three steps, each using the one before: for 10 and 20 Ohm at 12 V and k = 1 these are 30
    // Ohm, 0.4 A and 8 V.
    t.working = {"R_total = " + sum_of(c) + " = " + ohm(r.total),
                 "I = U / R_total = " + volt(c.voltage) + " / " + ohm(r.total) + " = " + amp(r.current),
                 "U" + name(k) + " = I x R" + name(k) + " = " + amp(r.current) + " x " + ohm(c.resistors[k].second) +
                     " = " + volt(r.second[k])};
    return finish(t, r.second[k], "Volt");
}

// Asks about the whole chain, so no resistor is picked; the voltage is part of the circuit but not
// needed for the answer.
Task series_total_task(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, false);
    auto r = results_of(c, false);
    Task t = base(c);
    t.question = "R_total = ? The total resistance of the chain, in Ohm/R_ges = ? Der Gesamtwiderstand der Reihe, "
                 "in Ohm";
    t.hint = "In series the resistances add up./In Reihe addieren sich die Widerst\u00e4nde.";
    t.working = {"R_total = " + sum_of(c) + " = " + ohm(r.total)};
    return finish(t, r.total, "Ohm");
}

Task series_current(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, false);
    auto r = results_of(c, false);
    Task t = base(c);
    t.question = "I = ? The current through the chain, in Ampere/I = ? Der Strom durch die Reihe, in Ampere";
    t.hint = "First the total resistance: R_total = " + sum_of(c) +
             "./Zuerst der Gesamtwiderstand: R_ges = " + sum_of(c) + ".";
    // The working of series_voltage without its last step, as the current is the same in the whole
    // chain.
    t.working = {"R_total = " + sum_of(c) + " = " + ohm(r.total),
                 "I = U / R_total = " + volt(c.voltage) + " / " + ohm(r.total) + " = " + amp(r.current)};
    return finish(t, r.current, "Ampere");
}

// Builds a task; the function of the same name in dividers/elements.cpp is local to that file and
// calculates the current that arrives here in r.second.
Task branch_current(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, true);
    auto r = results_of(c, true);
    std::size_t k = static_cast<std::size_t>(rng.below(static_cast<int>(c.resistors.size())));
    Task t = base(c);
    const std::string rk = "R" + name(k) + " = " + ohm(c.resistors[k].second);
    t.question = "I" + name(k) + " = ? The current through " + rk + ", in Ampere/I" + name(k) +
                 " = ? Der Strom durch " + rk + ", in Ampere";
    t.hint = "Every branch has the whole source voltage across it./An jedem Zweig liegt die ganze Quellenspannung.";
    // One step is enough, since a branch does not depend on the others: 12 V across 20 Ohm give
    // 0.6 A.
    t.working = {"I" + name(k) + " = U / R" + name(k) + " = " + volt(c.voltage) + " / " + ohm(c.resistors[k].second) +
                 " = " + amp(r.second[k])};
    return finish(t, r.second[k], "Ampere");
}

Task parallel_total_task(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, true);
    auto r = results_of(c, true);
    Task t = base(c);
    t.question = "R_total = ? The total resistance of the branches, in Ohm/R_ges = ? Der Gesamtwiderstand der "
                 "Zweige, in Ohm";
    t.hint = "Side by side the reciprocals add up: " + reciprocal_sum_of(c) +
             "/Nebeneinander addieren sich die Kehrwerte: " + reciprocal_sum_of(c);
    // The first line repeats the sum from the hint, the second gives its inverted result.
    t.working = {reciprocal_sum_of(c), "R_total = " + ohm(r.total)};
    return finish(t, r.total, "Ohm");
}

Task total_current(Rng& rng, int level) {
    auto c = draw_circuit(rng, level, true);
    auto r = results_of(c, true);
    Task t = base(c);
    t.question = "I = ? The total current from the source, in Ampere/I = ? Der Gesamtstrom aus der Quelle, in Ampere";
    t.hint = "Each branch current is U / R; the source gives their sum./Jeder Zweigstrom ist U / R; die Quelle "
             "liefert ihre Summe.";
    // Collects the branch currents for the last line of the working: I1 + I2 and so on, with their
    // values in the same order.
    std::string currents, values;
    for (std::size_t i = 0; i < c.resistors.size(); ++i) {
        currents += (i ? " + I" : "I") + name(i);
        values += (i ? " + " : "") + amp(r.second[i]);
    }
    // Two ways to one result: 12 V over the total of 10 and 20 Ohm gives 1.8 A, and so does the
    // sum of 1.2 A and 0.6 A.
    t.working = {reciprocal_sum_of(c) + ": R_total = " + ohm(r.total),
                 "I = U / R_total = " + volt(c.voltage) + " / " + ohm(r.total) + " = " + amp(r.current),
                 "I = " + currents + " = " + values};
    return finish(t, r.current, "Ampere");
}

void show_circuit(engine::World& w, const Task& t, bool parallel) {
    auto& d = parallel ? current_divider : voltage_divider;
    // Takes away the placed resistors of this divider first, so none is left standing in a slot
    // that the task leaves empty.
    for (auto& e : w.elements())
        if (!e->removed() && e->kind() == d.resistor_kind) w.remove(*e);
    auto c = circuit_of(t);
    auto& g = globals(w);
    // Clears only this divider's slots; the fixed entries are overwritten below, as a drawn
    // circuit contains them.
    for (auto& s : d.slots) {
        g.spgt_feld[static_cast<std::size_t>(s.number)] = 0;
        g.spgt_widerstand[static_cast<std::size_t>(s.number)] = 0;
    }
    // A fixed entry matches no slot and gets no new element. selffeld is set by hand because
    // on_create looks for the slot under the pointer, which has nothing to do with this one.
    for (auto& [entry, r] : c.resistors)
        for (auto& s : d.slots)
            if (s.number == entry) w.create<PlacedResistor>(s.x, s.y, d).selffeld = entry;
    // The globals are written after the elements: on_create may put 10 Ohm into whatever slot lies
    // under the pointer, and the loop below replaces that with the task's values.
    g.spgt_voltage = c.voltage;
    for (auto& [entry, r] : c.resistors) {
        g.spgt_widerstand[static_cast<std::size_t>(entry)] = r;
        if (entry >= (parallel ? 2 : 1)) g.spgt_feld[static_cast<std::size_t>(entry)] = 1;
    }
}

// The learner's own circuit: the globals and the slots that hold a resistor, made anew when it comes back.
std::function<void(engine::World&)> keep(engine::World& w, bool parallel) {
    // A full copy held by the returned function, so whatever the tasks change on the screen later
    // does not reach it.
    Globals copy = globals(w);
    return [copy, parallel](engine::World& to) {
        auto& d = parallel ? current_divider : voltage_divider;
        for (auto& e : to.elements())
            if (!e->removed() && e->kind() == d.resistor_kind) to.remove(*e);
        // Remakes resistors from the saved flags, not from the current ones, which belong to the
        // last task.
        for (auto& s : d.slots)
            if (copy.spgt_feld[static_cast<std::size_t>(s.number)] == 1)
                to.create<PlacedResistor>(s.x, s.y, d).selffeld = s.number;
        // Last for the same reason as in show_circuit: it overwrites what on_create wrote and
        // brings back values, flags, voltage and current together.
        globals(to) = copy;
    };
}

// These two fix the parallel flag, so that the task tables can hold plain functions of world and
// task.
void show_series(engine::World& w, const Task& t) { show_circuit(w, t, false); }
void show_parallel(engine::World& w, const Task& t) { show_circuit(w, t, true); }

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. Each
// row pairs a task with show_series, which must fit the circuit type the task draws.
const engine::practice::Tasks& voltage_tasks() {
    static const engine::practice::Tasks tasks{"vd",
                                               {{"U", series_voltage, show_series, nullptr},
                                                {"Rtotal", series_total_task, show_series, nullptr},
                                                {"I", series_current, show_series, nullptr}},
                                               [](engine::World& w) { return keep(w, false); }};
    return tasks;
}

// The counterpart for the parallel circuit: these tasks draw with parallel set, so their rows need
// show_parallel and keep gets true.
const engine::practice::Tasks& current_tasks() {
    static const engine::practice::Tasks tasks{"cd",
                                               {{"I", branch_current, show_parallel, nullptr},
                                                {"Rtotal", parallel_total_task, show_parallel, nullptr},
                                                {"Itotal", total_current, show_parallel, nullptr}},
                                               [](engine::World& w) { return keep(w, true); }};
    return tasks;
}

namespace {

// Practice puts its card where the hint stands and its keys where the palette item and the bin were.
engine::practice::Place place(bool parallel) {
    engine::practice::Place p;
    p.button_x = parallel ? 1190 : 1146;
    p.button_y = parallel ? 672 : 652;
    p.card_x = 16;
    p.card_y = 86;
    p.card_w = 914;
    p.card_h = 170;
    p.keys_x = 1040;
    p.keys_y = 109;
    p.keys_dy = 56;
    // The names here have to match the kinds the elements are constructed with, such as
    // spgt_resistormenu in the Divider table.
    p.hidden = {"hint", parallel ? "strt_resistormenu" : "spgt_resistormenu", "delete"};
    p.results = {parallel ? "strt_current" : "spgt_current", parallel ? "strt_working" : "spgt_working"};
    // The voltage divider has a single fixed resistor, so its kind stands twice to fill the same
    // four places.
    p.locked = {"spgt_supply", parallel ? "strt_resistorsolid1" : "spgt_resistorsolid",
                parallel ? "strt_resistorsolid2" : "spgt_resistorsolid", parallel ? "strt_resistor" : "spgt_resistor"};
    p.frozen = {"undobutton", "redobutton"};
    return p;
}

} // namespace

// The first call builds both screens, whichever is asked for; later calls only choose between
// them.
const engine::practice::Screen& practice_screen(bool parallel) {
    static const engine::practice::Screen voltage{voltage_tasks(), place(false)};
    static const engine::practice::Screen current{current_tasks(), place(true)};
    return parallel ? current : voltage;
}
} // namespace dividers
