// The busiest screens, filled as a learner could fill them (the driver's, shared with the page's benchmark).
#pragma once

#include "driver/scenes.h"

namespace support {
using driver::fill_circuit;
using driver::fill_logic;
} // namespace support
