/*
 * Lays out the star and the delta screen and connects their buttons to the arithmetic on the
 * shared Globals. Both networks' values live there, so a conversion writes one network from the
 * other and a change of screen needs no handover. Each layout places its network, value fields,
 * formula card, buttons and working; register_screens then ties a reset to a button through the
 * same kind string that the button's row carries.
 */
#include "stardelta/screens.h"

#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/working.h"
#include "stardelta/descriptor.h"
#include "stardelta/globals.h"
#include "stardelta/network.h"
#include "stardelta/working.h"

namespace stardelta {

namespace {

// the upper button below the return button's square, which reaches down to y = 160
constexpr double button_x = 1090, upper_button_y = 262, lower_button_y = 490;
// The card shares its x of 560 with the network picture and stands below it.
constexpr double formulas_x = 560, formulas_y = 686;
constexpr double working_button_y = 640;

// Stands on the delta screen and leads to the star. The kind must equal the key given to
// set_reset, or the press would change screen without converting.
shell::NavRow transformbutton_row() {
    return {.kind = "transformbutton",
            .picture = "transformbutton_sprite",
            .label = "Convert to star/In Stern umwandeln",
            .target = "stardelta"};
}
shell::NavRow transformbutton2_row() {
    return {.kind = "transformbutton2",
            .picture = "transformbutton2_sprite",
            .label = "Convert to delta/In Dreieck umwandeln",
            .target = "deltastar"};
}
// The target is the star screen itself, so the press stays there and only the values change.
shell::NavRow starbutton_row() {
    return {.kind = "starbutton",
            .picture = "starbutton_sprite",
            .label = "All to 1 Ohm/Alle auf 1 Ohm",
            .target = "stardelta"};
}
shell::NavRow deltabutton_row() {
    return {.kind = "deltabutton",
            .picture = "deltabutton_sprite",
            .label = "All to 1 Ohm/Alle auf 1 Ohm",
            .target = "deltastar"};
}

void headings(engine::World& w, const char* title) {
    w.create<shell::Heading>(640, 20, title);
    w.create<shell::Heading>(640, 64, "Tap a resistor to enter its value/Widerstand antippen, um den Wert einzugeben",
                             engine::Font::label, shell::Heading::Role::instruction);
}

// The card and the working show how this star follows from the delta, while the convert button
// leads the other way, from this star to the delta.
void layout_star(engine::World& w) {
    headings(w, "Star network/Sternschaltung");
    w.create<Star>(560, 370, "star_sprite", star_names());
    for (auto& row : star_values()) w.create<ResistorValue>(row.at.x, row.at.y, row);
    w.create<Formulas>(formulas_x, formulas_y, "Star from delta/Stern aus Dreieck",
                       std::vector<std::string>{"Ra = Rab \u00b7 Rac / (Rab + Rbc + Rac)",
                                                "Rb = Rab \u00b7 Rbc / (Rab + Rbc + Rac)",
                                                "Rc = Rac \u00b7 Rbc / (Rab + Rbc + Rac)"});
    w.create<shell::NavButton>(button_x, upper_button_y, transformbutton2_row());
    w.create<shell::NavButton>(button_x, lower_button_y, starbutton_row());
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    // Placed at 0, 0 because the working draws at its own fixed panel coordinates; true chooses
    // the delta to star direction.
    w.create<ConversionWorking>(0, 0, true);
    w.create<shell::WorkingButton>(button_x, working_button_y);
}

void layout_delta(engine::World& w) {
    headings(w, "Delta network/Dreieckschaltung");
    w.create<Star>(560, 370, "delta_sprite", delta_names());
    for (auto& row : delta_values()) w.create<ResistorValue>(row.at.x, row.at.y, row);
    w.create<Formulas>(formulas_x, formulas_y, "Delta from star/Dreieck aus Stern",
                       std::vector<std::string>{"Rab = (Ra \u00b7 Rb + Rb \u00b7 Rc + Rc \u00b7 Ra) / Rc",
                                                "Rbc = (Ra \u00b7 Rb + Rb \u00b7 Rc + Rc \u00b7 Ra) / Ra",
                                                "Rac = (Ra \u00b7 Rb + Rb \u00b7 Rc + Rc \u00b7 Ra) / Rb"});
    w.create<shell::NavButton>(button_x, upper_button_y, transformbutton_row());
    w.create<shell::NavButton>(button_x, lower_button_y, deltabutton_row());
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    w.create<ConversionWorking>(0, 0, false);
    w.create<shell::WorkingButton>(button_x, working_button_y);
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"stardelta", layout_star});
    screens.add({"deltastar", layout_delta});
    // The entry button sets the text style itself; these only set the values.
    screens.set_reset("menu_stardelta", [](engine::World& w) {
        // Entering the tool resets both networks, since either screen reads the values of both.
        auto& g = w.state<Globals>();
        reset_star(g);
        reset_delta(g);
    });
    // Resets the star alone. The delta keeps its values, so the working may then report that the
    // star shown does not come from it.
    screens.set_reset("starbutton", [](engine::World& w) { reset_star(w.state<Globals>()); });
    screens.set_reset("deltabutton", [](engine::World& w) { reset_delta(w.state<Globals>()); });
    // Reads the delta values and overwrites the star values; the delta itself stays for the
    // working to put in.
    screens.set_reset("transformbutton", [](engine::World& w) { delta_to_star(w.state<Globals>()); });
    screens.set_reset("transformbutton2", [](engine::World& w) { star_to_delta(w.state<Globals>()); });
    screens.add_tool(descriptor());
}

} // namespace stardelta
