// The desktop window as a learner meets it: no display, held keys around the dialogs, and the edges of the picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/scripted_dialogs.h"
#include "engine/world.h"
#include "host/host.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/renderer.h"
#include "support/test_world.h"

namespace {

// What run_program brings back. status stays -1 unless the command exited normally; stdout is
// thrown away, so only stderr can be checked.
struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program with the given environment changes (env(1) arguments); a hang ends at the guard's limit.
ProgramRun run_program(const std::string& env_args,
                       const std::string& program = std::string(EE_BUILD_DIR) + "/eetoolbox") {
    // ctest runs the tests of this file side by side: each run has a file of its own
    static int runs = 0;
    std::string err_file = std::string(EE_BUILD_DIR) + "/desktop_test_stderr_" + std::to_string(getpid()) + "_" +
                           std::to_string(++runs) + ".txt";
    // env_args stands before the command because env takes both -u NAME and NAME=value there.
    // timeout ends a hanging program and exits with 124, so a hang shows up as a wrong status
    // instead of blocking the test run. program may carry arguments of its own, as the shell
    // splits the line.
    std::string cmd = "env " + env_args + " timeout 20 " + program + " 2>" + err_file + " >/dev/null";
    ProgramRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err_file);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    std::remove(err_file.c_str());
    return r;
}

TEST(Desktop, WithoutADisplaySaysSoAndStops) {
    // Both rows clear SDL_VIDEODRIVER so that a driver chosen in the tester's environment cannot
    // replace the search for a display. The second names an X display where no server is expected,
    // which tests a failed connection rather than an unset variable.
    struct Case {
        const char* env;
        const char* names; // what the message must say was tried
    } cases[] = {
        {"-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY", "x11 with DISPLAY not set"},
        {"-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:1999", "x11 with DISPLAY \":1999\""},
    };
    for (auto& c : cases) {
        ProgramRun r = run_program(c.env);
        EXPECT_EQ(r.status, 1) << c.env << "\n" << r.err;
        EXPECT_NE(r.err.find("eetoolbox: no display found"), std::string::npos) << c.env << "\n" << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << c.env << "\n" << r.err;
        EXPECT_NE(r.err.find("wayland with WAYLAND_DISPLAY not set"), std::string::npos) << r.err;
    }
}

TEST(Desktop, AMissingOrBrokenFontIsACleanErrorAtStart) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* font_bytes; // nullptr: no font file at all
    } cases[] = {{"missing", nullptr}, {"broken", "not a font, only its name"}};
    for (auto& c : cases) {
        // A copy of the program with its pictures and a fonts folder of its own.
        fs::path dir = fs::path(EE_BUILD_DIR) / "font_fixture" / c.what;
        // Files from an earlier run would otherwise remain, and the copying below fails on a
        // target that already exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "fonts");
        fs::create_directory_symlink(fs::path(EE_BUILD_DIR) / "assets" / "pictures", dir / "assets" / "pictures");
        // The error expected below names the fonts folder beside this copy, so the program has to
        // look for its assets next to its own executable.
        fs::copy_file(fs::path(EE_BUILD_DIR) / "eetoolbox", dir / "eetoolbox");
        // In the missing case the fonts folder exists but stays empty. In the broken case both
        // files are written, so whichever is opened first is bad.
        if (c.font_bytes)
            for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
                std::ofstream(dir / "assets" / "fonts" / f) << c.font_bytes;
        // The offscreen driver needs no display, so the run gets past the window and fails on the
        // font alone.
        ProgramRun r = run_program("SDL_VIDEODRIVER=offscreen", (dir / "eetoolbox").string());
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        // Only the start of the message is fixed, up to the folder; which of the two fonts is
        // named first is left open.
        EXPECT_EQ(r.err.rfind("eetoolbox: cannot open font " + (dir / "assets" / "fonts").string(), 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Desktop, ABrokenPictureIsReportedOnceAndTheProgramGoesOn) {
    namespace fs = std::filesystem;
    // A copy of the program whose menu lacks one picture and has another cut off.
    fs::path dir = fs::path(EE_BUILD_DIR) / "picture_fixture";
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    // The pictures are copied, not linked as the fonts are, because two of them are damaged next
    // and a link would damage the build's own.
    fs::copy(fs::path(EE_BUILD_DIR) / "assets" / "pictures", dir / "assets" / "pictures");
    fs::create_directory_symlink(fs::path(EE_BUILD_DIR) / "assets" / "fonts", dir / "assets" / "fonts");
    fs::copy_file(fs::path(EE_BUILD_DIR) / "eetoolbox", dir / "eetoolbox");
    fs::path pictures = dir / "assets" / "pictures";
    fs::remove(pictures / "menu_logic_sprite.svg");
    fs::resize_file(pictures / "menu_eplan_sprite.svg", 200);

    ProgramRun r = run_program("-u SDL_VIDEODRIVER",
                               (dir / "eetoolbox").string() + " --screenshot " + (dir / "menu.png").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "menu.png"));
    // One line for each of the two pictures. A third would mean that a picture was reported again
    // or that something else went wrong.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("eetoolbox: missing picture " + (pictures / "menu_logic_sprite.svg").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("eetoolbox: truncated picture: " + (pictures / "menu_eplan_sprite.svg").string()),
              std::string::npos)
        << r.err;
}

// Builds the event SDL sends for a key. repeat marks the further key-downs of a key that is held,
// which is what tells them from a new press.
SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    return e;
}

// Typed characters reach SDL programs as text events apart from the key events. SDL_strlcpy cuts
// the text to the event's fixed buffer and keeps it terminated.
SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

enum class Opens { prompt, message, async_prompt, nothing };

// Filled by KeyScript while the window runs, except zoom, which run_keys adds at the end. answered
// with an empty answer means the dialog was cancelled, or was a message box, which has no answer;
// answered false means no dialog came to an end.
struct Outcome {
    int backs = 0, presses = 0;
    host::ZoomView zoom;
    bool answered = false;
    std::optional<std::string> answer;
};

// On its first frame queues the events a learner would make and opens the dialog; a few frames later it closes the
// window. Counts every Back and press that reaches the screen.
class KeyScript : public engine::Element {
public:
    // out is kept by reference, so it must outlive the world that owns this element.
    KeyScript(Opens opens, std::vector<SDL_Event> keys, Outcome& out)
        : Element("keyscript"), opens_(opens), keys_(std::move(keys)), out_(out) {}
    void on_back() override { ++out_.backs; }
    void on_press_anywhere() override { ++out_.presses; }
    // The asynchronous prompt returns at once and its result arrives here in a later call. A
    // cancelled one leaves answer empty, so the test can compare it with the blocking prompt's
    // nullopt.
    void on_async_answer(const engine::AsyncAnswer& a) override {
        out_.answered = true;
        if (a.confirmed) out_.answer = a.text;
    }
    void step() override {
        if (++frame_ == 1) {
            // Queued before the dialog opens, because prompt and message do not return until they
            // are closed: the keys have to be waiting for them already. SDL_PushEvent copies the
            // event, so keys_ is left as it is.
            for (auto& e : keys_) SDL_PushEvent(&e);
            if (opens_ == Opens::prompt) {
                out_.answer = world().prompt("Resistance/Widerstandswert", "10");
                out_.answered = true;
            } else if (opens_ == Opens::message) {
                world().message("Total/Gesamt 10 Ohm");
                out_.answered = true;
            } else if (opens_ == Opens::async_prompt) {
                world().async_prompt("What's your name?", "10", engine::AnswerKind::text);
            }
        }
        // Steps 2 to 7 give leftover keys time to reach the screen, where a wrong Back would be
        // counted, and give an asynchronous answer time to arrive. The quit event then ends
        // window->run.
        if (frame_ == 8) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    void draw(engine::Canvas&) const override {}

private:
    Opens opens_;
    std::vector<SDL_Event> keys_;
    Outcome& out_;
    int frame_ = 0;
};

// Opens a real window, runs one KeyScript in it and returns what it recorded. It blocks until the
// script's quit event.
Outcome run_keys(Opens opens, const std::vector<SDL_Event>& keys) {
    Outcome out;
    engine::Screens screens;
    // The lambda holds keys and out by reference, which is sound because the screen is entered
    // only inside this function. The element sits at the middle of the 1280 x 768 screen.
    screens.add({"keys", [&](engine::World& w) { w.create<KeyScript>(640, 384, opens, keys, out); }});
    engine::PictureCatalog pictures(EE_PICTURE_DIR);
    std::string error;
    auto window = platform::sdl::Window::open(pictures, platform::sdl::font_dir(), {}, error);
    // ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded by hand and the untouched outcome goes back.
    if (!window) {
        ADD_FAILURE() << error;
        return out;
    }
    // The host needs the window and the world needs the host for its dialogs, so they are made in
    // this order, and show then tells the host which world to display. Locals are destroyed in
    // reverse, so the world goes before the host and the host before the window.
    host::Host host(*window);
    engine::World world(screens, pictures, host);
    host.show(world);
    world.goto_screen("keys");
    EXPECT_TRUE(window->run(host, error)) << error;
    out.zoom = host.zoom().view();
    return out;
}

TEST(Desktop, AHeldKeyActsOnceAndOnlyOnTheDialogItClosed) {
    const SDL_Keycode esc = SDLK_ESCAPE;
    // One press, three repeats and the release. The press closes the dialog, so the other four
    // events arrive with no dialog open and must not count as Back.
    const std::vector<SDL_Event> held_escape = {key(esc, true), key(esc, true, true), key(esc, true, true),
                                                key(esc, true, true), key(esc, false)};
    // In the Backspace row the typed text replaces the offered 10 and gives 470; the press leaves
    // 47 and its repeat 4, which Return accepts. The row after it has repeats without a first
    // press, as if Escape went down before the prompt opened, so Return still accepts the 10. In
    // the last row the first Escape cancels the prompt and the second, a new press, gives the one
    // Back.
    struct Case {
        const char* what;
        Opens opens;
        std::vector<SDL_Event> keys;
        int backs;
        bool answered;
        std::optional<std::string> answer;
    } cases[] = {
        {"Escape held in the prompt", Opens::prompt, held_escape, 0, true, std::nullopt},
        {"Escape held in the message box", Opens::message, held_escape, 0, true, std::nullopt},
        {"Escape held in the asynchronous prompt", Opens::async_prompt, held_escape, 0, true, std::nullopt},
        {"Backspace held in the prompt goes on erasing",
         Opens::prompt,
         {typed("4"), typed("7"), typed("0"), key(SDLK_BACKSPACE, true), key(SDLK_BACKSPACE, true, true),
          key(SDLK_BACKSPACE, false), key(SDLK_RETURN, true), key(SDLK_RETURN, false)},
         0,
         true,
         "4"},
        {"a prompt opened while Escape is held is not cancelled by its repeat",
         Opens::prompt,
         {key(esc, true, true), key(esc, true, true), key(esc, false), key(SDLK_RETURN, true), key(SDLK_RETURN, false)},
         0,
         true,
         "10"},
        {"a second press of Escape after the prompt closed goes Back",
         Opens::prompt,
         {key(esc, true), key(esc, false), key(esc, true), key(esc, false)},
         1,
         true,
         std::nullopt},
    };
    for (auto& c : cases) {
        Outcome out = run_keys(c.opens, c.keys);
        EXPECT_EQ(out.backs, c.backs) << c.what;
        EXPECT_EQ(out.answered, c.answered) << c.what;
        EXPECT_EQ(out.answer, c.answer) << c.what;
    }
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches. Both fingers share one
// touchId, so they belong to the same device.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Two fingers spread to twice their distance magnify the window twice about their middle; the mouse events SDL
// makes of a finger do not press anything besides.
TEST(Desktop, TwoFingersPinchTheWindow) {
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch. It is queued right after
    // the first finger, where SDL would put it.
    SDL_Event touch_mouse{};
    touch_mouse.type = SDL_MOUSEBUTTONDOWN;
    touch_mouse.button.button = SDL_BUTTON_LEFT;
    touch_mouse.button.which = SDL_TOUCH_MOUSEID;
    // The fingers move in turn, so their distance grows from 0.10 through 0.15 to 0.20 of the
    // width. The middle shifts to 0.475 after the first move and is back at 0.5 after the second.
    std::vector<SDL_Event> events = {finger(SDL_FINGERDOWN, 1, 0.45f, 0.5f),  touch_mouse,
                                     finger(SDL_FINGERDOWN, 2, 0.55f, 0.5f),  finger(SDL_FINGERMOTION, 1, 0.4f, 0.5f),
                                     finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f), finger(SDL_FINGERUP, 1, 0.4f, 0.5f),
                                     finger(SDL_FINGERUP, 2, 0.6f, 0.5f)};
    Outcome out = run_keys(Opens::nothing, events);
    EXPECT_NEAR(out.zoom.z, 2, 1e-3);
    // zoom.x is the logical left edge of the view, and at factor z the window's middle lies 640 /
    // z further right. At z = 2 the view should begin at 320: 320 + 320 = 640.
    EXPECT_NEAR(out.zoom.x + 640 / out.zoom.z, 640, 1) << "about the fingers' middle";
    EXPECT_EQ(out.presses, 0);
}

// The first and last rows and columns of the logical screen are its background, at sizes with and without bars.
TEST(Desktop, TheScreenReachesTheWindowEdges) {
    using platform::sdl::Renderer;
    engine::Screens screens;
    // A screen with no setup holds no elements, so inside the bars each pixel should be plain
    // background.
    screens.add({"blank", {}});
    engine::PictureCatalog pictures(EE_PICTURE_DIR);
    engine::ScriptedDialogs dialogs;
    engine::World world(screens, pictures, dialogs);
    world.goto_screen("blank");
    world.frame();
    // Pixels as read returns them. Both have to be kept in step with the colours the renderer
    // fills with.
    const Uint32 background = 0xfff4f6f8, bar = 0xff20262c;
    struct Size {
        int w, h;
    } sizes[] = {{1280, 768}, {1920, 1080}, {1000, 1000}, {2000, 768}, {641, 383}};
    for (bool reference : {false, true})
        for (auto [w, h] : sizes) {
            std::string error;
            auto off = platform::sdl::Offscreen::open(pictures, w, h, {Renderer::Rasters::complete, reference}, error);
            ASSERT_TRUE(off) << error;
            std::vector<std::uint32_t> px;
            ASSERT_TRUE(off->draw(world, error)) << error;
            ASSERT_TRUE(off->read(px));
            ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * h);
            // Rows follow one another without padding, as the size check above makes sure. The
            // cast comes before the multiplication so that the index is not computed in int.
            auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
            double s = std::min(w / 1280.0, h / 768.0);
            // Rounding up leaves out a pixel that is part bar and part screen. At 641 x 383 the
            // scale is 383/768, the screen is about 638.3 wide and each bar about 1.33, so left is
            // 2.
            int left = static_cast<int>(std::ceil((w - 1280 * s) / 2)),
                top = static_cast<int>(std::ceil((h - 768 * s) / 2));
            int right = w - 1 - left, bottom = h - 1 - top;
            // Pixels of each edge of the logical screen that are not its background.
            int wrong_top = 0, wrong_bottom = 0, wrong_left = 0, wrong_right = 0;
            // Both loops leave out the corners. Wrong pixels are counted, so a bad edge gives one
            // failure with a number instead of one for each pixel.
            for (int x = left + 1; x < right; ++x) {
                wrong_top += at(x, top) != background;
                wrong_bottom += at(x, bottom) != background;
            }
            for (int y = top + 1; y < bottom; ++y) {
                wrong_left += at(left, y) != background;
                wrong_right += at(right, y) != background;
            }
            EXPECT_EQ(wrong_top, 0) << w << "x" << h << " top edge";
            EXPECT_EQ(wrong_bottom, 0) << w << "x" << h << " bottom edge";
            EXPECT_EQ(wrong_left, 0) << w << "x" << h << " left edge";
            EXPECT_EQ(wrong_right, 0) << w << "x" << h << " right edge";
            // A bar is looked for only where there is one: 1920 x 1080 has a 60 pixel bar at each
            // side, 1000 x 1000 has 200 above and below, and 1280 x 768 has none.
            if (left > 0) {
                EXPECT_EQ(at(0, h / 2), bar) << w << "x" << h;
            }
            if (top > 0) {
                EXPECT_EQ(at(w / 2, 0), bar) << w << "x" << h;
            }
        }
}

// Magnified twice with the screen's top-left shown, a 1280 x 768 window draws what a 2560 x 1536 one draws of its
// top-left quarter: the same rasters at the same scale, clipped to the window.
TEST(Desktop, AMagnifiedWindowDrawsWhatALargerOneDrawsOfItsPart) {
    support::TestWorld tw("menu");
    tw.frames(2);
    std::string error;
    // Both renderers get the same options, so that size and zoom are the only differences between
    // the two pictures.
    const platform::sdl::Renderer::Options complete{platform::sdl::Renderer::Rasters::complete};
    auto large = platform::sdl::Offscreen::open(tw.pictures, 2560, 1536, complete, error);
    ASSERT_TRUE(large) << error;
    std::vector<std::uint32_t> whole, part;
    ASSERT_TRUE(large->draw(tw.world, error)) << error;
    ASSERT_TRUE(large->read(whole));
    large.reset();
    auto small = platform::sdl::Offscreen::open(tw.pictures, 1280, 768, complete, error);
    ASSERT_TRUE(small) << error;
    // The factor comes first, then the logical point shown at the window's top-left corner.
    small->renderer().zoom(2, 0, 0);
    ASSERT_TRUE(small->draw(tw.world, error)) << error;
    ASSERT_TRUE(small->read(part));
    int differ = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1280; ++x)
            differ += part[static_cast<std::size_t>(y) * 1280 + x] != whole[static_cast<std::size_t>(y) * 2560 + x];
    EXPECT_EQ(differ, 0);
    // Where a finger lands is still the display's point, unmagnified.
    double lx = 0, ly = 0;
    // Magnified twice from the corner, the window's middle shows logical 320, 192, yet to_logical
    // has to answer 640, 384: it leaves the zoom out, and a caller that wants the point under the
    // finger must apply it.
    small->renderer().to_logical(640, 384, lx, ly);
    EXPECT_EQ(lx, 640);
    EXPECT_EQ(ly, 384);
}

} // namespace
