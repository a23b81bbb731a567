/*
 * Fills one local set of screens by passing it through each module in turn and returns it by
 * value, so every caller owns a separate set.
 */
#include "app/all_screens.h"

#include "circuit/screens.h"
#include "colorcode/screens.h"
#include "dividers/screens.h"
#include "history/history.h"
#include "ipcode/screens.h"
#include "logic/screens.h"
#include "practice/mode.h"
#include "shell/menus.h"
#include "shell/widgets.h"
#include "stardelta/screens.h"

namespace app {

engine::Screens all_screens() {
    engine::Screens s;
    shell::register_menus(s);
    shell::register_widgets(s);
    circuit::register_screens(s);
    logic::register_screens(s);
    colorcode::register_screens(s);
    dividers::register_screens(s);
    stardelta::register_screens(s);
    ipcode::register_screens(s);
    // Both furnish calls come after the register calls, so they work on a set the menus and tools
    // have already filled.
    history::furnish(s);
    practice::furnish(s);
    return s;
}

} // namespace app
