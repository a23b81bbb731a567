#include "circuit/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/strip.h"

namespace circuit {

namespace {
void layout(engine::World& w) {
    w.create<shell::Slidebar>(432, 96, shell::slidebar_circuit);
    w.create<shell::Knob>(96, 178, shell::slider_slider2);
    w.create<shell::ArrowButton>(48, 96, false);
    w.create<shell::ArrowButton>(816, 96, true);
    w.create<shell::NavButton>(1216, 96, shell::returnmenu_row());
}
} // namespace

void register_screens(engine::Screens& screens) { screens.add({"easycircuit", layout}); }

} // namespace circuit
