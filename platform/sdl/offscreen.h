// Renders the World's last frame through the SDL backend without a display (offscreen video driver) to a PNG.
#pragma once

#include <string>

#include "engine/world.h"

namespace platform::sdl {
// False with a message (naming a missing picture or what SDL said) when it cannot.
bool render_to_png(engine::World& world, const std::string& file, std::string& error);
// The same at a smaller display of pixel_w x pixel_h (at most the logical size), the screen scaled to fit.
bool render_to_png(engine::World& world, const std::string& file, std::string& error, int pixel_w, int pixel_h);
// The width and line height of a text in logical pixels, as the backend draws it.
bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h, std::string& error);
} // namespace platform::sdl
