// The screens of this tool.
#pragma once

#include "engine/screens.h"

namespace stardelta {
void register_screens(engine::Screens& screens);
}
