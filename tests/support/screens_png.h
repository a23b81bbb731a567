// The rendering tests' pictures: where they are written and a quick look at whether one is complete.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>
#include <string>

namespace support {

// build/screens, made on first use.
inline std::filesystem::path screens_dir() {
    auto d = std::filesystem::path(EE_BUILD_DIR) / "screens";
    std::filesystem::create_directories(d);
    return d;
}

// Distinct colours in a coarse sample of the picture: a blank or one-colour screen has very few.
inline int colours(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    std::set<Uint32> seen;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) seen.insert(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
    SDL_FreeSurface(s);
    return static_cast<int>(seen.size());
}

} // namespace support
