/*
 * Lends the pixel painter the window surface that SDL keeps: surface_pixels tries reach once and
 * yields nothing if the layout does not fit, and show pushes the changed rectangles to the screen.
 */
#include "platform/sdl/window_pixels.h"

namespace platform::sdl {

namespace {

// SDL makes the surface anew when the window's size changes.
class SurfacePixels : public WindowPixels {
public:
    explicit SurfacePixels(SDL_Renderer* r) : r_(r), window_(SDL_RenderGetWindow(r)) {}

    bool reach(pixels::Target& t) override {
        SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00ff0000 ||
            s->format->Gmask != 0x0000ff00 || s->format->Bmask != 0x000000ff || s->pitch % 4 != 0)
            return false;
        // What SDL still has queued lands first.
        SDL_RenderFlush(r_);
        // SDL's pitch is in bytes while the target counts 32-bit pixels, so a pitch of 5120
        // becomes 1280; this is why a pitch that is not a multiple of 4 is refused above.
        t = pixels::Target{static_cast<Uint32*>(s->pixels), s->pitch / 4, 0, 0, SDL_Rect{0, 0, s->w, s->h}};
        return true;
    }

    void show(const std::vector<SDL_Rect>& places) override {
        if (!places.empty()) SDL_UpdateWindowSurfaceRects(window_, places.data(), static_cast<int>(places.size()));
    }

private:
    SDL_Renderer* r_;
    SDL_Window* window_;
};

} // namespace

std::unique_ptr<WindowPixels> surface_pixels(SDL_Renderer* r) {
    auto p = std::make_unique<SurfacePixels>(r);
    pixels::Target t;
    if (!p->reach(t)) return nullptr;
    return p;
}

} // namespace platform::sdl
