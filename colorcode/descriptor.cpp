#include "colorcode/descriptor.h"

#include "colorcode/practice.h"

namespace colorcode {

const engine::Tool& descriptor() {
    static const engine::Tool t = [] {
        engine::Tool t;
        t.name = "colour code";
        t.screens = {{"resistorcolorcode4", std::nullopt, &practice_screen(Bands::four)},
                     {"resistorcolorcode5", std::nullopt, &practice_screen(Bands::five)},
                     {"resistorcolorcodere", std::nullopt, nullptr}};
        t.entry = "menu_resistorcolor";
        return t;
    }();
    return t;
}

} // namespace colorcode
