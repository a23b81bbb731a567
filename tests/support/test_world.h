// The tests' world is the driver's headless world: real screens, scripted dialogs, the pointer verbs.
#pragma once

#include <string>
#include <utility>

#include "app/all_screens.h"
#include "driver/headless_world.h"
#include "driver/runner.h"

namespace support {

class TestWorld : public driver::HeadlessWorld {
public:
    explicit TestWorld(const std::string& start = "menu", engine::Screens screens = app::all_screens())
        : HeadlessWorld(start, std::move(screens)) {}
};

// A driver script on a fresh world of the program's screens.
inline driver::Result run_script(std::string_view text) { return driver::run_script(text, app::all_screens()); }

} // namespace support
