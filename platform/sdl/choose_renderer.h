// Which SDL renderer draws the window: a GPU one with vsync where the machine has one that works, else SDL's
// software renderer.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// True for the names OpenGL gives a rasteriser that runs on the CPU (Mesa's llvmpipe, softpipe and swrast,
// SwiftShader, ...): drawing through one costs more than SDL's own software renderer.
bool software_rasteriser(const std::string& gl_renderer);

// The renderer for window. software (or EETOOLBOX_SOFTWARE=1 in the environment) forces SDL's software renderer;
// SDL_RENDER_DRIVER in the environment is obeyed as it is. Otherwise each GPU driver is tried with vsync and kept
// only when it is no software rasteriser and draws what it is told. chosen says what was taken and why; nullptr
// when not even the software renderer could be made.
SDL_Renderer* choose_renderer(SDL_Window* window, bool software, std::string& chosen);

} // namespace platform::sdl
