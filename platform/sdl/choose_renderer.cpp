/*
 * Picks a renderer in a fixed order: the driver named in the environment, then each accelerated
 * driver SDL lists, then SDL's software one. In the search a candidate is created first and judged
 * after, since its GL name and its drawing can only be tested on a live renderer; the first to
 * pass both tests is returned and the others are destroyed. Forcing software skips everything but
 * the last step. The reason for the choice is gathered in chosen along the way.
 */
#include "platform/sdl/choose_renderer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::sdl {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A prefix test, so "opengl", "opengles" and "opengles2" all count.
bool is_gl(const std::string& driver) { return driver.rfind("opengl", 0) == 0; }

// The GL_RENDERER string of the context the renderer just made current; empty when there is none.
std::string gl_renderer_name() {
    using GetString = const unsigned char* (*)(unsigned int);
    // The lookup and the call both need a current context, so this must run straight after the GL
    // renderer is created.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    const unsigned char* name = get(0x1F01); // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : std::string{};
}

// Draws a small pattern and reads it back: a driver that cannot is no use, whatever it claims.
bool draws(SDL_Renderer* r) {
    // With blending off the colours land unmixed, so the read-back can be compared exactly.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    if (SDL_RenderClear(r) != 0) return false;
    SDL_SetRenderDrawColor(r, 200, 100, 50, 255);
    SDL_Rect square{0, 0, 4, 4};
    if (SDL_RenderFillRect(r, &square) != 0) return false;
    Uint32 inside = 0, outside = 0;
    // Pixel (1, 1) lies inside the 4 x 4 square and (6, 6) outside it, so the fill and the clear
    // are both checked.
    SDL_Rect a{1, 1, 1, 1}, b{6, 6, 1, 1};
    if (SDL_RenderReadPixels(r, &a, SDL_PIXELFORMAT_ARGB8888, &inside, 4) != 0 ||
        SDL_RenderReadPixels(r, &b, SDL_PIXELFORMAT_ARGB8888, &outside, 4) != 0)
        return false;
    // Alpha is masked off and only the colour compared: 200, 100, 50 is 0xc86432 and 10, 20, 30 is
    // 0x0a141e.
    return (inside & 0xffffff) == 0xc86432 && (outside & 0xffffff) == 0x0a141e;
}

int driver_index(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
    }
    return -1;
}

} // namespace

bool software_rasteriser(const std::string& gl_renderer) {
    std::string n = lower(gl_renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

SDL_Renderer* choose_renderer(SDL_Window* window, bool software, std::string& chosen) {
    const char* forced = std::getenv("EETOOLBOX_SOFTWARE");
    // Any value but an empty one or "0" forces software, and so outranks SDL_RENDER_DRIVER below.
    if (forced && *forced && std::string(forced) != "0") software = true;
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (!software && asked && *asked) {
        chosen = std::string("SDL_RENDER_DRIVER=") + asked;
        // Index -1 leaves the pick to SDL, which reads SDL_RENDER_DRIVER itself. On failure asked
        // is still set, so the search below is skipped and the software renderer is made.
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    }
#ifdef __linux__
    // Without a render node there is no GPU driver, and trying GL would only load a software rasteriser, which
    // stays in memory (tens of megabytes) after it is passed over.
    std::error_code ec;
    // With ec passed, an error reads as "no directory" instead of throwing.
    bool gpu_node = std::filesystem::is_directory("/dev/dri", ec);
    if (!software && !(asked && *asked) && !gpu_node) {
        chosen = "software: no GPU (no /dev/dri)";
        software = true;
        asked = nullptr;
    }
#endif
    if (!software && !(asked && *asked)) {
        std::string rejected;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::string(info.name) == "software") continue;
            SDL_Renderer* r = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!r) continue;
            std::string gpu = is_gl(info.name) ? gl_renderer_name() : std::string(info.name);
            if (!software_rasteriser(gpu) && draws(r)) {
                chosen = std::string(info.name) + " (" + gpu + ") with vsync";
                return r;
            }
            rejected += (rejected.empty() ? "" : ", ") + std::string(info.name) + " (" + gpu + ")";
            // SDL allows a window one renderer at a time, so a rejected one must go before the
            // next is tried.
            SDL_DestroyRenderer(r);
        }
        chosen = rejected.empty() ? "software: no GPU renderer" : "software: passed over " + rejected;
    } else if (software && chosen.empty()) {
        // A reason set earlier, such as the missing /dev/dri, is kept.
        chosen = "software: asked for";
    }
    int index = driver_index("software");
    return SDL_CreateRenderer(window, index, index < 0 ? SDL_RENDERER_SOFTWARE : 0);
}

} // namespace platform::sdl
