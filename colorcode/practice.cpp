/*
 * Makes, shows and judges two kinds of practice task for each reader: read the value off given
 * bands, or set bands for a given value. draw_resistor picks the bands from a level's row, ohms()
 * and the reader's value text turn them into the answer, and the task's setup carries the five
 * colour numbers on to the show and judge functions. Tasks work on the globals the readers use,
 * which keep() can copy and restore.
 */
#include "colorcode/practice.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/practice.h"
#include "shell/working.h"

namespace colorcode {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;

// Setup of a task: the colour numbers of bands 1 to 5.
struct Bands5 {
    // These defaults are the reader's start, brown black black black brown. make_set compares
    // against them, and a four-band task leaves band 3 at its default.
    std::array<int, 5> colour{2, 1, 1, 1, 2};
};

std::string english(const char* bilingual) {
    std::string s(bilingual);
    return s.substr(0, s.find('/'));
}
std::string german(const char* bilingual) {
    std::string s(bilingual);
    auto slash = s.find('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// The series, the multiplier indices and the tolerance indices a level draws from.
struct LevelRow {
    int series;
    int lowest, highest; // multiplier_table indices
    std::vector<int> tolerances;
};
const LevelRow& level_row(Bands bands, int level) {
    // multiplier indices: 0 x0.01, 1 x0.1, 2 x1, ... 9 x10M; tolerance indices: 4 1%, 5 2%, 6 5%, 7 10%, ...
    static const LevelRow four[3] = {{12, 2, 5, {6}}, {24, 1, 7, {6, 7}}, {24, 0, 8, {4, 5, 6, 7}}};
    static const LevelRow five[3] = {{24, 2, 5, {4}}, {48, 1, 6, {4, 5}}, {96, 0, 7, {0, 1, 2, 3, 4, 5}}};
    // A level outside 1 to 3 is taken as the nearest one: 0 uses row 0 and 7 uses row 2.
    int i = std::clamp(level, 1, 3) - 1;
    return bands == Bands::five ? five[i] : four[i];
}

Globals with(const Bands5& b) {
    Globals g;
    g.band1_color = b.colour[0];
    g.band2_color = b.colour[1];
    g.band3_color = b.colour[2];
    g.band4_color = b.colour[3];
    g.band5_color = b.colour[4];
    return g;
}

// A resistor of the level: its bands, digits first.
Bands5 draw_resistor(Rng& rng, Bands bands, int level) {
    auto& row = level_row(bands, level);
    // The mantissa has three digits, so 470 splits into 4, 7 and 0. Four bands drop the last
    // digit, which is 0 in the E12 and E24 series their levels use.
    double mantissa = engine::practice::resistance(rng, row.series, 2, 2); // 100 .. 976
    int m = static_cast<int>(std::lround(mantissa));
    Bands5 b;
    b.colour[0] = digit_colours[static_cast<std::size_t>(m / 100)];
    b.colour[1] = digit_colours[static_cast<std::size_t>(m / 10 % 10)];
    if (bands == Bands::five) b.colour[2] = digit_colours[static_cast<std::size_t>(m % 10)];
    int multiplier = rng.between(row.lowest, row.highest);
    b.colour[3] = multiplier_table[static_cast<std::size_t>(multiplier)].colour;
    int tolerance = row.tolerances[static_cast<std::size_t>(rng.below(static_cast<int>(row.tolerances.size())))];
    b.colour[4] = tolerance_table[static_cast<std::size_t>(tolerance)].colour;
    return b;
}

// Small whole numbers survive the trip to double and back exactly, so bands_of() recovers the same
// colours and judge_set may compare with ==.
std::vector<double> setup_of(const Bands5& b) { return {b.colour.begin(), b.colour.end()}; }

Bands5 bands_of(const Task& t) {
    Bands5 b;
    for (std::size_t i = 0; i < 5 && i < t.setup.size(); ++i) b.colour[i] = static_cast<int>(t.setup[i]);
    return b;
}

// "4.7 kOhm ±5 %": the reader's own value text with its tolerance in one sign.
std::string value_words(const Globals& g, Bands bands) {
    std::string s = value_text(g, bands).anzeige;
    // The pattern is five characters long, hence pm + 5: "4.7 kOhm +/- 5 %" has it at 8 and is
    // rebuilt from "4.7 kOhm", the sign and "5 %". A text without it passes unchanged.
    auto pm = s.find(" +/- ");
    if (pm != std::string::npos) s = s.substr(0, pm) + " \u00b1" + s.substr(pm + 5);
    return s;
}

std::string colour_en(int number) { return english(colour(number)->name); }
std::string colour_de(int number) { return german(colour(number)->name); }

// The digits as colours: "yellow 4, violet 7/gelb 4, violett 7".
std::string digits_step(const Bands5& b, Bands bands) {
    int n = bands == Bands::five ? 3 : 2;
    std::string en, de;
    for (int i = 0; i < n; ++i) {
        int c = b.colour[static_cast<std::size_t>(i)];
        std::string d = std::to_string(colour(c)->digit);
        en += (i ? ", " : "") + colour_en(c) + " " + d;
        de += (i ? ", " : "") + colour_de(c) + " " + d;
    }
    return "Digits: " + en + "; the next band multiplies./Ziffern: " + de + "; der nächste Ring multipliziert.";
}

std::vector<std::string> working_of(const Bands5& b, Bands bands) {
    auto g = with(b);
    int n = bands == Bands::five ? 3 : 2;
    std::string digits;
    // The digits are joined as text, not added, so 4 and 7 give "47".
    for (int i = 0; i < n; ++i) digits += std::to_string(colour(b.colour[static_cast<std::size_t>(i)])->digit);
    const ColourRow* m = colour(b.colour[3]);
    std::string factor;
    for (auto& row : multiplier_table)
        if (row.colour == b.colour[3]) factor = row.text;
    return {"Digits/Ziffern " + digits + ", " + english(m->name) + "/" + german(m->name) + " " + factor + ": " +
                digits + " " + factor + " = " + engine::practice::value_text(ohms(g, bands), "Ohm"),
            "Tolerance/Toleranz: " + english(colour(b.colour[4])->name) + "/" + german(colour(b.colour[4])->name) +
                " = " + value_words(g, bands)};
}

// The band count is a template argument so that each reader gets its own plain function for the
// table in practice_tasks(). The value comes from ohms(), which starts from the display's own
// value.
template <Bands bands> Task make_read(Rng& rng, int level) {
    Bands5 b = draw_resistor(rng, bands, level);
    auto g = with(b);
    Task t;
    t.answer = Answer::number;
    t.question = "What is the value of the resistor shown, in Ohm?/Welchen Wert hat der gezeigte Widerstand, in Ohm?";
    t.value = ohms(g, bands);
    t.unit = "Ohm";
    t.setup = setup_of(b);
    t.hint = digits_step(b, bands);
    t.working = working_of(b, bands);
    t.answer_text = engine::practice::value_text(t.value, "Ohm");
    return t;
}

// The redraw loop tests value and tolerance, the same two things judge_set tests. With five bands
// at level 1, digits 1, 0, 0 times 1 at 1 % equal the start of 100 Ohm and are drawn again.
template <Bands bands> Task make_set(Rng& rng, int level) {
    Bands5 b = draw_resistor(rng, bands, level);
    // the reader's start, brown black black brown: a task it already answers would be no task
    while (ohms(with(b), bands) == ohms(with(Bands5{}), bands) && b.colour[4] == Bands5{}.colour[4])
        b = draw_resistor(rng, bands, level);
    auto g = with(b);
    Task t;
    t.answer = Answer::bands;
    const std::string v = value_words(g, bands);
    t.question = "Set the bands for " + v + ", then press Check./Ringe f\u00fcr " + v +
                 " einstellen, dann Pr\u00fcfen dr\u00fccken.";
    t.value = ohms(g, bands);
    t.unit = "Ohm";
    t.setup = setup_of(b);
    t.hint = "Write it in Ohm: " + engine::practice::value_text(t.value, "Ohm") +
             "; the first digits are the digit bands./In Ohm: " + engine::practice::value_text(t.value, "Ohm") +
             "; die ersten Ziffern sind die Ziffernringe.";
    t.working = working_of(b, bands);
    std::string en, de;
    // Band 3 is passed over for four bands, as that reader does not show it. 4.7 kOhm at 5 % gives
    // "yellow, violet, red, gold" before the slash.
    for (int i = 0; i < 5; ++i) {
        if (bands == Bands::four && i == 2) continue;
        en += (en.empty() ? "" : ", ") + colour_en(b.colour[static_cast<std::size_t>(i)]);
        de += (de.empty() ? "" : ", ") + colour_de(b.colour[static_cast<std::size_t>(i)]);
    }
    t.answer_text = en + "/" + de;
    return t;
}

// Writing the globals is enough: ColorBand::step brings the pictures into line, and the value
// display computes its text from them. With four bands, band 3 keeps whatever it held.
template <Bands bands> void show_read(engine::World& w, const Task& t) {
    auto& g = globals(w);
    auto b = bands_of(t);
    g.band1_color = b.colour[0];
    g.band2_color = b.colour[1];
    if (bands == Bands::five) g.band3_color = b.colour[2];
    g.band4_color = b.colour[3];
    g.band5_color = b.colour[4];
    g.band_selected = 0;
}

void show_set(engine::World& w, const Task&) { reset_reader(globals(w)); }

// Digits and multiplier are judged by the value they give, the tolerance by its colour. The test v
// > 0 rejects bands for which ohms() returns 0, and the relative margin absorbs rounding:
// 0.0000047 Ohm at 4700 Ohm.
template <Bands bands> bool judge_set(engine::World& w, const Task& t) {
    auto& g = globals(w);
    const double v = ohms(g, bands);
    return v > 0 && std::abs(v - t.value) <= 1e-9 * t.value && g.band5_color == t.setup[4];
}

// The globals are captured by value, so the returned function does not depend on w and writes into
// whichever world it is given.
std::function<void(engine::World&)> keep(engine::World& w) {
    Globals copy = globals(w);
    return [copy](engine::World& to) { globals(to) = copy; };
}

} // namespace

// The displayed number is scaled by its unit, so 4.7 with " kOhm" becomes 4700. The unit strings
// carry a leading space and must match the colour table's text exactly; another unit is taken as
// plain Ohm.
double ohms(const Globals& g, Bands bands) {
    const ColourRow* m = colour(g.band4_color);
    if (!m || !m->unit) return 0;
    const std::string unit = m->unit;
    const double scale = unit == " kOhm" ? 1e3 : unit == " MOhm" ? 1e6 : 1;
    return value_text(g, bands).Widerstandswert * scale;
}

// Both sets are built on first use and stay for the rest of the program, so the references remain
// valid. The bands tasks bring a judge function because their answer has to be looked up in the
// world.
const engine::practice::Tasks& practice_tasks(Bands bands) {
    static const engine::practice::Tasks four{"cc4",
                                              {{"read", make_read<Bands::four>, show_read<Bands::four>, nullptr},
                                               {"bands", make_set<Bands::four>, show_set, judge_set<Bands::four>}},
                                              keep};
    static const engine::practice::Tasks five{"cc5",
                                              {{"read", make_read<Bands::five>, show_read<Bands::five>, nullptr},
                                               {"bands", make_set<Bands::five>, show_set, judge_set<Bands::five>}},
                                              keep};
    return bands == Bands::five ? five : four;
}

namespace {

// Practice takes the headings' place at the top, left of the tabs, which still lead to the other reader; its keys
// stand in the column below the return button. The value stays hidden until the task is settled.
engine::practice::Place reader_place() {
    engine::practice::Place p;
    p.button_x = 1100; // clear of the corner where the page keeps its full-screen button
    p.button_y = 740;
    p.card_x = 12;
    p.card_y = 6;
    p.card_w = 668;
    p.card_h = 176;
    p.keys_x = 1196;
    p.keys_y = 376;
    p.keys_dy = 56;
    p.key_w = 160;
    p.hidden = {"heading"};
    // One place serves both readers, so this names both value displays, and the locked list
    // includes band 3, which the four-band screen lacks.
    p.results = {"valuepanel", "resistorcode4bandc", "resistorcode5bandc"};
    p.locked = {"color_band1", "color_band2", "color_band3", "color_band4", "color_band5"};
    return p;
}

} // namespace

const engine::practice::Screen& practice_screen(Bands bands) {
    static const engine::practice::Screen four{practice_tasks(Bands::four), reader_place()};
    static const engine::practice::Screen five{practice_tasks(Bands::five), reader_place()};
    return bands == Bands::five ? five : four;
}
} // namespace colorcode
