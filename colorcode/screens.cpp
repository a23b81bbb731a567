/*
 * Lays out the two readers and the generator, and registers them with the engine. One function
 * builds both readers, with the band count choosing texts, tab pictures and band positions; the
 * generator is built from a table of columns. Because the readers work on the same globals, the
 * resets registered at the end decide what survives a change of screen: the menu entry starts the
 * reader afresh, while the links between the screens listed there drop just the selection.
 */
#include "colorcode/screens.h"

#include <span>

#include "colorcode/code.h"
#include "colorcode/descriptor.h"
#include "colorcode/generator.h"
#include "colorcode/reader.h"
#include "engine/world.h"
#include "shell/buttons.h"

namespace colorcode {

namespace {

// Fields not named here keep their defaults; the generator's return button sets back as well and
// so fills its row by hand.
shell::NavRow nav(const char* kind, const char* picture, const char* label, const char* target) {
    return {.kind = kind, .picture = picture, .label = label, .target = target};
}

constexpr double band_y = 262, caption_y = 352, value_y = 443, tab_y = 84;

void layout_reader(engine::World& w, Bands bands) {
    const bool five = bands == Bands::five;
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnmenu_row());
    w.create<shell::Heading>(370, 22, "Colour code/Farbcode");
    w.create<shell::Heading>(370, 76,
                             five ? "Read a resistor with 5 bands/Widerstand mit 5 Ringen ablesen"
                                  : "Read a resistor with 4 bands/Widerstand mit 4 Ringen ablesen",
                             engine::Font::label);
    // Both tabs stand on both readers, and the one for the current screen gets the "_on_" picture.
    // Their kinds are also the keys for the resets in register_screens, so a new name must be
    // changed there and in the descriptor too.
    w.create<shell::NavButton>(752, tab_y,
                               nav("band4selector", five ? "band4selector_sprite" : "band4selector_on_sprite",
                                   "4 bands/4 Ringe", "resistorcolorcode4"));
    w.create<shell::NavButton>(896, tab_y,
                               nav("band5selector", five ? "band5selector_on_sprite" : "band5selector_sprite",
                                   "5 bands/5 Ringe", "resistorcolorcode5"));
    w.create<shell::NavButton>(
        1040, tab_y, nav("generateselector", "generateselector_sprite", "Generate/Erzeugen", "resistorcolorcodere"));

    w.create<shell::Decoration>(640, band_y, "resistorbody", "resistorbody_sprite");
    // The band field is the number used in the globals, not the position on the resistor. With
    // four bands the numbers run 1, 2, 4, 5, so multiplier and tolerance stay bands 4 and 5 on
    // both readers. Neighbouring bands are 128 apart; the step to the tolerance band is 240 with
    // four bands and 176 with five.
    struct Band {
        int band;
        double x;
        const char* caption;
    };
    // the tolerance band stands apart, as on a real resistor
    static constexpr Band four[] = {{1, 392, "1st digit/1. Ziffer"},
                                    {2, 520, "2nd digit/2. Ziffer"},
                                    {4, 648, "multiplier/Multiplikator"},
                                    {5, 888, "tolerance/Toleranz"}};
    static constexpr Band five_bands[] = {{1, 360, "1st digit/1. Ziffer"},
                                          {2, 488, "2nd digit/2. Ziffer"},
                                          {3, 616, "3rd digit/3. Ziffer"},
                                          {4, 744, "multiplier/Multiplikator"},
                                          {5, 920, "tolerance/Toleranz"}};
    // The two arrays differ in length and so in type; a span lets the same loops serve both. The
    // arrays are static, so the span does not outlast them.
    auto shown = five ? std::span<const Band>(five_bands) : std::span<const Band>(four);
    for (auto& b : shown) w.create<ColorBand>(b.x, band_y, b.band);
    w.create<shell::Decoration>(640, band_y, "resistorshine", "resistorshine_sprite");
    // The marker needs the right y here, since its step changes x alone. The first band's x is
    // just a starting value until a band is selected.
    w.create<SelectionMarker>(shown.front().x, band_y);
    for (auto& b : shown) w.create<Caption>(b.x, caption_y, b.caption);

    w.create<shell::Decoration>(640, value_y - 9, "valuepanel", "valuepanel_sprite");
    w.create<ValueDisplay>(640, value_y, bands);

    // Hidden until a band is selected, which places the ones it offers.
    for (int i = 0; i < 12; ++i)
        w.create<ColorButton>(240 + colour_button_pitch * (i % 6), colour_row_y[i / 6], colour_button_order[i]);
    // The hint's y of 590 lies between the colour button rows at 556 and 692, so it has to give
    // way while a band is selected and its colours are on offer.
    w.create<Caption>(640, 590, "Touch a band to change its colour/Ring antippen, um seine Farbe zu ändern",
                      Caption::Shown::while_no_band_selected);
}

void layout_generator(engine::World& w) {
    w.create<shell::NavButton>(shell::return_x, shell::return_y,
                               shell::NavRow{.kind = "returncolorcode",
                                             .picture = "return_sprite",
                                             .label = "",
                                             .target = "resistorcolorcode4",
                                             .back = true});
    w.create<shell::Heading>(640, 22, "Value to bands/Wert zu Ringen");
    w.create<shell::Heading>(640, 76,
                             "Dial three digits, a multiplier and a tolerance/"
                             "Drei Ziffern, Multiplikator und Toleranz einstellen",
                             engine::Font::label);
    struct Column {
        double x;
        const char* caption;
    };
    // The columns must stay in the order of stepper_table, which holds an up row and then a down
    // row for each setting.
    static constexpr Column columns[5] = {{176, "hundreds/Hunderter"},
                                          {320, "tens/Zehner"},
                                          {464, "ones/Einer"},
                                          {648, "multiplier/Multiplikator"},
                                          {864, "tolerance/Toleranz"}};
    constexpr double up_y = 290, down_y = 470;
    // Column c takes rows 2c and 2c + 1: the multiplier, c = 3, gets rows 6 and 7, and the last
    // column ends at row 9 of the ten.
    for (int c = 0; c < 5; ++c) {
        w.create<Caption>(columns[c].x, 176, columns[c].caption);
        w.create<Stepper>(columns[c].x, up_y, stepper_table[2 * c]);
        w.create<Stepper>(columns[c].x, down_y, stepper_table[2 * c + 1]);
    }
    // The button's y of 380 is halfway between the up and down steppers at 290 and 470.
    w.create<GenerateButton>(1120, 380);
    w.create<Caption>(1120, 496, "Generate bands/Ringe erzeugen");
    w.create<Caption>(520, 574, "Dialled value/Eingestellter Wert");
    w.create<DialledValue>(520, 630);
    w.create<Caption>(640, 700,
                      "A leading 0 gives 4 bands, any other first digit 5 bands/"
                      "Eine führende 0 ergibt 4 Ringe, jede andere erste Ziffer 5 Ringe");
}

// The band colours are left alone, so they carry over when the user switches between the readers.
void clear_selection(engine::World& w) { globals(w).band_selected = 0; }

} // namespace

// The screen names must match those in the descriptor and the targets of the navigation buttons,
// as they are linked by text.
void register_screens(engine::Screens& screens) {
    screens.add({"resistorcolorcode4", [](engine::World& w) { layout_reader(w, Bands::four); }});
    screens.add({"resistorcolorcode5", [](engine::World& w) { layout_reader(w, Bands::five); }});
    screens.add({"resistorcolorcodere", layout_generator});
    screens.add_tool(descriptor());
    screens.set_reset("menu_resistorcolor", [](engine::World& w) { reset_reader(globals(w)); });
    for (const char* kind : {"returncolorcode", "band4selector", "band5selector"})
        screens.set_reset(kind, clear_selection);
}

} // namespace colorcode
