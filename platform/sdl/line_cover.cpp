/*
 * Turns a line into the pixels it covers, so that it can be drawn as runs and points instead of
 * triangles. The geometry comes from vertices; find snaps those corners to a fixed-point grid and
 * walks the six triangles row by row, solving the three edge inequalities for the first and last
 * covered pixel instead of testing each one. Opaque pixels end up in spans_, fading ones in
 * fringe_ by alpha level, and both hold only the latest line.
 */
#include "platform/sdl/line_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::sdl {

// Corners 0 to 3 run across the line at its first end and 4 to 7 at its second. The first and last
// pairs of triangles are the fading strips, the middle pair the solid core.
const int LineCover::triangles[18] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6};

// The ends must differ, because the normal is divided by the length. For (0, 0) to (10, 0) with
// core 1 the normal is (0, 1) and edge is 2, so the corners at the first end have y = 2, 1, -1,
// -2.
void LineCover::vertices(double ax, double ay, double bx, double by, double core, SDL_Color c, SDL_Vertex out[8]) {
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len, edge = core + 1;
    // The alpha of c is not used. The clear corners keep its colour, so only the opacity fades
    // across a strip.
    SDL_Color solid{c.r, c.g, c.b, 255}, clear{c.r, c.g, c.b, 0};
    auto v = [](double x, double y, SDL_Color col) {
        return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)}, col, {0, 0}};
    };
    out[0] = v(ax + nx * edge, ay + ny * edge, clear), out[1] = v(ax + nx * core, ay + ny * core, solid);
    out[2] = v(ax - nx * core, ay - ny * core, solid), out[3] = v(ax - nx * edge, ay - ny * edge, clear);
    out[4] = v(bx + nx * edge, by + ny * edge, clear), out[5] = v(bx + nx * core, by + ny * core, solid);
    out[6] = v(bx - nx * core, by - ny * core, solid), out[7] = v(bx - nx * edge, by - ny * edge, clear);
}

// The same pixels with the same alpha as SDL's triangle rasteriser: corners snapped to whole pixels, pixel centres
// sampled, the top-left rule; row by row.
void LineCover::find(double ax, double ay, double bx, double by, double core, const SDL_Rect& clip) {
    spans_.clear();
    for (auto& level : fringe_) level.clear();
    SDL_Vertex vs[8];
    vertices(ax, ay, bx, by, core, SDL_Color{0, 0, 0, 255}, vs);
    struct Fixed {
        std::int64_t x, y;
        Uint8 a;
    };
    // Corners in SDL's fixed point: truncated to whole pixels, then doubled, so that pixel centres are odd.
    Fixed fx[8];
    for (int i = 0; i < 8; ++i)
        fx[i] = Fixed{static_cast<std::int64_t>(static_cast<int>(vs[i].position.x)) * 2,
                      static_cast<std::int64_t>(static_cast<int>(vs[i].position.y)) * 2, vs[i].color.a};
    // Positive, zero or negative as (x, y) lies on one side of the edge a-b, on it, or on the
    // other; for a triangle's third corner it is twice the signed area.
    auto cross = [](const Fixed& a, const Fixed& b, std::int64_t x, std::int64_t y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    // A pixel centre exactly on an edge shared by two triangles must go to just one of them, or it
    // would be listed twice or not at all.
    auto top_left = [](const Fixed& a, const Fixed& b, bool clockwise) {
        if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
        return (a.y == b.y && b.x < a.x) || a.y < b.y;
    };
    // The first x >= 0 with c + k * x >= 0 and the last, within [0, n): an empty range when lo > hi.
    auto range = [](std::int64_t c, std::int64_t k, std::int64_t& lo, std::int64_t& hi) {
        if (k == 0) {
            if (c < 0) lo = 1, hi = 0;
            return;
        }
        // Integer division truncates towards zero, so each sign of the numerator needs its own
        // rounding: c = -5, k = 2 gives x >= 2.5, so 3; c = 5, k = 2 gives x >= -2.5, so -2.
        if (k > 0) {
            std::int64_t n = -c; // x >= n / k, rounded up
            std::int64_t q = n >= 0 ? (n + k - 1) / k : -((-n) / k);
            lo = std::max(lo, q);
        } else {
            std::int64_t m = -k; // x <= c / m, rounded down
            std::int64_t q = c >= 0 ? c / m : -((-c + m - 1) / m);
            hi = std::min(hi, q);
        }
    };
    for (int t = 0; t < 18; t += 3) {
        const Fixed &d0 = fx[triangles[t]], &d1 = fx[triangles[t + 1]], &d2 = fx[triangles[t + 2]];
        std::int64_t area = cross(d0, d1, d2.x, d2.y);
        // Snapping can flatten a narrow strip to nothing; skipping it also keeps area a valid
        // divisor below.
        if (area == 0) continue;
        std::int64_t minx = std::min({d0.x, d1.x, d2.x}), maxx = std::max({d0.x, d1.x, d2.x});
        std::int64_t miny = std::min({d0.y, d1.y, d2.y}), maxy = std::max({d0.y, d1.y, d2.y});
        std::int64_t rx0 = minx >> 1, ry0 = miny >> 1, rx1 = rx0 + ((maxx - minx) >> 1),
                     ry1 = ry0 + ((maxy - miny) >> 1);
        // The box clipped to the window and the screen's area; SDL starts its sums at the clipped corner.
        rx0 = std::max<std::int64_t>(rx0, clip.x), ry0 = std::max<std::int64_t>(ry0, clip.y);
        rx1 = std::min<std::int64_t>(rx1, clip.x + clip.w), ry1 = std::min<std::int64_t>(ry1, clip.y + clip.h);
        if (rx0 >= rx1 || ry0 >= ry1) continue;
        bool clockwise = area > 0;
        area = std::abs(area);
        // A step of one pixel is 2 in the doubled coordinates, hence the factor in these
        // per-column and per-row increments.
        std::int64_t sx0 = (d1.y - d2.y) * 2, sx1 = (d2.y - d0.y) * 2, sx2 = (d0.y - d1.y) * 2;
        std::int64_t sy0 = (d2.x - d1.x) * 2, sy1 = (d0.x - d2.x) * 2, sy2 = (d1.x - d0.x) * 2;
        std::int64_t px0 = rx0 * 2 + 1, py0 = ry0 * 2 + 1;
        std::int64_t w0r = cross(d1, d2, px0, py0), w1r = cross(d2, d0, px0, py0), w2r = cross(d0, d1, px0, py0);
        // Flipped for the other winding, so that inside means non-negative in both cases.
        if (!clockwise) {
            sx0 = -sx0, sx1 = -sx1, sx2 = -sx2, sy0 = -sy0, sy1 = -sy1, sy2 = -sy2;
            w0r = -w0r, w1r = -w1r, w2r = -w2r;
        }
        // On integers, adding -1 turns >= 0 into > 0, which leaves out centres lying on an edge
        // that is neither top nor left. The bias serves the range test only; the alpha below uses
        // the plain weights.
        std::int64_t b0 = top_left(d1, d2, clockwise) ? 0 : -1, b1 = top_left(d2, d0, clockwise) ? 0 : -1,
                     b2 = top_left(d0, d1, clockwise) ? 0 : -1;
        bool uniform = d0.a == d1.a && d1.a == d2.a;
        for (std::int64_t y = ry0; y < ry1; ++y, w0r += sy0, w1r += sy1, w2r += sy2) {
            std::int64_t lo = 0, hi = rx1 - rx0 - 1;
            range(w0r + b0, sx0, lo, hi);
            range(w1r + b1, sx1, lo, hi);
            range(w2r + b2, sx2, lo, hi);
            if (lo > hi) continue;
            if (uniform) {
                if (d0.a == 255)
                    spans_.push_back(
                        SDL_Rect{static_cast<int>(rx0 + lo), static_cast<int>(y), static_cast<int>(hi - lo + 1), 1});
                continue;
            }
            for (std::int64_t x = lo; x <= hi; ++x) {
                // The three weights add up to area, so a is a weighted mean of the corner alphas.
                std::int64_t w0 = w0r + sx0 * x, w1 = w1r + sx1 * x, w2 = w2r + sx2 * x;
                int a = static_cast<int>((w0 * d0.a + w1 * d1.a + w2 * d2.a) / area);
                // Rounds to the nearest level: a = 128 gives 4095 / 255 = 16, which alpha() turns
                // back into 132. Alphas up to 4 fall to level 0 and are dropped; from 251 on they
                // count as opaque.
                int level = (a * (levels - 1) + 127) / 255;
                if (level >= levels - 1)
                    spans_.push_back(SDL_Rect{static_cast<int>(rx0 + x), static_cast<int>(y), 1, 1});
                else if (level > 0)
                    fringe_[level].push_back(SDL_Point{static_cast<int>(rx0 + x), static_cast<int>(y)});
            }
        }
    }
}

} // namespace platform::sdl
