/*
 * Draws frames with the functions of pixels, without SDL's renderer calls. begin() fetches the
 * window's memory into window_, and each drawing call writes to target_, which is either that
 * window or, inside area(), a small band buffer. Each finished band is streamed to the window;
 * end() then completes those writes, and must come before present() shows them. Coordinates are
 * window pixels in both cases, so callers need not know which target is current.
 */
#include "platform/sdl/pixel_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"

namespace platform::sdl {

std::unique_ptr<PixelPainter> PixelPainter::open(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
    bool shared = true;
    auto pixels = x11_pixels(SDL_RenderGetWindow(r));
    if (!pixels) {
        shared = false;
        pixels = surface_pixels(r);
    }
    if (!pixels) return nullptr;
    std::unique_ptr<PixelPainter> p(new PixelPainter(r, std::move(pixels)));
    p->shared_ = shared;
    return p;
}

Raster PixelPainter::raster(SDL_Surface* s) {
    Raster p;
    p.w = s->w;
    p.h = s->h;
    // SDL's pitch is in bytes and the image's in pixels, hence the 4.
    pixels::Image im{static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch / 4};
    p.spans = pixels::Spans::of(im);
    // A large picture opaque at its middle: the widest opaque stretch through the middle row, as far up and down as
    // it stays opaque.
    auto opaque = [&](int x, int y) { return (im.data[static_cast<std::size_t>(y) * im.pitch + x] >> 24) == 255; };
    // Stays an empty rectangle for smaller pictures or a middle that is not opaque. A 200 x 200
    // picture with a clear border of 10 gives {10, 10, 180, 180}.
    if (p.w >= 128 && p.h >= 128 && opaque(p.w / 2, p.h / 2)) {
        int x0 = p.w / 2, x1 = x0 + 1, y0 = p.h / 2, y1 = y0 + 1;
        while (x0 > 0 && opaque(x0 - 1, y0)) --x0;
        while (x1 < p.w && opaque(x1, y0)) ++x1;
        auto row_opaque = [&](int y) {
            for (int x = x0; x < x1; ++x)
                if (!opaque(x, y)) return false;
            return true;
        };
        while (y0 > 0 && row_opaque(y0 - 1)) --y0;
        while (y1 < p.h && row_opaque(y1)) ++y1;
        p.cover = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // The spans hold their own copy of the pixels, so nothing points into the surface any more.
    SDL_FreeSurface(s);
    return p;
}

bool PixelPainter::begin(int, int) {
    Uint32* before = window_.data;
    int pitch = window_.pitch;
    if (pixels_->reach(window_)) {
        // Other memory or another row length means the last frame's pixels cannot be built upon.
        fresh_ = window_.data != before || window_.pitch != pitch;
        target_ = window_;
        return true;
    }
    // The server may refuse more shared memory: then the window surface does.
    if (!shared_) return false;
    auto surface = surface_pixels(r_);
    if (!surface) return false;
    pixels_ = std::move(surface);
    shared_ = false;
    // Forgets the old memory, so that the retry does not compare with it. The retry happens once
    // at most, as shared_ is now false.
    window_ = pixels::Target{};
    return begin(0, 0);
}

void PixelPainter::area(const SDL_Rect& area, const SDL_Rect& skip, const std::function<void(const SDL_Rect&)>& draw) {
    // A band of 128 KB stays in the cache while it is drawn.
    constexpr int band_bytes = 128 * 1024;
    // At a width of 1280 a row is 5120 bytes, so a band has 25 rows. Very wide areas still get 8.
    int rows = std::clamp(band_bytes / (4 * std::max(1, area.w)), 8, std::max(8, area.h));
    band_.resize(static_cast<std::size_t>(area.w) * rows);
    const pixels::Paint paper{engine::background.r, engine::background.g, engine::background.b, 255};
    for (int y = area.y; y < area.y + area.h; y += rows) {
        SDL_Rect b{area.x, y, area.w, std::min(rows, area.y + area.h - y)};
        // The band's origin is its place in the window, so draw() uses window coordinates
        // unchanged.
        target_ = pixels::Target{band_.data(), area.w, area.x, y, b};
        // The paper, but not where a picture will cover it anyway.
        SDL_Rect c;
        // With nothing to skip, an empty strip at the left edge makes the second part below the
        // whole band and the other three empty.
        if (!SDL_IntersectRect(&b, &skip, &c)) c = SDL_Rect{b.x, b.y, 0, b.h};
        for (const SDL_Rect& part :
             {SDL_Rect{b.x, b.y, c.x - b.x, b.h}, SDL_Rect{c.x + c.w, b.y, b.x + b.w - c.x - c.w, b.h},
              SDL_Rect{c.x, b.y, c.w, c.y - b.y}, SDL_Rect{c.x, c.y + c.h, c.w, b.y + b.h - c.y - c.h}})
            if (part.w > 0 && part.h > 0) pixels::fill(target_, part, paper);
        // The buffer still holds the band before wherever the paper was left out, so draw() must
        // cover all of skip with opaque pixels.
        draw(b);
        pixels::stream(window_, band_.data(), area.w, b);
    }
    target_ = window_;
}

void PixelPainter::end() { pixels::streamed(); }

void PixelPainter::fill(const SDL_FRect& r, pixels::Paint p) { pixels::fill(target_, pixels::whole(r), p); }

void PixelPainter::point(double x, double y, double s, pixels::Paint p) {
    fill(SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(s), static_cast<float>(s)}, p);
}

void PixelPainter::upright(Raster& p, double x, double y, double w, double h, Uint8 alpha) {
    // Sizes are compared rounded: a raster 40 wide is copied as it is for 40.4, but scaled for
    // 40.6.
    if (std::lround(w) != p.w || std::lround(h) != p.h)
        pixels::scaled(target_, p.spans, x, y, w, h, alpha);
    else
        pixels::draw(target_, p.spans, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), alpha);
}

void PixelPainter::picture(Raster& p, const Place& at, Uint8 alpha) {
    if (at.angle == 0 && !at.flip_x && !at.flip_y) {
        upright(p, at.x, at.y, at.w, at.h, alpha);
        return;
    }
    // Made once and kept in the raster. Turning mixes neighbouring pixels, and premultiplied ones
    // keep the hidden colour of clear pixels out of the edges.
    if (p.premultiplied.empty()) p.premultiplied = p.spans.premultiplied();
    pixels::transformed(target_, pixels::Image{p.premultiplied.data(), p.w, p.h, p.w}, at.x + at.w / 2, at.y + at.h / 2,
                        at.w, at.h, at.angle, at.flip_x, at.flip_y, alpha);
}

void PixelPainter::text(Raster& p, double x, double y, double w, double h) { upright(p, x, y, w, h, 255); }

void PixelPainter::line(double ax, double ay, double bx, double by, double core, pixels::Paint c) {
    // Found anew for the current clip, so within area() once for each band the line is drawn in.
    cover_.find(ax, ay, bx, by, core, target_.clip);
    // The paint's own alpha is not used: the core is solid and the fringe takes its alpha from its
    // level.
    pixels::Paint solid{c.r, c.g, c.b, 255};
    for (const SDL_Rect& span : cover_.spans()) pixels::fill(target_, span, solid);
    for (int level = 1; level < LineCover::levels - 1; ++level) {
        const auto& points = cover_.fringe(level);
        pixels::points(target_, points.data(), static_cast<int>(points.size()),
                       pixels::Paint{c.r, c.g, c.b, LineCover::alpha(level)});
    }
}

} // namespace platform::sdl
