// The window's pixels in memory, which the pixel painter draws into, and how they reach the screen. Two kinds stand
// behind it: the window surface SDL's software renderer keeps, and, on an X server that shares memory with its
// clients, pixels of our own that stay put when the window's size changes (x11_pixels.cpp).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/pixels.h"

namespace platform::sdl {

class WindowPixels {
public:
    virtual ~WindowPixels() = default;
    // The pixels at the window's size now; false when there are none (no memory for them).
    virtual bool reach(pixels::Target& window) = 0;
    // Puts these places of the pixels on the screen.
    virtual void show(const std::vector<SDL_Rect>& places) = 0;
};

// The window surface of r, SDL's software renderer; nullptr unless its pixels are xRGB.
std::unique_ptr<WindowPixels> surface_pixels(SDL_Renderer* r);

// Pixels shared with the X server the window is on, made for the largest size the window takes on that display and
// kept while it lives, so that a resize costs the server and the program no new memory to map; nullptr where the
// window is not on an X server or the server cannot share memory with the program (a remote display).
std::unique_ptr<WindowPixels> x11_pixels(SDL_Window* w);

} // namespace platform::sdl
