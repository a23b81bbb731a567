// A World on the real screens with scripted dialogs, for the frame-cost benchmarks.
#pragma once

#include "app/all_screens.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"

namespace bench {

struct BenchWorld {
    engine::Screens screens = app::all_screens();
    engine::PictureCatalog pictures{EE_PICTURE_DIR};
    engine::ScriptedDialogs dialogs;
    engine::World world{screens, pictures, dialogs};
};

} // namespace bench
