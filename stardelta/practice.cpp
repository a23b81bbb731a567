/*
 * Makes practice tasks for both directions of the star-delta conversion and describes how the two
 * screens present them. A maker draws three resistances, converts them in a scratch Globals with
 * the converter's own formulas and asks for one of the three results. The given values travel in
 * the task's setup, from which the matching show function writes them into the world's Globals.
 * practice_tasks pairs makers with show functions and keep, and practice_screen joins each pairing
 * to the shared layout.
 */
#include "stardelta/practice.h"

#include <algorithm>

#include "engine/practice.h"
#include "shell/units.h"
#include "shell/working.h"
#include "stardelta/globals.h"

namespace stardelta {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;

std::string ohm(double r) { return engine::practice::value_text(r, "Ohm"); }
// The number without its unit word, for the operands of a worked line; ohm gives the result with
// it.
std::string bare(double r) { return shell::unit_display(r).text; }

// Three values of the level: all alike (level 1), two alike (level 2) or all different (level 3).
std::array<double, 3> draw_values(Rng& rng, int level) {
    const int series = level >= 3 ? 24 : 12;
    std::array<double, 3> v{};
    v[0] = engine::practice::resistance(rng, series, 1, 3);
    v[1] = level == 1 ? v[0] : engine::practice::resistance(rng, series, 1, 3);
    // Level 1 repeats v[0] and level 2 repeats v[1], so they draw one and two resistances where
    // level 3 draws three.
    v[2] = level <= 2 ? v[level == 1 ? 0 : 1] : engine::practice::resistance(rng, series, 1, 3);
    if (level == 2) std::swap(v[rng.below(3)], v[2]);
    return v;
}

// Both name tables follow the order of the drawn values and of setup; the index tables in the task
// makers rely on it.
constexpr const char* star_names[3] = {"Ra", "Rb", "Rc"};
constexpr const char* delta_names[3] = {"Rab", "Rbc", "Rac"};

// Converts in a local Globals, so the values on screen stay untouched until show_star runs.
Task from_star(Rng& rng, int level) {
    auto v = draw_values(rng, level);
    Globals g;
    g.trans_ra = v[0];
    g.trans_rb = v[1];
    g.trans_rc = v[2];
    star_to_delta(g);
    const double delta[3] = {g.trans_rab, g.trans_rbc, g.trans_rac};
    // Rab has Rc below it, Rbc has Ra, Rac has Rb
    constexpr int opposite[3] = {2, 0, 1};
    // With Ra, Rb, Rc of 10, 20, 30 the products sum to 200 + 600 + 300 = 1100. For k = 0 the
    // question is Rab, opposite[0] = 2 picks Rc, and the answer is 1100 / 30, about 36.7 Ohm.
    const int k = rng.below(3);
    const std::string p = "Ra \u00b7 Rb + Rb \u00b7 Rc + Rc \u00b7 Ra";
    const std::string put = bare(v[0]) + " \u00b7 " + bare(v[1]) + " + " + bare(v[1]) + " \u00b7 " + bare(v[2]) +
                            " + " + bare(v[2]) + " \u00b7 " + bare(v[0]);
    Task t;
    t.answer = Answer::number;
    t.unit = "Ohm";
    t.setup = {v[0], v[1], v[2]};
    t.question = std::string(delta_names[k]) + " = ? The equivalent delta of this star, in Ohm/" + delta_names[k] +
                 " = ? Das gleichwertige Dreieck zu diesem Stern, in Ohm";
    // The slash between spaces is the division; the bare one parts the English half from the
    // German, which are alike because a formula needs no translation.
    t.hint = std::string(delta_names[k]) + " = (" + p + ") / " + star_names[opposite[k]] + "/" + delta_names[k] +
             " = (" + p + ") / " + star_names[opposite[k]];
    t.working = {std::string(delta_names[k]) + " = (" + put + ") / " + bare(v[static_cast<std::size_t>(opposite[k])]) +
                 " = " + ohm(delta[k])};
    t.value = delta[k];
    t.answer_text = ohm(delta[k]);
    return t;
}

Task from_delta(Rng& rng, int level) {
    auto v = draw_values(rng, level); // Rab, Rbc, Rac
    Globals g;
    g.trans_rab = v[0];
    g.trans_rbc = v[1];
    g.trans_rac = v[2];
    delta_to_star(g);
    const double star[3] = {g.trans_ra, g.trans_rb, g.trans_rc};
    // Ra meets Rab and Rac, Rb meets Rab and Rbc, Rc meets Rac and Rbc
    constexpr int first[3] = {0, 0, 2}, second[3] = {2, 1, 1};
    // With Rab, Rbc, Rac of 10, 20, 30 the sum is 60. For k = 2 the question is Rc, first and
    // second pick Rac and Rbc, and the answer is 30 · 20 / 60 = 10 Ohm.
    const int k = rng.below(3);
    const std::string sum = "Rab + Rbc + Rac";
    const std::string product = std::string(delta_names[first[k]]) + " \u00b7 " + delta_names[second[k]];
    Task t;
    t.answer = Answer::number;
    t.unit = "Ohm";
    t.setup = {v[0], v[1], v[2]};
    t.question = std::string(star_names[k]) + " = ? The equivalent star of this delta, in Ohm/" + star_names[k] +
                 " = ? Der gleichwertige Stern zu diesem Dreieck, in Ohm";
    t.hint = std::string(star_names[k]) + " = " + product + " / (" + sum + ")/" + star_names[k] + " = " + product +
             " / (" + sum + ")";
    t.working = {std::string(star_names[k]) + " = " + bare(v[static_cast<std::size_t>(first[k])]) + " \u00b7 " +
                 bare(v[static_cast<std::size_t>(second[k])]) + " / (" + bare(v[0]) + " + " + bare(v[1]) + " + " +
                 bare(v[2]) + ") = " + ohm(star[k])};
    t.value = star[k];
    t.answer_text = ohm(star[k]);
    return t;
}

// Writes only the given star, in the order from_star stored it; the delta values are left as they
// were and are not the answer.
void show_star(engine::World& w, const Task& t) {
    auto& g = w.state<Globals>();
    g.trans_ra = t.setup[0];
    g.trans_rb = t.setup[1];
    g.trans_rc = t.setup[2];
}

void show_delta(engine::World& w, const Task& t) {
    auto& g = w.state<Globals>();
    g.trans_rab = t.setup[0];
    g.trans_rbc = t.setup[1];
    g.trans_rac = t.setup[2];
}

// Captures all six resistances by value, so the returned function can put them back after a task
// has overwritten the world's own. The shown screen is not part of the copy.
std::function<void(engine::World&)> keep(engine::World& w) {
    Globals copy = w.state<Globals>();
    return [copy](engine::World& to) { to.state<Globals>() = copy; };
}

} // namespace

const engine::practice::Tasks& practice_tasks(bool star_given) {
    static const engine::practice::Tasks star{"sd", {{"delta", from_star, show_star, nullptr}}, keep};
    static const engine::practice::Tasks delta{"ds", {{"star", from_delta, show_delta, nullptr}}, keep};
    return star_given ? star : delta;
}

namespace {

// Practice puts its card where the formulas stand: they are the task's hint. The card holds six lines: the
// score, the question, the verdict and the working's one line.
engine::practice::Place place() {
    engine::practice::Place p;
    p.button_x = 1090;
    p.button_y = 720;
    p.card_x = 16;
    p.card_y = 614;
    p.card_w = 880;
    p.card_h = 148;
    p.keys_x = 1090; // the column of the screen's buttons
    p.keys_y = 430;
    p.keys_dy = 60;
    // the conversion still leads to the other form, whose own round then puts its own task there
    p.hidden = {"formulas", "starbutton", "deltabutton"};
    p.results = {"stardelta_working"};
    // The kinds of the value elements in network.cpp, whose press would ask for a new value and
    // replace a given one. Both screens share this layout, so the elements of both are listed.
    p.locked = {"widerstandRa", "widerstandRb", "widerstandRc", "widerstandRab", "widerstandRbc", "widerstandRac"};
    p.frozen = {"undobutton", "redobutton"};
    return p;
}

} // namespace

// The statics outlive every caller, which the descriptor needs because it stores the addresses of
// these objects.
const engine::practice::Screen& practice_screen(bool star_given) {
    static const engine::practice::Screen star{practice_tasks(true), place()};
    static const engine::practice::Screen delta{practice_tasks(false), place()};
    return star_given ? star : delta;
}
} // namespace stardelta
