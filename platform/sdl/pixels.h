// Drawing straight into 32-bit xRGB pixels, as SDL's software renderer draws the same shapes: the window surface
// itself, or a band of it put together in a buffer that stays in the cache and is then written out once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl::pixels {

// Where drawing goes: data holds the pixel at (left, top); nothing outside clip is written.
struct Target {
    Uint32* data = nullptr;
    int pitch = 0; // in pixels
    int left = 0, top = 0;
    SDL_Rect clip{0, 0, 0, 0};
    Uint32* at(int x, int y) const { return data + static_cast<std::ptrdiff_t>(y - top) * pitch + (x - left); }
};

// A picture's pixels, ARGB8888 with straight (not premultiplied) alpha.
struct Image {
    const Uint32* data = nullptr;
    int w = 0, h = 0, pitch = 0; // pitch in pixels
};

// A colour with its alpha.
struct Paint {
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

// A picture's rows as spans of what they hold, so that drawing it skips the clear pixels, fills or copies the
// opaque ones and blends only the rest (the edges, mostly). The pixels to copy or blend are kept in the spans' order,
// so that drawing reads them one after the other and not a cache line of the picture for every row.
struct Spans {
    enum class Kind : Uint8 { copy, solid, blend };
    struct Span {
        int x, w;
        Kind kind;
        Uint32 colour; // of a solid span; of the others, where their pixels start in pixels
    };
    int w = 0, h = 0;
    std::vector<Span> spans;
    std::vector<int> rows; // the spans of row y are spans[rows[y]] up to spans[rows[y + 1]]
    std::vector<Uint32> pixels;

    static Spans of(const Image& im);
    // The picture again, w * h pixels premultiplied by their alpha, the clear ones 0.
    std::vector<Uint32> premultiplied() const;
};

// A float rectangle in whole pixels as SDL's software renderer takes it: corner and size truncated, at least 1 x 1.
SDL_Rect whole(const SDL_FRect& r);

// A rectangle filled with the colour, blended where its alpha is below 255.
void fill(const Target& t, SDL_Rect r, Paint p);
// Single pixels, blended as fill blends.
void points(const Target& t, const SDL_Point* p, int n, Paint c);
// The image with its top-left at (x, y), drawn by its spans.
void draw(const Target& t, const Spans& spans, int x, int y, Uint8 alpha = 255);
// The picture of the spans drawn w x h large with its top-left at (x, y), each pixel the nearest of the
// picture's: for a picture of another scale standing in for a moment.
void scaled(const Target& t, const Spans& spans, double x, double y, double w, double h, Uint8 alpha = 255);
// The whole image, premultiplied, drawn w x h large with its centre at (cx, cy), turned by angle degrees clockwise
// and mirrored, sampled between pixels: for turned and mirrored pictures.
void transformed(const Target& t, const Image& im, double cx, double cy, double w, double h, double angle, bool flip_x,
                 bool flip_y, Uint8 alpha = 255);
// The rectangle r of from (which holds r's top-left at its start) written to t, past the cache: the band is done
// with, and the window surface is not read again before it is shown.
void stream(const Target& t, const Uint32* from, int from_pitch, SDL_Rect r);
// Once a frame's bands are written out.
void streamed();

} // namespace platform::sdl::pixels
