// The platform-free host between a backend and the World: raw events in (pointer, wheel, named keys, text), the
// key bindings and their repeat rules, the dialog panels (modal and asynchronous) and where their input goes, the
// frames counted at 60 a second, and the draw list handed to the backend only when it changed. A backend turns its
// own events into the host's calls and draws the host's draw list; it decides nothing else.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/dialogs.h"
#include "engine/world.h"
#include "host/keys.h"
#include "shell/panel.h"

namespace host {

// One frame as the display shows it: the world's operations offset by its view, then the open panels' (not offset).
struct DrawList {
    const std::vector<engine::DrawOp>& ops;
    engine::View view;
    const std::vector<engine::DrawOp>& overlay;
};

// What the host needs a platform to do.
class Host;
class Backend {
public:
    virtual ~Backend() = default;
    // Draws the list; true when it drew stand-ins (pictures of another size) and wants to draw it again soon.
    virtual bool draw(const DrawList& list) = 0;
    // The width and height of texts as this platform draws them, for the panels' layout.
    virtual engine::TextMetrics& metrics() = 0;
    // While a modal panel waits for its answer: returns once the platform's events since the last call were fed to
    // the host, or, when redraw is true, after a short while at most.
    virtual void wait(Host& host, bool redraw) = 0;
    // The panels changed: open while any is; text while one takes typing (number: digits and prefixes).
    virtual void panels_changed(bool open, bool text, bool number) = 0;
    virtual bool open_url(const std::string& url) = 0;
    // The window's own actions (full screen, quit); false where the system keeps them.
    virtual bool window_action(Action) { return false; }
};

// Frames at 60 a second against the platform's clock, in ms.
class Pacer {
public:
    static constexpr double frame_ms = 1000.0 / 60;
    // After a stall (a hidden tab, a dialog) the frames owed are dropped rather than run in a burst.
    static constexpr int max_frames_at_once = 4;

    // The frames to run now.
    int due(double now);
    // How long until the next frame is due.
    double wait_ms(double now) const;
    // The next call of due() starts afresh with one frame.
    void restart() { last_ = -1; }

private:
    double last_ = -1, owed_ = 0;
};

class Host : public engine::Dialogs {
public:
    explicit Host(Backend& backend) : backend_(backend) {}

    // The world shown and fed from now on; its panels and half-done presses are dropped.
    void show(engine::World& world);
    engine::World& world() { return *world_; }

    // Runs the frames due at now (ms), then hands the draw list to the backend when it differs from what is shown.
    void tick(double now);
    // ms until the next frame is due.
    double wait_ms(double now) const { return pacer_.wait_ms(now); }
    // Nothing can change until an event comes: no input and the same picture for half a second, no panel waiting
    // for its answer, no timeline under way.
    bool resting() const;
    // The display must be drawn again (a new size, the pictures arrived).
    void redraw() { dirty_ = true; }
    // Something happened that the host does not see (a window event): it stays awake.
    void stir() { stirred_ = true; }
    // Draws now, changed or not.
    void present();

    // Pointer in logical screen coordinates (not offset by the view) and raw device coordinates.
    void pointer_down(double x, double y, double raw_x, double raw_y);
    void pointer_move(double x, double y, double raw_x, double raw_y);
    void pointer_up(double x, double y, double raw_x, double raw_y);
    void wheel(int steps); // + up, - down
    // A key went down (repeat: the system repeats a held key) with the modifiers held; true when it was used.
    bool key(Key k, unsigned mods, bool repeat);
    void text(const std::string& utf8);

    // Actions that others carry out (undo, paste, ...); a key bound to an action without a handler is not used.
    void on(Action a, std::function<void()> handler);

    // The window is closing: an open modal panel is cancelled and the backend's loop ends.
    void quit();
    bool quitting() const { return quitting_; }

    bool modal_open() const { return modal_ != nullptr; }
    // A modal panel is open and has no answer yet.
    bool modal_waiting() const { return modal_ && modal_result_ == shell::Panel::Result::none; }
    // Answers an open modal panel with cancel.
    void cancel_modal();
    // The panel that takes the input now (the modal one over the asynchronous one); nullptr when none is open.
    const shell::Panel* panel() const;
    // Drops an open asynchronous panel without an answer.
    void close_panels();

    std::optional<std::string> prompt(const std::string& caption, const std::string& default_text) override;
    void message(const std::string& text) override;
    void async_prompt(int id, const std::string& caption, const std::string& default_text,
                      engine::AnswerKind kind) override;
    bool open_url(const std::string& url) override;

private:
    shell::Panel* input_panel();
    void feed_panel(shell::Panel::Result r);
    shell::Panel::Result modal(shell::Panel& panel);
    void tell_panels();
    bool act(Action a);

    Backend& backend_;
    engine::World* world_ = nullptr;
    Pacer pacer_;
    bool dirty_ = true, stirred_ = false, quitting_ = false;
    int unchanged_ = 0; // frames in a row that had no event and drew what was already shown
    // The press that answered a panel: its moves and its release stay with the panel.
    bool swallow_pointer_ = false;
    std::vector<engine::DrawOp> presented_;
    engine::View presented_view_;
    struct Async {
        int id;
        engine::AnswerKind kind;
        shell::Panel panel;
    };
    std::optional<Async> async_;
    shell::Panel* modal_ = nullptr;
    shell::Panel::Result modal_result_ = shell::Panel::Result::none;
    std::vector<std::pair<Action, std::function<void()>>> handlers_;
};

} // namespace host
