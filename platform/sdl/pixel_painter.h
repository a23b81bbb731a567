// Draws the pixels itself, straight into the window's pixels in memory (window_pixels.h): faster than
// SDL's blits and fills, and each pixel is written to the window once. An area is put together band after band in a
// buffer that stays in the cache, and each band then written out.
#pragma once

#include "platform/sdl/line_cover.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/window_pixels.h"

namespace platform::sdl {

class PixelPainter : public Painter {
public:
    // nullptr unless r is SDL's software renderer and its window's pixels are xRGB: those shared with the X server
    // where it can, else the window surface.
    static std::unique_ptr<PixelPainter> open(SDL_Renderer* r);

    const char* target() const override { return shared_ ? "pixels shared with the X server" : "the window surface"; }
    Raster raster(SDL_Surface* s) override;
    bool rasters_anywhere() const override { return true; }
    bool keeps_pixels() const override { return true; }
    bool begin(int pw, int ph) override;
    bool fresh() const override { return fresh_; }
    void area(const SDL_Rect& area, const SDL_Rect& skip, const std::function<void(const SDL_Rect&)>& draw) override;
    void end() override;
    void present(const std::vector<SDL_Rect>& places) override { pixels_->show(places); }
    void unclip() override { target_ = window_; }
    void fill(const SDL_FRect& r, pixels::Paint p) override;
    void picture(Raster& p, const Place& at, Uint8 alpha) override;
    void text(Raster& p, double x, double y, double w, double h) override;
    void line(double ax, double ay, double bx, double by, double core, pixels::Paint p) override;
    void point(double x, double y, double s, pixels::Paint p) override;

private:
    PixelPainter(SDL_Renderer* r, std::unique_ptr<WindowPixels> p) : r_(r), pixels_(std::move(p)) {}
    void upright(Raster& p, double x, double y, double w, double h, Uint8 alpha);

    SDL_Renderer* r_;
    std::unique_ptr<WindowPixels> pixels_;
    bool shared_ = false; // pixels_ are shared with the X server
    bool fresh_ = true;
    pixels::Target window_, target_; // the window's pixels; where drawing goes now (the window or a band)
    std::vector<Uint32> band_;
    LineCover cover_;
};

} // namespace platform::sdl
