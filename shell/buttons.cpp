/*
 * Draws the menu's buttons, labels and headings and carries out a press on a navigation button. A
 * NavRow describes one button as data: its picture and label serve drawing, its style, kind and
 * target serve go(). Two-language text goes through draw_bilingual(), English above German, so
 * line step and colours are set in one place.
 */
#include "shell/buttons.h"

#include "engine/house.h"
#include "engine/practice.h"
#include "engine/world.h"

namespace shell {

void NavButton::on_create() { set_picture(row_.picture); }

void NavButton::go() {
    auto& w = world();
    // A row without a style leaves the world's text style as it is; colour_only keeps font and
    // alignment.
    if (row_.style) {
        if (row_.colour_only)
            w.text_style().colour = row_.style->colour;
        else
            w.text_style() = *row_.style;
    }
    // kind names the reset to run, so it must match a name the screens know. It runs before the
    // switch to the target.
    w.screens().run_reset(row_.kind, w);
    w.switch_screen(row_.target);
}

void NavButton::draw(engine::Canvas& c) const {
    draw_self(c);
    // With y = 300 and a picture 200 high the label starts at 300 + 100 - 52 = 348.
    if (!row_.label.empty()) draw_label(c, x, y + picture_size().h / 2 - 52, row_.label);
}

engine::TextStyle style_black_input_left() { return {engine::black, engine::Font::fnt_input, engine::Align::left}; }

engine::TextStyle style_black_resistor_centre() {
    return {engine::black, engine::Font::resistor_font, engine::Align::centre};
}

// The empty label makes NavButton::draw() show the picture alone.
NavRow returnmenu_row() {
    return {.kind = "returnmenu", .picture = "return_sprite", .label = "", .target = "menu", .back = true};
}
NavRow returnother_row() {
    return {.kind = "returnother", .picture = "return_sprite", .label = "", .target = "menu_other", .back = true};
}

void draw_label(engine::Canvas& c, double x, double y, const std::string& text) {
    auto slash = text.find('/');
    if (slash == std::string::npos) {
        // A label in one language has one line only, so it sits 10 lower than the first line of a
        // pair.
        draw_bilingual(c, x, y + 10, {text}, {}, engine::Align::centre);
        return;
    }
    // The slash stays with the English line: "Back/Zurück" is drawn as "Back/" over "Zurück". The
    // first slash splits even between spaces, unlike in practice::bilingual().
    draw_bilingual(c, x, y, {text.substr(0, slash + 1)}, {text.substr(slash + 1)}, engine::Align::centre);
}

void draw_bilingual(engine::Canvas& c, double x, double y, const std::vector<std::string>& english,
                    const std::vector<std::string>& german, engine::Align align) {
    engine::TextStyle s{engine::ink, engine::Font::label, align};
    for (auto& t : english) {
        c.text(x, y, t, s);
        y += bilingual_line;
    }
    // y runs on from the English lines: after two of them the German starts two steps below the
    // top, and with none it starts at the top.
    s.colour = engine::soft_ink;
    for (auto& t : german) {
        c.text(x, y, t, s);
        y += bilingual_line;
    }
}

void Heading::draw(engine::Canvas& c) const {
    // Only instructions give way while practice locks the screen; headings of other roles are
    // still drawn.
    if (role_ == Role::instruction && engine::practice::screen_locked(world())) return;
    c.text(x, y, text_, {engine::ink, font_, engine::Align::centre});
}

} // namespace shell
