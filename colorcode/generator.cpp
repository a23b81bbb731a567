/*
 * Five settings in the shared globals, three digits, a multiplier index and a tolerance index, are
 * dialled here and turned into band colours. Each setting has an up and a down button that edit
 * the same number, and only the up button draws it. The dialled value is worked out from these
 * settings at every draw, so it needs no notice of a change. Pressing the generate button writes
 * the colours and opens a reader screen.
 */
#include "colorcode/generator.h"

#include <cmath>

#include "engine/house.h"
#include "engine/number_text.h"
#include "engine/world.h"

namespace colorcode {

using Shows = StepperRow::Shows;

// clang-format off
const StepperRow stepper_table[10] = {
    // kind                  global step range start shows
    {"changeres1_object",  1, +1, 10, 0,  Shows::digit},
    {"changeres2_object",  1, -1, 10, -1, Shows::nothing},
    {"changeres3_object",  2, +1, 10, 0,  Shows::digit},
    {"changeres4_object",  2, -1, 10, -1, Shows::nothing},
    {"cahngeres5_object",  3, +1, 10, 0,  Shows::digit},
    {"changeres6_object",  3, -1, 10, -1, Shows::nothing},
    {"changeres7_object",  4, +1, 10, 2,  Shows::multiplier},
    {"changeres8_object",  4, -1, 10, -1, Shows::nothing},
    {"changeres9_object",  5, +1, 8,  4,  Shows::tolerance},
    {"changeres10_object", 5, -1, 8,  -1, Shows::nothing},
};
// clang-format on

namespace {

// The setting as an index 0 .. range - 1, whatever was stored.
int setting(double v, int range) { return shell::ring_index(v, {0, range - 1}); }

} // namespace

// The row is kept by reference, so it must outlive the button, as entries of stepper_table do. A
// down button passes no start value.
Stepper::Stepper(const StepperRow& row)
    : shell::Stepper(row.kind, row.step > 0 ? "changeres_up_sprite" : "changeres_down_sprite", row.step,
                     {0, row.range - 1}, row.start >= 0 ? std::optional<double>(row.start) : std::nullopt),
      row_(row) {}

double& Stepper::setting() const { return globals(world()).reschange(row_.global); }

void Stepper::draw(engine::Canvas& c) const {
    draw_self(c);
    if (row_.shows == Shows::nothing) return;
    // The ring ends at range - 1, which matches the last index of the table read below.
    int i = shell::ring_index(setting(), ring());
    std::string text = row_.shows == Shows::digit        ? engine::default_number_text(i)
                       : row_.shows == Shows::multiplier ? multiplier_table[i].text
                                                         : tolerance_table[i].text;
    c.text(x, y + 70, text, {engine::black, engine::Font::resistor_font, engine::Align::centre});
}

void GenerateButton::on_press() {
    auto& w = world();
    // generate() must run first: its result names the screen, four-band when the first digit is 0.
    w.switch_screen(generate(globals(w)));
}

void DialledValue::draw(engine::Canvas& c) const {
    auto& g = globals(world());
    double digits = 100 * setting(g.reschange1, 10) + 10 * setting(g.reschange2, 10) + setting(g.reschange3, 10);
    // Never null, and its unit is set: each multiplier colour has both. Digits 4, 7, 0 at index 5
    // (orange, factor 1, kOhm) give 470 kOhm.
    const ColourRow* m = colour(multiplier_table[setting(g.reschange4, 10)].colour);
    std::string text = engine::default_number_text(digits * m->factor) + m->unit + " " +
                       tolerance_table[setting(g.reschange5, 8)].text;
    c.text(x, y, text, {engine::accent, engine::Font::resistor_font, engine::Align::centre});
}

} // namespace colorcode
