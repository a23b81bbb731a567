#include "app/start_screen.h"

#include <utility>

namespace app {

namespace {

// The buttons pressed from the main menu, in order. A screen missing here is reached directly.
const std::vector<std::pair<std::string, std::vector<std::string>>>& routes() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> r = {
        {"menu", {}},
        {"menu_other", {"menuother"}},
        {"easycircuit", {"menu_eplan"}},
        {"easylogic", {"menu_logic"}},
        {"resistorcolorcode4", {"menu_colorcode"}},
        {"resistorcolorcode5", {"menu_colorcode", "band5selector"}},
        {"resistorcolorcodere", {"menu_colorcode", "generateselector"}},
        {"spannungsteiler", {"menuother", "voltagebutton"}},
        {"stromteiler", {"menuother", "currentbutton"}},
        {"stardelta", {"menuother", "menu_stardelta"}},
        {"deltastar", {"menuother", "menu_stardelta", "transformbutton2"}},
        {"iprotection", {"menuother", "menu_ip"}},
    };
    return r;
}

// A click on the button of that kind, then frames until the screen it leads to has opened.
bool press(engine::World& w, const std::string& kind) {
    engine::Element* e = w.find(kind);
    if (!e) return false;
    const std::string before = w.screen();
    w.input().move_to(e->x, e->y);
    w.input().press();
    w.input().release();
    // Some entries act in a step after the press (the colour code's entry), so allow a few frames.
    for (int i = 0; i < 4 && w.screen() == before; ++i) w.frame();
    return w.screen() != before;
}

} // namespace

std::vector<std::string> start_screens(const engine::Screens& screens) {
    std::vector<std::string> names;
    for (const auto& def : screens.all())
        if (def.name != "blank") names.push_back(def.name);
    return names;
}

bool open_screen(engine::World& world, const std::string& name) {
    for (const auto& [screen, buttons] : routes()) {
        if (screen != name) continue;
        world.goto_screen("menu");
        world.frame();
        for (const auto& kind : buttons)
            if (!press(world, kind)) return false;
        if (world.screen() != name) return false;
        if (!buttons.empty()) world.frame(); // the first frame of the screen reached
        return true;
    }
    world.goto_screen(name);
    world.frame();
    return true;
}

} // namespace app
