// Where the program finds its pictures and fonts: beside the executable, else in the source tree it was built from.
#pragma once

#include <filesystem>

namespace platform::sdl {
std::filesystem::path picture_dir();
std::filesystem::path font_dir();
} // namespace platform::sdl
