#include "colorcode/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"

namespace colorcode {

void register_screens(engine::Screens& screens) {
    for (const char* name : {"resistorcolorcode4", "resistorcolorcode5"})
        screens.add({name, [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnmenu_row()); }});
    screens.add({"resistorcolorcodere", [](engine::World& w) {
                     w.create<shell::NavButton>(
                         80, 80,
                         shell::NavRow{"returncolorcode", "returncolorcode_sprite", "", "resistorcolorcode4", true, {}});
                 }});
}

} // namespace colorcode
