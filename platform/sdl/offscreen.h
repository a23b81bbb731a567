// Renders the World's last frame through the SDL backend without a display (offscreen video driver) to a PNG.
#pragma once

#include <string>

#include "engine/world.h"

namespace platform::sdl {
// False with a message (naming a missing picture or what SDL said) when it cannot.
bool render_to_png(engine::World& world, const std::string& file, std::string& error);
// The same at a smaller pixel size (as in a smaller window), up to 1280 x 768.
bool render_to_png(engine::World& world, const std::string& file, std::string& error, int pixel_w, int pixel_h);
} // namespace platform::sdl
