#include "logic/screens.h"

#include "engine/world.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/strip.h"

namespace logic {

namespace {

// The top band holds the palette strip with its arrows and knob, then the trash, the cut tool and the way back;
// everything below y = 192 is the work area.
void layout(engine::World& w) {
    w.create<shell::Slidebar>(432, 96, shell::slidebar_logic);
    w.create<shell::Knob>(96, 178, shell::slider_slider);
    w.create<shell::ArrowButton>(48, 96, false);
    w.create<shell::ArrowButton>(816, 96, true);
    for (auto& k : kinds()) w.create<PaletteItem>(k.strip, 96, k);
    w.create<shell::Trash>(944, 96);
    w.create<CutTool>(1080, 96);
    w.create<shell::NavButton>(1216, 96, shell::returnmenu_row());
    w.create<shell::Heading>(
        640, 738,
        "Drag parts down  \u00b7  wire from pin to pin  \u00b7  hold a switch to turn it on or off  "
        "\u00b7  bin removes, scissors cut wires",
        engine::Font::label);
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"easylogic", layout});
    screens.set_reset("menu_logic", reset);
}

} // namespace logic
