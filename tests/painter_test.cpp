// The painters against pictures worked out by hand, not against each other: the pixel painter, the plain SDL
// painter (the reference of the others, which shares their line's corners) and the SDL painter of GPU renderers and
// of windows whose pixels cannot be reached.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "circuit/measure.h"
#include "circuit_grid.h"
#include "engine/house.h"
#include "harness.h"
#include "platform/sdl/offscreen.h"
#include "support/screens_png.h"

namespace {

using platform::sdl::Offscreen;
using platform::sdl::Renderer;

// One black line of the given width, as the circuit's and the logic's wires are drawn.
class Wire : public engine::Element {
public:
    Wire(double x1, double y1, double x2, double y2, double width)
        : Element("wire"), x1_(x1), y1_(y1), x2_(x2), y2_(y2), width_(width) {}
    void draw(engine::Canvas& c) const override { c.line(x1_, y1_, x2_, y2_, width_, engine::Colour{0, 0, 0}); }

private:
    double x1_, y1_, x2_, y2_, width_;
};

// How much of the pixel the black line covers: 0 on the bare background, 1 where it is black.
double coverage(std::uint32_t argb) {
    double red = (argb >> 16) & 255;
    return (engine::background.r - red) / engine::background.r;
}

// A 3 px wire is opaque one pixel either side of its middle line and fades to nothing over one more pixel: a pixel
// whose centre lies half-way into the fade is half covered, and across the wire the coverage adds up to its width.
// With the line along whole pixel rows (y = 20) the rows 19 and 20 lie in the core, rows 18 and 21 have their centres
// half-way through the fade, rows 17 and 22 are bare; so for the columns 21..26 of an upright line (x = 24).
TEST(Painters, AThreePixelWireCoversThreePixelsAcross) {
    const double across[] = {0, 0.5, 1, 1, 0.5, 0}; // rows 17..22, or columns 21..26
    struct Painter {
        const char* name;
        Renderer::Options options;
    } painters[] = {
        {"pixel painter", {.rasters = Renderer::Rasters::complete}},
        {"plain SDL painter", {.rasters = Renderer::Rasters::complete, .reference = true}},
        {"SDL painter", {.rasters = Renderer::Rasters::complete, .sdl_painter = true}},
    };
    for (auto& painter : painters)
        for (bool upright : {false, true}) {
            SCOPED_TRACE(std::string(painter.name) + (upright ? ", upright" : ", lying"));
            test::Harness h("blank");
            if (upright)
                h.world.create<Wire>(0, 0, 24, 100, 24, 300, 3);
            else
                h.world.create<Wire>(0, 0, 100, 20, 300, 20, 3);
            h.frames(1);
            std::string error;
            auto window = Offscreen::open(h.pictures, 1280, 768, painter.options, error);
            ASSERT_TRUE(window) << error;
            ASSERT_TRUE(window->draw(h.world, error)) << error;
            std::vector<std::uint32_t> px;
            ASSERT_TRUE(window->read(px));
            double sum = 0;
            for (int i = -1; i <= 6; ++i) { // one more bare pixel either side
                int at = (upright ? 21 : 17) + i;
                std::size_t pixel =
                    upright ? static_cast<std::size_t>(200 * 1280 + at) : static_cast<std::size_t>(at * 1280 + 200);
                double want = i >= 0 && i < 6 ? across[i] : 0;
                // the core is the wire's own colour and the bare pixels the background's, exactly; the fading
                // pixels go in 32 steps of alpha
                if (want == 0 || want == 1)
                    EXPECT_EQ(coverage(px[pixel]), want) << "pixel " << at << " across";
                else
                    EXPECT_NEAR(coverage(px[pixel]), want, 0.04) << "pixel " << at << " across";
                sum += coverage(px[pixel]);
            }
            EXPECT_NEAR(sum, 3, 0.08);
        }
}

// Where a glyph covers a whole pixel (the stems of "H" and "I"), the text is its own colour there, not blended.
TEST(Painters, TextIsItsOwnColourWhereItsGlyphCoversThePixel) {
    class Caption : public engine::Element {
    public:
        Caption() : Element("caption") {}
        void draw(engine::Canvas& c) const override {
            c.text(100, 100, "HIH", engine::TextStyle{engine::Colour{0, 0, 0}, engine::Font::resistor_font});
        }
    };
    for (auto options : {Renderer::Options{.rasters = Renderer::Rasters::complete},
                         Renderer::Options{.rasters = Renderer::Rasters::complete, .sdl_painter = true}}) {
        SCOPED_TRACE(options.sdl_painter ? "SDL painter" : "pixel painter");
        test::Harness h("blank");
        h.world.create<Caption>(0, 0);
        h.frames(1);
        std::string error;
        auto window = Offscreen::open(h.pictures, 1280, 768, options, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->draw(h.world, error)) << error;
        std::vector<std::uint32_t> px;
        ASSERT_TRUE(window->read(px));
        int black = 0;
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 160; ++x) black += (px[static_cast<std::size_t>(y * 1280 + x)] & 0xffffff) == 0;
        EXPECT_GT(black, 100) << "pixels of the stems";
    }
}

// The Measure view lays its readings on plates of paper at 85 %, over the grid's lines: on a GPU renderer (here
// perhaps a software rasteriser behind OpenGL) the SDL painter blends them as the software renderer does.
TEST(Painters, GpuRendererBlendsTheMeasureViewsPlates) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Mesa's shader compiler registers its code with the unwinder, which deadlocks with the address "
                    "sanitizer's own unwinding";
#endif
    test::Harness h;
    // a battery, a resistor, a diode, a lamp, a charging capacitor, a fuse and a switch, with the view on
    test::place_grid(h, {"BRWDHW...", "W.C..F...", "WSWWWW...", "........."}, {{2, 4700}});
    h.world.state<circuit::Measure>().messen = 1;
    h.frames(30);
    std::string error;
    std::unique_ptr<Offscreen> gl;
    for (const char* driver : {"opengl", "opengles2"})
        if (!gl) gl = Offscreen::open(h.pictures, 1280, 768, {Renderer::Rasters::complete, false}, error, driver);
    if (!gl) GTEST_SKIP() << "no GL renderer here: " << error;
    auto software = Offscreen::open(h.pictures, 1280, 768, {Renderer::Rasters::complete, false}, error);
    ASSERT_TRUE(software) << error;
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(gl->draw(h.world, error)) << error;
    ASSERT_TRUE(software->draw(h.world, error)) << error;
    ASSERT_TRUE(gl->read(a) && software->read(b));
    auto d = support::difference(a, b, 8);
    if (d.pixels) {
        support::save_frame(a, 1280, 768, "easycircuit_measure_gl.png");
        support::save_frame(b, 1280, 768, "easycircuit_measure_sw.png");
    }
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest << " at (" << d.at % 1280 << ", " << d.at / 1280
                           << ")";
}

} // namespace
