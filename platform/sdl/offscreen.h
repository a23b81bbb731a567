// A hidden window on SDL's offscreen video driver, drawn through an SDL renderer as the program's window draws:
// shots of a frame to PNG, the whole-frame benchmarks and the drawing soak.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {

class Offscreen {
public:
    // driver: an SDL render driver name ("software", "opengl", ...). nullptr with a message in error when it
    // cannot.
    static std::unique_ptr<Offscreen> open(engine::PictureCatalog& pictures, int w, int h, Renderer::Options options,
                                           std::string& error, const char* driver = "software");
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // The window takes a new size, as a window-edge drag gives it.
    void resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    // A frame as the window draws it: clear, the world's operations, the letterbox; false with what failed in
    // error (a missing picture, say).
    bool draw(engine::World& world, std::string& error);
    void present() { SDL_RenderPresent(sdl_); }
    // The drawn frame (before present) as ARGB8888 pixels, row after row.
    bool read(std::vector<std::uint32_t>& pixels);
    Renderer& renderer() { return *renderer_; }

private:
    Offscreen() = default;
    // The subsystems this offscreen started, and so ends.
    bool video_ = false, ttf_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int w_ = 0, h_ = 0;
};

// Renders the World's last frame at 1280 x 768 to a PNG; false with a message (naming a missing picture or what
// SDL said) when it cannot.
bool render_to_png(engine::World& world, const std::string& file, std::string& error);
// The same at another pixel size, as a window of that size draws it.
bool render_to_png(engine::World& world, const std::string& file, std::string& error, int width, int height);
// The width and line height of a text in logical pixels, as the renderer draws it at 1280 x 768.
bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h, std::string& error);
// The same as a window of width x height pixels draws it, still in logical pixels.
bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h, std::string& error,
               int width, int height);

} // namespace platform::sdl
