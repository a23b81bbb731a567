// The star-delta practice tasks: one network given on its screen, one value of the other form asked for.
#pragma once

#include "engine/practice.h"

namespace stardelta {

// On the star screen the star is given and a delta value asked; on the delta screen the other way round.
const engine::practice::Tasks& practice_tasks(bool star_given);

// The tasks with where they stand on the screen, for the descriptor.
const engine::practice::Screen& practice_screen(bool star_given);

} // namespace stardelta
