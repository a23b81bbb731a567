#include "dividers/globals.h"

#include "shell/shared.h"

namespace dividers {

void reset_voltage_divider(engine::World& w) {
    auto& g = globals(w);
    shell::shared(w).changevalue = 0;
    for (int i = 1; i <= 5; ++i) g.spgt_feld[i] = 0;
    g.spgt_widerstand[0] = 10;
    for (int i = 1; i <= 5; ++i) g.spgt_widerstand[i] = 0;
    g.spgt_voltage = 12;
    g.spgt_strom = 0;
}

// Entries 1, 4 and 5 of spgt_feld and 4, 5 of spgt_widerstand are not this screen's: they keep what the
// voltage divider left there.
void reset_current_divider(engine::World& w) {
    auto& g = globals(w);
    shell::shared(w).changevalue = 0;
    g.spgt_feld[2] = 0;
    g.spgt_feld[3] = 0;
    g.spgt_widerstand[0] = 10;
    g.spgt_widerstand[1] = 10;
    g.spgt_widerstand[2] = 0;
    g.spgt_widerstand[3] = 0;
    g.spgt_voltage = 12;
    g.spgt_strom = 0;
}

} // namespace dividers
