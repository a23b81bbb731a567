// Draws every screen through the SDL backend (offscreen video driver) to build/screens/NAME.png and checks that
// each picture is complete.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "harness.h"
#include "platform/sdl/offscreen.h"
#include "support/scenes.h"

namespace {

std::filesystem::path out_dir() {
    auto d = std::filesystem::path(EE_BUILD_DIR) / "screens";
    std::filesystem::create_directories(d);
    return d;
}

// Distinct colours in a coarse sample of the picture: a blank or one-colour screen has very few.
int colours(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    std::set<Uint32> seen;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) seen.insert(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
    SDL_FreeSurface(s);
    return static_cast<int>(seen.size());
}

// The entry reset a learner's way in runs first, so each picture shows the screen as it opens.
const char* entry_of(const std::string& screen) {
    static const std::pair<const char*, const char*> entries[] = {{"easycircuit", "menu_eplan"},
                                                                  {"easylogic", "menu_logic"},
                                                                  {"resistorcolorcode4", "menu_resistorcolor"},
                                                                  {"resistorcolorcode5", "menu_resistorcolor"},
                                                                  {"resistorcolorcodere", "menu_resistorcolor"},
                                                                  {"spannungsteiler", "voltagebutton"},
                                                                  {"stromteiler", "currentbutton"},
                                                                  {"stardelta", "menu_stardelta"},
                                                                  {"deltastar", "menu_stardelta"},
                                                                  {"iprotection", "menu_ip"}};
    for (auto& [s, e] : entries)
        if (screen == s) return e;
    return "";
}

TEST(Render, EveryScreenToPng) {
    test::Harness h;
    for (auto& def : h.screens.all()) {
        if (def.name == "blank") continue;
        h.screens.run_reset(entry_of(def.name), h.world);
        h.world.goto_screen(def.name);
        h.frames(2);
        std::string file = (out_dir() / (def.name + ".png")).string();
        std::string error;
        ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error)) << def.name << ": " << error;
        EXPECT_GT(colours(file), 8) << def.name;
    }
}

class Broken : public engine::Element {
public:
    Broken() : Element("broken") {}
    void on_create() override { set_picture("no_such_picture"); }
};

TEST(Render, MissingPictureIsAnErrorNamingTheFile) {
    test::Harness h("blank");
    try {
        h.world.create<Broken>(10, 10);
        FAIL() << "a missing picture was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_picture.svg"), std::string::npos) << e.what();
    }
    // and in a frame's drawing, where only the renderer loads it
    h.world.canvas().sprite("no_such_picture", 10, 10);
    std::string error;
    EXPECT_FALSE(platform::sdl::render_to_png(h.world, (out_dir() / "broken.png").string(), error));
    EXPECT_NE(error.find("no_such_picture.svg"), std::string::npos) << error;
}

} // namespace

namespace {

struct Difference {
    int pixels = 0, largest = 0; // pixels that differ by more than the tolerance; the largest channel difference
};

Difference compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
        d.largest = std::max(d.largest, most);
        d.pixels += most > tolerance;
    }
    return d;
}

void save(const std::vector<std::uint32_t>& pixels, int w, int h, const std::string& name) {
    std::vector<std::uint32_t> copy = pixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(s, (out_dir() / name).string().c_str());
    SDL_FreeSurface(s);
}

// The unblended fills, the tiled pictures and the line rasteriser draw what SDL draws plainly.
TEST(Render, FastPathsDrawTheReferencePicture) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    struct Scene {
        const char* name;
        void (*fill)(engine::World&);
    } scenes[] = {{"easylogic_full", support::fill_logic},
                  {"easycircuit_full", support::fill_circuit},
                  {"menu", [](engine::World& w) {
                       w.goto_screen("menu");
                       w.frame();
                   }}};
    for (auto& scene : scenes) {
        test::Harness h;
        scene.fill(h.world);
        for (auto [w, h_] : {std::pair{1280, 768}, std::pair{1920, 1080}, std::pair{1111, 700}}) {
            std::string error;
            auto fast = Offscreen::open(h.pictures, w, h_, {Renderer::Rasters::complete, false}, error);
            ASSERT_TRUE(fast) << error;
            auto reference = Offscreen::open(h.pictures, w, h_, {Renderer::Rasters::complete, true}, error);
            ASSERT_TRUE(reference) << error;
            std::vector<std::uint32_t> a, b;
            fast->draw(h.world);
            reference->draw(h.world);
            ASSERT_TRUE(fast->read(a) && reference->read(b));
            auto d = compare(a, b, 8);
            std::string name = std::string(scene.name) + "_" + std::to_string(w) + "x" + std::to_string(h_);
            save(a, w, h_, name + ".png");
            if (d.pixels) save(b, w, h_, name + "_reference.png");
            EXPECT_EQ(d.pixels, 0) << name << ": largest difference " << d.largest;
        }
    }
}

} // namespace
