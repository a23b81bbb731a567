// The long press: holding the pointer on an element until the third moment of `Wert_andern` fires an edit;
// leaving the element first turns the press into a drag, and a part the keyboard carries never fires it.
#pragma once

#include "engine/element.h"
#include "engine/timeline.h"

namespace shell {

// The timeline `Wert_andern`: global changevalue = 0, 1, 2, 0 at its four moments (about half a second to the third).
const engine::Timeline& Wert_andern();

// The element's long-press fields, dumped by the element under these names.
struct LongPress {
    double status = 0;      // 1 while the element is pressed or dragged
    double changevalue = 0; // 1 while the long press is armed

    // Arm: the user's press test succeeded.
    void arm(engine::Element& e);
    // Watch, every frame while armed (call it each step; it does nothing when idle). True when the edit fires:
    // the caller then runs its edit action.
    bool watch(engine::Element& e);
    // End: the press ended. Wherever the pointer was released, the run stops, so that no later press finds the
    // phase this one left behind.
    void end(engine::Element& e);
};

} // namespace shell
