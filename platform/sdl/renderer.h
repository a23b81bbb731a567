// Draws a frame's operations through an SDL renderer: the 1280 x 768 logical screen scaled with letterboxing,
// pictures rasterised from SVG at the real pixel size, text through SDL_ttf.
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
#include "platform/sdl/pixels.h"

namespace platform::sdl {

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
    // What frame() drew again of the last frame, in pixels; the whole screen when it drew everything.
    long long redrawn_pixels() const { return redrawn_; }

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
    // A frame in parts, through SDL: clear, then the operations (a broken picture is reported through the catalogue
    // and drawn as a placeholder; throws std::runtime_error only when SDL cannot convert or upload a raster), then
    // the bars.
    void clear();
    void draw(const std::vector<engine::DrawOp>& ops, const engine::View& view);
    void letterbox();
    // Shapes in logical coordinates, not offset by any view.
    void fill_rect(double x, double y, double w, double h, engine::Colour c, Uint8 alpha = 255);
    void round_rect(double x, double y, double w, double h, double radius, engine::Colour c, Uint8 alpha = 255);
    void text(double x, double y, const std::string& s, engine::Font f, engine::Align a, engine::Colour c);

    // A run of 16 px tiles in one row of a raster that are all opaque or all partly transparent, at (x, y) in
    // the picture and src in its texture; fully transparent tiles are not kept.
    struct Run {
        SDL_Rect src;
        int x, y;
        bool opaque;
    };
    struct Raster {
        int w = 0, h = 0;
        SDL_Texture* opaque = nullptr; // the opaque runs, packed, without alpha
        SDL_Texture* mixed = nullptr;  // the other runs, packed, blended
        SDL_Texture* whole = nullptr;  // the whole picture: for turned or mirrored pictures and the reference
        // Drawn straight (see direct_), in place of the textures and runs: its spans, and the whole picture,
        // premultiplied, once it is drawn turned or mirrored.
        pixels::Spans spans;
        std::vector<Uint32> pixels;
        SDL_Rect cover{0, 0, 0, 0}; // a large opaque rectangle in its middle, where nothing under it shows
        std::vector<Run> runs;
        double scale = 0; // the scale it was made for, once it stands in for another
    };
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
    Raster* picture(const std::string& name, int w, int h, double lw, double lh, bool& stand_in);
    Raster make_raster(SDL_Surface* s, const std::string& what);
    void destroy(Raster& p);
    // A raster with its top-left at (x, y) drawn w x h pixels large: exactly on whole pixels at its own size.
    void blit(Raster& p, double x, double y, double w, double h, Uint8 alpha, engine::Colour tint);
    // The size changed a moment ago and may be changing still.
    bool settling() const;
    bool may_use_stand_in();
    void draw_sprite(const engine::DrawOp& op, const engine::View& v);
    void draw_placeholder(const engine::DrawOp& op, const engine::View& v, double lw, double lh);
    void draw_text(const engine::DrawOp& op, const engine::View& v);
    void draw_line(double x1, double y1, double x2, double y2, double width, engine::Colour c);
    void blend(SDL_BlendMode mode);
    // The frame's counts start at 0.
    void begin_frame();
    // Once a frame drew no stand-in, they are let go.
    void end_frame();
    // Where an operation (already offset by its view) may draw, in window pixels, with a margin.
    SDL_Rect box(const engine::DrawOp& op);
    void draw_op(const engine::DrawOp& op);
    // The logical screen's area in whole window pixels, and the dark bars around it.
    SDL_Rect screen_rect() const;
    void bars();
    // The window surface the software renderer draws into, when it can be drawn into straight; false otherwise.
    bool reach_surface();
    // The area drawn from the paper up, straight, band after band: each band is put together in band_, where it
    // stays in the cache, and then written to the window.
    void compose(const SDL_Rect& area);
    // Where the largest picture that covers the screen's paper does so (nothing when none does).
    SDL_Rect cover() const;
    static pixels::Image image(Raster& p);
    void drop(std::map<RasterKey, Raster>& m);
    void drop(std::map<TextKey, Raster>& m);
    double px(double lx) const { return ox_ + lx * scale_; }
    double py(double ly) const { return oy_ + ly * scale_; }

    SDL_Renderer* r_;
    engine::PictureCatalog& pictures_;
    std::filesystem::path font_dir_;
    Options options_;
    int pw_ = static_cast<int>(engine::logical_width), ph_ = static_cast<int>(engine::logical_height);
    double scale_ = 1, ox_ = 0, oy_ = 0;
    // The letterbox: the scale and offset of the whole screen; the magnification on top of it.
    double fit_ = 1, box_x_ = 0, box_y_ = 0;
    double zoom_ = 1, zoom_x_ = 0, zoom_y_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;

    std::map<std::string, std::string, std::less<>> svgs_;       // each file read once
    std::map<std::string, std::string, std::less<>> font_files_; // the font files' bytes, opened at each size
    // rasters_ by picture and pixel size; stand_ins_ by picture and logical size in thousandths of the picture's
    std::map<RasterKey, Raster> rasters_, stand_ins_;
    std::map<TextKey, Raster> texts_, text_stand_ins_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;

    // Pictures of a settled new size are rastered on a thread of their own while their stand-ins are drawn, so that
    // no frame waits for a large picture; the results are taken in at the start of a frame.
    class Worker;
    std::unique_ptr<Worker> worker_;
    std::set<RasterKey> requested_;
    int generation_ = 0; // counts changes of scale: a raster asked for at another scale is thrown away
    void take_finished();

    // A line's opaque spans and its edge pixels by alpha level, kept to spare allocations.
    static constexpr int fringe_levels = 32;
    std::vector<SDL_FRect> spans_;
    std::vector<SDL_Point> fringe_[fringe_levels];

    Uint64 resized_at_ = 0;   // SDL ticks of the last change of scale
    Uint64 raster_ticks_ = 0; // spent making rasters in this frame, in performance counter ticks
    int rastered_ = 0;        // rasters made in this frame
    bool pending_ = false;
    // The last frame as frame() drew it, and where each of its operations drew; valid while the target still
    // holds exactly those pixels.
    std::vector<engine::DrawOp> last_, current_;
    std::vector<SDL_Rect> last_boxes_, boxes_;
    bool valid_ = false;
    long long redrawn_ = 0;
    SDL_Rect clip_{0, 0, 0, 0}; // the area being drawn
    bool bars_due_ = true;
    bool keeps_pixels_ = false; // the target holds its pixels between frames
    // SDL's software renderer draws into a window surface in memory: there the renderer writes the pixels itself
    // (faster than SDL's blits and fills, and each pixel written to the window once) and keeps its rasters as pixels.
    bool direct_ = false;
    pixels::Target window_, target_; // the window surface; where drawing goes now (the window or a band)
    std::vector<Uint32> band_;
    std::set<std::string, std::less<>> covering_; // pictures whose rasters have a cover
    bool boxes_valid_ = false;                    // last_boxes_ hold at the present size
};

} // namespace platform::sdl
