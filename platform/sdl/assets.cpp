#include "platform/sdl/assets.h"

#include <system_error>

#ifndef EE_FALLBACK_PICTURE_DIR
#define EE_FALLBACK_PICTURE_DIR "assets/pictures"
#endif
#ifndef EE_FALLBACK_FONT_DIR
#define EE_FALLBACK_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform::sdl {

namespace {
std::filesystem::path beside_executable(const char* sub) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto dir = exe.parent_path() / "assets" / sub;
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}
} // namespace

std::filesystem::path picture_dir() {
    auto d = beside_executable("pictures");
    return d.empty() ? std::filesystem::path(EE_FALLBACK_PICTURE_DIR) : d;
}

std::filesystem::path font_dir() {
    auto d = beside_executable("fonts");
    return d.empty() ? std::filesystem::path(EE_FALLBACK_FONT_DIR) : d;
}

} // namespace platform::sdl
