#include "platform/sdl/backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/choose_renderer.h"

namespace platform::sdl {

namespace {

class Metrics : public engine::TextMetrics {
public:
    explicit Metrics(Renderer& r) : r_(r) {}
    double text_width(const std::string& text, engine::Font f) override { return r_.text_width(text, f); }
    double line_height(engine::Font f) override { return r_.line_height(f); }

private:
    Renderer& r_;
};

} // namespace

namespace {
// The opener on PATH, empty when there is none.
std::string find_opener() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string p = path;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return dir + "/xdg-open";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Openers still running after their wait; reaped later so that they leave no zombie behind.
std::vector<pid_t>& running_openers() {
    static std::vector<pid_t> pids;
    return pids;
}
} // namespace

bool open_in_browser(const std::string& url, int wait_ms) {
    auto& running = running_openers();
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    std::string opener = find_opener();
    if (opener.empty()) return false;
    std::string arg0 = "xdg-open";
    char* argv[] = {arg0.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // An opener that cannot open the page says so within moments; one that hands the page to a browser it starts
    // in the foreground may run on, which counts as opened.
    for (int waited = 0; waited < wait_ms; waited += 10) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return false;
        SDL_Delay(10);
    }
    running.push_back(pid);
    return true;
}

namespace {

// Drivers that open no window anybody can see; SDL falls back to them when no display answers.
bool headless_driver(const std::string& name) { return name == "offscreen" || name == "dummy" || name == "evdev"; }

std::string display_attempt(const std::string& driver, const std::string& sdl_error) {
    auto with_variable = [](const char* var) {
        const char* v = SDL_getenv(var);
        return v ? std::string(var) + " \"" + v + "\"" : std::string(var) + " not set";
    };
    std::string out = driver;
    if (driver == "x11") out += " with " + with_variable("DISPLAY");
    if (driver == "wayland") out += " with " + with_variable("WAYLAND_DISPLAY");
    if (sdl_error != driver + " not available") out += " (" + sdl_error + ")";
    return out;
}

// Starts SDL's video on a real display. A driver named in SDL_VIDEODRIVER is used as it is (the offscreen driver
// serves the tests and screenshots); otherwise each display driver is tried in SDL's order and, when none answers,
// error names what was tried instead of falling back to an invisible window.
bool open_video(std::string& error) {
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return false;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string driver = SDL_GetVideoDriver(i);
        if (headless_driver(driver)) continue;
        // over SDL_VIDEODRIVER set but empty, which SDL would read as "any driver, offscreen too"
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        tried += (tried.empty() ? "" : ", ") + display_attempt(driver, SDL_GetError());
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    error = "no display found (tried " + (tried.empty() ? std::string("no display driver") : tried) + ")";
    return false;
}

} // namespace

WindowSize fit_window(int avail_w, int avail_h) {
    double s = std::min({1.0, avail_w / engine::logical_width, avail_h / engine::logical_height});
    if (s <= 0) s = 1;
    return {static_cast<int>(engine::logical_width * s), static_cast<int>(engine::logical_height * s)};
}

std::unique_ptr<Window> Window::open(engine::PictureCatalog& pictures, const std::filesystem::path& font_dir,
                                     const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    // The software renderer draws into the window's own pixels, without a GL texture behind them.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!open_video(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers come as themselves, to the host's touch
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_StopTextInput(); // on only while a prompt is open

    // A first guess without the window frame, which is known only once the window is shown (fit_to_display). The
    // window is shown once its first frame is drawn (run), so that it shows the screen at once.
    WindowSize size{static_cast<int>(engine::logical_width), static_cast<int>(engine::logical_height)};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = fit_window(usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("EE Toolbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!w->window_) {
        error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 192);
    w->set_icon(pictures);
    w->fit_due_ = !options.fullscreen;
    SDL_SetWindowMaximumSize(w->window_, max_window_width, max_window_height);
    std::string chosen;
    w->sdl_renderer_ = choose_renderer(w->window_, options.software, chosen);
    w->verbose_ = SDL_getenv("EETOOLBOX_VERBOSE") != nullptr;
    if (w->verbose_) std::fprintf(stderr, "eetoolbox: renderer %s\n", chosen.c_str());
    if (!w->sdl_renderer_) {
        error = std::string("SDL_CreateRenderer failed: ") + SDL_GetError();
        return nullptr;
    }
    try {
        w->renderer_ = std::make_unique<Renderer>(w->sdl_renderer_, pictures, font_dir);
        w->metrics_ = std::make_unique<Metrics>(*w->renderer_);
        if (w->verbose_) std::fprintf(stderr, "eetoolbox: drawing into %s\n", w->renderer_->target());
    } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
    }
    w->sync_size();
    return w;
}

bool Window::fit_to_display() {
    int top = 0, left = 0, bottom = 0, right = 0;
    // The window manager tells the frame a few milliseconds after the window is mapped; without one it stays 0.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return true; // not known here
    if (!(top || left || bottom || right) && SDL_GetTicks64() < fit_until_) return false;
    fit_to_frame(top, left, bottom, right);
    return true;
}

void Window::fit_to_frame(int top, int left, int bottom, int right) {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    WindowSize size = fit_window(usable.w - left - right, usable.h - top - bottom);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (size.w == w && size.h == h) return;
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - size.w) / 2,
                          usable.y + top + (usable.h - top - bottom - size.h) / 2);
}

void Window::set_icon(engine::PictureCatalog& pictures) {
    SDL_RWops* rw = SDL_RWFromFile(pictures.path("eetoolbox").string().c_str(), "rb");
    if (!rw) return; // a window without its icon still works
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128);
    SDL_RWclose(rw);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

namespace {

// SDL's keys as the host names them; the layout decides which key is which ('=' and '+' both zoom in).
struct KeyRow {
    SDL_Keycode sdl;
    host::Key key;
};
constexpr KeyRow key_table[] = {
    {SDLK_RETURN, host::Key::enter},
    {SDLK_KP_ENTER, host::Key::enter},
    {SDLK_ESCAPE, host::Key::escape},
    {SDLK_BACKSPACE, host::Key::backspace},
    {SDLK_AC_BACK, host::Key::browser_back},
    {SDLK_TAB, host::Key::tab},
    {SDLK_LEFT, host::Key::left},
    {SDLK_RIGHT, host::Key::right},
    {SDLK_UP, host::Key::up},
    {SDLK_DOWN, host::Key::down},
    {SDLK_SPACE, host::Key::space},
    {SDLK_DELETE, host::Key::delete_key},
    {SDLK_PLUS, host::Key::plus},
    {SDLK_EQUALS, host::Key::plus},
    {SDLK_KP_PLUS, host::Key::plus},
    {SDLK_MINUS, host::Key::minus},
    {SDLK_KP_MINUS, host::Key::minus},
    {SDLK_0, host::Key::zero},
    {SDLK_KP_0, host::Key::zero},
    {SDLK_q, host::Key::q},
    {SDLK_v, host::Key::v},
    {SDLK_y, host::Key::y},
    {SDLK_z, host::Key::z},
    {SDLK_F11, host::Key::f11},
};

unsigned mods_of(Uint16 mod) {
    return (mod & KMOD_SHIFT ? host::shift : 0u) | (mod & KMOD_CTRL ? host::ctrl : 0u) |
           (mod & KMOD_ALT ? host::alt : 0u);
}

} // namespace

bool Window::window_action(host::Action a) {
    if (a == host::Action::fullscreen) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return true;
}

Window::~Window() {
    if (verbose_ && presents_ > 0)
        std::fprintf(stderr,
                     "eetoolbox: %lld frames presented, %.2f ms each on average, %.2f ms at most (%.2f ms drawing, "
                     "%.2f ms showing it)\n",
                     presents_, present_ms_ / static_cast<double>(presents_), slowest_ms_, slowest_drawing_ms_,
                     slowest_ms_ - slowest_drawing_ms_);
    metrics_.reset();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
}

void Window::sync_size() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
    renderer_->resize(pw, ph);
}

double Window::most_zoom() const {
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
    // No picture is rastered larger than the largest window draws it.
    double fit = std::max(1e-3, std::min(pw / engine::logical_width, ph / engine::logical_height));
    return max_window_width / engine::logical_width / fit;
}

// Window coordinates (points) -> logical screen coordinates.
void Window::pointer(double wx, double wy, double& lx, double& ly) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
    renderer_->to_logical(wx * pw / std::max(1, ww), wy * ph / std::max(1, wh), lx, ly);
}

bool Window::draw(const host::DrawList& list) {
    Uint64 started = SDL_GetPerformanceCounter();
    renderer_->zoom(list.zoom.z, list.zoom.x, list.zoom.y);
    renderer_->frame(list.ops, list.view, list.overlay);
    Uint64 drawn = SDL_GetPerformanceCounter();
    renderer_->present();
    const double f = static_cast<double>(SDL_GetPerformanceFrequency());
    double ms = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 / f;
    ++presents_;
    present_ms_ += ms;
    if (ms > slowest_ms_) {
        slowest_ms_ = ms;
        slowest_drawing_ms_ = static_cast<double>(drawn - started) * 1000.0 / f;
    }
    // Pictures drawn from another size's rasters are drawn again shortly, sharp.
    return renderer_->pending();
}

void Window::panels_changed(bool, bool text, bool) {
    if (text)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool Window::open_url(const std::string& url) { return open_in_browser(url, 2000); }

engine::Offered Window::offer_link(const std::string& link) {
    return SDL_SetClipboardText(link.c_str()) == 0 ? engine::Offered::copied : engine::Offered::failed;
}

std::string Window::clipboard_text() {
    char* text = SDL_GetClipboardText(); // "" when there is none; freed by us in every case
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void Window::feed(host::Host& host, const SDL_Event& e) {
    double lx = 0, ly = 0;
    switch (e.type) {
    case SDL_QUIT:
        host.quit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            sync_size();
            host.limit_zoom(most_zoom());
            host.redraw();
        }
        host.stir();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers come in parts of the window's size.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        double wx = e.tfinger.x * ww, wy = e.tfinger.y * wh;
        pointer(wx, wy, lx, ly);
        auto id = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            host.touch_down(id, lx, ly, wx, wy);
        else if (e.type == SDL_FINGERMOTION)
            host.touch_move(id, lx, ly, wx, wy);
        else
            host.touch_up(id, lx, ly, wx, wy);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // a finger, which comes as itself
        pointer(e.motion.x, e.motion.y, lx, ly);
        host.pointer_move(lx, ly, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        pointer(e.button.x, e.button.y, lx, ly);
        host.pointer_down(lx, ly, e.button.x, e.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        pointer(e.button.x, e.button.y, lx, ly);
        host.pointer_up(lx, ly, e.button.x, e.button.y);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.y != 0) host.wheel(e.wheel.y > 0 ? 1 : -1, mods_of(static_cast<Uint16>(SDL_GetModState())));
        break;
    case SDL_TEXTINPUT:
        host.text(e.text.text);
        break;
    case SDL_KEYDOWN:
        for (auto& row : key_table)
            if (row.sdl == e.key.keysym.sym) {
                host.key(row.key, mods_of(e.key.keysym.mod), e.key.repeat != 0);
                break;
            }
        host.stir();
        break;
    default:
        host.stir();
        break;
    }
}

void Window::wait(host::Host& host, bool redraw) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, redraw ? 20 : -1)) return;
    // The events after the one that answered the panel stay queued for the frames behind it.
    do {
        feed(host, e);
    } while (host.modal_waiting() && SDL_PollEvent(&e));
}

bool Window::run(host::Host& host, std::string& error) {
    try {
        loop(host);
    } catch (const std::exception& ex) { // the renderer's: SDL could not convert or upload a raster
        error = ex.what();
        return false;
    }
    return true;
}

void Window::show(host::Host& host, double now) {
    host.tick(now);
    // Shown once more, whole, while nothing can be seen: the X server has then read the shared pixels once, which
    // costs it most the first time.
    renderer_->show_again();
    SDL_ShowWindow(window_); // returns once the window is mapped
    const double f = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 mapped = SDL_GetPerformanceCounter();
    // The frame was drawn while nothing could be seen of it: shown again, whole.
    if (!renderer_->show_again()) {
        host.redraw();
        host.tick(now);
    }
    if (verbose_)
        std::fprintf(stderr, "eetoolbox: the first frame shown %.1f ms after the window was mapped\n",
                     static_cast<double>(SDL_GetPerformanceCounter() - mapped) * 1000.0 / f);
    fit_until_ = SDL_GetTicks64() + 60;
}

void Window::loop(host::Host& host) {
    host.limit_zoom(most_zoom());
    const double ms_per_tick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) * ms_per_tick; };
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) show(host, now());
    while (!host.quitting()) {
        if (fit_due_ && fit_to_display()) fit_due_ = false;
        // At rest nothing can change until something happens: wait for an event instead of waking sixty times a
        // second. A frame still runs now and then, in case an element changes by itself.
        if (host.resting()) SDL_WaitEventTimeout(nullptr, 500);
        SDL_Event e;
        while (SDL_PollEvent(&e)) feed(host, e);
        if (host.quitting()) break;
        host.tick(now());
        // Events arriving meanwhile wait in SDL's queue for the next frame.
        double ms = host.wait_ms(now());
        if (ms > 0) SDL_Delay(static_cast<Uint32>(std::ceil(ms)));
    }
}

} // namespace platform::sdl
