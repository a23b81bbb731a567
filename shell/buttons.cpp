#include "shell/buttons.h"

#include "engine/house.h"
#include "engine/world.h"

namespace shell {

void NavButton::on_create() { set_picture(row_.picture); }

void NavButton::go() {
    auto& w = world();
    if (row_.style) {
        if (row_.colour_only)
            w.text_style().colour = row_.style->colour;
        else
            w.text_style() = *row_.style;
    }
    w.screens().run_reset(row_.kind, w);
    w.switch_screen(row_.target);
}

void NavButton::draw(engine::Canvas& c) const {
    draw_self(c);
    if (!row_.label.empty()) draw_label(c, x, y + picture_size().h / 2 - 52, row_.label);
}

engine::TextStyle style_black_input_left() { return {engine::black, engine::Font::fnt_input, engine::Align::left}; }

engine::TextStyle style_black_resistor_centre() {
    return {engine::black, engine::Font::resistor_font, engine::Align::centre};
}

NavRow returnmenu_row() {
    return {.kind = "returnmenu", .picture = "return_sprite", .label = "", .target = "menu", .back = true};
}
NavRow returnother_row() {
    return {.kind = "returnother", .picture = "return_sprite", .label = "", .target = "menu_other", .back = true};
}

void draw_label(engine::Canvas& c, double x, double y, const std::string& text) {
    engine::TextStyle s{engine::ink, engine::Font::label, engine::Align::centre};
    auto slash = text.find('/');
    if (slash == std::string::npos) {
        c.text(x, y + 10, text, s);
        return;
    }
    // English above, German below in a softer colour
    c.text(x, y, text.substr(0, slash + 1), s);
    s.colour = engine::soft_ink;
    c.text(x, y + 22, text.substr(slash + 1), s);
}

void Heading::draw(engine::Canvas& c) const { c.text(x, y, text_, {engine::ink, font_, engine::Align::centre}); }

} // namespace shell
