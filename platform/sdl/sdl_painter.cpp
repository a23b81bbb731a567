#include "platform/sdl/sdl_painter.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/house.h"
#include "platform/sdl/pixel_painter.h"

namespace platform::sdl {

std::unique_ptr<Painter> make_painter(SDL_Renderer* r, bool plain, bool pixels) {
    if (!plain && pixels)
        if (auto p = PixelPainter::open(r)) return p;
    return std::make_unique<SdlPainter>(r, plain);
}

// A failed info query leaves keeps_pixels_ false, as for a renderer without the software flag.
SdlPainter::SdlPainter(SDL_Renderer* r, bool plain) : r_(r), plain_(plain) {
    SDL_RendererInfo info;
    // Plain frames are always drawn whole.
    keeps_pixels_ = !plain && SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Takes ownership of the surface: its size is read first, and it is freed before the texture is
// checked, so the throw does not leak it.
Raster SdlPainter::raster(SDL_Surface* s) {
    Raster p;
    p.w = s->w;
    p.h = s->h;
    p.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!p.texture) throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    return p;
}

void SdlPainter::blend(SDL_BlendMode mode) {
    if (mode == blend_) return;
    SDL_SetRenderDrawBlendMode(r_, mode);
    blend_ = mode;
}

bool SdlPainter::begin(int pw, int ph) {
    // No mode asked for here equals INVALID, so the frame's first blend() reaches SDL whatever
    // mode the renderer was left in.
    blend_ = SDL_BLENDMODE_INVALID;
    clip_ = SDL_Rect{0, 0, pw, ph};
    SDL_RenderSetClipRect(r_, nullptr);
    return true;
}

// clip_ has to widen along with SDL's clip, or line() would still be cut to the last area.
void SdlPainter::unclip() {
    SDL_RenderSetClipRect(r_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    clip_ = SDL_Rect{0, 0, w, h};
}

void SdlPainter::area(const SDL_Rect& area, const SDL_Rect&, const std::function<void(const SDL_Rect&)>& draw) {
    // Nothing drawn spills out of the area.
    SDL_RenderSetClipRect(r_, &area);
    clip_ = area;
    blend(SDL_BLENDMODE_NONE);
    colour(pixels::Paint{engine::background.r, engine::background.g, engine::background.b, 255});
    SDL_RenderFillRect(r_, &area);
    draw(area);
}

void SdlPainter::end() { SDL_RenderSetClipRect(r_, nullptr); }

void SdlPainter::fill(const SDL_FRect& r, pixels::Paint p) {
    blend(p.a == 255 && !plain_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    colour(p);
    if (plain_) {
        SDL_RenderFillRectF(r_, &r);
        return;
    }
    // A GPU covers the pixels whose centres a rectangle holds: on whole pixels as the software renderer takes it, a
    // rectangle at a fraction of a pixel (a reading's plate) covers the same pixels on either.
    SDL_Rect whole = pixels::whole(r);
    SDL_RenderFillRect(r_, &whole);
}

void SdlPainter::point(double x, double y, double s, pixels::Paint p) {
    SDL_FRect rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(s), static_cast<float>(s)};
    fill(rect, p);
}

void SdlPainter::picture(Raster& p, const Place& at, Uint8 alpha) {
    // The alpha stays with the texture, so it is set on every draw, 255 included; otherwise an
    // earlier faded draw would carry over.
    SDL_SetTextureAlphaMod(p.texture, alpha);
    SDL_FRect dst{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                  static_cast<float>(at.h)};
    if (at.angle != 0 || at.flip_x || at.flip_y) {
        int flip = (at.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (at.flip_y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(r_, p.texture, nullptr, &dst, at.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else if (std::lround(at.w) == p.w && std::lround(at.h) == p.h) {
        // At its own size a raster lands on whole pixels, as it was rastered for.
        SDL_Rect whole{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)), p.w, p.h};
        // A 40 pixel raster placed at x 10.7 with width 40.3 rounds to its own width and is copied
        // unscaled to x 10.
        SDL_RenderCopy(r_, p.texture, nullptr, &whole);
    } else {
        SDL_RenderCopyF(r_, p.texture, nullptr, &dst);
    }
}

void SdlPainter::text(Raster& p, double x, double y, double w, double h) { picture(p, Place{x, y, w, h}, 255); }

void SdlPainter::line(double ax, double ay, double bx, double by, double core, pixels::Paint c) {
    if (plain_) {
        SDL_Vertex vs[8];
        LineCover::vertices(ax, ay, bx, by, core, SDL_Color{c.r, c.g, c.b, 255}, vs);
        blend(SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, nullptr, vs, 8, LineCover::triangles, 18);
        return;
    }
    // SDL's software renderer blends each triangle through a surface the size of its box: the line's pixels are
    // found here instead, the opaque ones filled and the rest drawn as points grouped by alpha.
    cover_.find(ax, ay, bx, by, core, clip_);
    if (!cover_.spans().empty()) {
        blend(SDL_BLENDMODE_NONE);
        colour(pixels::Paint{c.r, c.g, c.b, 255});
        SDL_RenderFillRects(r_, cover_.spans().data(), static_cast<int>(cover_.spans().size()));
    }
    blend(SDL_BLENDMODE_BLEND);
    // The draw colour is renderer state, not a property of each point, so one colour and one call
    // serve a whole level.
    for (int level = 1; level < LineCover::levels - 1; ++level) {
        const auto& points = cover_.fringe(level);
        if (points.empty()) continue;
        colour(pixels::Paint{c.r, c.g, c.b, LineCover::alpha(level)});
        SDL_RenderDrawPoints(r_, points.data(), static_cast<int>(points.size()));
    }
}

} // namespace platform::sdl
