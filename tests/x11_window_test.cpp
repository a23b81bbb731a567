// The real program in a window on an X server (Xvfb), with memory shared with the server and without (as on a
// remote display): what the window shows is the picture the renderer draws, at its first size, four times as large
// and back, and a frame drawn in part shows all that changed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "harness.h"
#include "platform/sdl/offscreen.h"
#include "support/screens_png.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

bool on_path(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended with the test.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The xRGB pixels of a window or a picture, row after row.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> px;
    bool operator==(const Picture& o) const { return w == o.w && h == o.h && px == o.px; }
};

// A request the server refuses (a look at a window that is not on the screen whole) is an empty look, not the end.
int x_error(Display*, XErrorEvent*) { return 0; }

std::optional<Picture> grab(Display* d, Window win, int w, int h) {
    XImage* im = XGetImage(d, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!im) return std::nullopt;
    Picture p{w, h, std::vector<Uint32>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.px[static_cast<std::size_t>(y) * w + x] = XGetPixel(im, x, y) & 0xffffff;
    XDestroyImage(im);
    return p;
}

Picture load_png(const std::string& file) {
    Picture p;
    p.px = support::pixels_of(file, p.w);
    p.h = p.w ? static_cast<int>(p.px.size()) / p.w : 0;
    for (Uint32& c : p.px) c &= 0xffffff;
    return p;
}

// How many pixels differ by more than a few levels in a channel (the window and the picture come from one painter).
long differing(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return -1;
    return static_cast<long>(support::difference(a.px, b.px, 8).pixels);
}

class X11Window : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_.pid = fork();
        ASSERT_GE(xvfb_.pid, 0);
        if (xvfb_.pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // Without the extension the program draws into SDL's window surface, which SDL sends over the socket.
            const char* shared = GetParam() ? "+extension" : "-extension";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1600x24", "-nolisten", "tcp", shared,
                   "MIT-SHM", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        display_name_ = ":" + number;
        display_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(display_, nullptr) << display_name_;
        XSetErrorHandler(x_error);
    }
    void TearDown() override {
        program_ = Child{};
        if (display_) XCloseDisplay(display_);
    }

    void start_program() {
        err_file_ = std::string(EE_BUILD_DIR) + "/x11_window_test_" + std::to_string(getpid()) + ".txt";
        program_.pid = fork();
        ASSERT_GE(program_.pid, 0);
        if (program_.pid == 0) {
            int err = open(err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("SDL_RENDER_DRIVER");
            unsetenv("WAYLAND_DISPLAY");
            setenv("DISPLAY", display_name_.c_str(), 1);
            setenv("EETOOLBOX_SOFTWARE", "1", 1);
            setenv("EETOOLBOX_VERBOSE", "1", 1);
            std::string program = std::string(EE_BUILD_DIR) + "/eetoolbox";
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            if ((window_ = find_window(DefaultRootWindow(display_)))) return;
            std::this_thread::sleep_for(20ms);
        }
        FAIL() << "no window of the program appeared\n" << program_err();
    }

    Window find_window(Window parent) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (!XQueryTree(display_, parent, &root, &up, &children, &n)) return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(display_, children[i], &name) && name && std::string(name) == "EE Toolbox" &&
                XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return found;
    }

    std::string program_err() const {
        std::ifstream in(err_file_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The window shown at w x h until it holds the picture, or what it held last.
    Picture wait_for(int w, int h, const Picture& want) {
        Picture last;
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            if (auto p = grab(display_, window_, w, h)) {
                last = *p;
                if (differing(last, want) == 0) break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return last;
    }

    // The window once it shows something else than before and two looks 200 ms apart agree.
    Picture changed_from(const Picture& before) {
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            auto now = grab(display_, window_, before.w, before.h);
            if (now && differing(*now, before) > 0) break;
            std::this_thread::sleep_for(50ms);
        }
        return settled(before.w, before.h);
    }

    // The window once two looks 200 ms apart agree.
    Picture settled(int w, int h) {
        std::optional<Picture> before;
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(200ms);
            auto now = grab(display_, window_, w, h);
            if (now && before && *now == *before) return *now;
            before = now;
        }
        return before.value_or(Picture{});
    }

    void resize(int w, int h) {
        XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XSync(display_, False);
    }

    void key(const char* name) {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        for (bool down : {true, false}) {
            XKeyEvent e{};
            e.type = down ? KeyPress : KeyRelease;
            e.display = display_;
            e.window = window_;
            e.root = DefaultRootWindow(display_);
            e.time = CurrentTime;
            e.same_screen = True;
            e.keycode = XKeysymToKeycode(display_, XStringToKeysym(name));
            XSendEvent(display_, window_, True, down ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
            XSync(display_, False);
            std::this_thread::sleep_for(30ms);
        }
    }

    Child xvfb_, program_;
    std::string display_name_, err_file_;
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_P(X11Window, TheWindowShowsTheDrawnPictureAtEverySizeAndAfterAPartialFrame) {
    // The pictures the renderer draws of the menu at the two sizes.
    Picture small, large;
    {
        test::Harness h;
        h.frames(1);
        std::string error;
        for (auto [w, hh, into] : {std::tuple{1280, 768, &small}, std::tuple{2560, 1536, &large}}) {
            // ctest runs the two kinds side by side: each its own file.
            std::string file =
                (support::screens_dir() / ("x11_menu_" + std::to_string(w) + "_" + std::to_string(getpid()) + ".png"))
                    .string();
            ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error, w, hh)) << error;
            *into = load_png(file);
            std::remove(file.c_str());
            ASSERT_EQ(into->w, w);
        }
    }
    start_program();
    ASSERT_NE(window_, 0u);
    resize(1280, 768);
    EXPECT_EQ(differing(wait_for(1280, 768, small), small), 0) << program_err();
    // Four times as large, then back.
    resize(2560, 1536);
    EXPECT_EQ(differing(wait_for(2560, 1536, large), large), 0) << program_err();
    resize(1280, 768);
    EXPECT_EQ(differing(wait_for(1280, 768, small), small), 0) << program_err();

    // Tab rings the first card, the second Tab the next one: a frame that draws again only those two places.
    key("Tab");
    Picture first = changed_from(small);
    key("Tab");
    Picture ringed = changed_from(first);
    long changed = differing(ringed, first);
    EXPECT_GT(changed, 0) << "Tab changed nothing in the window";
    EXPECT_LT(changed, 1280 * 768 / 4) << "the whole window changed";
    // The server clears the window to black and asks for it again: the whole window drawn and shown anew must be
    // what the partial frame showed.
    XSetWindowBackground(display_, window_, BlackPixel(display_, DefaultScreen(display_)));
    XClearArea(display_, window_, 0, 0, 0, 0, True);
    XSync(display_, False);
    EXPECT_EQ(differing(wait_for(1280, 768, ringed), ringed), 0) << program_err();
    // Each run drew into the pixels it is meant to.
    const char* drawing =
        GetParam() ? "drawing into pixels shared with the X server" : "drawing into the window surface";
    EXPECT_NE(program_err().find(drawing), std::string::npos) << program_err();
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, X11Window, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Shared" : "Sent"; });

} // namespace
