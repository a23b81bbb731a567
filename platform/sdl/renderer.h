// Draws a frame's operations through an SDL renderer: the 1280 x 768 logical screen scaled with letterboxing,
// pictures rasterised from SVG at the real pixel size, text through SDL_ttf.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas.h"
#include "engine/pictures.h"
#include "engine/world.h"

namespace platform::sdl {

class Renderer {
public:
    // Throws std::runtime_error on a missing font.
    Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The output's size in pixels; sets the scale and the letterbox offset.
    void resize(int pixel_w, int pixel_h);
    double scale() const { return scale_; }
    // Window pixel -> logical screen point (not offset by the view).
    void to_logical(double px, double py, double& lx, double& ly) const;

    void clear();
    // The frame's operations, offset by the view. Throws naming the file when a picture is missing.
    void draw(const std::vector<engine::DrawOp>& ops, const engine::View& view);

    // Overlay helpers in logical coordinates, not offset by any view.
    void fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha = 255);
    void frame_rect(double x, double y, double w, double h, engine::Colour c, double width);
    void round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha = 255);
    void text(double x, double y, const std::string& s, engine::Font f, engine::Align a, engine::Colour c);
    double text_width(const std::string& s, engine::Font f);
    double line_height(engine::Font f);
    void letterbox();

    SDL_Renderer* sdl() const { return r_; }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TTF_Font* font(engine::Font f);
    Picture& picture(const std::string& name, int w, int h);
    void draw_sprite(const engine::DrawOp& op, const engine::View& v);
    void draw_text(const engine::DrawOp& op, const engine::View& v);
    void draw_line(double x1, double y1, double x2, double y2, double width, engine::Colour c);
    double px(double lx) const { return ox_ + lx * scale_; }
    double py(double ly) const { return oy_ + ly * scale_; }

    SDL_Renderer* r_;
    engine::PictureCatalog& pictures_;
    std::filesystem::path font_dir_;
    int pw_ = static_cast<int>(engine::logical_width), ph_ = static_cast<int>(engine::logical_height);
    double scale_ = 1, ox_ = 0, oy_ = 0;
    std::map<std::tuple<std::string, int, int>, Picture> pictures_cache_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    struct TextKey {
        std::string text;
        int font, size;
        std::uint32_t colour;
        auto operator<=>(const TextKey&) const = default;
    };
    std::map<TextKey, Picture> texts_;
};

} // namespace platform::sdl
