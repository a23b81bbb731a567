#include "platform/sdl/assets.h"

#include <system_error>

#ifndef EE_FALLBACK_FONT_DIR
#define EE_FALLBACK_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform::sdl {

namespace {

std::filesystem::path executable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe;
}

// The first existing folder for sub; empty when there is none.
std::filesystem::path find(const char* sub) {
    std::error_code ec;
    for (const auto& d : asset_dirs(executable(), sub))
        if (std::filesystem::is_directory(d, ec)) return d;
    return {};
}

} // namespace

std::vector<std::filesystem::path> asset_dirs(const std::filesystem::path& exe, const char* sub) {
    if (exe.empty()) return {};
    auto dir = exe.parent_path();
    return {dir / "assets" / sub, (dir.parent_path() / "share" / "eetoolbox" / sub).lexically_normal()};
}

std::filesystem::path picture_dir() {
    auto d = find("pictures");
    if (!d.empty()) return d;
    // Nothing found: name the installed place, so that the missing picture's message points there.
    auto dirs = asset_dirs(executable(), "pictures");
    return dirs.empty() ? std::filesystem::path("pictures") : dirs.back();
}

std::filesystem::path font_dir() {
    auto d = find("fonts");
    return d.empty() ? std::filesystem::path(EE_FALLBACK_FONT_DIR) : d;
}

} // namespace platform::sdl
