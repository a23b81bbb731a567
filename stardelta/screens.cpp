#include "stardelta/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"

namespace stardelta {

void register_screens(engine::Screens& screens) {
    screens.add({"stardelta", [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnother_row()); }});
    screens.add({"deltastar", [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnother_row()); }});
}

} // namespace stardelta
