/*
 * Lays out the two divider screens and registers them with their resets and tool descriptors. Each
 * layout creates its elements in drawing order: the wires first, so that the pictures cover them,
 * then the texts, the results display, the source, the resistors and the controls. DividerWorking
 * later looks the results display up in the world by its type and reads the total resistance from
 * it. Both circuits keep their values in the same globals, so a layout has to pass its elements
 * the matching Divider and parallel flag.
 */
#include "dividers/screens.h"

#include "dividers/descriptor.h"
#include "dividers/elements.h"
#include "dividers/globals.h"
#include "dividers/schematic.h"
#include "dividers/working.h"
#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/press.h"
#include "shell/working.h"

namespace dividers {

namespace {

// The results display comes before every resistor, so that its total is fixed before they draw.
void layout_spannungsteiler(engine::World& w) {
    w.create<SeriesChain>(0, 0);
    w.create<shell::Heading>(640, 40, "Voltage divider/Spannungsteiler");
    w.create<Hint>(
        640, 90,
        std::vector<std::string>{
            "Tap the source or the fixed resistor to set it \u00b7 drag resistors into the dashed places",
            "Hold a placed resistor to change it \u00b7 drop it on the bin to remove it"},
        std::vector<std::string>{
            "Quelle oder festen Widerstand antippen \u00b7 Widerst\u00e4nde auf gestrichelte Pl\u00e4tze ziehen",
            "Gesetzten Widerstand halten zum \u00c4ndern \u00b7 auf den Papierkorb ziehen zum Entfernen"});
    w.create<spgt_current>(0, 0);
    // y = 448 is the middle of the loop's left side, which runs from 320 to 576.
    w.create<spgt_supply>(160, 448);
    // named_resistors looks this kind up by name to place the R1 label, and reads its value from
    // spgt_widerstand[0].
    w.create<FixedResistor>(320, 320, voltage_divider, "spgt_resistorsolid", "spgt_resistorsolid_sprite", 0);
    w.create<ResistorMenu>(1152, 320, voltage_divider);
    w.create<shell::Trash>(1152, 576);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    w.create<DividerWorking>(0, 0, false);
    w.create<shell::WorkingButton>(1146, 700);
}

void layout_stromteiler(engine::World& w) {
    w.create<ParallelCircuit>(0, 0);
    w.create<shell::Heading>(640, 40, "Current divider/Stromteiler");
    w.create<Hint>(640, 90,
                   std::vector<std::string>{
                       "Tap the source or a fixed branch to set it \u00b7 drag branches into the dashed places",
                       "Hold a placed branch to change it \u00b7 drop it on the bin to remove it"},
                   std::vector<std::string>{
                       "Quelle oder festen Zweig antippen \u00b7 Zweige auf gestrichelte Pl\u00e4tze ziehen",
                       "Gesetzten Zweig halten zum \u00c4ndern \u00b7 auf den Papierkorb ziehen zum Entfernen"});
    w.create<strt_current>(0, 0);
    w.create<spgt_supply>(128, 448);
    w.create<FixedResistor>(384, 448, current_divider, "strt_resistorsolid1", "strt_resistorsolid1_sprite", 0);
    // Entry 1 of spgt_widerstand is a fixed branch here, while in the chain it is slot 1.
    w.create<FixedResistor>(640, 448, current_divider, "strt_resistorsolid2", "strt_resistorsolid2_sprite", 1);
    // The last branch stands at x = 1152 from y = 320 to 576, so the menu sits above it and the
    // trash below.
    w.create<ResistorMenu>(1152, 198, current_divider); // below the return button
    w.create<shell::Trash>(1152, 672);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    w.create<DividerWorking>(0, 0, true);
    w.create<shell::WorkingButton>(975, 672);
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"spannungsteiler", layout_spannungsteiler});
    screens.add({"stromteiler", layout_stromteiler});
    screens.set_reset("voltagebutton", reset_voltage_divider);
    screens.set_reset("currentbutton", reset_current_divider);
    screens.add_tool(voltage_descriptor());
    screens.add_tool(current_descriptor());
}

} // namespace dividers
