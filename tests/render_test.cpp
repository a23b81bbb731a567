// Draws every screen through the SDL backend (offscreen video driver) to build/screens/NAME.png and checks that
// each picture is complete.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "app/start_screen.h"
#include "harness.h"
#include "platform/sdl/offscreen.h"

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

// Each screen as it opens, reached through its entry button, at the full size and at 800 x 480 (screens/small/).
TEST(Render, EveryScreenToPng) {
    test::Harness h;
    std::filesystem::create_directories(out_dir() / "small");
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name)) << name;
        h.frames(1);
        for (auto [dir, w, hh] : {std::tuple{out_dir(), 1280, 768}, std::tuple{out_dir() / "small", 800, 480}}) {
            std::string file = (dir / (name + ".png")).string();
            std::string error;
            ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error, w, hh)) << name << ": " << error;
            EXPECT_GT(colours(file), 8) << file;
        }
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
