#include "circuit/screens.h"

#include "circuit/calculator.h"
#include "circuit/descriptor.h"
#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/parts.h"
#include "circuit/tracer.h"
#include "engine/house.h"
#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/shared.h"
#include "shell/strip.h"
#include "shell/working.h"

namespace circuit {

namespace {

// The grid board behind everything, and a short bilingual hint below it.
class Board : public engine::Element {
public:
    Board() : Element("circuit_grid") {}
    void on_create() override { set_picture("circuit_grid"); }
    void draw(engine::Canvas& c) const override {
        draw_self(c);
        if (shell::working_on(world()) || measure_on(world())) return; // their lines stand here
        engine::TextStyle hint{engine::soft_ink, engine::Font::label, engine::Align::left};
        c.text(grid_left, 712,
               "Drag parts onto the grid \u00b7 hold a part to change its value \u00b7 drop it on the bin to remove it",
               hint);
        c.text(
            grid_left, 734,
            "Teile aufs Raster ziehen \u00b7 Teil halten: Wert \u00e4ndern \u00b7 auf den Papierkorb ziehen: entfernen",
            hint);
    }
};

// Everything stands outside the grid (x 64..1216, y 192..704): the strip row above it, the calculator below.
void layout(engine::World& w) {
    w.create<Board>((grid_left + grid_right) / 2, (grid_top + grid_bottom) / 2);
    w.create<shell::Slidebar>(shell::strip_x, shell::strip_row_y, shell::slidebar_circuit);
    for (int i = 0; i < 10; ++i) w.create<PaletteItem>(palette[i].strip_position, shell::strip_row_y, palette[i]);
    w.create<shell::Knob>(shell::knob_start, shell::knob_y, shell::slider_slider2);
    w.create<shell::ArrowButton>(shell::change2_object.x, shell::strip_row_y, shell::change2_object);
    w.create<shell::ArrowButton>(shell::change_object.x, shell::strip_row_y, shell::change_object);
    // the wire item a little above the strip's row, so that the Working button below it and left of the return
    // button is a finger high and shares no area with either of them, nor reaches into the grid
    w.create<PaletteItem>(936, shell::strip_row_y - 16, palette[10]);
    w.create<shell::Trash>(1064, shell::strip_row_y);
    w.create<RCalculator>(grid_right - 160, 736);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnmenu_row());
    w.create<LoopTracer>(0, 0);
    w.create<shell::WorkingButton>(1024, 168);
    w.create<MeasureView>(0, 0);
    w.create<MeasureButton>(1248, 225); // in the margin right of the grid, above its first row's texts
}

// The entry reset of menu_eplan; the button itself sets the text style first and switches afterwards.
void reset(engine::World& w) {
    auto& s = shell::shared(w);
    s.slidebar_pos = 0;
    s.changevalue = 0;
    auto& g = globals(w);
    for (int c = 1; c <= cells; ++c) {
        g.feld[c] = 0;
        g.widerstand[c] = 0;
    }
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"easycircuit", layout});
    screens.set_reset("menu_eplan", reset);
    screens.add_tool(descriptor());
}

} // namespace circuit
