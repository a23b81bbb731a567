// The rendering tests' pictures: where they are written and a quick look at whether one is complete.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace support {

// build/screens, made on first use.
inline std::filesystem::path screens_dir() {
    auto d = std::filesystem::path(EE_BUILD_DIR) / "screens";
    std::filesystem::create_directories(d);
    return d;
}

// A frame as ARGB8888 pixels, row after row, saved as NAME in the screens folder.
inline void save_frame(std::vector<std::uint32_t> pixels, int w, int h, const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) IMG_SavePNG(s, (screens_dir() / name).string().c_str());
    SDL_FreeSurface(s);
}

// How two frames of the same size differ.
struct Difference {
    long long pixels = 0; // pixels with a channel more than the tolerance apart
    int largest = 0;      // the largest channel difference
    std::size_t at = 0;   // where the largest is, as an index into the pixels
};

inline Difference difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(
                most, std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)));
        if (most > d.largest) d.largest = most, d.at = i;
        d.pixels += most > tolerance;
    }
    return d;
}

// The frame's pixels as a PNG of it holds them, ARGB8888 row after row, and its width; empty when it cannot be read.
inline std::vector<std::uint32_t> pixels_of(const std::string& file, int& w) {
    std::vector<std::uint32_t> out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    w = s->w;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) out.push_back(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
    SDL_FreeSurface(s);
    return out;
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
