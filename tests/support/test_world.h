// The tests' world is the driver's headless world: real screens, scripted dialogs, the pointer verbs.
#pragma once

#include "driver/headless_world.h"

namespace support {
using TestWorld = driver::HeadlessWorld;
}
