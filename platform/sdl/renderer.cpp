#include "platform/sdl/renderer.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/house.h"

namespace platform::sdl {

namespace {

struct FontFace {
    const char* file;
    int size; // logical pixels
};

FontFace face(engine::Font f) {
    const int size = static_cast<int>(engine::font_px(f));
    bool bold = f == engine::Font::resistor_font || f == engine::Font::title;
    return {bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", size};
}

// Text caches are keyed by content; a screen with changing numbers would grow them without bound.
constexpr std::size_t max_cached_texts = 600;
// How long after the last change of scale the size counts as still moving (a window-edge drag).
constexpr Uint64 settle_ms = 150;
// Once a frame has spent this long making rasters, what it still lacks is drawn from the last scale's rasters. Each
// frame makes at least one, so that even a huge window gets sharp.
constexpr double raster_budget_ms = 6;
constexpr int tile = 16;

bool read_file(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

} // namespace

class Renderer::Worker {
public:
    struct Job {
        RasterKey key;
        const std::string* svg; // an entry of svgs_, which are never removed
        int generation;
    };
    struct Done {
        RasterKey key;
        int generation;
        SDL_Surface* surface; // nullptr when the picture could not be rastered, or was not
        std::string error;
        bool skipped; // asked for at a scale that has passed
    };

    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        for (auto& d : done_) SDL_FreeSurface(d.surface);
    }
    void ask(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    void set_generation(int g) { generation_ = g; }
    std::vector<Done> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Done> out;
        out.swap(done_);
        return out;
    }

private:
    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            Done done{job.key, job.generation, nullptr, {}, job.generation != generation_};
            // A job of an old scale is not worth its time.
            if (!done.skipped) {
                SDL_RWops* rw = SDL_RWFromConstMem(job.svg->data(), static_cast<int>(job.svg->size()));
                SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, std::get<1>(job.key), std::get<2>(job.key)) : nullptr;
                if (rw) SDL_RWclose(rw);
                if (s) {
                    done.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(s);
                }
                if (!done.surface) done.error = IMG_GetError();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(done));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    std::atomic<int> generation_{0};
    bool stop_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

void Renderer::take_finished() {
    if (!worker_) return;
    for (auto& d : worker_->take()) {
        requested_.erase(d.key);
        const std::string& name = std::get<0>(d.key);
        if (d.skipped || d.generation != generation_) {
            SDL_FreeSurface(d.surface);
        } else if (!d.surface) {
            pictures_.report_broken(name, "cannot render picture " + pictures_.path(name).string() + ": " + d.error);
        } else {
            destroy(rasters_[d.key]);
            rasters_[d.key] = make_raster(d.surface, pictures_.path(name).string());
            if (rasters_[d.key].cover.w > 0) covering_.insert(name);
        }
    }
}

Renderer::Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir, Options options)
    : r_(r), pictures_(pictures), font_dir_(std::move(font_dir)), options_(options) {
#ifdef __GLIBC__
    // Pixels are allocated on the raster thread and freed here: left to itself, the allocator keeps such blocks in
    // the thread's arena after they are freed. Large blocks of their own go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SDL_RendererInfo info;
    keeps_pixels_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    direct_ = keeps_pixels_ && !options_.reference && reach_surface();
    for (auto f : {engine::Font::fnt_input, engine::Font::resistor_font})
        if (!font(f)) throw std::runtime_error("cannot open font " + (font_dir_ / face(f).file).string());
}

Renderer::~Renderer() {
    worker_.reset();
    drop(rasters_);
    drop(stand_ins_);
    drop(texts_);
    drop(text_stand_ins_);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void Renderer::drop(std::map<RasterKey, Raster>& m) {
    for (auto& [k, p] : m) destroy(p);
    m.clear();
}

void Renderer::drop(std::map<TextKey, Raster>& m) {
    for (auto& [k, p] : m) destroy(p);
    m.clear();
}

void Renderer::resize(int pixel_w, int pixel_h) {
    pw_ = std::max(1, pixel_w);
    ph_ = std::max(1, pixel_h);
    fit_ = std::min(pw_ / engine::logical_width, ph_ / engine::logical_height);
    box_x_ = (pw_ - engine::logical_width * fit_) / 2;
    box_y_ = (ph_ - engine::logical_height * fit_) / 2;
    double scale = fit_ * zoom_;
    ox_ = box_x_ - zoom_x_ * scale;
    oy_ = box_y_ - zoom_y_ * scale;
    bars_due_ = true;
    valid_ = false;
    boxes_valid_ = false;
    if (scale == scale_) return;
    // What was drawn at the old scale stands in for the new rasters until they are made, in place of what stood in
    // for the same picture before; stand-ins are found by the picture's logical size (texts by their text alone).
    // Fonts are cheap to open again from memory: those of other sizes are closed.
    for (auto& [k, p] : rasters_) {
        engine::Size size = pictures_.size(std::get<0>(k));
        p.scale = scale_;
        RasterKey logical{std::get<0>(k), static_cast<int>(std::lround(std::get<1>(k) / scale_ * 1000 / size.w)),
                          static_cast<int>(std::lround(std::get<2>(k) / scale_ * 1000 / size.h))};
        auto [it, fresh] = stand_ins_.emplace(logical, p);
        if (!fresh) {
            destroy(it->second);
            it->second = p;
        }
    }
    rasters_.clear();
    for (auto& [k, p] : texts_) {
        TextKey any_size = k;
        any_size.size = 0;
        p.scale = scale_;
        auto [it, fresh] = text_stand_ins_.emplace(any_size, p);
        if (!fresh) {
            destroy(it->second);
            it->second = p;
        }
    }
    texts_.clear();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    scale_ = scale;
    ++generation_;
    requested_.clear();
    if (worker_) worker_->set_generation(generation_);
    resized_at_ = SDL_GetTicks64();
    if (resized_at_ == 0) resized_at_ = 1;
}

void Renderer::to_logical(double x, double y, double& lx, double& ly) const {
    lx = std::clamp((x - box_x_) / fit_, 0.0, engine::logical_width);
    ly = std::clamp((y - box_y_) / fit_, 0.0, engine::logical_height);
}

void Renderer::zoom(double z, double x, double y) {
    if (z == zoom_ && x == zoom_x_ && y == zoom_y_) return;
    zoom_ = z;
    zoom_x_ = x;
    zoom_y_ = y;
    resize(pw_, ph_);
}

Renderer::Held Renderer::held() const {
    return Held{rasters_.size(), stand_ins_.size() + text_stand_ins_.size(), texts_.size(), fonts_.size()};
}

const std::string& Renderer::font_file(const char* file) {
    auto it = font_files_.find(file);
    if (it == font_files_.end()) {
        std::string bytes;
        if (!read_file(font_dir_ / file, bytes)) bytes.clear();
        it = font_files_.emplace(file, std::move(bytes)).first;
    }
    return it->second;
}

TTF_Font* Renderer::font(engine::Font f) {
    FontFace ff = face(f);
    int size = std::max(6, static_cast<int>(std::lround(ff.size * scale_)));
    auto key = std::make_pair(static_cast<int>(f), size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& bytes = font_file(ff.file);
    if (bytes.empty()) return nullptr;
    // The bytes outlive the font: they stay in font_files_.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size);
    if (font) fonts_[key] = font;
    return font;
}

const std::string& Renderer::svg(const std::string& name) {
    auto it = svgs_.find(name);
    if (it != svgs_.end()) return it->second;
    std::string text;
    std::string file = pictures_.path(name).string();
    if (!read_file(file, text)) pictures_.report_broken(name, "missing picture " + file);
    return svgs_.emplace(name, std::move(text)).first->second;
}

void Renderer::destroy(Raster& p) {
    SDL_DestroyTexture(p.opaque);
    SDL_DestroyTexture(p.mixed);
    SDL_DestroyTexture(p.whole);
    p = Raster{};
}

Renderer::Raster Renderer::make_raster(SDL_Surface* loaded, const std::string& what) {
    SDL_Surface* s = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!s) throw std::runtime_error("cannot convert " + what + ": " + SDL_GetError());
    Raster p;
    p.w = s->w;
    p.h = s->h;
    auto row_of = [](SDL_Surface* surface, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    if (direct_) {
        pixels::Image im{static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch / 4};
        p.spans = pixels::Spans::of(im);
        // A large picture opaque at its middle: the widest opaque stretch through the middle row, as far up and
        // down as it stays opaque.
        auto opaque = [&](int x, int y) { return (im.data[static_cast<std::size_t>(y) * im.pitch + x] >> 24) == 255; };
        if (p.w >= 128 && p.h >= 128 && opaque(p.w / 2, p.h / 2)) {
            int x0 = p.w / 2, x1 = x0 + 1, y0 = p.h / 2, y1 = y0 + 1;
            while (x0 > 0 && opaque(x0 - 1, y0)) --x0;
            while (x1 < p.w && opaque(x1, y0)) ++x1;
            auto row_opaque = [&](int y) {
                for (int x = x0; x < x1; ++x)
                    if (!opaque(x, y)) return false;
                return true;
            };
            while (y0 > 0 && row_opaque(y0 - 1)) --y0;
            while (y1 < p.h && row_opaque(y1)) ++y1;
            p.cover = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        }
        SDL_FreeSurface(s);
        return p;
    }
    if (options_.reference) {
        p.whole = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        if (!p.whole) throw std::runtime_error("cannot make texture of " + what + ": " + SDL_GetError());
        SDL_SetTextureBlendMode(p.whole, SDL_BLENDMODE_BLEND);
        return p;
    }
    // Tiles by what they hold: runs of opaque ones are packed into a texture without alpha that SDL copies as it is,
    // runs of partly transparent ones into a texture it blends, and empty ones are not kept at all.
    int width[2] = {0, 0}, rows[2] = {0, 0};
    for (int ty = 0; ty < s->h; ty += tile) {
        int th = std::min(tile, s->h - ty);
        int used[2] = {0, 0};
        std::size_t first = p.runs.size();
        for (int tx = 0; tx < s->w; tx += tile) {
            int tw = std::min(tile, s->w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                const Uint32* row = row_of(s, y);
                for (int x = tx; x < tx + tw; ++x) {
                    Uint32 a = row[x] >> 24;
                    any |= a != 0;
                    all &= a == 255;
                }
            }
            if (!any) continue;
            int k = all ? 0 : 1;
            if (p.runs.size() > first) {
                Run& last = p.runs.back();
                if (last.x + last.src.w == tx && last.opaque == all) {
                    last.src.w += tw;
                    used[k] += tw;
                    continue;
                }
            }
            p.runs.push_back(Run{SDL_Rect{used[k], rows[k] * tile, tw, th}, tx, ty, all});
            used[k] += tw;
        }
        for (int k = 0; k < 2; ++k)
            if (used[k] > 0) width[k] = std::max(width[k], used[k]), ++rows[k];
    }
    SDL_Texture** targets[2] = {&p.opaque, &p.mixed};
    const Uint32 formats[2] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
    for (int k = 0; k < 2; ++k) {
        if (width[k] == 0) continue;
        SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, width[k], rows[k] * tile, 32, formats[k]);
        if (!atlas) break;
        // Both formats keep a pixel in the same 32 bits; the one without alpha ignores the top byte.
        for (auto& run : p.runs)
            if ((run.opaque ? 0 : 1) == k)
                for (int y = 0; y < run.src.h; ++y)
                    std::copy_n(row_of(s, run.y + y) + run.x, run.src.w, row_of(atlas, run.src.y + y) + run.src.x);
        *targets[k] = SDL_CreateTextureFromSurface(r_, atlas);
        SDL_FreeSurface(atlas);
        if (!*targets[k]) break;
        SDL_SetTextureBlendMode(*targets[k], k == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    if ((width[0] && !p.opaque) || (width[1] && !p.mixed)) {
        destroy(p);
        throw std::runtime_error("cannot make texture of " + what + ": " + SDL_GetError());
    }
    return p;
}

pixels::Image Renderer::image(Raster& p) {
    if (p.pixels.empty()) p.pixels = p.spans.premultiplied();
    return pixels::Image{p.pixels.data(), p.w, p.h, p.w};
}

void Renderer::blit(Raster& p, double x, double y, double w, double h, Uint8 alpha, engine::Colour tint) {
    if (direct_) {
        pixels::Paint mod{tint.r, tint.g, tint.b, alpha};
        if (std::lround(w) != p.w || std::lround(h) != p.h) {
            pixels::scaled(target_, p.spans, x, y, w, h, mod);
            return;
        }
        pixels::draw(target_, p.spans, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), mod);
        return;
    }
    if (p.whole) {
        SDL_SetTextureAlphaMod(p.whole, alpha);
        SDL_SetTextureColorMod(p.whole, tint.r, tint.g, tint.b);
        SDL_Rect dst{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), p.w, p.h};
        SDL_RenderCopy(r_, p.whole, nullptr, &dst);
        return;
    }
    for (SDL_Texture* t : {p.opaque, p.mixed}) {
        if (!t) continue;
        SDL_SetTextureAlphaMod(t, alpha);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    }
    // The opaque runs are copied as they are unless the picture is see-through as a whole.
    if (p.opaque) SDL_SetTextureBlendMode(p.opaque, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    bool exact = std::lround(w) == p.w && std::lround(h) == p.h;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = w / p.w, fy = h / p.h;
    for (auto& run : p.runs) {
        SDL_Texture* t = run.opaque ? p.opaque : p.mixed;
        if (exact) {
            // At its own size a raster lands on whole pixels, as it was rastered for.
            SDL_Rect dst{x0 + run.x, y0 + run.y, run.src.w, run.src.h};
            SDL_RenderCopy(r_, t, &run.src, &dst);
        } else {
            // A stand-in of another scale, for a few frames.
            SDL_FRect dst{static_cast<float>(x + run.x * fx), static_cast<float>(y + run.y * fy),
                          static_cast<float>(run.src.w * fx), static_cast<float>(run.src.h * fy)};
            SDL_RenderCopyF(r_, t, &run.src, &dst);
        }
    }
}

bool Renderer::settling() const { return resized_at_ != 0 && SDL_GetTicks64() - resized_at_ < settle_ms; }

bool Renderer::may_use_stand_in() {
    if (options_.rasters == Rasters::complete) return false;
    if (settling()) return true;
    return rastered_ > 0 && raster_ticks_ * 1000.0 / SDL_GetPerformanceFrequency() > raster_budget_ms;
}

Renderer::Raster* Renderer::picture(const std::string& name, int w, int h, double lw, double lh, bool& stand_in) {
    auto key = std::make_tuple(name, w, h);
    if (auto it = rasters_.find(key); it != rasters_.end()) return &it->second;
    if (options_.rasters == Rasters::progressive && !stand_ins_.empty() && !pictures_.broken(name)) {
        engine::Size size = pictures_.size(name);
        RasterKey logical{name, static_cast<int>(std::lround(lw * 1000 / size.w)),
                          static_cast<int>(std::lround(lh * 1000 / size.h))};
        if (auto it = stand_ins_.find(logical); it != stand_ins_.end()) {
            // While the size still moves, nothing is rastered; once it has settled, the thread rasters it.
            if (!settling() && !requested_.count(key)) {
                if (!worker_) {
                    worker_ = std::make_unique<Worker>();
                    worker_->set_generation(generation_);
                }
                requested_.insert(key);
                worker_->ask(Worker::Job{key, &svg(name), generation_});
            }
            pending_ = stand_in = true;
            return &it->second;
        }
    }
    if (pictures_.broken(name)) return nullptr;
    const std::string& text = svg(name);
    if (pictures_.broken(name)) return nullptr;
    std::string file = pictures_.path(name).string();
    Uint64 started = SDL_GetPerformanceCounter();
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        pictures_.report_broken(name, "cannot render picture " + file + ": " + IMG_GetError());
        return nullptr;
    }
    Raster* made = &(rasters_[key] = make_raster(s, file));
    if (made->cover.w > 0) covering_.insert(name);
    raster_ticks_ += SDL_GetPerformanceCounter() - started;
    ++rastered_;
    return made;
}

void Renderer::blend(SDL_BlendMode mode) {
    if (mode == blend_) return;
    SDL_SetRenderDrawBlendMode(r_, mode);
    blend_ = mode;
}

SDL_Rect Renderer::screen_rect() const {
    int x0 = static_cast<int>(std::lround(box_x_)), y0 = static_cast<int>(std::lround(box_y_));
    return SDL_Rect{x0, y0, std::max(1, pw_ - 2 * x0), std::max(1, ph_ - 2 * y0)};
}

// Whole pixels only, and no empty bar: SDL's software renderer draws a rectangle of width or height 0 as one
// pixel, a dark line along the screen's edge.
void Renderer::bars() {
    SDL_Rect s = screen_rect();
    SDL_Rect bars[4] = {
        {0, 0, s.x, ph_}, {s.x + s.w, 0, pw_ - s.x - s.w, ph_}, {0, 0, pw_, s.y}, {0, s.y + s.h, pw_, ph_ - s.y - s.h}};
    SDL_SetRenderDrawColor(r_, engine::bars.r, engine::bars.g, engine::bars.b, 255);
    for (auto& b : bars)
        if (b.w > 0 && b.h > 0) {
            if (direct_)
                pixels::fill(window_, b, pixels::Paint{engine::bars.r, engine::bars.g, engine::bars.b, 255});
            else
                SDL_RenderFillRect(r_, &b);
        }
}

bool Renderer::reach_surface() {
    SDL_Window* w = SDL_RenderGetWindow(r_);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00ff0000 ||
        s->format->Gmask != 0x0000ff00 || s->format->Bmask != 0x000000ff || s->pitch % 4 != 0)
        return false;
    // What SDL still has queued lands first.
    SDL_RenderFlush(r_);
    window_ = pixels::Target{static_cast<Uint32*>(s->pixels), s->pitch / 4, 0, 0, SDL_Rect{0, 0, s->w, s->h}};
    target_ = window_;
    return true;
}

void Renderer::compose(const SDL_Rect& area) {
    // A band of 128 KB stays in the cache while it is drawn.
    constexpr int band_bytes = 128 * 1024;
    int rows = std::clamp(band_bytes / (4 * std::max(1, area.w)), 8, std::max(8, area.h));
    band_.resize(static_cast<std::size_t>(area.w) * rows);
    const pixels::Paint paper{engine::background.r, engine::background.g, engine::background.b, 255};
    SDL_Rect covered = cover();
    for (int y = area.y; y < area.y + area.h; y += rows) {
        SDL_Rect b{area.x, y, area.w, std::min(rows, area.y + area.h - y)};
        target_ = pixels::Target{band_.data(), area.w, area.x, y, b};
        clip_ = b;
        // The paper, but not where a picture will cover it anyway.
        SDL_Rect c;
        if (!SDL_IntersectRect(&b, &covered, &c)) c = SDL_Rect{b.x, b.y, 0, b.h};
        for (const SDL_Rect& part :
             {SDL_Rect{b.x, b.y, c.x - b.x, b.h}, SDL_Rect{c.x + c.w, b.y, b.x + b.w - c.x - c.w, b.h},
              SDL_Rect{c.x, b.y, c.w, c.y - b.y}, SDL_Rect{c.x, c.y + c.h, c.w, b.y + b.h - c.y - c.h}})
            if (part.w > 0 && part.h > 0) pixels::fill(target_, part, paper);
        for (std::size_t i = 0; i < current_.size(); ++i)
            if (SDL_HasIntersection(&boxes_[i], &b)) draw_op(current_[i]);
        pixels::stream(window_, band_.data(), area.w, b);
    }
    target_ = window_;
}

void Renderer::begin_frame() {
    take_finished();
    pending_ = false;
    raster_ticks_ = 0;
    rastered_ = 0;
    blend_ = SDL_BLENDMODE_INVALID;
}

void Renderer::end_frame() {
    if (pending_ || (stand_ins_.empty() && text_stand_ins_.empty())) return;
    // The frame needed no stand-in: they have served. What they held goes back to the system, not only to the
    // allocator: the program should be as small after many sizes as before.
    drop(stand_ins_);
    drop(text_stand_ins_);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Renderer::clear() {
    begin_frame();
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_Rect s = screen_rect();
    if (options_.reference) {
        SDL_SetRenderDrawColor(r_, engine::bars.r, engine::bars.g, engine::bars.b, 255);
        SDL_RenderClear(r_);
        blend(SDL_BLENDMODE_BLEND);
    } else {
        // Every pixel is written once: the screen's paper, and the bars only when they may have been lost (the
        // software renderer keeps its pixels from frame to frame; the others swap buffers).
        blend(SDL_BLENDMODE_NONE);
        if (bars_due_ || !keeps_pixels_) bars();
        bars_due_ = false;
    }
    SDL_SetRenderDrawColor(r_, engine::background.r, engine::background.g, engine::background.b, 255);
    SDL_RenderFillRect(r_, &s);
    // Nothing drawn spills onto the bars.
    SDL_RenderSetClipRect(r_, &s);
    clip_ = s;
}

void Renderer::letterbox() {
    SDL_RenderSetClipRect(r_, nullptr);
    if (options_.reference) {
        blend(SDL_BLENDMODE_BLEND);
        bars();
    }
    end_frame();
}

void Renderer::draw(const std::vector<engine::DrawOp>& ops, const engine::View& view) {
    for (const auto& op : ops) {
        if (view.x == 0 && view.y == 0) {
            draw_op(op);
            continue;
        }
        engine::DrawOp shifted = op;
        shifted.x1 -= view.x, shifted.y1 -= view.y;
        if (op.type == engine::DrawOp::Type::line) shifted.x2 -= view.x, shifted.y2 -= view.y;
        draw_op(shifted);
    }
}

void Renderer::draw_op(const engine::DrawOp& op) {
    const engine::View none;
    switch (op.type) {
    case engine::DrawOp::Type::sprite:
        draw_sprite(op, none);
        break;
    case engine::DrawOp::Type::text:
        draw_text(op, none);
        break;
    case engine::DrawOp::Type::line:
        draw_line(op.x1, op.y1, op.x2, op.y2, op.width, op.colour);
        break;
    case engine::DrawOp::Type::point: {
        float s = static_cast<float>(std::max(1.0, scale_));
        SDL_FRect rect{static_cast<float>(px(op.x1)), static_cast<float>(py(op.y1)), s, s};
        if (direct_) {
            pixels::fill(target_, pixels::whole(rect), pixels::Paint{op.colour.r, op.colour.g, op.colour.b, 255});
            break;
        }
        blend(options_.reference ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, op.colour.r, op.colour.g, op.colour.b, 255);
        SDL_RenderFillRectF(r_, &rect);
        break;
    }
    case engine::DrawOp::Type::rect:
        round_rect(op.x1, op.y1, op.x2, op.y2, op.width, op.colour,
                   static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5));
        break;
    }
}

SDL_Rect Renderer::cover() const {
    SDL_Rect best{0, 0, 0, 0};
    for (const auto& op : current_) {
        if (op.type != engine::DrawOp::Type::sprite || op.alpha < 1 || op.angle != 0 || op.xscale != 1 ||
            op.yscale != 1 || !(op.colour == engine::white) || !covering_.count(op.name))
            continue;
        // Where draw_sprite puts its raster.
        engine::Size size = pictures_.size(op.name);
        int w = std::max(1, static_cast<int>(std::lround(size.w * scale_)));
        int h = std::max(1, static_cast<int>(std::lround(size.h * scale_)));
        auto it = rasters_.find(RasterKey{op.name, w, h});
        if (it == rasters_.end() || it->second.cover.w == 0) continue;
        // SDL_image keeps the picture's aspect: the raster may be a pixel narrower or lower than asked for.
        const Raster& p = it->second;
        SDL_Rect r{static_cast<int>(std::floor(px(op.x1) - p.w / 2.0)) + p.cover.x,
                   static_cast<int>(std::floor(py(op.y1) - p.h / 2.0)) + p.cover.y, p.cover.w, p.cover.h};
        if (static_cast<long long>(r.w) * r.h > static_cast<long long>(best.w) * best.h) best = r;
    }
    return best;
}

SDL_Rect Renderer::box(const engine::DrawOp& op) {
    constexpr int margin = 3;
    auto rect = [&](double x0, double y0, double x1, double y1) {
        int l = static_cast<int>(std::floor(x0)) - margin, t = static_cast<int>(std::floor(y0)) - margin;
        int r = static_cast<int>(std::ceil(x1)) + margin, b = static_cast<int>(std::ceil(y1)) + margin;
        return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
    };
    switch (op.type) {
    case engine::DrawOp::Type::sprite: {
        engine::Size size = pictures_.size(op.name);
        double w = size.w * std::abs(op.xscale) * scale_ + 2, h = size.h * std::abs(op.yscale) * scale_ + 2;
        if (op.angle != 0) w = h = std::hypot(w, h);
        if (pictures_.broken(op.name)) w = std::max(w, text_width(op.name, engine::Font::label) * scale_ + 2);
        double cx = px(op.x1), cy = py(op.y1);
        return rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    }
    case engine::DrawOp::Type::text: {
        TTF_Font* f = font(op.font);
        if (!f) return SDL_Rect{0, 0, 0, 0};
        double widest = 0;
        int lines = 0;
        for (std::size_t start = 0; start <= op.name.size(); ++lines) {
            std::size_t nl = op.name.find('\n', start);
            std::string line = op.name.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            int w = 0, h = 0;
            if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
            widest = std::max(widest, static_cast<double>(w));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        double x = px(op.x1), y = py(op.y1);
        if (op.align == engine::Align::centre) x -= widest / 2;
        if (op.align == engine::Align::right) x -= widest;
        return rect(x - 1, y - 1, x + widest + 1, y + lines * TTF_FontLineSkip(f) + TTF_FontHeight(f));
    }
    case engine::DrawOp::Type::line: {
        double reach = std::max(0.5, (op.width * scale_ - 1) / 2) + 2;
        double ax = px(op.x1), ay = py(op.y1), bx = px(op.x2), by = py(op.y2);
        return rect(std::min(ax, bx) - reach, std::min(ay, by) - reach, std::max(ax, bx) + reach,
                    std::max(ay, by) + reach);
    }
    case engine::DrawOp::Type::point:
        return rect(px(op.x1), py(op.y1), px(op.x1) + std::max(1.0, scale_), py(op.y1) + std::max(1.0, scale_));
    case engine::DrawOp::Type::rect:
        return rect(px(op.x1), py(op.y1), px(op.x1 + op.x2), py(op.y1 + op.y2));
    }
    return SDL_Rect{0, 0, pw_, ph_};
}

void Renderer::frame(const std::vector<engine::DrawOp>& ops, const engine::View& view,
                     const std::vector<engine::DrawOp>& overlay) {
    current_.clear();
    current_.reserve(ops.size() + overlay.size());
    for (const auto& op : ops) {
        current_.push_back(op);
        auto& o = current_.back();
        o.x1 -= view.x, o.y1 -= view.y;
        if (o.type == engine::DrawOp::Type::line) o.x2 -= view.x, o.y2 -= view.y;
    }
    current_.insert(current_.end(), overlay.begin(), overlay.end());
    SDL_Rect screen = screen_rect();
    long long screen_area = static_cast<long long>(screen.w) * screen.h;
    if (direct_ && !reach_surface()) {
        // No memory for the window's pixels: nothing can be drawn, and the next frame starts afresh.
        valid_ = false;
        return;
    }
    bool tracked = keeps_pixels_ && !options_.reference && !options_.whole_frames;
    bool whole = !tracked || !valid_ || pending_ || bars_due_ || current_.size() != last_.size();
    std::vector<SDL_Rect> damage;
    bool boxed = tracked || direct_;
    boxes_.resize(boxed ? current_.size() : 0);
    if (tracked && !whole) {
        for (std::size_t i = 0; i < current_.size(); ++i) {
            if (current_[i] == last_[i]) {
                boxes_[i] = last_boxes_[i];
                continue;
            }
            boxes_[i] = box(current_[i]);
            for (const SDL_Rect& r : {last_boxes_[i], boxes_[i]}) {
                SDL_Rect c;
                if (SDL_IntersectRect(&r, &screen, &c)) damage.push_back(c);
            }
        }
        // Overlapping places become one; many or large ones, the whole screen.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < damage.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < damage.size() && !merged; ++j)
                    if (SDL_HasIntersection(&damage[i], &damage[j])) {
                        SDL_UnionRect(&damage[i], &damage[j], &damage[i]);
                        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    }
        }
        long long area = 0;
        for (auto& r : damage) area += static_cast<long long>(r.w) * r.h;
        whole = damage.size() > 32 || area * 2 > screen_area;
    } else if (boxed) {
        // A box is worked out again only for what changed (a text's box asks the font).
        for (std::size_t i = 0; i < current_.size(); ++i)
            boxes_[i] = boxes_valid_ && i < last_.size() && current_[i] == last_[i] ? last_boxes_[i] : box(current_[i]);
    }
    boxes_valid_ = boxed;
    if (direct_) {
        begin_frame();
        if (whole && bars_due_) bars();
        bars_due_ = false;
        redrawn_ = 0;
        if (whole) damage.assign(1, screen);
        for (const SDL_Rect& r : damage) {
            compose(r);
            redrawn_ += static_cast<long long>(r.w) * r.h;
        }
        pixels::streamed();
        clip_ = screen;
    } else if (whole) {
        clear();
        for (const auto& op : current_) draw_op(op);
        letterbox();
        redrawn_ = screen_area;
    } else {
        redrawn_ = 0;
        begin_frame();
        for (const SDL_Rect& r : damage) {
            clip_ = r;
            SDL_RenderSetClipRect(r_, &r);
            blend(SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, engine::background.r, engine::background.g, engine::background.b, 255);
            SDL_RenderFillRect(r_, &r);
            for (std::size_t i = 0; i < current_.size(); ++i)
                if (SDL_HasIntersection(&boxes_[i], &r)) draw_op(current_[i]);
            redrawn_ += static_cast<long long>(r.w) * r.h;
        }
        clip_ = screen;
        SDL_RenderSetClipRect(r_, nullptr);
    }
    end_frame();
    last_.swap(current_);
    last_boxes_.swap(boxes_);
    // Stand-ins are drawn over again whole, sharp, as soon as they can be.
    valid_ = tracked && !pending_;
}

void Renderer::draw_sprite(const engine::DrawOp& op, const engine::View& v) {
    engine::Size size = pictures_.size(op.name);
    double lw = size.w * std::abs(op.xscale), lh = size.h * std::abs(op.yscale);
    int w = std::max(1, static_cast<int>(std::lround(lw * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(lh * scale_)));
    double cx = px(op.x1 - v.x), cy = py(op.y1 - v.y);
    // Off-screen pictures (palette items parked above the screen) cost nothing, not even their raster.
    if (cx + w < 0 || cy + h < 0 || cx - w > pw_ || cy - h > ph_) return;
    bool stand_in = false;
    Raster* p = picture(op.name, w, h, lw, lh, stand_in);
    if (!p) {
        draw_placeholder(op, v, lw, lh);
        return;
    }
    Uint8 alpha = static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5);
    int flip = (op.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (op.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    double dw = lw * scale_, dh = lh * scale_;
    if (op.angle == 0 && flip == 0) {
        if (stand_in)
            blit(*p, cx - dw / 2, cy - dh / 2, dw, dh, alpha, op.colour);
        else
            blit(*p, cx - p->w / 2.0, cy - p->h / 2.0, p->w, p->h, alpha, op.colour);
        return;
    }
    if (direct_) {
        // The engine counts angles counter-clockwise, the screen clockwise.
        pixels::transformed(target_, image(*p), cx, cy, dw, dh, -op.angle, op.xscale < 0, op.yscale < 0,
                            pixels::Paint{op.colour.r, op.colour.g, op.colour.b, alpha});
        return;
    }
    // Turned or mirrored: the whole picture in one texture, made when first needed.
    if (!p->whole) {
        const std::string& text = svg(op.name);
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, p->w, p->h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            draw_placeholder(op, v, lw, lh);
            return;
        }
        p->whole = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        if (!p->whole) throw std::runtime_error("cannot make texture of " + op.name + ": " + SDL_GetError());
        SDL_SetTextureBlendMode(p->whole, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureAlphaMod(p->whole, alpha);
    SDL_SetTextureColorMod(p->whole, op.colour.r, op.colour.g, op.colour.b);
    SDL_FRect dst{static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2), static_cast<float>(dw),
                  static_cast<float>(dh)};
    // The engine counts angles counter-clockwise, SDL clockwise.
    SDL_RenderCopyExF(r_, p->whole, nullptr, &dst, -op.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Where a broken picture would stand: its box, outlined, with its name, so that the learner sees what is missing
// and the screen stays usable.
void Renderer::draw_placeholder(const engine::DrawOp& op, const engine::View& v, double lw, double lh) {
    if (op.alpha <= 0) return;
    double x = op.x1 - v.x - lw / 2, y = op.y1 - v.y - lh / 2;
    double t = 2; // the outline's width
    fill_rect(x, y, lw, lh, engine::paper);
    fill_rect(x, y, lw, t, engine::ink);
    fill_rect(x, y + lh - t, lw, t, engine::ink);
    fill_rect(x, y, t, lh, engine::ink);
    fill_rect(x + lw - t, y, t, lh, engine::ink);
    // The name, broken after its underscores where the box is too narrow for it.
    std::string lines, line;
    for (std::size_t start = 0; start < op.name.size();) {
        std::size_t end = op.name.find('_', start);
        end = end == std::string::npos ? op.name.size() : end + 1;
        std::string piece = op.name.substr(start, end - start);
        if (!line.empty() && text_width(line + piece, engine::Font::label) > lw - 2 * t - 4) {
            lines += line + "\n";
            line.clear();
        }
        line += piece;
        start = end;
    }
    lines += line;
    // At the top of the box: the labels elements draw over their pictures mostly stand lower.
    text(op.x1 - v.x, y + t + 4, lines, engine::Font::label, engine::Align::centre, engine::ink);
}

void Renderer::text(double x, double y, const std::string& s, engine::Font f, engine::Align a, engine::Colour c) {
    engine::Canvas one;
    one.text(x, y, s, {c, f, a});
    draw_text(one.ops().front(), engine::View{});
}

void Renderer::draw_text(const engine::DrawOp& op, const engine::View& v) {
    TTF_Font* f = font(op.font);
    if (!f) return;
    double y = op.y1 - v.y;
    std::uint32_t colour = (std::uint32_t(op.colour.r) << 16) | (op.colour.g << 8) | op.colour.b;
    std::size_t start = 0;
    while (start <= op.name.size()) {
        std::size_t nl = op.name.find('\n', start);
        std::string line = op.name.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) {
            Raster* p = nullptr;
            double w = 0, h = 0;
            TextKey key{line, static_cast<int>(op.font), TTF_FontHeight(f), colour};
            if (auto it = texts_.find(key); it != texts_.end()) {
                p = &it->second;
                w = p->w, h = p->h;
            } else if (!text_stand_ins_.empty() && may_use_stand_in()) {
                if (auto old = text_stand_ins_.find(TextKey{line, key.font, 0, colour}); old != text_stand_ins_.end()) {
                    p = &old->second;
                    w = p->w * scale_ / p->scale, h = p->h * scale_ / p->scale;
                    pending_ = true;
                }
            }
            if (!p) {
                if (texts_.size() > max_cached_texts) drop(texts_);
                Uint64 started = SDL_GetPerformanceCounter();
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{op.colour.r, op.colour.g, op.colour.b, 255});
                if (!s) return;
                p = &texts_.emplace(key, make_raster(s, "text")).first->second;
                raster_ticks_ += SDL_GetPerformanceCounter() - started;
                ++rastered_;
                w = p->w, h = p->h;
            }
            double x = px(op.x1 - v.x);
            if (op.align == engine::Align::centre) x -= w / 2.0;
            if (op.align == engine::Align::right) x -= w;
            blit(*p, std::round(x), std::round(py(y)), w, h, 255, engine::white);
        }
        y += TTF_FontLineSkip(f) / scale_;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

double Renderer::text_width(const std::string& s, engine::Font f) {
    int w = 0, h = 0;
    if (TTF_Font* font_ = font(f)) TTF_SizeUTF8(font_, s.c_str(), &w, &h);
    return w / scale_;
}

double Renderer::line_height(engine::Font f) {
    TTF_Font* font_ = font(f);
    return font_ ? TTF_FontLineSkip(font_) / scale_ : 20;
}

// A smooth line: a solid quad with one-pixel strips on both sides fading to transparent, as six triangles. SDL's
// software renderer blends each triangle through a surface the size of its bounding box, so a slanted line costs
// the square of its length. The fast path finds the same pixels with the same alpha as SDL's triangle rasteriser
// (corners snapped to whole pixels, pixel centres sampled, the top-left rule), row by row in time linear in the
// line's length, and draws the opaque ones as spans and the rest as points grouped by alpha.
void Renderer::draw_line(double x1, double y1, double x2, double y2, double width, engine::Colour c) {
    double ax = px(x1), ay = py(y1), bx = px(x2), by = py(y2);
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    if (len < 1e-9) return;
    double nx = -dy / len, ny = dx / len;
    double core = std::max(0.5, (width * scale_ - 1) / 2), edge = core + 1;
    SDL_Color solid{c.r, c.g, c.b, 255}, clear{c.r, c.g, c.b, 0};
    auto v = [](double x, double y, SDL_Color col) {
        return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)}, col, {0, 0}};
    };
    SDL_Vertex vs[8] = {v(ax + nx * edge, ay + ny * edge, clear), v(ax + nx * core, ay + ny * core, solid),
                        v(ax - nx * core, ay - ny * core, solid), v(ax - nx * edge, ay - ny * edge, clear),
                        v(bx + nx * edge, by + ny * edge, clear), v(bx + nx * core, by + ny * core, solid),
                        v(bx - nx * core, by - ny * core, solid), v(bx - nx * edge, by - ny * edge, clear)};
    static const int idx[18] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6};
    if (options_.reference) {
        blend(SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, nullptr, vs, 8, idx, 18);
        return;
    }
    struct Fixed {
        std::int64_t x, y;
        Uint8 a;
    };
    // Corners in SDL's fixed point: truncated to whole pixels, then doubled, so that pixel centres are odd.
    Fixed fx[8];
    for (int i = 0; i < 8; ++i)
        fx[i] = Fixed{static_cast<std::int64_t>(static_cast<int>(vs[i].position.x)) * 2,
                      static_cast<std::int64_t>(static_cast<int>(vs[i].position.y)) * 2, vs[i].color.a};
    auto cross = [](const Fixed& a, const Fixed& b, std::int64_t x, std::int64_t y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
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
    SDL_Rect clip = clip_;
    spans_.clear();
    for (auto& level : fringe_) level.clear();
    for (int t = 0; t < 18; t += 3) {
        const Fixed &d0 = fx[idx[t]], &d1 = fx[idx[t + 1]], &d2 = fx[idx[t + 2]];
        std::int64_t area = cross(d0, d1, d2.x, d2.y);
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
        std::int64_t sx0 = (d1.y - d2.y) * 2, sx1 = (d2.y - d0.y) * 2, sx2 = (d0.y - d1.y) * 2;
        std::int64_t sy0 = (d2.x - d1.x) * 2, sy1 = (d0.x - d2.x) * 2, sy2 = (d1.x - d0.x) * 2;
        std::int64_t px0 = rx0 * 2 + 1, py0 = ry0 * 2 + 1;
        std::int64_t w0r = cross(d1, d2, px0, py0), w1r = cross(d2, d0, px0, py0), w2r = cross(d0, d1, px0, py0);
        if (!clockwise) {
            sx0 = -sx0, sx1 = -sx1, sx2 = -sx2, sy0 = -sy0, sy1 = -sy1, sy2 = -sy2;
            w0r = -w0r, w1r = -w1r, w2r = -w2r;
        }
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
                    spans_.push_back(SDL_FRect{static_cast<float>(rx0 + lo), static_cast<float>(y),
                                               static_cast<float>(hi - lo + 1), 1});
                continue;
            }
            for (std::int64_t x = lo; x <= hi; ++x) {
                std::int64_t w0 = w0r + sx0 * x, w1 = w1r + sx1 * x, w2 = w2r + sx2 * x;
                int a = static_cast<int>((w0 * d0.a + w1 * d1.a + w2 * d2.a) / area);
                int level = (a * (fringe_levels - 1) + 127) / 255;
                if (level >= fringe_levels - 1)
                    spans_.push_back(SDL_FRect{static_cast<float>(rx0 + x), static_cast<float>(y), 1, 1});
                else if (level > 0)
                    fringe_[level].push_back(SDL_Point{static_cast<int>(rx0 + x), static_cast<int>(y)});
            }
        }
    }
    if (direct_) {
        for (const SDL_FRect& span : spans_)
            pixels::fill(target_, pixels::whole(span), pixels::Paint{c.r, c.g, c.b, 255});
        for (int level = 1; level < fringe_levels - 1; ++level)
            pixels::points(
                target_, fringe_[level].data(), static_cast<int>(fringe_[level].size()),
                pixels::Paint{c.r, c.g, c.b,
                              static_cast<Uint8>((level * 255 + (fringe_levels - 1) / 2) / (fringe_levels - 1))});
        return;
    }
    if (!spans_.empty()) {
        blend(SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_RenderFillRectsF(r_, spans_.data(), static_cast<int>(spans_.size()));
    }
    blend(SDL_BLENDMODE_BLEND);
    for (int level = 1; level < fringe_levels - 1; ++level) {
        auto& points = fringe_[level];
        if (points.empty()) continue;
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b,
                               static_cast<Uint8>((level * 255 + (fringe_levels - 1) / 2) / (fringe_levels - 1)));
        SDL_RenderDrawPoints(r_, points.data(), static_cast<int>(points.size()));
    }
}

void Renderer::fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha) {
    SDL_FRect rect{static_cast<float>(px(x)), static_cast<float>(py(y)), static_cast<float>(w * scale_),
                   static_cast<float>(h * scale_)};
    if (direct_) {
        pixels::fill(target_, pixels::whole(rect), pixels::Paint{c.r, c.g, c.b, alpha});
        return;
    }
    blend(alpha == 255 && !options_.reference ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha);
    SDL_RenderFillRectF(r_, &rect);
}

void Renderer::round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha) {
    // Filled with horizontal spans: cheap, and smooth enough at this size.
    blend(alpha == 255 && !options_.reference ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha);
    double top = py(y), bottom = py(y + h), left = px(x), right = px(x + w), rad = radius * scale_;
    std::vector<SDL_FRect> spans;
    for (double yy = std::floor(top); yy < bottom; yy += 1) {
        double inset = 0;
        double dy = yy + 0.5 < top + rad      ? top + rad - (yy + 0.5)
                    : yy + 0.5 > bottom - rad ? (yy + 0.5) - (bottom - rad)
                                              : 0;
        if (dy > 0) inset = rad - std::sqrt(std::max(0.0, rad * rad - dy * dy));
        spans.push_back(SDL_FRect{static_cast<float>(left + inset), static_cast<float>(yy),
                                  static_cast<float>(right - left - 2 * inset), 1});
    }
    if (direct_) {
        for (const SDL_FRect& span : spans)
            pixels::fill(target_, pixels::whole(span), pixels::Paint{c.r, c.g, c.b, alpha});
        return;
    }
    SDL_RenderFillRectsF(r_, spans.data(), static_cast<int>(spans.size()));
}

} // namespace platform::sdl
