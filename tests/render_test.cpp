// Draws every screen through the SDL backend (offscreen video driver) to build/screens/NAME.png and checks that
// each picture is complete.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "app/start_screen.h"
#include "driver/runner.h"
#include "engine/scripted_dialogs.h"
#include "harness.h"
#include "platform/sdl/choose_renderer.h"
#include "platform/sdl/offscreen.h"
#include "support/scenes.h"
#include "support/screens_png.h"

namespace {

using support::colours;

// Each screen as it opens, reached through its entry button, at the full size and at 800 x 480 (screens/small/).
TEST(Render, EveryScreenToPng) {
    test::Harness h;
    std::filesystem::create_directories(support::screens_dir() / "small");
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name)) << name;
        h.frames(1);
        for (auto [dir, w, hh] :
             {std::tuple{support::screens_dir(), 1280, 768}, std::tuple{support::screens_dir() / "small", 800, 480}}) {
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

// The test world holds every screen to its pictures: a missing one is an error there.
TEST(Render, MissingPictureIsAnErrorNamingTheFile) {
    test::Harness h("blank");
    try {
        h.world.create<Broken>(10, 10);
        FAIL() << "a missing picture was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_picture.svg"), std::string::npos) << e.what();
    }
    // and one first met in a frame's drawing, where only the renderer loads it
    h.world.canvas().sprite("no_such_drawing", 10, 10);
    std::string error;
    EXPECT_FALSE(platform::sdl::render_to_png(h.world, (support::screens_dir() / "broken.png").string(), error));
    EXPECT_NE(error.find("no_such_drawing.svg"), std::string::npos) << error;
}

} // namespace

namespace {

// Screens in use, drawn at both sizes into screens/busy/ and screens/busy/small/ to look at.
TEST(Render, ScreensInUseToPng) {
    const std::pair<const char*, const char*> scenes[] = {
        {"circuit", "click @menu_eplan\nframes 1\n"
                    "drag @supply_menu 128 256\ndrag @Widerstand_menu 256 256\ndrag @leiter_menu 384 256\n"
                    "drag @leiter_menu 128 384\ndrag @leiter_menu 384 384\ndrag @leiter_menu 128 512\n"
                    "drag @Widerstand_menu 256 512\ndrag @leiter_menu 384 512\ndrag @capacitor_menu 640 384\n"
                    "drag @supply2_menu 896 512\ndrag @Widerstand_menu 896 256\ndrag @Widerstand_menu 1024 256\n"
                    "answer 4k7\npress 1024 256\nhold 60\nrelease\nframes 2\n"},
        {"logic", "click @menu_logic\nframes 1\ndrag @and_menu 300 400\ndrag @or_menu 600 400\n"
                  "drag @not_menu 300 600\ndrag @xor_menu 600 600\nframes 2\n"},
        {"voltage", "click @menuother\nframes 1\nclick @voltagebutton\nframes 1\n"
                    "drag @spgt_resistormenu 576 320\ndrag @spgt_resistormenu 832 576\nframes 2\n"},
        {"current", "click @menuother\nframes 1\nclick @currentbutton\nframes 2\n"},
        {"colorcode", "click @menu_colorcode\nframes 3\nclick @color_band1\nframes 2\n"},
        {"colorcode_band4", "click @menu_colorcode\nframes 3\npress @color_band4\nrelease\nframes 2\n"},
    };
    auto dir = support::screens_dir() / "busy";
    std::filesystem::create_directories(dir / "small");
    for (auto [name, script] : scenes) {
        std::ostringstream out, err;
        driver::Runner runner(out, err, app::all_screens());
        ASSERT_EQ(runner.run(script), 0) << name << ": " << err.str();
        for (auto [d, w, hh] : {std::tuple{dir, 1280, 768}, std::tuple{dir / "small", 800, 480}}) {
            std::string file = (d / (std::string(name) + ".png")).string(), error;
            ASSERT_TRUE(platform::sdl::render_to_png(runner.world(), file, error, w, hh)) << name << ": " << error;
        }
    }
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
            auto fast =
                Offscreen::open(h.pictures, w, h_, {.rasters = Renderer::Rasters::complete, .reference = false}, error);
            ASSERT_TRUE(fast) << error;
            auto reference =
                Offscreen::open(h.pictures, w, h_, {.rasters = Renderer::Rasters::complete, .reference = true}, error);
            ASSERT_TRUE(reference) << error;
            std::vector<std::uint32_t> a, b;
            ASSERT_TRUE(fast->draw(h.world, error)) << error;
            ASSERT_TRUE(reference->draw(h.world, error)) << error;
            ASSERT_TRUE(fast->read(a) && reference->read(b));
            auto d = support::difference(a, b, 8);
            std::string name = std::string(scene.name) + "_" + std::to_string(w) + "x" + std::to_string(h_);
            support::save_frame(a, w, h_, name + ".png");
            if (d.pixels) support::save_frame(b, w, h_, name + "_reference.png");
            EXPECT_EQ(d.pixels, 0) << name << ": largest difference " << d.largest << " at (" << d.at % w << ", "
                                   << d.at / w << "): " << std::hex << a[d.at] << " against " << b[d.at];
        }
    }
}

// A rounded corner is a quarter circle: on the arc of one corner, each pixel well inside the circle is filled and
// each well outside it is paper, on the fast path and on the plain one (they share the corner).
TEST(Render, ARoundedCornerIsAQuarterCircle) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    test::Harness h("blank");
    const double x0 = 200, y0 = 150, r = 60;
    h.world.canvas().rect(x0, y0, 400, 300, engine::black, 1, r);
    for (bool reference : {false, true}) {
        std::string error;
        auto o = Offscreen::open(h.pictures, 1280, 768,
                                 {.rasters = Renderer::Rasters::complete, .reference = reference}, error);
        ASSERT_TRUE(o) << error;
        std::vector<std::uint32_t> px;
        ASSERT_TRUE(o->draw(h.world, error)) << error;
        ASSERT_TRUE(o->read(px));
        int checked = 0;
        for (int y = static_cast<int>(y0); y < y0 + r; ++y)
            for (int x = static_cast<int>(x0); x < x0 + r; ++x) {
                double d = std::hypot(x + 0.5 - (x0 + r), y + 0.5 - (y0 + r));
                if (std::abs(d - r) < 1.5) continue; // the arc's own pixels may go either way
                ++checked;
                std::uint32_t want = d < r ? 0x000000u : 0xf4f6f8u;
                ASSERT_EQ(px[static_cast<std::size_t>(y) * 1280 + x] & 0xffffff, want)
                    << (reference ? "plain" : "fast") << " at " << x << ", " << y;
            }
        EXPECT_GT(checked, 3000);
    }
}

// While the window's size still moves, a picture of the last size stands in, drawn at the new size: where the sharp
// one will be, and as large.
TEST(Render, AStandInIsDrawnAtTheNewSize) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    test::Harness h("blank");
    h.world.canvas().sprite("menu_eplan_sprite", 640, 384);
    auto ink = [](const std::vector<std::uint32_t>& px, int w, int hh) {
        SDL_Rect box{w, hh, 0, 0};
        int right = 0, bottom = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x)
                if ((px[static_cast<std::size_t>(y) * w + x] & 0xffffff) != 0xf4f6f8u) {
                    box.x = std::min(box.x, x), box.y = std::min(box.y, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        box.w = right - box.x, box.h = bottom - box.y;
        return box;
    };
    std::string error;
    auto moving = Offscreen::open(h.pictures, 1280, 768, {}, error);
    auto sharp = Offscreen::open(h.pictures, 1920, 1152, {.rasters = Renderer::Rasters::complete}, error);
    ASSERT_TRUE(moving && sharp) << error;
    ASSERT_TRUE(moving->draw(h.world, error)) << error;
    moving->resize(1920, 1152);
    ASSERT_TRUE(moving->draw(h.world, error) && sharp->draw(h.world, error)) << error;
    ASSERT_TRUE(moving->renderer().pending()) << "no stand-in was drawn";
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(moving->read(a) && sharp->read(b));
    SDL_Rect got = ink(a, 1920, 1152), want = ink(b, 1920, 1152);
    ASSERT_GT(want.w, 200);
    EXPECT_LE(std::abs(got.x - want.x), 1);
    EXPECT_LE(std::abs(got.y - want.y), 1);
    EXPECT_LE(std::abs(got.w - want.w), 2);
    EXPECT_LE(std::abs(got.h - want.h), 2);
}

// In the program a frame waits only a little for a new screen's pictures: those not made by then come in the next
// frames, which follow as long as the renderer is pending, and in the end the screen is the one drawn complete, with
// nothing taken for broken on the way.
TEST(Render, PicturesMadeOnTheRasterThreadsArriveInLaterFrames) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    test::Harness h;
    support::fill_circuit(h.world);
    std::string error;
    auto later = Offscreen::open(h.pictures, 3840, 2160, {}, error);
    auto complete = Offscreen::open(h.pictures, 3840, 2160, {.rasters = Renderer::Rasters::complete}, error);
    ASSERT_TRUE(later && complete) << error;
    later->renderer().settle();
    int frames = 0;
    do {
        ASSERT_TRUE(later->draw(h.world, error)) << error;
        SDL_Delay(5);
    } while (later->renderer().pending() && ++frames < 400);
    EXPECT_FALSE(later->renderer().pending());
    ASSERT_TRUE(complete->draw(h.world, error)) << error;
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(later->read(a) && complete->read(b));
    EXPECT_EQ(support::difference(a, b, 0).pixels, 0);
    EXPECT_TRUE(h.pictures.reports().empty()) << h.pictures.reports().front();
}

class Pictured : public engine::Element {
public:
    explicit Pictured(std::string picture) : Element("pictured"), picture_(std::move(picture)) {}
    void on_create() override { set_picture(picture_); }

private:
    std::string picture_;
};

// In the program a broken picture costs that picture only: its place shows an outlined box of its size with its
// name, and one line says what is wrong with which file.
TEST(Render, ABrokenPictureIsAnOutlinedBoxWithItsNameReportedOnce) {
    namespace fs = std::filesystem;
    std::ifstream good_file(fs::path(EE_PICTURE_DIR) / "band4selector_sprite.svg", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(good_file)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 400u);
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nullopt: no file, or what special makes
        engine::Size size;
        const char* says;
        void (*special)(const fs::path&) = nullptr;
    } cases[] = {
        {"missing", std::nullopt, {128, 128}, "missing picture"},
        // neither blocks the program: a FIFO nobody writes to, a device read without end
        {"fifo", std::nullopt, {128, 128}, "not a regular file", [](const fs::path& f) { mkfifo(f.c_str(), 0644); }},
        {"device",
         std::nullopt,
         {128, 128},
         "not a regular file",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"empty", "", {128, 128}, "picture without width and height"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {128, 128}, "picture without width and height"},
        {"truncated", good.substr(0, 400), {128, 160}, "truncated picture"},
        {"unrenderable", "<svg width=\"200%\" height=\"60%\"></svg>", {200, 60}, "cannot render picture"},
    };
    fs::path dir = fs::path(EE_BUILD_DIR) / "broken_pictures";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& c : cases)
        if (c.bytes)
            std::ofstream(dir / (std::string(c.name) + ".svg"), std::ios::binary) << *c.bytes;
        else if (c.special)
            c.special(dir / (std::string(c.name) + ".svg"));
    for (auto& c : cases) {
#ifdef __SANITIZE_ADDRESS__
        // SDL_image 2.6 does not free the parsed image of an SVG it cannot size (16 bytes, once per picture).
        if (std::string(c.name) == "unrenderable") continue;
#endif
        engine::Screens screens;
        screens.add({"blank", {}});
        engine::PictureCatalog pictures(dir);
        std::vector<std::string> reported;
        pictures.set_reporter([&](const std::string& m) { reported.push_back(m); });
        engine::ScriptedDialogs dialogs;
        engine::World world(screens, pictures, dialogs);
        world.goto_screen("blank");
        auto& e = world.create<Pictured>(640, 384, c.name);
        EXPECT_EQ(e.picture_size().w, c.size.w) << c.name;
        EXPECT_EQ(e.picture_size().h, c.size.h) << c.name;
        std::string error;
        auto off = platform::sdl::Offscreen::open(pictures, 1280, 768,
                                                  {platform::sdl::Renderer::Rasters::complete, false}, error);
        ASSERT_TRUE(off) << error;
        std::vector<std::uint32_t> px;
        for (int i = 0; i < 3; ++i) {
            world.frame();
            ASSERT_TRUE(off->draw(world, error)) << error;
        }
        ASSERT_TRUE(off->read(px));
        support::save_frame(px, 1280, 768, std::string("broken_") + c.name + ".png");
        ASSERT_EQ(reported.size(), 1u) << c.name;
        EXPECT_NE(reported[0].find(c.says), std::string::npos) << reported[0];
        EXPECT_NE(reported[0].find((dir / (std::string(c.name) + ".svg")).string()), std::string::npos) << reported[0];

        auto at = [&](double x, double y) {
            return px[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)];
        };
        auto dark = [](std::uint32_t p) {
            return ((p >> 16) & 255) < 0x80 && ((p >> 8) & 255) < 0x80 && (p & 255) < 0x80;
        };
        double left = 640 - c.size.w / 2, top = 384 - c.size.h / 2, right = 640 + c.size.w / 2,
               bottom = 384 + c.size.h / 2;
        // the outline, on all four sides; paper inside; the screen's background outside
        EXPECT_TRUE(dark(at(left + 1, top + 8)) && dark(at(right - 2, bottom - 8))) << c.name;
        EXPECT_TRUE(dark(at(left + 8, top + 1)) && dark(at(right - 8, bottom - 2))) << c.name;
        EXPECT_EQ(at(left + 6, top + 6) & 0xffffff, 0xffffffu) << c.name;
        EXPECT_EQ(at(left - 3, 384) & 0xffffff, 0xf4f6f8u) << c.name;
        // the name, along the top inside the outline
        int ink = 0;
        for (int x = 600; x < 680; ++x)
            for (int y = static_cast<int>(top) + 6; y < static_cast<int>(top) + 24; ++y) ink += dark(at(x, y));
        EXPECT_GT(ink, 20) << c.name;
    }
}

// Only regular files are read, and only up to a size; what cannot be read says why, and one that is there but may not
// be read is not called missing.
TEST(Render, OnlyRegularFilesAreReadAndEachRefusalSaysWhy) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(EE_BUILD_DIR) / "refused_files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    std::ofstream(dir / "small") << "twelve bytes";
    std::ofstream(dir / "locked") << "secret";
    fs::permissions(dir / "locked", fs::perms::none);
    mkfifo((dir / "fifo").c_str(), 0644);
    struct Case {
        fs::path file;
        std::size_t cap;
        engine::FileRead want;
        const char* says; // in the line file_problem makes
    } cases[] = {
        {dir / "small", 100, engine::FileRead::ok, ""},
        {dir / "small", 11, engine::FileRead::too_large, "picture not read, larger than"},
        {dir / "none", 100, engine::FileRead::missing, "missing picture"},
        {dir / "fifo", 100, engine::FileRead::not_a_file, "not a regular file"},
        {"/dev/zero", 100, engine::FileRead::not_a_file, "not a regular file"},
        {dir, 100, engine::FileRead::not_a_file, "a folder"},
        {dir / "locked", 100, engine::FileRead::unreadable, "unreadable picture"},
    };
    for (auto& c : cases) {
        // The superuser reads any file: a locked one is tried as nobody.
        bool as_nobody = c.want == engine::FileRead::unreadable && geteuid() == 0;
        pid_t child = as_nobody ? fork() : -1;
        if (child == 0) {
            std::string bytes, why;
            bool ok = setuid(65534) == 0;
            engine::FileRead r = engine::read_regular_file(c.file, c.cap, bytes, why);
            bool says = engine::file_problem(r, "picture", c.file, why).find(c.says) != std::string::npos;
            _exit(ok && r == c.want && says && why == std::strerror(EACCES) ? 0 : 1);
        }
        if (as_nobody) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.file;
            continue;
        }
        std::string bytes = "left over", why;
        EXPECT_EQ(engine::read_regular_file(c.file, c.cap, bytes, why), c.want) << c.file;
        EXPECT_EQ(bytes, c.want == engine::FileRead::ok ? "twelve bytes" : "") << c.file;
        std::string line = engine::file_problem(c.want, "picture", c.file, why);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        if (c.want != engine::FileRead::ok) {
            EXPECT_NE(line.find(c.file.string()), std::string::npos) << line;
        }
    }
    // A font that is no regular file is a clean error that names it.
    std::string error;
    test::Harness h;
    auto off = platform::sdl::Offscreen::open(h.pictures, 64, 64, {}, error);
    ASSERT_TRUE(off) << error;
    fs::create_symlink("/dev/zero", dir / "DejaVuSans.ttf");
    engine::PictureCatalog pictures(dir);
    try {
        platform::sdl::Renderer r(off->renderer().sdl(), pictures, dir);
        FAIL() << "a device was taken for a font";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot open font " + (dir / "DejaVuSans.ttf").string() + ": not a regular file");
    }
}

} // namespace

namespace {

// An offscreen window ends what it started: its window, its renderer and its share of SDL_ttf and the video
// subsystem.
TEST(Offscreen, EndsWhatItStarted) {
    test::Harness h;
    const int ttf_before = TTF_WasInit();
    for (int round = 0; round < 2; ++round) {
        std::string error;
        auto o = platform::sdl::Offscreen::open(h.pictures, 320, 192, {}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        EXPECT_EQ(TTF_WasInit(), ttf_before + 1);
    }
    EXPECT_EQ(TTF_WasInit(), ttf_before);
}

} // namespace

namespace {

// A centred text anchored on a card (the smallest picture under its anchor) keeps 6 px inside that card, measured with
// the fonts as an 800 x 480 window draws them.
TEST(Render, CentredTextsStayOnTheirCardsAt800x480) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    const std::pair<const char*, const char*> scenes[] = {
        {"circuit strip", "click @menu_eplan\nframes 1\n"},
        {"circuit strip end", "click @menu_eplan\nframes 1\nwheel down\nwheel down\nwheel down\nwheel down\n"
                              "wheel down\nwheel down\nwheel down\nwheel down\nwheel down\nwheel down\nwheel down\n"
                              "wheel down\nwheel down\nwheel down\nwheel down\nwheel down\nwheel down\nwheel down\n"
                              "wheel down\nwheel down\nwheel down\nwheel down\nwheel down\nwheel down\n"},
        {"logic strip", "click @menu_logic\nframes 1\n"},
        {"band 1", "click @menu_colorcode\nframes 3\nclick @color_band1\n"},
        {"band 4", "click @menu_colorcode\nframes 3\npress @color_band4\nrelease\n"},
        {"band 5", "click @menu_colorcode\nframes 3\nclick @color_band5\n"},
    };
    std::vector<std::pair<std::string, std::string>> all(std::begin(scenes), std::end(scenes));
    // the logic strip scrolled step by step, so that every item stands on it once
    std::string logic = "click @menu_logic\nframes 1\n";
    for (int i = 0; i < 12; ++i) {
        logic += "wheel down\nwheel down\nwheel down\nwheel down\n";
        all.emplace_back("logic strip " + std::to_string(i), logic);
    }
    for (const auto& name : app::start_screens(test::Harness().screens))
        all.emplace_back(name, "goto menu\nframes 1\n# " + name + "\n");
    int checked = 0;
    for (const auto& [name, script] : all) {
        std::ostringstream out, err;
        driver::Runner runner(out, err, app::all_screens());
        ASSERT_EQ(runner.run(script), 0) << name << ": " << err.str();
        auto& w = runner.world();
        if (script.rfind("goto menu", 0) == 0) app::open_screen(w, name);
        std::string error;
        auto shot = Offscreen::open(w.pictures(), 800, 480, {Renderer::Rasters::complete, false}, error);
        ASSERT_TRUE(shot) << error;
        auto& r = shot->renderer();
        const auto& ops = w.canvas().ops();
        for (const auto& t : ops) {
            if (t.type != engine::DrawOp::Type::text || t.align != engine::Align::centre) continue;
            const engine::DrawOp* card = nullptr;
            double card_w = 0, card_h = 0;
            for (const auto& s : ops) {
                if (s.type != engine::DrawOp::Type::sprite || s.alpha < 1) continue;
                auto size = w.pictures().size(s.name);
                double sw = size.w * std::abs(s.xscale), sh = size.h * std::abs(s.yscale);
                if (sw > 400 || std::abs(t.x1 - s.x1) >= sw / 2 || std::abs(t.y1 - s.y1) >= sh / 2) continue;
                if (!card || sw * sh < card_w * card_h) card = &s, card_w = sw, card_h = sh;
            }
            if (!card) continue;
            ++checked;
            double half = r.text_width(t.name, t.font) / 2;
            EXPECT_LE(t.x1 + half, card->x1 + card_w / 2 - 6) << name << ": \"" << t.name << "\" on " << card->name;
            EXPECT_GE(t.x1 - half, card->x1 - card_w / 2 + 6) << name << ": \"" << t.name << "\" on " << card->name;
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace

namespace {

// A GL renderer (here it may well be a software rasteriser behind OpenGL: what is compared is the picture) draws the
// picture the software renderer draws.
TEST(Render, GlRendererDrawsTheSoftwarePicture) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Mesa's shader compiler registers its code with the unwinder, which deadlocks with the address "
                    "sanitizer's own unwinding";
#endif
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    test::Harness h;
    support::fill_logic(h.world);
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
    support::save_frame(a, 1280, 768, "easylogic_full_gl.png");
    auto d = support::difference(a, b, 8);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
}

TEST(Render, SoftwareRasterisersBehindOpenGlAreKnown) {
    struct Case {
        const char* gl_renderer;
        bool cpu;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Mesa X11 swrast", true},
                 {"Software Rasterizer", true},
                 {"Google SwiftShader", true},
                 {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false}};
    for (auto& c : cases) EXPECT_EQ(platform::sdl::software_rasteriser(c.gl_renderer), c.cpu) << c.gl_renderer;
}

} // namespace

namespace {

// A value and its unit word, 15 apart, never touch: between their inked rows stays at least one blank row, at both
// window sizes; and no grid line runs through them.
TEST(Render, AValueAndItsUnitWordNeverTouch) {
    using platform::sdl::Offscreen;
    using platform::sdl::Renderer;
    std::ostringstream out, err;
    driver::Runner runner(out, err, app::all_screens());
    // two horizontal resistors in the top row, where the grid's border passes behind their texts; one is 4.70k
    ASSERT_EQ(runner.run("click @menu_eplan\nframes 1\ndrag @Widerstand_menu 896 256\ndrag @Widerstand_menu 1024 256\n"
                         "answer 4k7\npress 1024 256\nhold 60\nrelease\nframes 2\n"),
              0)
        << err.str();
    // the texts of the resistor in cell 8 stand at (1024 - 40, 256 - 70) and 15 lower
    const double tx = 984, ty = 186;
    for (auto [w, h] : {std::pair{1280, 768}, std::pair{800, 480}}) {
        std::string error;
        auto shot = Offscreen::open(runner.world().pictures(), w, h, {Renderer::Rasters::complete, false}, error);
        ASSERT_TRUE(shot) << error;
        ASSERT_TRUE(shot->draw(runner.world(), error)) << error;
        std::vector<std::uint32_t> px;
        ASSERT_TRUE(shot->read(px));
        const double s = w / 1280.0;
        auto inked_row = [&](int y) {
            for (int x = static_cast<int>(tx * s); x < static_cast<int>((tx + 44) * s); ++x) {
                std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
                if (((p >> 16) & 255) < 0x90 && ((p >> 8) & 255) < 0x90 && (p & 255) < 0x90) return true;
            }
            return false;
        };
        std::vector<std::pair<int, int>> runs; // inked rows, first and last
        for (int y = static_cast<int>((ty - 4) * s); y <= static_cast<int>((ty + 15 + 24) * s); ++y)
            if (inked_row(y)) {
                if (!runs.empty() && runs.back().second == y - 1)
                    runs.back().second = y;
                else
                    runs.emplace_back(y, y);
            }
        ASSERT_EQ(runs.size(), 2u) << w << " x " << h << ": the value, the unit word and nothing else";
        EXPECT_GE(runs[1].first - runs[0].second, 2) << w << " x " << h;
        // the grid's top border (y 192, drawn 2 wide, a blue grey) does not show behind the texts, whose black
        // edges blend to neutral greys
        int border_pixels = 0;
        for (int y = static_cast<int>(191 * s); y <= static_cast<int>(193 * s); ++y)
            for (int x = static_cast<int>(tx * s); x < static_cast<int>((tx + 44) * s); ++x) {
                std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
                int r = (p >> 16) & 255, b = p & 255;
                border_pixels += b - r >= 16 && b < 0xe0;
            }
        EXPECT_EQ(border_pixels, 0) << w << " x " << h;
    }
}

} // namespace
