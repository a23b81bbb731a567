// The logic simulator's screen and entry reset.
#pragma once

#include "engine/screens.h"

namespace logic {
void register_screens(engine::Screens& screens);
}
