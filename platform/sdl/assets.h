// Where the program finds its pictures and fonts: beside the executable (the build tree's assets/), else in the
// data directory of the prefix it is installed in (PREFIX/share/eetoolbox for PREFIX/bin/eetoolbox).
#pragma once

#include <filesystem>
#include <vector>

namespace platform::sdl {
std::filesystem::path picture_dir();
// Falls back to the system's DejaVu folder when no copy is found.
std::filesystem::path font_dir();
// The folders searched for sub (pictures, fonts), in order, for an executable at exe.
std::vector<std::filesystem::path> asset_dirs(const std::filesystem::path& exe, const char* sub);
} // namespace platform::sdl
