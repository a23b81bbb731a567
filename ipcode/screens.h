// The screens of this tool.
#pragma once

#include "engine/screens.h"

namespace ipcode {
void register_screens(engine::Screens& screens);
}
