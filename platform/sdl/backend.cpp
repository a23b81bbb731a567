#include "platform/sdl/backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/choose_renderer.h"

namespace platform::sdl {

using shell::Panel;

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
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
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
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1"); // a finger drives the primary pointer
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_StopTextInput(); // on only while a prompt is open

    // A first guess without the window frame, which is known only once the window is shown (fit_to_display).
    WindowSize size{static_cast<int>(engine::logical_width), static_cast<int>(engine::logical_height)};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = fit_window(usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("EE Toolbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!w->window_) {
        error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 192);
    w->set_icon(pictures);
    if (!options.fullscreen) w->fit_to_display();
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
    } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
    }
    w->sync_size();
    return w;
}

void Window::fit_to_display() {
    int top = 0, left = 0, bottom = 0, right = 0;
    // The window manager tells the frame a few milliseconds after the window is mapped; without one it stays 0.
    const Uint64 until = SDL_GetTicks64() + 60;
    do {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return; // not known here
        if (top || left || bottom || right) break;
        SDL_Delay(2);
    } while (SDL_GetTicks64() < until);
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

void Window::toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::window_key(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
        quit_ = true;
        return true;
    }
    if (key.keysym.sym == SDLK_F11) {
        if (!key.repeat) toggle_fullscreen();
        return true;
    }
    return false;
}

Window::~Window() {
    if (verbose_ && presents_ > 0)
        std::fprintf(stderr, "eetoolbox: %lld frames presented, %.2f ms each on average, %.2f ms at most\n", presents_,
                     present_ms_ / static_cast<double>(presents_), slowest_ms_);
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
    dirty_ = true;
}

// Window coordinates (points) -> logical screen coordinates.
void Window::pointer(double wx, double wy, double& lx, double& ly) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
    renderer_->to_logical(wx * pw / std::max(1, ww), wy * ph / std::max(1, wh), lx, ly);
}

void Window::present() {
    Uint64 started = SDL_GetPerformanceCounter();
    engine::Canvas overlay;
    if (async_) draw_panel(async_->panel, overlay);
    if (modal_panel_) draw_panel(*modal_panel_, overlay);
    renderer_->frame(world_->canvas().ops(), world_->view(), overlay.ops());
    SDL_RenderPresent(sdl_renderer_);
    double ms = (SDL_GetPerformanceCounter() - started) * 1000.0 / SDL_GetPerformanceFrequency();
    ++presents_;
    present_ms_ += ms;
    slowest_ms_ = std::max(slowest_ms_, ms);
}

void Window::draw_panel(const Panel& panel, engine::Canvas& overlay) {
    Metrics metrics(*renderer_);
    panel.draw(overlay, metrics);
}

bool Window::handle_panel_event(const SDL_Event& e, Panel& panel, Panel::Result& result) {
    double lx = 0, ly = 0;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        pointer(e.button.x, e.button.y, lx, ly);
        result = panel.press(lx, ly);
        return true;
    case SDL_KEYDOWN:
        // Holding Backspace goes on erasing; a held Escape or Enter answers once, however long it is held.
        if (e.key.repeat && e.key.keysym.sym != SDLK_BACKSPACE) return true;
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            result = panel.key(Panel::Key::enter);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            result = panel.key(Panel::Key::back);
            break;
        case SDLK_BACKSPACE:
            result = panel.key(Panel::Key::backspace);
            break;
        default:
            break;
        }
        return true;
    case SDL_TEXTINPUT:
        panel.text_input(e.text.text);
        return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        return true; // the panel has the pointer
    default:
        return false;
    }
}

Panel::Result Window::modal(Panel& panel) {
    modal_panel_ = &panel;
    if (!panel.is_message()) SDL_StartTextInput();
    Panel::Result result = Panel::Result::none;
    bool redraw = true;
    while (result == Panel::Result::none && !quit_) {
        if (redraw) present();
        // Pictures drawn from another size's rasters are drawn again shortly, sharp.
        redraw = renderer_->pending();
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, redraw ? 20 : -1)) {
            if (redraw) continue;
            break;
        }
        do {
            if (e.type == SDL_QUIT) {
                quit_ = true;
                result = Panel::Result::cancel;
            } else if (e.type == SDL_WINDOWEVENT) {
                sync_size();
            } else if (e.type == SDL_KEYDOWN && window_key(e.key)) {
                if (quit_) result = Panel::Result::cancel;
            } else {
                handle_panel_event(e, panel, result);
            }
            redraw = true;
        } while (result == Panel::Result::none && SDL_PollEvent(&e));
    }
    SDL_StopTextInput();
    modal_panel_ = nullptr;
    dirty_ = true;
    // The press that answered the panel ends here; no release reaches the world.
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    return result;
}

std::optional<std::string> Window::prompt(const std::string& caption, const std::string& default_text) {
    Panel panel;
    panel.open_prompt(caption, default_text);
    if (modal(panel) == Panel::Result::ok) return panel.answer();
    return std::nullopt;
}

void Window::message(const std::string& text) {
    Panel panel;
    panel.open_message(text);
    modal(panel);
}

void Window::async_prompt(int id, const std::string& caption, const std::string& default_text,
                          engine::AnswerKind kind) {
    if (async_) world_->post_async_answer({async_->id, false, ""}); // a newer prompt replaces the open one
    async_.emplace(Async{id, Panel{}});
    async_->panel.open_prompt(caption, default_text, kind);
    SDL_StartTextInput();
    dirty_ = true;
}

bool Window::open_url(const std::string& url) {
    bool ok = open_in_browser(url, 2000);
    dirty_ = true;
    return ok;
}

bool Window::run(engine::World& world, std::string& error) {
    try {
        loop(world);
    } catch (const std::exception& ex) { // the renderer's: SDL could not convert or upload a raster
        world_ = nullptr;
        error = ex.what();
        return false;
    }
    return true;
}

void Window::loop(engine::World& world) {
    world_ = &world;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    auto& in = world.input();
    int unchanged = 0; // frames in a row that had no event and drew what was already shown
    while (!quit_) {
        SDL_Event e;
        bool any_event = false;
        // At rest (no input, the same picture for half a second, no timeline under way) nothing can change until
        // something happens: wait for an event instead of waking sixty times a second. A frame still runs now and
        // then, in case an element changes by itself.
        if (unchanged >= 30 && !async_ && !world.timelines_running()) {
            if (SDL_WaitEventTimeout(nullptr, 500) == 1) unchanged = 0;
            next = SDL_GetPerformanceCounter();
        }
        while (SDL_PollEvent(&e)) {
            any_event = true;
            if (e.type == SDL_KEYDOWN && window_key(e.key)) continue;
            if (async_) {
                Panel::Result r = Panel::Result::none;
                if (handle_panel_event(e, async_->panel, r)) {
                    if (r != Panel::Result::none) {
                        world.post_async_answer({async_->id, r == Panel::Result::ok, async_->panel.answer()});
                        async_.reset();
                        SDL_StopTextInput();
                    }
                    dirty_ = true;
                    continue;
                }
            }
            double lx = 0, ly = 0;
            switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    sync_size();
                break;
            case SDL_MOUSEMOTION:
                pointer(e.motion.x, e.motion.y, lx, ly);
                in.move_to(lx + world.view().x, ly + world.view().y, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.button.x, e.button.y, lx, ly);
                in.move_to(lx + world.view().x, ly + world.view().y, e.button.x, e.button.y);
                in.press();
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.button.x, e.button.y, lx, ly);
                in.move_to(lx + world.view().x, ly + world.view().y, e.button.x, e.button.y);
                in.release();
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.y != 0) in.wheel(e.wheel.y > 0 ? 1 : -1);
                break;
            case SDL_KEYDOWN:
                // The auto-repeat of a held key is no new press: the Escape that cancelled a prompt, held a little
                // longer, must not go Back through the screens behind it.
                switch (e.key.keysym.sym) {
                // A held Tab or arrow walks on through the buttons.
                case SDLK_TAB:
                    in.key(e.key.keysym.mod & KMOD_SHIFT ? engine::Key::previous : engine::Key::next);
                    break;
                case SDLK_LEFT:
                    in.key(engine::Key::left);
                    break;
                case SDLK_RIGHT:
                    in.key(engine::Key::right);
                    break;
                case SDLK_UP:
                    in.key(engine::Key::up);
                    break;
                case SDLK_DOWN:
                    in.key(engine::Key::down);
                    break;
                default:
                    if (e.key.repeat) break;
                    switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE:
                    case SDLK_AC_BACK:
                        in.back();
                        break;
                    case SDLK_ESCAPE: // puts a held part back; Back while nothing is held
                        in.key(engine::Key::escape);
                        break;
                    case SDLK_DELETE:
                        in.key(engine::Key::remove);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        in.key(engine::Key::activate);
                        break;
                    case SDLK_SPACE:
                        in.key(engine::Key::value);
                        break;
                    default:
                        break;
                    }
                }
                break;
            default:
                break;
            }
        }
        if (quit_) break;
        world.frame();
        // A frame that draws what is already on the display is not presented again.
        const auto& ops = world.canvas().ops();
        const auto& v = world.view();
        bool same_view = v.x == presented_view_.x && v.y == presented_view_.y;
        if (dirty_ || !same_view || ops != presented_) {
            present();
            presented_ = ops;
            presented_view_ = v;
            dirty_ = renderer_->pending();
            unchanged = 0;
        } else {
            unchanged = any_event ? 0 : unchanged + 1;
        }
        next += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now > next + 4 * period) next = now; // after a dialog or a stall, do not race to catch up
        if (next > now) {
            // Events arriving meanwhile wait in SDL's queue for the next frame.
            Uint32 ms = static_cast<Uint32>((next - now) * 1000 / freq);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    world_ = nullptr;
}

} // namespace platform::sdl
