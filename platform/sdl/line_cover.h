// The pixels a smooth line covers, found as SDL's software renderer finds them for the six triangles of the line's
// quad and its fading edges, in time linear in the line's length (SDL's own costs the square of it).
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

class LineCover {
public:
    static constexpr int levels = 32; // edge pixels are grouped by alpha in this many steps
    // The line's quad with one-pixel strips on both sides fading to transparent: 8 corners and 6 triangles.
    static void vertices(double ax, double ay, double bx, double by, double core, SDL_Color c, SDL_Vertex out[8]);
    static const int triangles[18];

    // The line from (ax, ay) to (bx, by) in window pixels, core pixels either side of its middle, within clip.
    void find(double ax, double ay, double bx, double by, double core, const SDL_Rect& clip);
    // What find found: opaque runs, one pixel high, and the edge pixels at each alpha level (1 .. levels - 2).
    const std::vector<SDL_Rect>& spans() const { return spans_; }
    const std::vector<SDL_Point>& fringe(int level) const { return fringe_[level]; }
    static Uint8 alpha(int level) { return static_cast<Uint8>((level * 255 + (levels - 1) / 2) / (levels - 1)); }

private:
    // Kept from line to line to spare allocations.
    std::vector<SDL_Rect> spans_;
    std::vector<SDL_Point> fringe_[levels];
};

} // namespace platform::sdl
