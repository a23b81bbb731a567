// Draws through an SDL renderer: a GPU one, SDL's software renderer where its window surface cannot be drawn into
// straight, or plainly, every fill, picture and line blended and whole as SDL draws them, which is the picture the
// pixel painter must match. Each raster is one texture.
#pragma once

#include "platform/sdl/line_cover.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {

class SdlPainter : public Painter {
public:
    SdlPainter(SDL_Renderer* r, bool plain);

    const char* target() const override { return "the SDL renderer"; }
    Raster raster(SDL_Surface* s) override;
    bool rasters_anywhere() const override { return false; }
    bool keeps_pixels() const override { return keeps_pixels_; }
    bool begin(int pw, int ph) override;
    void area(const SDL_Rect& area, const SDL_Rect& skip, const std::function<void(const SDL_Rect&)>& draw) override;
    void end() override;
    void present(const std::vector<SDL_Rect>&) override { SDL_RenderPresent(r_); }
    void unclip() override;
    void fill(const SDL_FRect& r, pixels::Paint p) override;
    void picture(Raster& p, const Place& at, Uint8 alpha) override;
    void text(Raster& p, double x, double y, double w, double h) override;
    void line(double ax, double ay, double bx, double by, double core, pixels::Paint p) override;
    void point(double x, double y, double s, pixels::Paint p) override;

private:
    void blend(SDL_BlendMode mode);
    void colour(pixels::Paint p) { SDL_SetRenderDrawColor(r_, p.r, p.g, p.b, p.a); }

    SDL_Renderer* r_;
    bool plain_;
    bool keeps_pixels_ = false;
    SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
    SDL_Rect clip_{0, 0, 0, 0}; // where drawing goes
    LineCover cover_;
};

} // namespace platform::sdl
