// The logic simulator's globals: the seven slot tables, the element count and the pending wire drag.
#pragma once

#include <array>

#include "engine/state.h"
#include "engine/world.h"

namespace logic {

inline constexpr int slots = 36;
using SlotTable = std::array<double, slots + 1>; // entries 1..36; entry 0 stays 0, so slot 0 reads as unconnected

struct Globals : engine::State {
    SlotTable logicobject{};        // 1 while the slot is taken
    SlotTable logicobjectinput1{};  // the slot feeding input 1 (the upper, or only, input)
    SlotTable logicobjectinput2{};  // the slot feeding input 2 (the lower input)
    SlotTable logicobjectoutput1{}; // the latest slot the output was wired to; read by nothing
    SlotTable logicobjectvalue{};   // the slot's signal, 0 or 1
    SlotTable logicobjectx{};       // the element's centre, as published by its last step
    SlotTable logicobjecty{};
    double numberlogicobjects = 0;
    double connection = 0;  // slot where the pending wire drag started, 0 when none
    double connection2 = 0; // its pin: 1 input 1, 2 input 2, 3 output

    void dump(engine::GlobalWriter& out) const override;
};

inline Globals& globals(engine::World& w) { return w.state<Globals>(); }

// The entry reset run by `menu_logic` before it opens `easylogic`.
void reset(engine::World& w);

} // namespace logic
