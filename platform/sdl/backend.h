// The program's window: the frame loop at 60 frames a second, pointer, wheel and keys, the modal and asynchronous
// dialogs as in-app overlays, and the browser.
//
// Failures, here as everywhere in platform/sdl: a call that can fail returns nullptr or false and says what failed
// (with SDL's own words) in its `error` argument. Only the Renderer throws; its owners catch it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/world.h"
#include "platform/sdl/renderer.h"
#include "shell/panel.h"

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

class Window : public engine::Dialogs {
public:
    // Opens the window; on failure says what failed (with SDL_GetError()) in error and returns nullptr.
    static std::unique_ptr<Window> open(engine::PictureCatalog& pictures, const std::filesystem::path& font_dir,
                                        const WindowOptions& options, std::string& error);
    ~Window() override;

    // Runs until the window is closed; false with what failed in error when a frame cannot be drawn.
    bool run(engine::World& world, std::string& error);

    std::optional<std::string> prompt(const std::string& caption, const std::string& default_text) override;
    void message(const std::string& text) override;
    void async_prompt(int id, const std::string& caption, const std::string& default_text,
                      engine::AnswerKind kind) override;
    bool open_url(const std::string& url) override;

private:
    Window() = default;
    void loop(engine::World& world);
    void sync_size();
    // Shrinks the window, frame included, into the display's usable area once the frame is known.
    void fit_to_display();
    void set_icon(engine::PictureCatalog& pictures);
    void toggle_fullscreen();
    // Keys the window itself answers whatever is shown (Ctrl+Q, F11); true when the key was one of them.
    bool window_key(const SDL_KeyboardEvent& key);
    void pointer(double wx, double wy, double& lx, double& ly) const;
    // Draws the world's last frame (and the open overlays) and presents it.
    void present();
    // A modal panel's own loop; the world's frame waits meanwhile.
    shell::Panel::Result modal(shell::Panel& panel);
    bool handle_panel_event(const SDL_Event& e, shell::Panel& panel, shell::Panel::Result& result);
    void draw_panel(const shell::Panel& panel, engine::Canvas& overlay);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    engine::World* world_ = nullptr;
    bool quit_ = false;
    // EETOOLBOX_VERBOSE: the renderer chosen at start, and at the end what presenting the frames cost.
    bool verbose_ = false;
    long long presents_ = 0;
    double present_ms_ = 0, slowest_ms_ = 0;
    bool dirty_ = true;
    std::vector<engine::DrawOp> presented_;
    engine::View presented_view_;
    struct Async {
        int id;
        shell::Panel panel;
    };
    std::optional<Async> async_;
    shell::Panel* modal_panel_ = nullptr;
};

} // namespace platform::sdl
