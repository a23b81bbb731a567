/*
 * Lets the user pick a band and then a colour for it, and shows the resulting value. The elements
 * work together through the globals: a band stores its number in band_selected and brings up the
 * colours it offers, a colour button writes its number to that band and ends the selection. The
 * marker and the bands follow the globals in their steps, while the value text is computed afresh
 * whenever it is drawn, so no copy of it can go stale.
 */
#include "colorcode/reader.h"

#include <vector>

#include "engine/house.h"
#include "engine/practice.h"
#include "engine/world.h"
#include "shell/buttons.h"

namespace colorcode {

namespace {

using engine::ink;

std::string band_kind(int band) { return "color_band" + std::to_string(band); }

// A null row hides the buttons. Note the two index bases: offers is indexed by the colour number
// itself, colour_table by number - 1.
void show_colour_buttons(engine::World& w, const BandRow* offered) {
    std::vector<engine::Element*> shown;
    for (int number : colour_button_order) {
        engine::Element* b = w.find(colour_table.at(number - 1).button);
        if (!b) continue;
        b->visible = offered && offered->offers[number];
        if (b->visible) shown.push_back(b);
    }
    // Up to six in one row; more in two rows, the upper one taking the odd one.
    const std::size_t n = shown.size(), upper = n <= 6 ? n : (n + 1) / 2;
    // Seven buttons split into 4 and 3: the upper row stands at x 400, 560, 720 and 880, the lower
    // at 480, 640 and 800.
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i < upper;
        const std::size_t in_row = first ? upper : n - upper, k = first ? i : i - upper;
        shown[i]->x = colour_rows_centre + (static_cast<double>(k) - (in_row - 1) / 2.0) * colour_button_pitch;
        shown[i]->y = colour_row_y[first ? 0 : 1];
    }
}

} // namespace

ColorButton::ColorButton(int number) : Element(colour_table.at(number - 1).button), row_(colour_table.at(number - 1)) {}

void ColorButton::on_create() {
    set_picture(std::string(row_.button) + "_sprite");
    visible = false; // shown only while a band is selected
}

void ColorButton::on_press() {
    if (!visible) return;
    auto& w = world();
    auto& g = globals(w);
    if (g.band_selected >= 1 && g.band_selected <= 5) {
        int band = static_cast<int>(g.band_selected);
        g.band_color(band) = row_.number;
        if (engine::Element* e = w.find(band_kind(band))) e->set_picture(row_.band_picture);
    }
    g.band_selected = 0;
    show_colour_buttons(w, nullptr);
}

void ColorButton::draw(engine::Canvas& c) const {
    draw_self(c);
    c.text(x, y + 31, row_.name, {ink, engine::Font::label, engine::Align::centre});
}

ColorBand::ColorBand(int band) : Element(band_kind(band)), row_(band_table.at(band - 1)) {}

void ColorBand::on_create() {
    const ColourRow* c = colour(globals(world()).band_color(row_.band));
    set_picture(c ? c->band_picture : "colorsprite_black2");
}

// The band's table row decides whether it selects on press or on release, so one touch does not
// select twice.
void ColorBand::on_press() {
    if (!row_.on_release) select();
}

void ColorBand::on_release() {
    if (row_.on_release) select();
}

void ColorBand::select() {
    globals(world()).band_selected = row_.band;
    show_colour_buttons(world(), &row_);
}

// Catches colours changed without a button, as when a practice task writes the globals. A number
// without a table row keeps the current picture.
void ColorBand::step() {
    const ColourRow* c = colour(globals(world()).band_color(row_.band));
    if (c && picture() != c->band_picture) set_picture(c->band_picture);
}

void SelectionMarker::on_create() {
    set_picture("object56_sprite");
    // Stepping at once settles visibility and place before the first regular step.
    step();
}

void SelectionMarker::step() {
    double selected = globals(world()).band_selected;
    visible = selected != 0;
    if (!visible) return;
    // The marker copies x from the band itself, so it follows the layout of either reader; y stays
    // as created.
    if (selected >= 1 && selected <= 5)
        if (engine::Element* band = world().find(band_kind(static_cast<int>(selected)))) x = band->x;
}

void ValueDisplay::draw(engine::Canvas& c) const {
    c.text(x, y - 25, value_text(globals(world()), bands_).anzeige,
           {engine::black, engine::Font::resistor_font, engine::Align::centre});
}

void ValueDisplay::fields(engine::FieldWriter& out) const {
    Value v = value_text(globals(world()), bands_);
    out.number("Widerstandswert", v.Widerstandswert);
    out.text("anzeige", v.anzeige);
}

void Caption::draw(engine::Canvas& c) const {
    // the note invites a touch the bands take no press for while a practice task asks their value
    if (shown_ == Shown::while_no_band_selected &&
        (globals(world()).band_selected != 0 || engine::practice::screen_locked(world())))
        return;
    shell::draw_label(c, x, y, text_);
}

} // namespace colorcode
