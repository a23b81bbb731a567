#include "dividers/screens.h"

#include "dividers/elements.h"
#include "dividers/globals.h"
#include "dividers/practice.h"
#include "dividers/schematic.h"
#include "dividers/working.h"
#include "engine/world.h"
#include "history/history.h"
#include "practice/mode.h"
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
    w.create<spgt_supply>(160, 448);
    w.create<FixedResistor>(320, 320, voltage_divider, "spgt_resistorsolid", "spgt_resistorsolid_sprite", 0);
    w.create<ResistorMenu>(1152, 320, voltage_divider);
    w.create<shell::Trash>(1152, 576);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    w.create<DividerWorking>(0, 0, false);
    w.create<shell::WorkingButton>(1146, 700);
    history::add_buttons(w, history::row_from(16, 34));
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
    w.create<FixedResistor>(640, 448, current_divider, "strt_resistorsolid2", "strt_resistorsolid2_sprite", 1);
    w.create<ResistorMenu>(1152, 198, current_divider); // below the return button
    w.create<shell::Trash>(1152, 672);
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
    w.create<DividerWorking>(0, 0, true);
    w.create<shell::WorkingButton>(975, 672);
    history::add_buttons(w, history::row_from(16, 34));
}

// Practice puts its card where the hint stands and its keys where the palette item and the bin were.
practice::Place place(bool parallel) {
    practice::Place p;
    p.button_x = parallel ? 1190 : 1146;
    p.button_y = parallel ? 672 : 652;
    p.card_x = 16;
    p.card_y = 86;
    p.card_w = 914;
    p.card_h = 170;
    p.keys_x = 1040;
    p.keys_y = 109;
    p.keys_dy = 56;
    p.hidden = {"hint", parallel ? "strt_resistormenu" : "spgt_resistormenu", "delete"};
    p.results = {parallel ? "strt_current" : "spgt_current", parallel ? "strt_working" : "spgt_working"};
    p.locked = {"spgt_supply", parallel ? "strt_resistorsolid1" : "spgt_resistorsolid",
                parallel ? "strt_resistorsolid2" : "spgt_resistorsolid", parallel ? "strt_resistor" : "spgt_resistor"};
    p.frozen = {"undobutton", "redobutton"};
    return p;
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"spannungsteiler", practice::with_practice(layout_spannungsteiler, voltage_tasks(), place(false))});
    screens.add({"stromteiler", practice::with_practice(layout_stromteiler, current_tasks(), place(true))});
    screens.set_reset("voltagebutton", reset_voltage_divider);
    screens.set_reset("currentbutton", reset_current_divider);
}

} // namespace dividers
