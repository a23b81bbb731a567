#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/house.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {

namespace {

constexpr int width = static_cast<int>(engine::logical_width), height = static_cast<int>(engine::logical_height);

struct Offscreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> draw;
    engine::PictureCatalog* catalog = nullptr;
    std::string error;

    explicit Offscreen(engine::PictureCatalog& pictures) : catalog(&pictures) {
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL_Init failed: ") + SDL_GetError();
            return;
        }
        if (!TTF_WasInit() && TTF_Init() != 0) {
            error = std::string("TTF_Init failed: ") + TTF_GetError();
            return;
        }
        window = SDL_CreateWindow("EE Toolbox", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
            return;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            error = std::string("SDL_CreateRenderer failed: ") + SDL_GetError();
            return;
        }
        try {
            draw = std::make_unique<Renderer>(renderer, pictures, font_dir());
            draw->resize(width, height);
        } catch (const std::exception& ex) {
            error = ex.what();
        }
    }
};

} // namespace

namespace {

Offscreen* context(engine::World& world, std::string& error) {
    // One offscreen window serves every shot of a run; a new catalogue (a new World) gets a new renderer.
    static std::unique_ptr<Offscreen> ctx;
    if (!ctx || ctx->catalog != &world.pictures()) {
        ctx.reset();
        ctx = std::make_unique<Offscreen>(world.pictures());
    }
    if (!ctx->error.empty() || !ctx->draw) {
        error = ctx->error;
        return nullptr;
    }
    return ctx.get();
}

} // namespace

bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h,
               std::string& error) {
    auto* ctx = context(world, error);
    if (!ctx) return false;
    ctx->draw->resize(width, height);
    w = ctx->draw->text_width(text, f);
    h = ctx->draw->line_height(f);
    return true;
}

bool render_to_png(engine::World& world, const std::string& file, std::string& error) {
    return render_to_png(world, file, error, width, height);
}

bool render_to_png(engine::World& world, const std::string& file, std::string& error, int pixel_w, int pixel_h) {
    auto* ctx = context(world, error);
    if (!ctx) return false;
    // a smaller display: the whole screen scaled down into the window's top-left corner
    pixel_w = std::clamp(pixel_w, 1, width);
    pixel_h = std::clamp(pixel_h, 1, height);
    try {
        ctx->draw->resize(pixel_w, pixel_h);
        ctx->draw->clear();
        ctx->draw->draw(world.canvas().ops(), world.view());
    } catch (const std::exception& ex) {
        error = ex.what();
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixel_w, pixel_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    SDL_Rect area{0, 0, pixel_w, pixel_h};
    bool ok = SDL_RenderReadPixels(ctx->renderer, &area, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + file + ": " + SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace platform::sdl
