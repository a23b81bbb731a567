/*
 * Draws a world's recorded operations in a hidden window and gives the result back as raw pixels,
 * as a PNG file or as text measurements. An Offscreen owns the SDL window, the SDL renderer and
 * the Renderer on top of them; a shot goes through draw, then read, then save_png. The free
 * functions at the end keep their contexts in function statics, one for shots and another for text
 * sizes, so repeated calls spare the set-up. Failures come back as false or nullptr with a message
 * in error, and exceptions from the Renderer are turned into the same form.
 */
#include "platform/sdl/offscreen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/house.h"
#include "platform/sdl/assets.h"

namespace platform::sdl {

std::unique_ptr<Offscreen> Offscreen::open(engine::PictureCatalog& pictures, int w, int h, Renderer::Options options,
                                           std::string& error, const char* driver) {
    // Each step below records what it made in o, so an early return lets the destructor undo just
    // the steps that were done.
    std::unique_ptr<Offscreen> o(new Offscreen());
    // A driver named in the environment keeps precedence over the offscreen one.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The window's pixels stay in memory, as the program's software renderer keeps them: no GL texture behind.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    o->video_ = true;
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    o->ttf_ = true;
    o->window_ = SDL_CreateWindow("EE Toolbox", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!o->window_) {
        error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return nullptr;
    }
    // SDL_CreateRenderer takes -1 to mean any driver that fits, so a name that is not found has to
    // stop here or another driver would draw silently.
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == driver) index = i;
    }
    if (index < 0) {
        error = std::string("no render driver ") + driver;
        return nullptr;
    }
    o->sdl_ = SDL_CreateRenderer(o->window_, index, 0);
    if (!o->sdl_) {
        error = std::string("SDL_CreateRenderer failed: ") + SDL_GetError();
        return nullptr;
    }
    try {
        o->renderer_ = std::make_unique<Renderer>(o->sdl_, pictures, font_dir(), options);
    } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
    }
    // Sets w_ and h_, which read needs to size its buffer, and tells the Renderer its first size.
    o->resize(w, h);
    return o;
}

// The Renderer goes first because what it holds was made through sdl_; left to member destruction
// it would outlive the SDL renderer. SDL and SDL_ttf count their starts, so ending them here
// leaves another living Offscreen working.
Offscreen::~Offscreen() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (ttf_) TTF_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Offscreen::resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    // Nobody reads this window's events; the renderer has seen the size change already.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The size is taken from the renderer's output, not from the request, so that w_ and h_ are
    // the pixels there really are to read.
    SDL_GetRendererOutputSize(sdl_, &w_, &h_);
    renderer_->resize(w_, h_);
}

// Draws what the world's canvas already holds and does not present it: SDL promises nothing about
// the drawn pixels after a present, so read has to come between the two.
bool Offscreen::draw(engine::World& world, std::string& error) {
    try {
        renderer_->frame(world.canvas().ops(), world.view());
    } catch (const std::exception& ex) {
        error = ex.what();
        return false;
    }
    return true;
}

bool Offscreen::read(std::vector<std::uint32_t>& pixels) {
    // every pixel is written: a buffer of the size already is not cleared first (at 7680 x 4320 that costs more
    // than the read)
    pixels.resize(static_cast<std::size_t>(w_) * h_);
    // The last argument is the length of a row in bytes, 4 for each pixel: 1280 pixels make 5120.
    return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w_ * 4) == 0;
}

namespace {

// SDL's file writes report no failure that shows only on flushing (a full disk, /dev/full): the picture is made in
// memory and written with every step checked.
std::string* bytes_of(SDL_RWops* r) { return static_cast<std::string*>(r->hidden.unknown.data1); }

bool save_png(SDL_Surface* s, const std::string& file, std::string& error) {
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("cannot write ") + file + ": " + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(bytes_of(r)->size()); };
    // Written front to back: a seek can only tell where the end is.
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        Sint64 end = static_cast<Sint64>(bytes_of(r)->size());
        // SDL_RWtell arrives here as RW_SEEK_CUR with offset 0 and gets the bytes written so far;
        // a real move is refused with -1.
        return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? end : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* d, size_t size, size_t n) -> size_t {
        bytes_of(r)->append(static_cast<const char*>(d), size * n);
        // SDL counts whole objects, not bytes: a size of 4 and n of 3 append 12 bytes and return
        // 3.
        return n;
    };
    rw->close = [](SDL_RWops* r) {
        SDL_FreeRW(r);
        return 0;
    };
    rw->hidden.unknown.data1 = &bytes;
    // The 1 has SDL_image close rw, which frees it through the close function above; bytes is a
    // local here and outlives it.
    if (IMG_SavePNG_RW(s, rw, 1) != 0) {
        error = std::string("cannot write ") + file + ": " + SDL_GetError();
        return false;
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    // A failed open, a short write or a failed flush each leaves ok false, and the later steps are
    // then skipped.
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // Saved at once, since fclose may change errno.
    int why = errno;
    // An opened file is closed whatever happened, but a failing close only counts when all went
    // well before it, so the message keeps the first cause.
    if (f && std::fclose(f) != 0 && ok) ok = false, why = errno;
    if (!ok) error = "cannot write " + file + ": " + std::strerror(why);
    return ok;
}

} // namespace

bool render_to_png(engine::World& world, const std::string& file, std::string& error) {
    return render_to_png(world, file, error, static_cast<int>(engine::logical_width),
                         static_cast<int>(engine::logical_height));
}

bool render_to_png(engine::World& world, const std::string& file, std::string& error, int width, int height) {
    // One offscreen window serves every shot of a run; a new catalogue (a new World) gets a new one.
    static std::unique_ptr<Offscreen> ctx;
    static engine::PictureCatalog* catalog = nullptr;
    // The catalogue is compared by address, as the Renderer was built on that very object. After a
    // failed open ctx stays null, so the next call tries again.
    if (!ctx || catalog != &world.pictures()) {
        ctx.reset();
        catalog = &world.pictures();
        ctx = Offscreen::open(world.pictures(), width, height,
                              Renderer::Options{.rasters = Renderer::Rasters::complete}, error);
        if (!ctx) return false;
    }
    // A new size alone keeps the context and only resizes its window.
    if (ctx->width() != width || ctx->height() != height) ctx->resize(width, height);
    std::vector<std::uint32_t> pixels;
    if (!ctx->draw(world, error)) return false;
    if (!ctx->read(pixels)) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // The surface borrows the pixels without copying them, so the vector has to live until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ctx->width(), ctx->height(), 32,
                                                        ctx->width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("cannot write ") + file + ": " + SDL_GetError();
        return false;
    }
    bool ok = save_png(s, file, error);
    SDL_FreeSurface(s);
    return ok;
}

bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h,
               std::string& error) {
    return text_size(world, text, f, w, h, error, static_cast<int>(engine::logical_width),
                     static_cast<int>(engine::logical_height));
}

bool text_size(engine::World& world, const std::string& text, engine::Font f, double& w, double& h, std::string& error,
               int width, int height) {
    static std::unique_ptr<Offscreen> ctx;
    static engine::PictureCatalog* catalog = nullptr;
    static int ctx_w = 0, ctx_h = 0;
    // Unlike the shots, a change of size opens a new context here. The requested size is what is
    // remembered and compared, not the one the renderer reports.
    if (!ctx || catalog != &world.pictures() || ctx_w != width || ctx_h != height) {
        ctx.reset();
        catalog = &world.pictures();
        ctx_w = width;
        ctx_h = height;
        ctx = Offscreen::open(world.pictures(), width, height, Renderer::Options{Renderer::Rasters::complete, false},
                              error);
        if (!ctx) return false;
    }
    // Nothing is drawn: the Renderer measures the text for the size its window has.
    w = ctx->renderer().text_width(text, f);
    h = ctx->renderer().line_height(f);
    return true;
}

} // namespace platform::sdl
