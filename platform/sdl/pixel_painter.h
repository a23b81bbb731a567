// Draws the pixels itself, straight into the window surface SDL's software renderer keeps in memory: faster than
// SDL's blits and fills, and each pixel is written to the window once. An area is put together band after band in a
// buffer that stays in the cache, and each band then written out.
#pragma once

#include "platform/sdl/line_cover.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {

class PixelPainter : public Painter {
public:
    // nullptr unless r draws into a window surface of xRGB pixels.
    static std::unique_ptr<PixelPainter> open(SDL_Renderer* r);

    Raster raster(SDL_Surface* s) override;
    bool rasters_anywhere() const override { return true; }
    bool keeps_pixels() const override { return true; }
    bool begin(int pw, int ph) override;
    void area(const SDL_Rect& area, const SDL_Rect& skip, const std::function<void(const SDL_Rect&)>& draw) override;
    void end() override;
    void unclip() override { target_ = window_; }
    void fill(const SDL_FRect& r, pixels::Paint p) override;
    void picture(Raster& p, const Place& at, Uint8 alpha) override;
    void text(Raster& p, double x, double y, double w, double h) override;
    void line(double ax, double ay, double bx, double by, double core, pixels::Paint p) override;
    void point(double x, double y, double s, pixels::Paint p) override;

private:
    explicit PixelPainter(SDL_Renderer* r) : r_(r) {}
    // The window surface, which SDL makes anew when the window's size changes.
    bool reach_surface();
    void upright(Raster& p, double x, double y, double w, double h, Uint8 alpha);

    SDL_Renderer* r_;
    pixels::Target window_, target_; // the window surface; where drawing goes now (the window or a band)
    std::vector<Uint32> band_;
    LineCover cover_;
};

} // namespace platform::sdl
