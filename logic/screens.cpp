#include "logic/screens.h"

#include "engine/world.h"
#include "logic/descriptor.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/panel.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/strip.h"
#include "shell/working.h"

namespace logic {

namespace {

// The top band holds the palette strip with its arrows and knob, then the trash, the cut tool and the way back;
// everything below y = 192 is the work area.
void layout(engine::World& w) {
    w.create<shell::Slidebar>(shell::strip_x, shell::strip_row_y, shell::slidebar_logic);
    w.create<shell::Knob>(shell::knob_start, shell::knob_y, shell::slider_slider);
    for (auto& k : kinds()) w.create<PaletteItem>(k.strip, shell::strip_row_y, k);
    // after the cards, whose ends they cover
    w.create<shell::ArrowButton>(shell::change2_object.x, shell::strip_row_y, shell::change2_object);
    w.create<shell::ArrowButton>(shell::change_object.x, shell::strip_row_y, shell::change_object);
    w.create<shell::Trash>(944, shell::strip_row_y);
    w.create<CutTool>(1080, shell::strip_row_y);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnmenu_row());
    w.create<LimitNote>(640, 224); // between the strip and the work area
    w.create<shell::Heading>(
        640, 738,
        "Drag parts down  \u00b7  wire from pin to pin  \u00b7  hold a switch to turn it on or off  "
        "\u00b7  bin removes, scissors cut wires",
        engine::Font::label);
    w.create<TruthTablePanel>(0, 0);
    // below the cut tool's press square, which reaches down to y = 160
    w.create<shell::WorkingButton>(1146, 186);
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"easylogic", layout});
    screens.set_reset("menu_logic", reset);
    screens.add_tool(descriptor());
}

} // namespace logic
