/*
 * Builds the two menu screens and handles the buttons that do more than change screen. Plain
 * entries are rows of data whose target names the screen to open; the colour code goes through a
 * helper element that prepares the world on its first step and then switches. The web button
 * checks its address before handing it over and reports either failure in a message.
 */
#include "shell/menus.h"

#include "engine/world.h"
#include "shell/buttons.h"

#ifndef EE_MAKER_PAGE
// A build can define this itself; the value must be a quoted string, as it initialises a
// std::string.
#define EE_MAKER_PAGE "https://www.facebook.com/"
#endif

namespace shell {

namespace {

constexpr double row1 = 300, row2 = 560;

// Columns stand 300 apart at 340, 640 and 940; the lower pair at 490 and 790 sits midway between
// them. NavRow fields left out keep their defaults, and those given must follow its declaration
// order.
void layout_menu(engine::World& w) {
    w.create<Heading>(640, 40, "EE Toolbox");
    w.create<Heading>(640, 96, "Electrical engineering study tools/Elektrotechnik-Lernwerkzeuge", engine::Font::label);
    w.create<NavButton>(340, row1,
                        NavRow{.kind = "menu_eplan",
                               .picture = "menu_eplan_sprite",
                               .label = "Circuit plan/Schaltplan",
                               .target = "easycircuit",
                               .style = style_black_input_left()});
    w.create<NavButton>(640, row1,
                        NavRow{.kind = "menu_logic",
                               .picture = "menu_logic_sprite",
                               .label = "Logic gates/Logikgatter",
                               .target = "easylogic",
                               .style = style_black_input_left(),
                               .colour_only = true});
    w.create<menu_colorcode>(940, row1);
    w.create<NavButton>(490, row2,
                        NavRow{.kind = "menuother",
                               .picture = "menuother_sprite",
                               .label = "More tools/Weitere Werkzeuge",
                               .target = "menu_other"});
    w.create<menu_facebook>(790, row2);
}

void layout_menu_other(engine::World& w) {
    w.create<Heading>(640, 40, "More tools/Weitere Werkzeuge");
    w.create<NavButton>(return_x, return_y, returnmenu_row());
    w.create<NavButton>(340, row1,
                        NavRow{.kind = "voltagebutton",
                               .picture = "voltagebutton_sprite",
                               .label = "Voltage divider/Spannungsteiler",
                               .target = "spannungsteiler",
                               .style = style_black_input_left()});
    w.create<NavButton>(640, row1,
                        NavRow{.kind = "currentbutton",
                               .picture = "currentbutton_sprite",
                               .label = "Current divider/Stromteiler",
                               .target = "stromteiler",
                               .style = style_black_input_left()});
    w.create<NavButton>(940, row1,
                        NavRow{.kind = "menu_stardelta",
                               .picture = "menu_stardelta_sprite",
                               .label = "Star-delta/Stern-Dreieck",
                               .target = "stardelta",
                               .style = style_black_input_left()});
    w.create<NavButton>(640, row2,
                        NavRow{.kind = "menu_ip",
                               .picture = "menu_ip_sprite",
                               .label = "IP codes/IP-Schutzarten",
                               .target = "iprotection",
                               .style = style_black_input_left()});
}

} // namespace

bool is_web_address(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0 && url.size() > std::string(p).size(); };
    if (!starts("http://") && !starts("https://")) return false;
    // Spaces, control characters, quotes, backticks and backslashes reject the address. Without
    // the cast, UTF-8 bytes above 0x7F would be negative where char is signed and would be
    // rejected as well.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

void menu_facebook::on_press() {
    const std::string url = EE_MAKER_PAGE;
    if (!is_web_address(url)) {
        world().message("The maker's page has no valid web address./Die Seite hat keine gültige Webadresse.");
        return;
    }
    // The address is added to the message, so the user can still read it and open it elsewhere.
    if (!world().dialogs().open_url(url))
        world().message("No web browser could be opened./Es konnte kein Webbrowser geöffnet werden.\n" + url);
}

void menu_facebook::draw(engine::Canvas& c) const {
    draw_self(c);
    // The offset moves with the picture's height: at 200 high the label goes to y + 48.
    draw_label(c, x, y + picture_size().h / 2 - 52, "Maker's page/Seite des Autors");
}

// A press only creates the helper; the reset and the switch wait for its step().
void menu_colorcode::on_press() { world().create<menu_resistorcolor>(x, y); }

void menu_colorcode::draw(engine::Canvas& c) const {
    draw_self(c);
    draw_label(c, x, y + picture_size().h / 2 - 52, "Colour code/Farbcode");
}

void menu_resistorcolor::step() {
    if (done_) return;
    // Set before the work, so that a further step of this element cannot reset and switch again.
    done_ = true;
    auto& w = world();
    w.screens().run_reset("menu_resistorcolor", w);
    w.text_style() = style_black_resistor_centre();
    w.switch_screen("resistorcolorcode4");
}

void register_menus(engine::Screens& screens) {
    screens.add({"menu", layout_menu});
    // This name must match the target given in layout_menu, which leads here.
    screens.add({"menu_other", layout_menu_other});
}

} // namespace shell
