// The program's window: SDL's window, renderer and events under the platform-free host (host/host.h), and the
// browser.
//
// Failures, here as everywhere in platform/sdl: a call that can fail returns nullptr or false and says what failed
// (with SDL's own words) in its `error` argument. Only the Renderer throws; its owners catch it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/pictures.h"
#include "host/host.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {

// Runs xdg-open on url and waits up to wait_ms for its verdict: false when there is no opener or it failed; true when
// it succeeded or is still running at the end of the wait.
bool open_in_browser(const std::string& url, int wait_ms);

struct WindowOptions {
    bool software = false;
    bool fullscreen = false;
};

// The largest window: 8K UHD. Past it every frame would cost hundreds of megabytes.
inline constexpr int max_window_width = 7680, max_window_height = 4320;

struct WindowSize {
    int w = 0, h = 0;
};
// The largest size at the 1280 x 768 aspect that fits an area of avail_w x avail_h, never above 1280 x 768.
WindowSize fit_window(int avail_w, int avail_h);

// The program's window as the host's backend: it turns SDL's events into the host's, draws the host's draw list
// and waits at the host's pace.
class Window : public host::Backend {
public:
    // Opens the window; on failure says what failed (with SDL_GetError()) in error and returns nullptr.
    static std::unique_ptr<Window> open(engine::PictureCatalog& pictures, const std::filesystem::path& font_dir,
                                        const WindowOptions& options, std::string& error);
    ~Window() override;

    // Runs the host until the window is closed; false with what failed in error when a frame cannot be drawn.
    bool run(host::Host& host, std::string& error);

    bool draw(const host::DrawList& list) override;
    engine::TextMetrics& metrics() override { return *metrics_; }
    void wait(host::Host& host, bool redraw) override;
    void panels_changed(bool open, bool text, bool number) override;
    bool open_url(const std::string& url) override;
    // Links go to the clipboard; Ctrl+V reads it back.
    engine::Offered offer_link(const std::string& link) override;
    std::string clipboard_text();
    bool window_action(host::Action a) override;

private:
    Window() = default;
    void loop(host::Host& host);
    // Draws the first frame, then shows the window with it.
    void show(host::Host& host, double now);
    // One SDL event, turned into the host's.
    void feed(host::Host& host, const SDL_Event& e);
    void sync_size();
    // The most the window magnifies at its size.
    double most_zoom() const;
    // Shrinks the window, frame included, into the display's usable area once the frame is known: true when done
    // (or not to be known here), false while the window manager may still tell it.
    bool fit_to_display();
    void fit_to_frame(int top, int left, int bottom, int right);
    void set_icon(engine::PictureCatalog& pictures);
    void pointer(double wx, double wy, double& lx, double& ly) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<engine::TextMetrics> metrics_;
    // EETOOLBOX_VERBOSE: the renderer chosen at start, and at the end what presenting the frames cost.
    bool verbose_ = false;
    bool fit_due_ = false;
    Uint64 fit_until_ = 0; // SDL ticks after which a window manager has had its time to tell the frame
    long long presents_ = 0;
    double present_ms_ = 0, slowest_ms_ = 0, slowest_drawing_ms_ = 0;
};

} // namespace platform::sdl
