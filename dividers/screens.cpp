#include "dividers/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"

namespace dividers {

void register_screens(engine::Screens& screens) {
    screens.add({"spannungsteiler", [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnother_row()); }});
    screens.add({"stromteiler", [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnother_row()); }});
}

} // namespace dividers
