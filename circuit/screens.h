// The circuit plan editor's screen and entry reset.
#pragma once

#include "engine/screens.h"

namespace circuit {
void register_screens(engine::Screens& screens);
}
