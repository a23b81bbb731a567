// The program in a browser tab: the World driven by the page's animation frames, pointer, wheel and keys, the
// dialog panel as an in-app overlay, and the frame's draw list handed to the page's canvas. Nothing else in the
// program knows the browser.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/world.h"
#include "shell/panel.h"

namespace driver {
class Runner;
}

namespace platform::web {

// Keys the page passes on; the rest stay with the browser.
enum class KeyCode {
    enter = 1,
    escape = 2,
    backspace = 3,
    browser_back = 4,
    // the focus keys (engine/focus.h)
    tab = 5,
    shift_tab = 6,
    left = 7,
    right = 8,
    up = 9,
    down = 10,
    space = 11
};

class Page : public engine::Dialogs {
public:
    // Opens on the main menu, or on the screen of that name the way a learner reaches it.
    explicit Page(const std::string& start = "");
    ~Page() override;

    // One animation frame of the page at time now (ms): runs the frames that are due at 60 a second, then hands
    // the drawing to the canvas when it differs from what is shown.
    void tick(double now);
    // The canvas changed size or its pictures arrived: draw again.
    void redraw() { dirty_ = true; }

    // Pointer in logical screen coordinates (not offset by the view) and raw canvas coordinates.
    void pointer_down(double x, double y, double raw_x, double raw_y);
    void pointer_move(double x, double y, double raw_x, double raw_y);
    void pointer_up(double x, double y, double raw_x, double raw_y);
    void wheel(int steps);
    // repeat: the key is held and the browser repeats it. True when the key was used.
    bool key(KeyCode k, bool repeat);
    void text(const std::string& utf8);
    bool modal_open() const { return modal_ != nullptr; }
    const std::string& screen() { return world().screen(); }
    double frames_run() { return static_cast<double>(world().frame_count()); }
    // Where the first element of a kind stands on the display, and where a key of the open panel is; false when
    // there is none.
    bool locate(const std::string& kind, double& x, double& y);
    bool panel_key(const std::string& label, double& x, double& y);
    // Answers an open modal panel with cancel.
    void cancel_modal();

    // Runs driver commands on a fresh world shown by this page and returns what the driver prints.
    std::string script(const std::string& text);
    // For the benchmark page: a fresh world on a filled screen ("logic", "circuit") or any screen by name, and the
    // time in ms of n frames of it: what 0 runs the frames, 1 hands the drawing to the canvas.
    void bench_scene(const std::string& name);
    double bench(int what, int n);
    // The screen in words for the page's screen-reader mirror (shell/describe.h), with the open panel as
    // "dialog": its caption, its answer and whether it is a message; as JSON.
    std::string describe();
    // What the driver would have written to its error stream for the last script.
    const std::string& script_errors() const { return last_error_; }

    std::optional<std::string> prompt(const std::string& caption, const std::string& default_text) override;
    void message(const std::string& text) override;
    void async_prompt(int id, const std::string& caption, const std::string& default_text,
                      engine::AnswerKind kind) override;
    bool open_url(const std::string& url) override;

private:
    engine::World& world();
    shell::Panel* panel();
    void feed_panel(shell::Panel::Result r);
    shell::Panel::Result modal(shell::Panel& panel);
    void present();

    engine::Screens screens_;
    engine::PictureCatalog pictures_;
    std::unique_ptr<engine::World> live_;
    std::unique_ptr<driver::Runner> scripted_; // the world of the last script, shown until the next one
    double last_tick_ = -1, owed_ = 0;
    bool dirty_ = true;
    bool swallow_pointer_ = false; // the press that answered a panel: its moves and release stay with the panel
    std::vector<engine::DrawOp> presented_;
    engine::View presented_view_;
    struct Async {
        int id;
        shell::Panel panel;
    };
    std::optional<Async> async_;
    shell::Panel* modal_ = nullptr;
    shell::Panel::Result modal_result_ = shell::Panel::Result::none;
    std::string last_error_;
};

} // namespace platform::web
