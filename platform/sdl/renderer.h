// Draws a frame's operations through a painter (painter.h): the 1280 x 768 logical screen scaled with letterboxing,
// pictures rasterised from SVG at the real pixel size and kept, text through SDL_ttf, and where the target keeps its
// pixels only the places that changed drawn again.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas.h"
#include "engine/house.h"
#include "engine/pictures.h"
#include "engine/world.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {

// Which operation of a stands unchanged, in the same order, as each of b (its index in a, or -1): a common
// subsequence of the two, found in linear time (operations that stand once in each list anchor it). Not always the
// longest, but every pair it gives is equal and in order.
void kept_ops(const std::vector<engine::DrawOp>& a, const std::vector<engine::DrawOp>& b, std::vector<int>& kept);

class Renderer {
public:
    // How pictures and text missing at the present scale are made. progressive: while the size is settling (a
    // window-edge drag) and once a frame has spent its raster budget, those of the last scale are drawn scaled in
    // their place and pending() says so; complete: everything is rastered at once (shots, tests).
    enum class Rasters { progressive, complete };
    struct Options {
        Rasters rasters = Rasters::progressive;
        // Every fill, picture and line drawn blended and whole, as SDL draws them plainly: the picture the fast
        // paths must match.
        bool reference = false;
        // Every frame drawn whole, even where the target keeps its pixels.
        bool whole_frames = false;
        // Drawn through the SDL renderer even where the pixel painter could draw (as where the window's pixels
        // cannot be reached): that painter's partial frames on the software renderer, for tests.
        bool sdl_painter = false;
    };

    // Throws std::runtime_error on a missing font.
    Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir, Options options);
    Renderer(SDL_Renderer* r, engine::PictureCatalog& pictures, std::filesystem::path font_dir)
        : Renderer(r, pictures, std::move(font_dir), Options{}) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The output's size in pixels; sets the scale and the letterbox offset. On a change of scale the rasters and
    // fonts of the old scale are let go (kept as stand-ins until the new ones are made).
    void resize(int pixel_w, int pixel_h);
    double scale() const { return scale_; }
    // Window pixel -> logical display point (not magnified, not offset by the view).
    void to_logical(double px, double py, double& lx, double& ly) const;
    // The logical screen magnified z times, with its point (x, y) at the letterbox's top-left; the letterbox and
    // to_logical() stay as they are. A new magnification is rastered afresh, as a new size is.
    void zoom(double z, double x, double y);

    // A whole frame: the world's operations offset by view, then the overlay's (not offset), then the bars. Where
    // the target keeps its pixels from frame to frame (SDL's software renderer), only the places where something
    // changed since the last frame are drawn again, each from the paper up.
    void frame(const std::vector<engine::DrawOp>& ops, const engine::View& view,
               const std::vector<engine::DrawOp>& overlay = {});
    // Shows the last frame on the screen: what it drew again, or the whole window.
    void present();
    // Shows the whole of the last frame again, as the target still holds it; false where the target does not keep
    // its pixels, and the frame must be drawn again.
    bool show_again();
    const char* target() const { return painter_->target(); }
    // What frame() drew again of the last frame, in pixels; the whole screen when it drew everything.
    long long redrawn_pixels() const { return redrawn_; }
    // The places present() shows, in pixels: those the last frame drew again, or the whole window.
    const std::vector<SDL_Rect>& drawn_again() const { return shown_; }

    // True when the last frame drew stand-ins or rasters are still being made: another frame will draw it sharper.
    bool pending() const { return pending_ || !requested_.empty(); }
    // Ends the settling time of the last resize at once (the next frame rasters what it lacks).
    void settle() { resized_at_ = 0; }

    // A text's width and line height in logical pixels, as drawn.
    double text_width(const std::string& s, engine::Font f);
    double line_height(engine::Font f);

    SDL_Renderer* sdl() const { return r_; }

    // What the caches hold, for the benchmarks and the soak.
    struct Held {
        std::size_t rasters = 0, stand_ins = 0, texts = 0, fonts = 0;
    };
    Held held() const;

private:
    // Shapes in logical coordinates, not offset by any view.
    void fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha = 255);
    void round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha = 255);
    void text(double x, double y, const std::string& s, engine::Font f, engine::Align a, engine::Colour c);

    using RasterKey = std::tuple<std::string, int, int>;
    struct TextKey {
        std::string text;
        int font, size;
        std::uint32_t colour;
        auto operator<=>(const TextKey&) const = default;
    };

    TTF_Font* font(engine::Font f);
    const std::string& font_file(const char* file);
    const std::string& svg(const std::string& name);
    // The raster of the picture at w x h pixels, or (stand_in set) one of the last scale drawn in its place;
    // nullptr for a broken picture.
    // later set: it is being made on a raster thread and a later frame draws it.
    Raster* picture(const std::string& name, int w, int h, double lw, double lh, bool& stand_in, bool& later);
    // A picture drawn lw x lh logical pixels large, in thousandths of its own size: what stand-ins are found by.
    SDL_Point logical_size(const std::string& name, double lw, double lh);
    // The picture rastered at key's size on the raster threads; keep: even when the size has changed by then.
    void ask(const RasterKey& key, SDL_Point logical, bool keep);
    // The frame's pictures that have no raster at this size and none to stand in are asked for all at once.
    void ask_ahead();
    // The painter's raster of a surface (freed); throws std::runtime_error naming what when it cannot be made.
    Raster make_raster(SDL_Surface* s, const std::string& what);
    // The size changed a moment ago and may be changing still.
    bool settling() const;
    bool may_use_stand_in();
    // An operation, already offset by its view; a broken picture is reported through the catalogue and drawn as a
    // placeholder, and std::runtime_error is thrown only when a raster cannot be made.
    void draw_op(const engine::DrawOp& op);
    void draw_sprite(const engine::DrawOp& op);
    void draw_placeholder(const engine::DrawOp& op, double lw, double lh);
    // draw false: the text's rasters made, nothing drawn.
    void draw_text(const engine::DrawOp& op, bool draw = true);
    // One line's raster (or its stand-in) and the size it is drawn at; nullptr when it is left to the next frame.
    Raster* text_line(const std::string& line, const engine::DrawOp& op, TTF_Font* f, double& w, double& h);
    void draw_line(double x1, double y1, double x2, double y2, double width, engine::Colour c);
    // The frame's counts start at 0.
    void begin_frame();
    // Once a frame drew no stand-in, they are let go.
    void end_frame();
    // Where an operation (already offset by its view) may draw, in window pixels, with a margin.
    SDL_Rect box(const engine::DrawOp& op);
    // The logical screen's area in whole window pixels, and the dark bars around it.
    SDL_Rect screen_rect() const;
    void bars();
    // Where the largest picture that covers the screen's paper does so (nothing when none does).
    SDL_Rect cover() const;
    double px(double lx) const { return ox_ + lx * scale_; }
    double py(double ly) const { return oy_ + ly * scale_; }

    SDL_Renderer* r_;
    engine::PictureCatalog& pictures_;
    std::filesystem::path font_dir_;
    Options options_;
    std::unique_ptr<Painter> painter_;
    int pw_ = static_cast<int>(engine::logical_width), ph_ = static_cast<int>(engine::logical_height);
    double scale_ = 1, ox_ = 0, oy_ = 0;
    // The letterbox: the scale and offset of the whole screen; the magnification on top of it.
    double fit_ = 1, box_x_ = 0, box_y_ = 0;
    double zoom_ = 1, zoom_x_ = 0, zoom_y_ = 0;

    std::map<std::string, std::string, std::less<>> svgs_;       // each file read once
    std::map<std::string, std::string, std::less<>> font_files_; // the font files' bytes, opened at each size
    std::string font_problem_;                                   // why a font file could not be read
    // rasters_ by picture and pixel size; stand_ins_ by picture and logical size in thousandths of the picture's
    std::map<RasterKey, Raster> rasters_, stand_ins_;
    std::map<TextKey, Raster> texts_, text_stand_ins_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;

    // Pictures are rastered on threads of their own, side by side: those of a settled new size while their stand-ins
    // are drawn, and a new screen's, which a frame waits for a little while; the results are taken in at the start
    // of a frame. No frame waits long for a large picture.
    class Worker;
    std::unique_ptr<Worker> worker_;
    std::set<RasterKey> requested_;
    // Counts changes of scale: a raster asked for at another scale is thrown away, unless nothing else can stand in.
    int generation_ = 0;
    void take_finished();

    Uint64 resized_at_ = 0;   // SDL ticks of the last change of scale
    Uint64 raster_ticks_ = 0; // spent making rasters in this frame, in performance counter ticks
    int rastered_ = 0;        // rasters made in this frame
    bool pending_ = false;
    // The last frame as frame() drew it, and where each of its operations drew; valid while the target still
    // holds exactly those pixels.
    std::vector<engine::DrawOp> last_, current_;
    std::vector<SDL_Rect> last_boxes_, boxes_;
    std::vector<int> kept_; // which of last_ each of current_ is, or -1
    bool valid_ = false;
    long long redrawn_ = 0;
    std::vector<SDL_Rect> shown_; // what present() puts on the screen
    bool bars_due_ = true;
    std::set<std::string, std::less<>> covering_; // pictures whose rasters have a cover
    bool boxes_valid_ = false;                    // last_boxes_ hold at the present size
};

} // namespace platform::sdl
