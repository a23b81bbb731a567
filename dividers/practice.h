// The dividers' practice tasks: a chain or a parallel circuit placed with its values, and one result asked for.
#pragma once

#include "engine/practice.h"

namespace dividers {

const engine::practice::Tasks& voltage_tasks();
const engine::practice::Tasks& current_tasks();

// The tasks with where they stand on the screen, for the descriptor.
const engine::practice::Screen& practice_screen(bool parallel);

} // namespace dividers
