#include "stardelta/network.h"

#include "engine/house.h"
#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/units.h"
#include "shell/value_prompt.h"
#include "shell/value_text.h"

namespace stardelta {

namespace {

using engine::accent;
using engine::ink;

} // namespace

void Star::on_create() {
    // The conversion and reset buttons that lead here do not set the style themselves.
    world().text_style() = shell::style_black_input_left();
    set_picture(picture_);
}

void Star::draw(engine::Canvas& c) const {
    draw_self(c);
    const engine::TextStyle letter{ink, engine::Font::resistor_font, engine::Align::centre};
    c.text(terminal_a.x, terminal_a.y - 46, "a", letter);
    c.text(terminal_b.x - 30, terminal_b.y - 16, "b", letter);
    c.text(terminal_c.x + 30, terminal_c.y - 16, "c", letter);
    for (auto& n : names_) c.text(n.at.x, n.at.y, n.text, {accent, engine::Font::fnt_input, n.align});
}

// Each name stands on the side of its resistor that the value text leaves free.
const std::vector<ResistorName>& star_names() {
    static const std::vector<ResistorName> names = {
        {"Ra", {528, 234}, engine::Align::right},
        {"Rb", {424, 402}, engine::Align::centre},
        {"Rc", {644, 494}, engine::Align::centre},
    };
    return names;
}

const std::vector<ResistorName>& delta_names() {
    static const std::vector<ResistorName> names = {
        {"Rab", {414, 300}, engine::Align::right},
        {"Rbc", {560, 476}, engine::Align::centre},
        {"Rac", {626, 282}, engine::Align::right},
    };
    return names;
}

// Each area is centred up and to the left of its resistor, so that the value text, which stands to the lower right
// of the element, lands beside the resistor; the areas of one screen do not overlap.
const std::vector<ValueRow>& star_values() {
    static const std::vector<ValueRow> rows = {
        {"widerstandRa", &Globals::trans_ra, 90, 110, "widerstandRa_area", {560, 245}, {500, 165}},
        {"widerstandRb", &Globals::trans_rb, 120, 110, "widerstandRb_area", {451.7, 462.5}, {322, 408}},
        {"widerstandRc", &Globals::trans_rc, 100, 30, "widerstandRc_area", {668.3, 462.5}, {628, 408}},
    };
    return rows;
}

const std::vector<ValueRow>& delta_values() {
    static const std::vector<ValueRow> rows = {
        {"widerstandRab", &Globals::trans_rab, 20, 80, "widerstandRab_area", {451.7, 337.5}, {472, 253}},
        {"widerstandRbc", &Globals::trans_rbc, 140, 100, "widerstandRbc_area", {560, 525}, {400, 475}},
        {"widerstandRac", &Globals::trans_rac, 100, 100, "widerstandRac_area", {668.3, 337.5}, {628, 228}},
    };
    return rows;
}

void ResistorValue::on_press() {
    auto& w = world();
    double& v = w.state<Globals>().*row_.value;
    v = shell::ask_value(w, "Resistance/Widerstandswert", v, shell::Floor::one);
}

shell::UnitText ResistorValue::shown() const { return shell::unit_display(world().state<Globals>().*row_.value); }

void ResistorValue::draw(engine::Canvas& c) const {
    const auto& style = world().text_style();
    shell::draw_with_unit(c, x + row_.text_dx, y + row_.text_dy, shown().text, "Ohm", style);
}

void ResistorValue::fields(engine::FieldWriter& out) const {
    auto u = shown();
    out.number("einheitenrechnung", u.scaled);
    out.text("einheitenanzeige", u.text);
}

void Formulas::draw(engine::Canvas& c) const {
    draw_self(c);
    const double left = x - picture_size().w / 2 + 24, top = y - picture_size().h / 2 + 12;
    c.text(left, top, caption_, {accent, engine::Font::label, engine::Align::left});
    const engine::TextStyle line{ink, engine::Font::fnt_input, engine::Align::left};
    for (std::size_t i = 0; i < lines_.size(); ++i)
        c.text(left, top + 26 + 24 * static_cast<double>(i), lines_[i], line);
}

} // namespace stardelta
