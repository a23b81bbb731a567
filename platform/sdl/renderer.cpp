#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::sdl {

namespace {

struct FontFace {
    const char* file;
    int size; // logical pixels
};

FontFace face(engine::Font f) {
    switch (f) {
    case engine::Font::fnt_input:
        return {"DejaVuSans.ttf", 20};
    case engine::Font::resistor_font:
        return {"DejaVuSans-Bold.ttf", 32};
    case engine::Font::label:
        return {"DejaVuSans.ttf", 17};
    case engine::Font::title:
        return {"DejaVuSans-Bold.ttf", 34};
    }
    return {"DejaVuSans.ttf", 20};
}

// Text caches are keyed by content; a screen with changing numbers would grow them without bound.
constexpr std::size_t max_cached_texts = 600;

} // namespace

Renderer::Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir)
    : r_(r), pictures_(pictures), font_dir_(std::move(font_dir)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    for (auto f : {engine::Font::fnt_input, engine::Font::resistor_font})
        if (!font(f)) throw std::runtime_error("cannot open font " + (font_dir_ / face(f).file).string());
}

Renderer::~Renderer() {
    for (auto& [k, p] : pictures_cache_) SDL_DestroyTexture(p.texture);
    for (auto& [k, p] : texts_) SDL_DestroyTexture(p.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void Renderer::resize(int pixel_w, int pixel_h) {
    if (pixel_w == pw_ && pixel_h == ph_ && !pictures_cache_.empty()) return;
    pw_ = std::max(1, pixel_w);
    ph_ = std::max(1, pixel_h);
    scale_ = std::min(pw_ / engine::logical_width, ph_ / engine::logical_height);
    ox_ = (pw_ - engine::logical_width * scale_) / 2;
    oy_ = (ph_ - engine::logical_height * scale_) / 2;
}

void Renderer::to_logical(double x, double y, double& lx, double& ly) const {
    lx = std::clamp((x - ox_) / scale_, 0.0, engine::logical_width);
    ly = std::clamp((y - oy_) / scale_, 0.0, engine::logical_height);
}

TTF_Font* Renderer::font(engine::Font f) {
    FontFace ff = face(f);
    int size = std::max(6, static_cast<int>(std::lround(ff.size * scale_)));
    auto key = std::make_pair(static_cast<int>(f), size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((font_dir_ / ff.file).string().c_str(), size);
    if (font) fonts_[key] = font;
    return font;
}

Renderer::Picture& Renderer::picture(const std::string& name, int w, int h) {
    auto key = std::make_tuple(name, w, h);
    if (auto it = pictures_cache_.find(key); it != pictures_cache_.end()) return it->second;
    std::string file = pictures_.path(name).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) throw std::runtime_error("missing picture: " + file);
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error("cannot render picture " + file + ": " + IMG_GetError());
    Picture p;
    p.texture = SDL_CreateTextureFromSurface(r_, s);
    p.w = s->w;
    p.h = s->h;
    SDL_FreeSurface(s);
    if (!p.texture) throw std::runtime_error("cannot make texture of " + file + ": " + SDL_GetError());
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    return pictures_cache_[key] = p;
}

void Renderer::clear() {
    SDL_SetRenderDrawColor(r_, 0x20, 0x26, 0x2c, 255);
    SDL_RenderClear(r_);
    fill_rect(0, 0, engine::logical_width, engine::logical_height, engine::background);
}

void Renderer::letterbox() {
    // Bars outside the logical screen stay dark even when something was drawn past its edge. Whole pixels only, and
    // no empty bar: SDL's software renderer draws a rectangle of width or height 0 as one pixel, a dark line along
    // the screen's edge.
    SDL_SetRenderDrawColor(r_, 0x20, 0x26, 0x2c, 255);
    int left = static_cast<int>(std::floor(ox_)), right = static_cast<int>(std::ceil(pw_ - ox_));
    int top = static_cast<int>(std::floor(oy_)), bottom = static_cast<int>(std::ceil(ph_ - oy_));
    SDL_Rect bars[4] = {
        {0, 0, left, ph_}, {right, 0, pw_ - right, ph_}, {0, 0, pw_, top}, {0, bottom, pw_, ph_ - bottom}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r_, &bar);
}

void Renderer::draw(const std::vector<engine::DrawOp>& ops, const engine::View& view) {
    for (auto& op : ops) {
        switch (op.type) {
        case engine::DrawOp::Type::sprite:
            draw_sprite(op, view);
            break;
        case engine::DrawOp::Type::text:
            draw_text(op, view);
            break;
        case engine::DrawOp::Type::line:
            draw_line(op.x1 - view.x, op.y1 - view.y, op.x2 - view.x, op.y2 - view.y, op.width, op.colour);
            break;
        case engine::DrawOp::Type::point: {
            SDL_SetRenderDrawColor(r_, op.colour.r, op.colour.g, op.colour.b, 255);
            float s = static_cast<float>(std::max(1.0, scale_));
            SDL_FRect rect{static_cast<float>(px(op.x1 - view.x)), static_cast<float>(py(op.y1 - view.y)), s, s};
            SDL_RenderFillRectF(r_, &rect);
            break;
        }
        case engine::DrawOp::Type::rect:
            round_rect(op.x1 - view.x, op.y1 - view.y, op.x2, op.y2, op.width, op.colour,
                       static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5));
            break;
        }
    }
}

void Renderer::draw_sprite(const engine::DrawOp& op, const engine::View& v) {
    engine::Size size = pictures_.size(op.name);
    double lw = size.w * std::abs(op.xscale), lh = size.h * std::abs(op.yscale);
    int w = std::max(1, static_cast<int>(std::lround(lw * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(lh * scale_)));
    Picture& p = picture(op.name, w, h);
    double cx = px(op.x1 - v.x), cy = py(op.y1 - v.y);
    // Off-screen pictures (palette items parked above the screen) cost nothing.
    if (cx + w < 0 || cy + h < 0 || cx - w > pw_ || cy - h > ph_) return;
    SDL_FRect dst{static_cast<float>(cx - lw * scale_ / 2), static_cast<float>(cy - lh * scale_ / 2),
                  static_cast<float>(lw * scale_), static_cast<float>(lh * scale_)};
    SDL_SetTextureAlphaMod(p.texture, static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5));
    SDL_SetTextureColorMod(p.texture, op.colour.r, op.colour.g, op.colour.b);
    int flip = (op.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (op.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    // The engine counts angles counter-clockwise, SDL clockwise.
    SDL_RenderCopyExF(r_, p.texture, nullptr, &dst, -op.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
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
    std::size_t start = 0;
    while (start <= op.name.size()) {
        std::size_t nl = op.name.find('\n', start);
        std::string line = op.name.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) {
            TextKey key{line, static_cast<int>(op.font), TTF_FontHeight(f),
                        (std::uint32_t(op.colour.r) << 16) | (op.colour.g << 8) | op.colour.b};
            auto it = texts_.find(key);
            if (it == texts_.end()) {
                if (texts_.size() > max_cached_texts) {
                    for (auto& [k, p] : texts_) SDL_DestroyTexture(p.texture);
                    texts_.clear();
                }
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{op.colour.r, op.colour.g, op.colour.b, 255});
                if (!s) return;
                Picture p{SDL_CreateTextureFromSurface(r_, s), s->w, s->h};
                SDL_FreeSurface(s);
                it = texts_.emplace(key, p).first;
            }
            Picture& p = it->second;
            double x = px(op.x1 - v.x);
            if (op.align == engine::Align::centre) x -= p.w / 2.0;
            if (op.align == engine::Align::right) x -= p.w;
            SDL_FRect dst{static_cast<float>(std::round(x)), static_cast<float>(std::round(py(y))),
                          static_cast<float>(p.w), static_cast<float>(p.h)};
            SDL_RenderCopyF(r_, p.texture, nullptr, &dst);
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

// A smooth line: a solid quad with one-pixel strips on both sides fading to transparent.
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
    const int idx[18] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6};
    SDL_RenderGeometry(r_, nullptr, vs, 8, idx, 18);
}

void Renderer::fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha);
    SDL_FRect rect{static_cast<float>(px(x)), static_cast<float>(py(y)), static_cast<float>(w * scale_),
                   static_cast<float>(h * scale_)};
    SDL_RenderFillRectF(r_, &rect);
}

void Renderer::frame_rect(double x, double y, double w, double h, engine::Colour c, double width) {
    draw_line(x, y, x + w, y, width, c);
    draw_line(x + w, y, x + w, y + h, width, c);
    draw_line(x + w, y + h, x, y + h, width, c);
    draw_line(x, y + h, x, y, width, c);
}

void Renderer::round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha) {
    // Filled with horizontal spans: cheap, and smooth enough at this size.
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha);
    double top = py(y), bottom = py(y + h), left = px(x), right = px(x + w), rad = radius * scale_;
    for (double yy = std::floor(top); yy < bottom; yy += 1) {
        double inset = 0;
        double dy = yy + 0.5 < top + rad      ? top + rad - (yy + 0.5)
                    : yy + 0.5 > bottom - rad ? (yy + 0.5) - (bottom - rad)
                                              : 0;
        if (dy > 0) inset = rad - std::sqrt(std::max(0.0, rad * rad - dy * dy));
        SDL_FRect span{static_cast<float>(left + inset), static_cast<float>(yy),
                       static_cast<float>(right - left - 2 * inset), 1};
        SDL_RenderFillRectF(r_, &span);
    }
}

} // namespace platform::sdl
