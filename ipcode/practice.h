// The IP code's practice tasks: a code given, what one of its characters means, chosen from three.
#pragma once

#include "engine/practice.h"

namespace ipcode {

const engine::practice::Tasks& practice_tasks();

// The tasks with where they stand on the screen, for the descriptor.
const engine::practice::Screen& practice_screen();

} // namespace ipcode
