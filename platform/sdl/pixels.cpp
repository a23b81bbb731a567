#include "platform/sdl/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl::pixels {

namespace {

constexpr Uint32 opaque = 0xff000000;

// x / 255 rounded, for x up to 255 * 255, in both 16-bit lanes of v (red and blue, or green alone).
inline Uint32 div255_lanes(Uint32 v) {
    Uint32 t = v + 0x00800080;
    return ((t + ((t >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

inline Uint32 div255(Uint32 v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// x / 255 rounded down, in both lanes.
inline Uint32 floor255_lanes(Uint32 v) { return ((v + 0x00010001 + ((v >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff; }

// A fill's colour c with alpha a over d, as SDL blends a filled shape: both parts rounded down.
inline Uint32 fill_over(Uint32 d, Uint32 c, Uint32 a) {
    Uint32 ia = 255 - a;
    Uint32 rb = floor255_lanes((c & 0x00ff00ff) * a) + floor255_lanes((d & 0x00ff00ff) * ia);
    Uint32 g = floor255_lanes(((c >> 8) & 0xff) * a) + floor255_lanes(((d >> 8) & 0xff) * ia);
    return rb | (g << 8) | opaque;
}

// The colour c (its top byte ignored) with alpha a over d.
inline Uint32 over(Uint32 d, Uint32 c, Uint32 a) {
    Uint32 ia = 255 - a;
    Uint32 rb = (c & 0x00ff00ff) * a + (d & 0x00ff00ff) * ia;
    Uint32 g = ((c >> 8) & 0xff) * a + ((d >> 8) & 0xff) * ia;
    return div255_lanes(rb) | (div255_lanes(g) << 8) | opaque;
}

// A premultiplied colour (pm, alpha a) over d.
inline Uint32 over_premultiplied(Uint32 d, Uint32 pm_rb, Uint32 pm_g, Uint32 a) {
    Uint32 ia = 255 - a;
    Uint32 rb = (pm_rb + div255_lanes((d & 0x00ff00ff) * ia)) & 0x00ff00ff;
    Uint32 g = (pm_g + div255_lanes(((d >> 8) & 0xff) * ia)) & 0xff;
    return rb | (g << 8) | opaque;
}

inline Uint32 rgb(Paint p) { return opaque | (Uint32(p.r) << 16) | (Uint32(p.g) << 8) | p.b; }

bool clipped(const Target& t, SDL_Rect& r) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&r, &t.clip, &out)) return false;
    r = out;
    return true;
}

} // namespace

SDL_Rect whole(const SDL_FRect& r) {
    return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                    std::max(static_cast<int>(r.h), 1)};
}

namespace {

// n pixels of colour c. The compiler leaves std::fill_n a loop of one pixel at a time at -O2; the paper, the solid
// spans of pictures and the cores of lines are most of a frame's pixels.
inline void fill_row(Uint32* d, int n, Uint32 c) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(c));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), four);
    }
    if (i + 4 <= n) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four), i += 4;
#endif
    for (; i < n; ++i) d[i] = c;
}

} // namespace

void fill(const Target& t, SDL_Rect r, Paint p) {
    if (p.a == 0 || !clipped(t, r)) return;
    Uint32 c = rgb(p);
    for (int y = r.y; y < r.y + r.h; ++y) {
        Uint32* row = t.at(r.x, y);
        if (p.a == 255)
            fill_row(row, r.w, c);
        else
            for (int x = 0; x < r.w; ++x) row[x] = fill_over(row[x], c, p.a);
    }
}

void points(const Target& t, const SDL_Point* p, int n, Paint c) {
    if (c.a == 0) return;
    Uint32 colour = rgb(c);
    const SDL_Rect& k = t.clip;
    for (int i = 0; i < n; ++i) {
        if (p[i].x < k.x || p[i].y < k.y || p[i].x >= k.x + k.w || p[i].y >= k.y + k.h) continue;
        Uint32* d = t.at(p[i].x, p[i].y);
        *d = c.a == 255 ? colour : fill_over(*d, colour, c.a);
    }
}

namespace {

#if defined(__SSE2__)
// Four pixels of s over d, as over() blends one.
inline __m128i over4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16)); // each pixel's alpha in all its bytes
    auto half_of = [&](__m128i sp, __m128i dp, __m128i ap) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(sp, ap), _mm_mullo_epi16(dp, _mm_sub_epi16(full, ap)));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    __m128i lo = half_of(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
    __m128i hi = half_of(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(opaque)));
}
#endif

// s over d, its alpha taken by alpha / 255.
void blend_row(Uint32* d, const Uint32* s, int n, Uint8 alpha) {
    if (alpha == 255) {
        int i = 0;
#if defined(__SSE2__)
        const __m128i top = _mm_set1_epi32(static_cast<int>(opaque));
        for (; i + 4 <= n; i += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i a = _mm_and_si128(sv, top);
            int all_clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
            if (all_clear == 0xffff) continue;
            int all_opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, top));
            __m128i out =
                all_opaque == 0xffff ? sv : over4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), sv);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
#endif
        for (; i < n; ++i) {
            Uint32 a = s[i] >> 24;
            if (a == 255)
                d[i] = s[i];
            else if (a != 0)
                d[i] = over(d[i], s[i], a);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        Uint32 a = div255((s[i] >> 24) * alpha);
        if (a == 0) continue;
        d[i] = a == 255 ? (s[i] | opaque) : over(d[i], s[i], a);
    }
}

} // namespace

Spans Spans::of(const Image& im) {
    // Runs of one opaque colour at least this long are filled; clear or opaque stretches shorter than this between
    // pixels to blend are blended with them.
    constexpr int solid_min = 8, gap_max = 4;
    Spans out;
    out.w = im.w, out.h = im.h;
    out.rows.reserve(static_cast<std::size_t>(im.h) + 1);
    for (int y = 0; y < im.h; ++y) {
        out.rows.push_back(static_cast<int>(out.spans.size()));
        const Uint32* row = im.data + static_cast<std::ptrdiff_t>(y) * im.pitch;
        std::size_t first = out.spans.size();
        auto add = [&](int x, int w, Kind kind, Uint32 colour) {
            if (out.spans.size() > first) {
                Span& last = out.spans.back();
                // A short clear gap between pixels to blend is blended too.
                if (kind == Kind::blend && last.kind == Kind::blend && x - (last.x + last.w) < gap_max) {
                    last.w = x + w - last.x;
                    return;
                }
                if (kind == Kind::copy && last.kind == Kind::copy && last.x + last.w == x) {
                    last.w += w;
                    return;
                }
            }
            out.spans.push_back(Span{x, w, kind, colour});
        };
        for (int x = 0; x < im.w;) {
            Uint32 a = row[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < im.w && (row[end] >> 24) == 0) ++end;
            } else if (a == 255) {
                while (end < im.w && row[end] == row[x]) ++end;
                if (end - x >= solid_min) {
                    add(x, end - x, Kind::solid, row[x]);
                    x = end;
                    continue;
                }
                while (
                    end < im.w && (row[end] >> 24) == 255 &&
                    !(end + solid_min <= im.w && std::count(row + end, row + end + solid_min, row[end]) == solid_min))
                    ++end;
                add(x, end - x, Kind::copy, 0);
            } else {
                while (end < im.w && (row[end] >> 24) != 0 && (row[end] >> 24) != 255) ++end;
                // A short opaque piece before this is blended with it.
                if (out.spans.size() > first) {
                    Span& last = out.spans.back();
                    if (last.kind == Kind::copy && last.x + last.w == x && last.w < gap_max) last.kind = Kind::blend;
                }
                add(x, end - x, Kind::blend, 0);
            }
            x = end;
        }
    }
    out.rows.push_back(static_cast<int>(out.spans.size()));
    out.spans.shrink_to_fit();
    for (int y = 0; y < im.h; ++y) {
        const Uint32* row = im.data + static_cast<std::ptrdiff_t>(y) * im.pitch;
        for (int i = out.rows[y]; i < out.rows[y + 1]; ++i) {
            Span& s = out.spans[i];
            if (s.kind == Kind::solid) continue;
            s.colour = static_cast<Uint32>(out.pixels.size());
            out.pixels.insert(out.pixels.end(), row + s.x, row + s.x + s.w);
        }
    }
    out.pixels.shrink_to_fit();
    return out;
}

std::vector<Uint32> Spans::premultiplied() const {
    std::vector<Uint32> out(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int i = rows[y]; i < rows[y + 1]; ++i) {
            const Span& s = spans[i];
            Uint32* d = out.data() + static_cast<std::size_t>(y) * w + s.x;
            if (s.kind == Kind::solid) {
                fill_row(d, s.w, s.colour);
                continue;
            }
            for (int j = 0; j < s.w; ++j) {
                Uint32 c = pixels[s.colour + j], a = c >> 24;
                d[j] = a == 255 ? c
                                : (a << 24) | (div255(((c >> 16) & 0xff) * a) << 16) |
                                      (div255(((c >> 8) & 0xff) * a) << 8) | div255((c & 0xff) * a);
            }
        }
    return out;
}

void draw(const Target& t, const Spans& spans, int x, int y, Uint8 alpha) {
    const SDL_Rect& k = t.clip;
    int top = std::max(y, k.y), bottom = std::min(y + spans.h, k.y + k.h);
    int left = k.x, right = k.x + k.w;
    if (alpha == 0 || top >= bottom || x >= right || x + spans.w <= left) return;
    bool plain = alpha == 255;
    const Uint32* kept = spans.pixels.data();
    for (int dy = top; dy < bottom; ++dy) {
        int sy = dy - y;
        Uint32* row = t.at(left, dy); // from the clip's left edge
        for (int i = spans.rows[sy]; i < spans.rows[sy + 1]; ++i) {
            const Spans::Span& s = spans.spans[i];
            int a = std::max(s.x, left - x), b = std::min(s.x + s.w, right - x);
            if (a >= b) continue;
            if (s.kind == Spans::Kind::solid) {
                if (plain)
                    fill_row(row + (x + a - left), b - a, s.colour);
                else
                    for (int j = a; j < b; ++j) blend_row(row + (x + j - left), &s.colour, 1, alpha);
                continue;
            }
            const Uint32* src = kept + s.colour + (a - s.x);
            Uint32* dst = row + (x + a - left);
            if (s.kind == Spans::Kind::copy && plain) {
                // Most are a few pixels: the edges of lines.
                if (b - a <= 16)
                    for (int j = 0; j < b - a; ++j) dst[j] = src[j];
                else
                    std::memcpy(dst, src, static_cast<std::size_t>(b - a) * 4);
            } else {
                blend_row(dst, src, b - a, alpha);
            }
        }
    }
}

void scaled(const Target& t, const Spans& spans, double x, double y, double w, double h, Uint8 alpha) {
    if (alpha == 0 || spans.w <= 0 || spans.h <= 0 || w <= 0 || h <= 0) return;
    // The rows whose centres it covers; the columns are found span by span, the same way.
    SDL_Rect box{static_cast<int>(std::floor(x)), static_cast<int>(std::ceil(y - 0.5)), 0, 0};
    box.w = static_cast<int>(std::ceil(x + w)) - box.x;
    box.h = static_cast<int>(std::ceil(y + h - 0.5)) - box.y;
    if (!clipped(t, box)) return;
    double kx = spans.w / w, ky = spans.h / h;
    // The first window column whose centre falls at or after the picture's column c.
    auto column = [&](int c) { return static_cast<int>(std::ceil(c / kx + x - 0.5)); };
    bool plain = alpha == 255;
    // The picture's column under each window column, the same in every row.
    static thread_local std::vector<int> under;
    under.resize(static_cast<std::size_t>(box.w));
    for (int dx = 0; dx < box.w; ++dx) under[dx] = static_cast<int>((box.x + dx + 0.5 - x) * kx);
    for (int dy = box.y; dy < box.y + box.h; ++dy) {
        int sy = std::clamp(static_cast<int>((dy + 0.5 - y) * ky), 0, spans.h - 1);
        Uint32* row = t.at(box.x, dy); // from the box's left edge
        for (int i = spans.rows[sy]; i < spans.rows[sy + 1]; ++i) {
            const Spans::Span& s = spans.spans[i];
            int from = std::max(column(s.x), box.x), to = std::min(column(s.x + s.w), box.x + box.w);
            if (from >= to) continue;
            if (s.kind == Spans::Kind::solid && plain) {
                fill_row(row + (from - box.x), to - from, s.colour);
                continue;
            }
            for (int dx = from; dx < to; ++dx) {
                int sx = std::clamp(under[dx - box.x], s.x, s.x + s.w - 1);
                Uint32 c = s.kind == Spans::Kind::solid ? s.colour : spans.pixels[s.colour + (sx - s.x)];
                Uint32* d = row + (dx - box.x);
                // Most of a stand-in's pixels are opaque: no call to blend them.
                if (plain && (c >> 24) == 255)
                    *d = c;
                else if (plain && (c >> 24) != 0)
                    *d = over(*d, c, c >> 24);
                else if (!plain)
                    blend_row(d, &c, 1, alpha);
            }
        }
    }
}

void transformed(const Target& t, const Image& im, double cx, double cy, double w, double h, double angle, bool flip_x,
                 bool flip_y, Uint8 alpha) {
    if (alpha == 0 || im.w <= 0 || im.h <= 0 || w <= 0 || h <= 0) return;
    double rad = angle * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
    // The turned box's extent around its centre.
    double ex = (std::abs(w * cs) + std::abs(h * sn)) / 2, ey = (std::abs(w * sn) + std::abs(h * cs)) / 2;
    SDL_Rect box{static_cast<int>(std::floor(cx - ex)), static_cast<int>(std::floor(cy - ey)), 0, 0};
    box.w = static_cast<int>(std::ceil(cx + ex)) - box.x;
    box.h = static_cast<int>(std::ceil(cy + ey)) - box.y;
    if (!clipped(t, box)) return;
    // A window pixel's centre, turned back, scaled and mirrored, is a point (sx, sy) of the picture, in 65536ths of
    // a pixel: it moves by (ux, vx) from one pixel to the next in a row and by (uy, vy) from one row to the next.
    constexpr double one = 65536;
    double kx = (flip_x ? -1 : 1) * im.w / w, ky = (flip_y ? -1 : 1) * im.h / h;
    double dx0 = box.x + 0.5 - cx, dy0 = box.y + 0.5 - cy;
    auto fixed = [&](double v) { return static_cast<std::int64_t>(std::llround(v * one)); };
    std::int64_t ux = fixed(cs * kx), vx = fixed(-sn * ky), uy = fixed(sn * kx), vy = fixed(cs * ky);
    std::int64_t sx_row = fixed(dx0 * cs * kx + dy0 * sn * kx + im.w / 2.0 - 0.5);
    std::int64_t sy_row = fixed(-dx0 * sn * ky + dy0 * cs * ky + im.h / 2.0 - 0.5);
    const std::int64_t right = static_cast<std::int64_t>(im.w) << 16, bottom = static_cast<std::int64_t>(im.h) << 16;
    auto texel = [&](std::int64_t x, std::int64_t y) -> Uint32 {
        if (x < 0 || y < 0 || x >= im.w || y >= im.h) return 0;
        return im.data[y * im.pitch + x];
    };
    Uint32 ma = alpha + (alpha >> 7); // 0..256
    for (int y = box.y; y < box.y + box.h; ++y, sx_row += uy, sy_row += vy) {
        Uint32* d = t.at(box.x, y);
        std::int64_t sx = sx_row, sy = sy_row;
        for (int x = 0; x < box.w; ++x, sx += ux, sy += vx) {
            if (sx <= -65536 || sy <= -65536 || sx >= right || sy >= bottom) continue;
            std::int64_t x0 = sx >> 16, y0 = sy >> 16;
            Uint32 t00, t10, t01, t11;
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < im.w && y0 + 1 < im.h) {
                const Uint32* p = im.data + y0 * im.pitch + x0;
                t00 = p[0], t10 = p[1], t01 = p[im.pitch], t11 = p[im.pitch + 1];
            } else {
                t00 = texel(x0, y0), t10 = texel(x0 + 1, y0), t01 = texel(x0, y0 + 1), t11 = texel(x0 + 1, y0 + 1);
            }
            if ((t00 | t10 | t01 | t11) == 0) continue;
            // The picture is premultiplied: the four neighbours mixed by weights in 256ths, two channels at a time.
            Uint32 fx = static_cast<Uint32>(sx >> 8) & 255, fy = static_cast<Uint32>(sy >> 8) & 255;
            // Three rounded down and the fourth the rest, so that they make 256: an opaque picture stays opaque.
            Uint32 w10 = fx * (256 - fy) >> 8, w01 = (256 - fx) * fy >> 8, w11 = fx * fy >> 8,
                   w00 = 256 - w10 - w01 - w11;
            Uint32 rb = (((t00 & 0x00ff00ff) * w00 + (t10 & 0x00ff00ff) * w10 + (t01 & 0x00ff00ff) * w01 +
                          (t11 & 0x00ff00ff) * w11) >>
                         8) &
                        0x00ff00ff;
            Uint32 ag = ((((t00 >> 8) & 0x00ff00ff) * w00 + ((t10 >> 8) & 0x00ff00ff) * w10 +
                          ((t01 >> 8) & 0x00ff00ff) * w01 + ((t11 >> 8) & 0x00ff00ff) * w11) >>
                         8) &
                        0x00ff00ff;
            if (ma != 256) {
                rb = ((rb * ma) >> 8) & 0x00ff00ff;
                ag = ((ag * ma) >> 8) & 0x00ff00ff;
            }
            Uint32 a = ag >> 16;
            if (a == 0) continue;
            d[x] = over_premultiplied(d[x], rb, ag & 0xff, a);
        }
    }
}

void stream(const Target& t, const Uint32* from, int from_pitch, SDL_Rect r) {
    SDL_Rect whole = r;
    if (!clipped(t, r)) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint32* s = from + static_cast<std::ptrdiff_t>(y - whole.y) * from_pitch + (r.x - whole.x);
        Uint32* d = t.at(r.x, y);
        int n = r.w, i = 0;
#if defined(__SSE2__)
        for (; i < n && (reinterpret_cast<std::uintptr_t>(d + i) & 15) != 0; ++i) d[i] = s[i];
        for (; i + 4 <= n; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
        for (; i < n; ++i) d[i] = s[i];
    }
}

void streamed() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace platform::sdl::pixels
