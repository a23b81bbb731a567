// The one interface a frame is drawn through: fill, picture, text, line and point, in window pixels. The renderer
// decides what is drawn where (caches, damage, stand-ins); a painter only how. Two painters stand behind it:
// pixel_painter.h draws the pixels itself into the window's pixels in memory (window_pixels.h), sdl_painter.h draws
// through any SDL renderer (a GPU one, or plainly, as the picture the pixel painter must match).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl/pixels.h"

namespace platform::sdl {

// A picture or a text rastered for one painter, at one pixel size.
struct Raster {
    int w = 0, h = 0;
    pixels::Spans spans;               // the pixel painter's
    std::vector<Uint32> premultiplied; // the pixel painter's, made when the picture is first drawn turned
    SDL_Rect cover{0, 0, 0, 0};        // a large opaque rectangle in its middle, where nothing under it shows
    SDL_Texture* texture = nullptr;    // the SDL painter's
    double scale = 0;                  // the scale it was made for, once it stands in for another
    SDL_Point logical{0, 0};           // a picture's drawn size in thousandths of its own, for stand-ins

    Raster() = default;
    Raster(Raster&& o) noexcept { *this = std::move(o); }
    Raster& operator=(Raster&& o) noexcept {
        if (this != &o) {
            release();
            w = o.w, h = o.h, spans = std::move(o.spans), premultiplied = std::move(o.premultiplied);
            cover = o.cover, texture = std::exchange(o.texture, nullptr), scale = o.scale, logical = o.logical;
        }
        return *this;
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() { release(); }

private:
    void release() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
};

// Where a picture goes: its box's top-left and size in window pixels, turned about its centre (degrees clockwise)
// and mirrored. Upright at the raster's own size it lands on whole pixels, as it was rastered for.
struct Place {
    double x = 0, y = 0, w = 0, h = 0;
    double angle = 0;
    bool flip_x = false, flip_y = false;
};

class Painter {
public:
    virtual ~Painter() = default;

    // Where the frames are drawn, for EETOOLBOX_VERBOSE.
    virtual const char* target() const = 0;
    // The raster of ARGB8888 pixels (s is freed); throws std::runtime_error when it cannot be made.
    virtual Raster raster(SDL_Surface* s) = 0;
    // True when raster() touches nothing of SDL's renderer, so that it may run on another thread.
    virtual bool rasters_anywhere() const = 0;
    // The target keeps its pixels from frame to frame: a frame may draw again only what changed.
    virtual bool keeps_pixels() const = 0;

    // A frame of pw x ph pixels begins; false when nothing can be drawn (no memory for the window's pixels).
    virtual bool begin(int pw, int ph) = 0;
    // Since begin(), the pixels are new memory that keeps nothing of the last frame.
    virtual bool fresh() const { return false; }
    // The area drawn from the paper up: the paper laid (the painter may leave it out under skip, which a picture
    // covers), then draw(clip) for each part the painter cuts the area into, which draws what falls in clip.
    virtual void area(const SDL_Rect& area, const SDL_Rect& skip, const std::function<void(const SDL_Rect&)>& draw) = 0;
    // The frame is drawn.
    virtual void end() = 0;
    // Shows what the last frame drew on the screen: these places of the window (a renderer that draws every frame
    // whole shows all of it).
    virtual void present(const std::vector<SDL_Rect>& places) = 0;
    // Where drawing goes outside area(): the whole window (the bars around the screen).
    virtual void unclip() = 0;

    // A rectangle (corner and size truncated to whole pixels, at least 1 x 1), blended below alpha 255.
    virtual void fill(const SDL_FRect& r, pixels::Paint p) = 0;
    virtual void picture(Raster& p, const Place& at, Uint8 alpha) = 0;
    // A text's raster with its top-left at (x, y), w x h large (its own size but for a stand-in).
    virtual void text(Raster& p, double x, double y, double w, double h) = 0;
    // A smooth line from (ax, ay) to (bx, by), core pixels either side of its middle, with a fading edge.
    virtual void line(double ax, double ay, double bx, double by, double core, pixels::Paint p) = 0;
    // A dot of s x s pixels with its top-left at (x, y).
    virtual void point(double x, double y, double s, pixels::Paint p) = 0;
};

// The pixel painter where r is SDL's software renderer with a window surface of xRGB pixels, plain is false and
// pixels is true, else the SDL painter (plain: every fill, picture and line blended and whole, as SDL draws them
// plainly).
std::unique_ptr<Painter> make_painter(SDL_Renderer* r, bool plain, bool pixels = true);

} // namespace platform::sdl
