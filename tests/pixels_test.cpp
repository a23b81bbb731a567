// The software path's own pixel drawing: pictures by their spans, scaled and turned, on small hand-made pictures.
#include "platform/sdl/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform::sdl;

constexpr Uint32 background = 0xff405060;

struct Canvas {
    static constexpr int w = 40, h = 30;
    std::vector<Uint32> px = std::vector<Uint32>(w * h, background);
    pixels::Target target(SDL_Rect clip = {0, 0, w, h}) { return pixels::Target{px.data(), w, 0, 0, clip}; }
    Uint32 at(int x, int y) const { return px[y * w + x]; }
};

struct Picture {
    int w, h;
    std::vector<Uint32> px;
    Picture(int w_, int h_, const std::function<Uint32(int, int)>& f) : w(w_), h(h_), px(w_ * h_) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * w + x] = f(x, y);
    }
    pixels::Image image() const { return pixels::Image{px.data(), w, h, w}; }
    Uint32 at(int x, int y) const { return px[y * w + x]; }
};

// The largest difference of two pixels' colour channels.
int apart(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

// s over d with straight alpha, worked out plainly.
Uint32 over(Uint32 d, Uint32 s) {
    double a = (s >> 24) / 255.0;
    Uint32 out = 0xff000000;
    for (int shift : {0, 8, 16})
        out |= Uint32(std::lround(((s >> shift) & 255) * a + ((d >> shift) & 255) * (1 - a))) << shift;
    return out;
}

// Every kind of row a picture has: one colour long enough to fill, opaque pixels of many colours, partly clear
// pixels, all of them mixed with clear ones, opaque pixels on both sides of one clear one, and nothing at all.
Picture mixed() {
    return Picture(12, 6, [](int x, int y) -> Uint32 {
        switch (y) {
        case 0:
            return x < 10 ? 0xff2080c0 : 0;
        case 1:
            return 0xff000000 | Uint32(x * 20) << 16 | 0x3377;
        case 2:
            return Uint32(20 * x + 10) << 24 | 0xcc4422;
        case 3:
            return x % 3 == 0 ? 0 : x % 3 == 1 ? 0xffee1100 : 0x8000ff00;
        case 4:
            return x == 3 ? 0 : 0xff000000 | Uint32(x * 20) << 8 | 0x40;
        default:
            return 0;
        }
    });
}

TEST(Pixels, APictureDrawnByItsSpansIsThePictureOverWhatWasThere) {
    Picture p = mixed();
    pixels::Spans spans = pixels::Spans::of(p.image());
    // Drawn whole, and with a clip that cuts it on every side: inside the clip the picture, outside it nothing.
    for (SDL_Rect clip : {SDL_Rect{0, 0, Canvas::w, Canvas::h}, SDL_Rect{7, 4, 8, 3}}) {
        Canvas c;
        pixels::draw(c.target(clip), spans, 5, 3);
        for (int y = 0; y < Canvas::h; ++y)
            for (int x = 0; x < Canvas::w; ++x) {
                bool inside = x >= 5 && y >= 3 && x < 5 + p.w && y < 3 + p.h && x >= clip.x && y >= clip.y &&
                              x < clip.x + clip.w && y < clip.y + clip.h;
                Uint32 want = inside ? over(background, p.at(x - 5, y - 3)) : background;
                ASSERT_LE(apart(c.at(x, y), want), 1) << "at " << x << ", " << y << " with clip " << clip.w;
            }
    }
    // The picture comes back from its spans, premultiplied.
    std::vector<Uint32> again = spans.premultiplied();
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Uint32 s = p.at(x, y), a = s >> 24;
            Uint32 want = a << 24;
            for (int shift : {0, 8, 16}) want |= Uint32(std::lround(((s >> shift) & 255) * a / 255.0)) << shift;
            EXPECT_LE(apart(again[y * p.w + x], want), 1) << x << ", " << y;
            EXPECT_EQ(again[y * p.w + x] >> 24, a) << x << ", " << y;
        }
}

// An opaque picture whose every pixel has a colour of its own, so that a pixel in the wrong place shows.
Picture distinct(int w, int h) {
    return Picture(
        w, h, [](int x, int y) { return 0xff000000 | Uint32(30 * x + 10) << 16 | Uint32(40 * y + 10) << 8 | 0x64; });
}

TEST(Pixels, ScaledAndTurnedPicturesLandWhereTheyShould) {
    const int ox = 10, oy = 8;
    Picture sq = distinct(6, 6), wide = distinct(7, 4);
    std::vector<Uint32> sq_pm = pixels::Spans::of(sq.image()).premultiplied(),
                        wide_pm = pixels::Spans::of(wide.image()).premultiplied();
    pixels::Image sq_im{sq_pm.data(), 6, 6, 6}, wide_im{wide_pm.data(), 7, 4, 7};
    struct Case {
        const char* what;
        std::function<void(const pixels::Target&)> draw;
        int w, h; // the drawn box at (ox, oy)
        std::function<Uint32(int, int)> want;
    } cases[] = {
        {"at its own size", [&](auto& t) { pixels::transformed(t, wide_im, ox + 3.5, oy + 2, 7, 4, 0, false, false); },
         7, 4, [&](int x, int y) { return wide.at(x, y); }},
        {"mirrored left to right",
         [&](auto& t) { pixels::transformed(t, wide_im, ox + 3.5, oy + 2, 7, 4, 0, true, false); }, 7, 4,
         [&](int x, int y) { return wide.at(6 - x, y); }},
        {"mirrored top to bottom",
         [&](auto& t) { pixels::transformed(t, wide_im, ox + 3.5, oy + 2, 7, 4, 0, false, true); }, 7, 4,
         [&](int x, int y) { return wide.at(x, 3 - y); }},
        {"turned a quarter clockwise",
         [&](auto& t) { pixels::transformed(t, sq_im, ox + 3, oy + 3, 6, 6, 90, false, false); }, 6, 6,
         [&](int x, int y) { return sq.at(y, 5 - x); }},
        {"twice as large, nearest pixel",
         [&](auto& t) { pixels::scaled(t, pixels::Spans::of(wide.image()), ox, oy, 14, 8); }, 14, 8,
         [&](int x, int y) { return wide.at(x / 2, y / 2); }},
        // the pixels whose centres it covers, and no row more
        {"twice as large, half a pixel lower and to the right",
         [&](auto& t) { pixels::scaled(t, pixels::Spans::of(wide.image()), ox + 0.5, oy + 0.5, 14, 8); }, 14, 8,
         [&](int x, int y) { return wide.at(x / 2, y / 2); }},
    };
    for (auto& c : cases) {
        Canvas canvas;
        c.draw(canvas.target());
        for (int y = 0; y < Canvas::h; ++y)
            for (int x = 0; x < Canvas::w; ++x) {
                bool inside = x >= ox && y >= oy && x < ox + c.w && y < oy + c.h;
                Uint32 want = inside ? c.want(x - ox, y - oy) : background;
                ASSERT_LE(apart(canvas.at(x, y), want), 2) << c.what << " at " << x << ", " << y;
            }
    }
}

// Turned by an angle that is no quarter, an opaque picture stays opaque inside: its four neighbours' weights make a
// whole, so nothing of what lies under it shows through.
TEST(Pixels, ATurnedOpaquePictureHidesWhatIsUnderIt) {
    Picture solid(12, 12, [](int, int) { return 0xff2080c0u; });
    std::vector<Uint32> pm = pixels::Spans::of(solid.image()).premultiplied();
    pixels::Image im{pm.data(), 12, 12, 12};
    for (double angle : {30.0, 45.0, 100.0}) {
        Canvas c;
        pixels::transformed(c.target(), im, 20, 15, 12, 12, angle, false, false);
        // the disc well inside the turned square
        for (int y = 11; y < 19; ++y)
            for (int x = 16; x < 24; ++x) ASSERT_EQ(c.at(x, y), 0xff2080c0u) << angle << " at " << x << ", " << y;
    }
}

// A fill writes exactly its rectangle within the clip, opaque or blended, at every width and start, so also where
// several pixels are written at once.
TEST(Pixels, AFillCoversItsRectangleWithinTheClip) {
    const pixels::Paint opaque{0x20, 0x80, 0xc0, 255}, half{0x20, 0x80, 0xc0, 128};
    const Uint32 blended = over(background, 0x802080c0);
    for (SDL_Rect clip : {SDL_Rect{0, 0, Canvas::w, Canvas::h}, SDL_Rect{3, 2, 29, 5}})
        for (int x0 = 0; x0 < 5; ++x0)
            for (int w = 0; w < 23; ++w)
                for (const pixels::Paint& p : {opaque, half}) {
                    Canvas c;
                    pixels::fill(c.target(clip), SDL_Rect{x0, 1, w, 4}, p);
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < Canvas::w; ++x) {
                            bool inside = x >= x0 && x < x0 + w && y >= 1 && y < 5 && x >= clip.x && y >= clip.y &&
                                          x < clip.x + clip.w && y < clip.y + clip.h;
                            Uint32 want = !inside ? background : p.a == 255 ? 0xff2080c0 : blended;
                            ASSERT_LE(apart(c.at(x, y), want), 1) << x0 << " + " << w << " at " << x << ", " << y;
                        }
                }
}

// A band is written to the window pixel for pixel, also where the window's clip cuts it on the left and at the top.
TEST(Pixels, ABandLandsInTheWindowPixelForPixelWhereverItIsCut) {
    Picture band = distinct(6, 4);
    for (SDL_Rect clip : {SDL_Rect{0, 0, Canvas::w, Canvas::h}, SDL_Rect{4, 3, 2, 2}}) {
        Canvas c;
        pixels::stream(c.target(clip), band.px.data(), band.w, SDL_Rect{2, 1, band.w, band.h});
        pixels::streamed();
        for (int y = 0; y < Canvas::h; ++y)
            for (int x = 0; x < Canvas::w; ++x) {
                bool inside = x >= 2 && y >= 1 && x < 2 + band.w && y < 1 + band.h && x >= clip.x && y >= clip.y &&
                              x < clip.x + clip.w && y < clip.y + clip.h;
                ASSERT_EQ(c.at(x, y), inside ? band.at(x - 2, y - 1) : background)
                    << x << ", " << y << " with clip at " << clip.x;
            }
    }
}

} // namespace
