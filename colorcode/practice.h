// The colour code's practice tasks: read the value off the bands shown, or set the bands for a value given.
#pragma once

#include "colorcode/code.h"
#include "engine/practice.h"

namespace colorcode {

const engine::practice::Tasks& practice_tasks(Bands bands);
// A reader's value in ohms as its display reads it; 0 where the multiplier band has no meaning.
double ohms(const Globals& g, Bands bands);

// The tasks with where they stand on the screen, for the descriptor.
const engine::practice::Screen& practice_screen(Bands bands);

} // namespace colorcode
