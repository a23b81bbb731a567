// Buttons that change the screen, and the menus' own buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/element.h"

namespace shell {

// One row of the screen-change table: pressed (and, for return buttons, Back) runs the reset registered under the
// kind's name, sets the text style when the row gives one, and switches to target.
struct NavRow {
    std::string kind;
    std::string picture;
    std::string label = ""; // bilingual, English first; drawn under the picture; may be empty
    std::string target;
    bool back = false; // also answers the Back key
    std::optional<engine::TextStyle> style = std::nullopt;
    bool colour_only = false; // sets only the drawing colour of the style
};

class NavButton : public engine::Element {
public:
    explicit NavButton(NavRow row) : Element(row.kind), row_(std::move(row)) {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override { go(); }
    void on_back() override {
        if (row_.back) go();
    }
    void draw(engine::Canvas& c) const override;
    const NavRow& row() const { return row_; }

private:
    void go();
    NavRow row_;
};

// The text styles of the screen-change table.
engine::TextStyle style_black_input_left();
engine::TextStyle style_black_resistor_centre();

// Return buttons of the tools. Every one has the same picture and stands in the same place, the top right corner,
// which the palette strips leave free.
inline constexpr double return_x = 1216, return_y = 96;
NavRow returnmenu_row();
NavRow returnother_row();

// A plain label drawn under a picture (menu cards) in the label font; does not touch the system's text style.
// "English/German" stands on two lines, the German one below in the softer colour.
void draw_label(engine::Canvas& c, double x, double y, const std::string& text);

// Lines in the label font from (x, y) down, bilingual_line apart: the English ones in ink, then the German ones
// in the softer colour.
inline constexpr double bilingual_line = 22;
void draw_bilingual(engine::Canvas& c, double x, double y, const std::vector<std::string>& english,
                    const std::vector<std::string>& german, engine::Align align);

// A picture with no behaviour of its own, under a kind name of its own: the resistor body, the IP code's plate.
class Decoration : public engine::Element {
public:
    Decoration(std::string kind, std::string picture) : Element(std::move(kind)), picture_(std::move(picture)) {}
    void on_create() override { set_picture(picture_); }

private:
    std::string picture_;
};

// A heading text centred at (x, y); a decoration with no behaviour. An instruction (how to use the screen) stands
// aside while a practice task keeps the screen from taking presses.
class Heading : public engine::Element {
public:
    enum class Role { heading, instruction };
    Heading(std::string text, engine::Font font = engine::Font::title, Role role = Role::heading)
        : Element("heading"), text_(std::move(text)), font_(font), role_(role) {}
    void draw(engine::Canvas& c) const override;

private:
    std::string text_;
    engine::Font font_;
    Role role_;
};

} // namespace shell
