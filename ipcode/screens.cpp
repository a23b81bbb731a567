#include "ipcode/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"

namespace ipcode {

void register_screens(engine::Screens& screens) {
    screens.add({"iprotection", [](engine::World& w) { w.create<shell::NavButton>(80, 80, shell::returnother_row()); }});
}

} // namespace ipcode
