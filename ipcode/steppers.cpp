#include "ipcode/steppers.h"

#include "engine/house.h"
#include "engine/world.h"
#include "ipcode/codes.h"
#include "ipcode/globals.h"
#include "engine/practice.h"

namespace ipcode {

namespace {

// Returns a reference into the state, so a write through setting() changes the stored character
// itself.
double& character(engine::World& w, Character which) {
    auto& g = w.state<Globals>();
    return which == Character::first ? g.ipchange1 : g.ipchange2;
}

} // namespace

// X is -1, below the digits.
Stepper::Stepper(const StepperRow& row)
    : shell::Stepper(row.kind, row.picture, row.step, {-1, row.character == Character::first ? first_max : second_max},
                     row.step > 0 ? std::optional<double>(1) : std::nullopt),
      row_(row) {}

// Gives the base stepper the number to change; its range was handed over in the constructor.
double& Stepper::setting() const { return character(world(), row_.character); }

void Stepper::draw(engine::Canvas& c) const {
    draw_self(c);
    if (!shows()) return;
    const double v = character(world(), row_.character);
    // The code large and centred, then its meaning left-aligned in the same font; the system's text style, which
    // the entry button set, is left as it is.
    engine::TextStyle style{engine::black, engine::Font::resistor_font, engine::Align::centre};
    if (row_.character == Character::first) c.text(x - 200, y + 70, "IP", style);
    c.text(x, y + 70, character_text(v), style);
    // a practice task asks what it means
    if (engine::practice::task_open(world())) return;
    style.align = engine::Align::left;
    auto [ausgabe, ausgabe2] = lines();
    if (row_.character == Character::first) {
        c.text(first_text_x, first_text_y, ausgabe, style);
    } else {
        c.text(second_text_x, second_text_y, ausgabe, style);
        if (!ausgabe2.empty()) c.text(second_line2_x, second_line2_y, ausgabe2, style);
    }
}

Stepper::Lines Stepper::lines() const {
    const double v = character(world(), row_.character);
    if (row_.character == Character::first) return {first_text(v), ""};
    auto t = second_text(v);
    return {t.line1, t.line2};
}

// The down buttons write no fields, and ausgabe2 appears only for the second character, even when
// it is empty.
void Stepper::fields(engine::FieldWriter& out) const {
    if (!shows()) return;
    auto [ausgabe, ausgabe2] = lines();
    out.text("ausgabe", ausgabe);
    if (row_.character == Character::second) out.text("ausgabe2", ausgabe2);
}

void Legend::draw(engine::Canvas& c) const {
    draw_self(c);
    // x and y are taken as the card's middle, so half its size leads back to the top-left corner,
    // plus a margin.
    const double left = x - picture_size().w / 2 + 20, top = y - picture_size().h / 2 + 14;
    engine::TextStyle style{engine::accent, engine::Font::label, engine::Align::left};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        c.text(left, top + 26 * static_cast<double>(i), lines_[i], style);
        style.colour = engine::ink; // the first line is the caption
    }
}

} // namespace ipcode
