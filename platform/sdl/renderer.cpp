#include "platform/sdl/renderer.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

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
// How long a frame waits for the pictures it lacks (a new screen's), made side by side on the raster threads; what is
// not made by then is drawn a frame or two later.
constexpr double ahead_wait_ms = 12;
// A frame that has spent this long making rasters leaves the texts it still lacks to the next.
constexpr double text_budget_ms = 10;

pixels::Paint paint(engine::Colour c, Uint8 alpha = 255) { return pixels::Paint{c.r, c.g, c.b, alpha}; }

std::size_t op_hash(const engine::DrawOp& op) {
    std::size_t h = std::hash<std::string>{}(op.name);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (double d : {op.x1, op.y1, op.x2, op.y2, op.alpha, op.angle, op.xscale, op.yscale, op.width})
        mix(std::hash<double>{}(d));
    mix((static_cast<std::size_t>(op.type) << 24) ^ (static_cast<std::size_t>(op.font) << 16) ^
        (static_cast<std::size_t>(op.align) << 8));
    mix((std::size_t(op.colour.r) << 16) | (std::size_t(op.colour.g) << 8) | op.colour.b);
    return h;
}

} // namespace

void kept_ops(const std::vector<engine::DrawOp>& a, const std::vector<engine::DrawOp>& b, std::vector<int>& kept) {
    kept.assign(b.size(), -1);
    std::size_t lo = 0, hi_a = a.size(), hi_b = b.size();
    while (lo < hi_a && lo < hi_b && a[lo] == b[lo]) {
        kept[lo] = static_cast<int>(lo);
        ++lo;
    }
    while (hi_a > lo && hi_b > lo && a[hi_a - 1] == b[hi_b - 1]) {
        --hi_a, --hi_b;
        kept[hi_b] = static_cast<int>(hi_a);
    }
    if (lo == hi_a || lo == hi_b) return;
    // Between them, the operations that stand once in each list are paired; of those pairs, the longest run in the
    // same order in both is kept, and from each kept pair its equal neighbours.
    struct Seen {
        int in_a = 0, in_b = 0;
        std::size_t at_a = 0, at_b = 0;
    };
    std::unordered_map<std::size_t, Seen> seen;
    seen.reserve((hi_a - lo) + (hi_b - lo));
    std::vector<std::size_t> hash_a(hi_a - lo);
    for (std::size_t i = lo; i < hi_a; ++i) {
        Seen& s = seen[hash_a[i - lo] = op_hash(a[i])];
        ++s.in_a;
        s.at_a = i;
    }
    for (std::size_t j = lo; j < hi_b; ++j) {
        Seen& s = seen[op_hash(b[j])];
        ++s.in_b;
        s.at_b = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs; // (in a, in b), in a's order
    for (std::size_t i = lo; i < hi_a; ++i) {
        const Seen& s = seen[hash_a[i - lo]];
        if (s.in_a == 1 && s.in_b == 1 && a[i] == b[s.at_b]) pairs.emplace_back(i, s.at_b);
    }
    // The longest run of pairs rising in b too (patience sorting).
    std::vector<std::size_t> tails, before(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        auto at = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                   [&](std::size_t t, std::size_t j) { return pairs[t].second < j; });
        before[k] = at == tails.begin() ? pairs.size() : *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    std::vector<std::pair<std::size_t, std::size_t>> run;
    for (std::size_t k = tails.empty() ? pairs.size() : tails.back(); k < pairs.size(); k = before[k])
        run.push_back(pairs[k]);
    std::reverse(run.begin(), run.end());
    // Each kept pair grows over its equal neighbours up to the last kept ones.
    std::size_t done_a = lo, done_b = lo;
    for (std::size_t r = 0; r <= run.size(); ++r) {
        std::size_t end_a = r < run.size() ? run[r].first : hi_a, end_b = r < run.size() ? run[r].second : hi_b;
        std::size_t i = done_a, j = done_b;
        while (i < end_a && j < end_b && a[i] == b[j]) kept[j++] = static_cast<int>(i++);
        std::size_t ti = end_a, tj = end_b;
        while (ti > i && tj > j && a[ti - 1] == b[tj - 1]) {
            --ti, --tj;
            kept[tj] = static_cast<int>(ti);
        }
        if (r == run.size()) break;
        kept[end_b] = static_cast<int>(end_a);
        done_a = end_a + 1;
        done_b = end_b + 1;
    }
}

class Renderer::Worker {
public:
    struct Job {
        RasterKey key;
        const std::string* svg; // an entry of svgs_, which are never removed
        int generation;
        SDL_Point logical; // the drawn size it is for, in thousandths of the picture's own
        double scale;
        bool keep; // made even once its scale has passed: nothing stands in for it
    };
    struct Done {
        RasterKey key;
        int generation;
        SDL_Surface* surface; // nullptr when the picture could not be rastered, or was not, or is made already
        Raster raster;        // made here when the painter allows it
        bool made;
        std::string error;
        bool skipped; // asked for at a scale that has passed
        SDL_Point logical;
        double scale;
    };

    // make: the painter's raster of a surface, where it may be made on these threads; else empty.
    Worker(std::function<Raster(SDL_Surface*)> make, int threads) : make_(std::move(make)) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        for (auto& d : done_) SDL_FreeSurface(d.surface);
    }
    // Until something is done, or ms have passed.
    void wait(double ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait_for(lock, std::chrono::microseconds(static_cast<long long>(ms * 1000)),
                           [this] { return !done_.empty(); });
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
            Done done{job.key,     job.generation, nullptr, {}, false, {}, job.generation != generation_ && !job.keep,
                      job.logical, job.scale};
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
                if (done.surface && make_) {
                    try {
                        done.raster = make_(done.surface);
                        done.made = true;
                    } catch (const std::exception& ex) {
                        done.error = ex.what();
                    }
                    done.surface = nullptr;
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.push_back(std::move(done));
            }
            finished_.notify_all();
        }
    }

    std::function<Raster(SDL_Surface*)> make_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    std::atomic<int> generation_{0};
    bool stop_ = false;
    std::vector<std::thread> threads_; // last: they start once the rest is made
};

void Renderer::take_finished() {
    if (!worker_) return;
    for (auto& d : worker_->take()) {
        const std::string& name = std::get<0>(d.key);
        if (d.generation == generation_) requested_.erase(d.key);
        RasterKey logical{name, d.logical.x, d.logical.y};
        if (!d.skipped && d.generation != generation_ && (d.surface || d.made) && !stand_ins_.count(logical)) {
            // Of a size that has passed, and the only one there is of it: it stands in until the present size's.
            Raster& p = stand_ins_[logical] =
                d.made ? std::move(d.raster) : make_raster(d.surface, pictures_.path(name).string());
            p.logical = d.logical;
            p.scale = d.scale;
        } else if (d.skipped || d.generation != generation_) {
            SDL_FreeSurface(d.surface);
        } else if (!d.surface && !d.made) {
            pictures_.report_broken(name, "cannot render picture " + pictures_.path(name).string() + ": " + d.error);
        } else {
            Raster& p = rasters_[d.key] =
                d.made ? std::move(d.raster) : make_raster(d.surface, pictures_.path(name).string());
            p.logical = d.logical;
            if (p.cover.w > 0) covering_.insert(name);
        }
    }
}

Renderer::Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir, Options options)
    : r_(r), pictures_(pictures), font_dir_(std::move(font_dir)), options_(options),
      painter_(make_painter(r, options.reference, !options.sdl_painter)) {
#ifdef __GLIBC__
    // Pixels are allocated on the raster thread and freed here: left to itself, the allocator keeps such blocks in
    // the thread's arena after they are freed. Large blocks of their own go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // That fixes the trim threshold too (at 128 KB): a frame that rasters new texts (readings that change) would give
    // the top of the heap back and fault it in again every frame. What stand-ins held is given back by malloc_trim.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    for (auto f : {engine::Font::fnt_input, engine::Font::resistor_font})
        if (!font(f))
            throw std::runtime_error(
                !font_problem_.empty() ? font_problem_ : "cannot open font " + (font_dir_ / face(f).file).string());
}

Renderer::~Renderer() {
    worker_.reset();
    // The textures go before the SDL renderer that made them.
    rasters_.clear();
    stand_ins_.clear();
    texts_.clear();
    text_stand_ins_.clear();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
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
        p.scale = scale_;
        stand_ins_[RasterKey{std::get<0>(k), p.logical.x, p.logical.y}] = std::move(p);
    }
    rasters_.clear();
    for (auto& [k, p] : texts_) {
        TextKey any_size = k;
        any_size.size = 0;
        p.scale = scale_;
        text_stand_ins_[any_size] = std::move(p);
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
        std::string bytes, why;
        engine::FileRead r = engine::read_regular_file(font_dir_ / file, engine::max_asset_bytes, bytes, why);
        // Missing is said as before; the rest says what is wrong with the file that is there.
        if (r == engine::FileRead::unreadable)
            font_problem_ = "cannot open font " + (font_dir_ / file).string() + ": unreadable, " + why;
        else if (r != engine::FileRead::ok && r != engine::FileRead::missing)
            font_problem_ = "cannot open font " + (font_dir_ / file).string() + ": " + why;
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
    std::string text, why;
    std::filesystem::path file = pictures_.path(name);
    engine::FileRead r = engine::read_regular_file(file, engine::max_asset_bytes, text, why);
    if (r != engine::FileRead::ok) pictures_.report_broken(name, engine::file_problem(r, "picture", file, why));
    return svgs_.emplace(name, std::move(text)).first->second;
}

Raster Renderer::make_raster(SDL_Surface* loaded, const std::string& what) {
    SDL_Surface* s = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!s) throw std::runtime_error("cannot convert " + what + ": " + SDL_GetError());
    try {
        return painter_->raster(s);
    } catch (const std::exception& ex) {
        throw std::runtime_error(what + ": " + ex.what());
    }
}

bool Renderer::settling() const { return resized_at_ != 0 && SDL_GetTicks64() - resized_at_ < settle_ms; }

bool Renderer::may_use_stand_in() {
    if (options_.rasters == Rasters::complete) return false;
    if (settling()) return true;
    return rastered_ > 0 && raster_ticks_ * 1000.0 / SDL_GetPerformanceFrequency() > raster_budget_ms;
}

SDL_Point Renderer::logical_size(const std::string& name, double lw, double lh) {
    engine::Size size = pictures_.size(name);
    return SDL_Point{static_cast<int>(std::lround(lw * 1000 / size.w)),
                     static_cast<int>(std::lround(lh * 1000 / size.h))};
}

void Renderer::ask(const RasterKey& key, SDL_Point logical, bool keep) {
    const std::string& text = svg(std::get<0>(key));
    if (pictures_.broken(std::get<0>(key)) || requested_.count(key)) return;
    if (!worker_) {
        std::function<Raster(SDL_Surface*)> make;
        if (painter_->rasters_anywhere()) make = [this](SDL_Surface* s) { return painter_->raster(s); };
        unsigned cores = std::thread::hardware_concurrency();
        worker_ = std::make_unique<Worker>(std::move(make), std::clamp(static_cast<int>(cores) - 1, 1, 4));
        worker_->set_generation(generation_);
    }
    requested_.insert(key);
    worker_->ask(Worker::Job{key, &text, generation_, logical, scale_, keep});
}

void Renderer::ask_ahead() {
    std::vector<RasterKey> wanted;
    for (const auto& op : current_) {
        if (op.type != engine::DrawOp::Type::sprite) continue;
        // As draw_sprite asks for it.
        engine::Size size = pictures_.size(op.name);
        double lw = size.w * std::abs(op.xscale), lh = size.h * std::abs(op.yscale);
        int w = std::max(1, static_cast<int>(std::lround(lw * scale_)));
        int h = std::max(1, static_cast<int>(std::lround(lh * scale_)));
        double cx = px(op.x1), cy = py(op.y1);
        if (cx + w < 0 || cy + h < 0 || cx - w > pw_ || cy - h > ph_) continue;
        RasterKey key{op.name, w, h};
        if (rasters_.count(key) || pictures_.broken(op.name)) continue;
        SDL_Point logical = logical_size(op.name, lw, lh);
        // One of another size stands in meanwhile: picture() asks for it, once the size has settled.
        if (options_.rasters == Rasters::progressive && stand_ins_.count(RasterKey{op.name, logical.x, logical.y}))
            continue;
        ask(key, logical, true);
        if (requested_.count(key)) wanted.push_back(key);
    }
    if (wanted.empty()) return;
    Uint64 started = SDL_GetPerformanceCounter();
    // Meanwhile this thread makes the texts.
    for (const auto& op : current_)
        if (op.type == engine::DrawOp::Type::text) draw_text(op, false);
    // The pictures are waited for a while; what is still missing then is drawn by a later frame.
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        take_finished();
        if (std::none_of(wanted.begin(), wanted.end(), [this](const RasterKey& k) { return requested_.count(k); }))
            break;
        double waited = (SDL_GetPerformanceCounter() - started) * 1000.0 / frequency;
        if (options_.rasters == Rasters::progressive && waited >= ahead_wait_ms) break;
        worker_->wait(options_.rasters == Rasters::progressive ? ahead_wait_ms - waited : 50);
    }
}

Raster* Renderer::picture(const std::string& name, int w, int h, double lw, double lh, bool& stand_in, bool& later) {
    auto key = std::make_tuple(name, w, h);
    if (auto it = rasters_.find(key); it != rasters_.end()) return &it->second;
    SDL_Point logical = logical_size(name, lw, lh);
    if (options_.rasters == Rasters::progressive && !stand_ins_.empty() && !pictures_.broken(name)) {
        if (auto it = stand_ins_.find(RasterKey{name, logical.x, logical.y}); it != stand_ins_.end()) {
            // While the size still moves, nothing is rastered; once it has settled, the threads raster it.
            if (!settling()) ask(key, logical, false);
            pending_ = stand_in = true;
            return &it->second;
        }
    }
    if (pictures_.broken(name)) return nullptr;
    if (requested_.count(key)) {
        // Still being made: a later frame draws it.
        pending_ = later = true;
        return nullptr;
    }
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
    made->logical = logical;
    if (made->cover.w > 0) covering_.insert(name);
    raster_ticks_ += SDL_GetPerformanceCounter() - started;
    ++rastered_;
    return made;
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
    painter_->unclip();
    for (auto& b : bars)
        if (b.w > 0 && b.h > 0)
            painter_->fill(SDL_FRect{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w),
                                     static_cast<float>(b.h)},
                           paint(engine::bars));
}

void Renderer::begin_frame() {
    take_finished();
    pending_ = false;
    raster_ticks_ = 0;
    rastered_ = 0;
}

void Renderer::end_frame() {
    if (pending_ || (stand_ins_.empty() && text_stand_ins_.empty())) return;
    // The frame needed no stand-in: they have served. What they held goes back to the system, not only to the
    // allocator: the program should be as small after many sizes as before.
    stand_ins_.clear();
    text_stand_ins_.clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Renderer::draw_op(const engine::DrawOp& op) {
    switch (op.type) {
    case engine::DrawOp::Type::sprite:
        draw_sprite(op);
        break;
    case engine::DrawOp::Type::text:
        draw_text(op);
        break;
    case engine::DrawOp::Type::line:
        draw_line(op.x1, op.y1, op.x2, op.y2, op.width, op.colour);
        break;
    case engine::DrawOp::Type::point:
        painter_->point(px(op.x1), py(op.y1), std::max(1.0, scale_), paint(op.colour));
        break;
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
            op.yscale != 1 || !covering_.count(op.name))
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
    if (!painter_->begin(pw_, ph_)) {
        // No memory for the window's pixels: nothing can be drawn, and the next frame starts afresh.
        valid_ = false;
        shown_.clear();
        return;
    }
    if (painter_->fresh()) valid_ = false;
    bool tracked = painter_->keeps_pixels() && !options_.whole_frames;
    bool whole = !tracked || !valid_ || pending_ || bars_due_;
    std::vector<SDL_Rect> damage;
    boxes_.resize(current_.size());
    // A place that no operation dropped or added touches is drawn by the same operations in the same order as
    // before: only the boxes of those dropped and added are drawn again.
    kept_ops(last_, current_, kept_);
    bool last_boxes = boxes_valid_ && last_boxes_.size() == last_.size();
    if (!whole) {
        std::vector<char> dropped(last_.size(), 1);
        // Past this many places apart (a new screen's), the rest is not worth merging: the whole screen is drawn.
        constexpr std::size_t most_places = 128;
        auto add = [&](const SDL_Rect& r) {
            SDL_Rect c;
            if (damage.size() > most_places || !SDL_IntersectRect(&r, &screen, &c)) return;
            // Overlapping places become one.
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t k = 0; k < damage.size(); ++k)
                    if (SDL_HasIntersection(&damage[k], &c)) {
                        SDL_UnionRect(&damage[k], &c, &c);
                        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(k));
                        merged = true;
                        break;
                    }
            }
            damage.push_back(c);
        };
        for (std::size_t j = 0; j < current_.size(); ++j) {
            if (kept_[j] >= 0) {
                dropped[static_cast<std::size_t>(kept_[j])] = 0;
                boxes_[j] = last_boxes_[static_cast<std::size_t>(kept_[j])];
                continue;
            }
            boxes_[j] = box(current_[j]);
            add(boxes_[j]);
        }
        for (std::size_t i = 0; i < last_.size(); ++i)
            if (dropped[i]) add(last_boxes_[i]);
        // Many or large places: the whole screen.
        long long area = 0;
        for (auto& r : damage) area += static_cast<long long>(r.w) * r.h;
        whole = damage.size() > 32 || area * 2 > screen_area;
    } else {
        // A box is worked out again only for what changed (a text's box asks the font).
        for (std::size_t j = 0; j < current_.size(); ++j)
            boxes_[j] =
                last_boxes && kept_[j] >= 0 ? last_boxes_[static_cast<std::size_t>(kept_[j])] : box(current_[j]);
    }
    boxes_valid_ = true;
    begin_frame();
    ask_ahead();
    if (whole) {
        // The bars only when they may have been lost: a target that keeps its pixels keeps them too.
        if (bars_due_ || !painter_->keeps_pixels()) bars();
        bars_due_ = false;
        damage.assign(1, screen);
    }
    redrawn_ = 0;
    SDL_Rect skip = cover();
    for (const SDL_Rect& r : damage) {
        painter_->area(r, skip, [this](const SDL_Rect& clip) {
            for (std::size_t i = 0; i < current_.size(); ++i)
                if (SDL_HasIntersection(&boxes_[i], &clip)) draw_op(current_[i]);
        });
        redrawn_ += static_cast<long long>(r.w) * r.h;
    }
    painter_->end();
    // What the screen is shown: only the places drawn again, unless that was all of it.
    if (whole)
        shown_.assign(1, SDL_Rect{0, 0, pw_, ph_});
    else
        shown_ = damage;
    end_frame();
    last_.swap(current_);
    last_boxes_.swap(boxes_);
    // Stand-ins are drawn over again whole, sharp, as soon as they can be.
    valid_ = tracked && !pending_;
}

void Renderer::present() { painter_->present(shown_); }

bool Renderer::show_again() {
    if (!painter_->keeps_pixels() || shown_.empty()) return false;
    painter_->present({SDL_Rect{0, 0, pw_, ph_}});
    return true;
}

void Renderer::draw_sprite(const engine::DrawOp& op) {
    engine::Size size = pictures_.size(op.name);
    double lw = size.w * std::abs(op.xscale), lh = size.h * std::abs(op.yscale);
    int w = std::max(1, static_cast<int>(std::lround(lw * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(lh * scale_)));
    double cx = px(op.x1), cy = py(op.y1);
    // Off-screen pictures (palette items parked above the screen) cost nothing, not even their raster.
    if (cx + w < 0 || cy + h < 0 || cx - w > pw_ || cy - h > ph_) return;
    bool stand_in = false, later = false;
    Raster* p = picture(op.name, w, h, lw, lh, stand_in, later);
    if (!p) {
        if (!later) draw_placeholder(op, lw, lh);
        return;
    }
    Uint8 alpha = static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5);
    bool turned = op.angle != 0 || op.xscale < 0 || op.yscale < 0;
    double dw = lw * scale_, dh = lh * scale_;
    // The engine counts angles counter-clockwise, the screen clockwise.
    Place at{cx - dw / 2, cy - dh / 2, dw, dh, -op.angle, op.xscale < 0, op.yscale < 0};
    // Upright at its own size: centred on whole pixels, as large as it was rastered.
    if (!turned && !stand_in)
        at = Place{cx - p->w / 2.0, cy - p->h / 2.0, static_cast<double>(p->w), static_cast<double>(p->h)};
    painter_->picture(*p, at, alpha);
}

// Where a broken picture would stand: its box, outlined, with its name, so that the learner sees what is missing
// and the screen stays usable.
void Renderer::draw_placeholder(const engine::DrawOp& op, double lw, double lh) {
    if (op.alpha <= 0) return;
    double x = op.x1 - lw / 2, y = op.y1 - lh / 2;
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
    text(op.x1, y + t + 4, lines, engine::Font::label, engine::Align::centre, engine::ink);
}

void Renderer::text(double x, double y, const std::string& s, engine::Font f, engine::Align a, engine::Colour c) {
    engine::Canvas one;
    one.text(x, y, s, {c, f, a});
    draw_text(one.ops().front());
}

Raster* Renderer::text_line(const std::string& line, const engine::DrawOp& op, TTF_Font* f, double& w, double& h) {
    std::uint32_t colour = (std::uint32_t(op.colour.r) << 16) | (op.colour.g << 8) | op.colour.b;
    TextKey key{line, static_cast<int>(op.font), TTF_FontHeight(f), colour};
    if (auto it = texts_.find(key); it != texts_.end()) {
        w = it->second.w, h = it->second.h;
        return &it->second;
    }
    if (!text_stand_ins_.empty() && may_use_stand_in())
        if (auto old = text_stand_ins_.find(TextKey{line, key.font, 0, colour}); old != text_stand_ins_.end()) {
            Raster* p = &old->second;
            w = p->w * scale_ / p->scale, h = p->h * scale_ / p->scale;
            pending_ = true;
            return p;
        }
    // A new screen's many texts at a large size: those past the budget are drawn by the next frame.
    if (options_.rasters == Rasters::progressive && rastered_ > 0 &&
        raster_ticks_ * 1000.0 / SDL_GetPerformanceFrequency() > text_budget_ms) {
        pending_ = true;
        return nullptr;
    }
    if (texts_.size() > max_cached_texts) texts_.clear();
    Uint64 started = SDL_GetPerformanceCounter();
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{op.colour.r, op.colour.g, op.colour.b, 255});
    if (!s) return nullptr;
    Raster* p = &texts_.emplace(key, make_raster(s, "text")).first->second;
    raster_ticks_ += SDL_GetPerformanceCounter() - started;
    ++rastered_;
    w = p->w, h = p->h;
    return p;
}

void Renderer::draw_text(const engine::DrawOp& op, bool draw) {
    TTF_Font* f = font(op.font);
    if (!f) return;
    double y = op.y1;
    std::size_t start = 0;
    while (start <= op.name.size()) {
        std::size_t nl = op.name.find('\n', start);
        std::string line = op.name.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        double w = 0, h = 0;
        Raster* p = line.empty() ? nullptr : text_line(line, op, f, w, h);
        if (p && draw) {
            double x = px(op.x1);
            if (op.align == engine::Align::centre) x -= w / 2.0;
            if (op.align == engine::Align::right) x -= w;
            painter_->text(*p, std::round(x), std::round(py(y)), w, h);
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

void Renderer::draw_line(double x1, double y1, double x2, double y2, double width, engine::Colour c) {
    double ax = px(x1), ay = py(y1), bx = px(x2), by = py(y2);
    if (std::hypot(bx - ax, by - ay) < 1e-9) return;
    painter_->line(ax, ay, bx, by, std::max(0.5, (width * scale_ - 1) / 2), paint(c));
}

void Renderer::fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha) {
    painter_->fill(SDL_FRect{static_cast<float>(px(x)), static_cast<float>(py(y)), static_cast<float>(w * scale_),
                             static_cast<float>(h * scale_)},
                   paint(c, alpha));
}

void Renderer::round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha) {
    // Filled with horizontal spans: cheap, and smooth enough at this size.
    double top = py(y), bottom = py(y + h), left = px(x), right = px(x + w), rad = radius * scale_;
    for (double yy = std::floor(top); yy < bottom; yy += 1) {
        double inset = 0;
        double dy = yy + 0.5 < top + rad      ? top + rad - (yy + 0.5)
                    : yy + 0.5 > bottom - rad ? (yy + 0.5) - (bottom - rad)
                                              : 0;
        if (dy > 0) inset = rad - std::sqrt(std::max(0.0, rad * rad - dy * dy));
        painter_->fill(SDL_FRect{static_cast<float>(left + inset), static_cast<float>(yy),
                                 static_cast<float>(right - left - 2 * inset), 1},
                       paint(c, alpha));
    }
}

} // namespace platform::sdl
