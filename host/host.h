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
#include "host/zoom.h"
#include "shell/panel.h"

namespace host {

// One frame as the display shows it: the world's operations offset by its view, then the open panels' (not offset),
// all of it magnified by zoom. While a panel is open the whole screen shows.
struct DrawList {
    const std::vector<engine::DrawOp>& ops;
    engine::View view;
    const std::vector<engine::DrawOp>& overlay;
    ZoomView zoom;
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
    // A link to share: the share sheet where the platform has one, else the clipboard.
    virtual engine::Offered offer_link(const std::string& link) {
        (void)link;
        return engine::Offered::failed;
    }
    // The same for a platform that learns what became of the link only later (a share sheet that the learner may
    // close): it returns Offered::later and hands the outcome to Host::link_offered with this id. The others answer
    // at once.
    virtual engine::Offered offer_link_async(int id, const std::string& link) {
        (void)id;
        return offer_link(link);
    }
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

    // The mouse or pen, in logical display coordinates (the letterboxed 1280 x 768, before the zoom and the view)
    // and raw device coordinates.
    void pointer_down(double x, double y, double raw_x, double raw_y);
    void pointer_move(double x, double y, double raw_x, double raw_y);
    void pointer_up(double x, double y, double raw_x, double raw_y);
    // + up, - down; with Ctrl it magnifies around the pointer.
    void wheel(int steps, unsigned mods = Mod::none);
    // Fingers by the platform's id, in the same coordinates. One finger acts as the pointer; a second one ends what
    // the first was doing, as if it had lifted, and two pinch and move the view; a two-finger double tap shows the
    // whole screen again.
    void touch_down(long long id, double x, double y, double raw_x, double raw_y);
    void touch_move(long long id, double x, double y, double raw_x, double raw_y);
    void touch_up(long long id, double x, double y, double raw_x, double raw_y);
    // The magnified view; the driver and the page set it directly.
    const Zoom& zoom() const { return zoom_; }
    void set_zoom(const ZoomView& v);
    // z times magnified, the screen point under the display point (x, y) staying under it.
    void zoom_at(double z, double x, double y);
    // The most this display magnifies (its pixels are finite); 3 unless a backend says less.
    void limit_zoom(double most);
    // The display's room beside the letterboxed screen, in logical px each side: the magnified view uses it.
    void display_margins(double mx, double my);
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
    engine::Offered offer_link(int id, const std::string& link) override;
    // What became of a link the backend answered with Offered::later: the world hears it as the answer of that id.
    void link_offered(int id, engine::Offered outcome);

private:
    shell::Panel* input_panel();
    void feed_panel(shell::Panel::Result r);
    shell::Panel::Result modal(shell::Panel& panel);
    void tell_panels();
    bool act(Action a);
    // Display -> world coordinates.
    double world_x(double x) const { return zoom_.to_screen_x(x) + world_->view().x; }
    double world_y(double y) const { return zoom_.to_screen_y(y) + world_->view().y; }
    void flush_press();
    void follow_focus();
    ZoomView shown_zoom() const { return input_panel_open() ? ZoomView{} : zoom_.view(); }
    bool input_panel_open() const { return modal_ || async_; }

    Backend& backend_;
    engine::World* world_ = nullptr;
    Pacer pacer_;
    bool dirty_ = true, stirred_ = false, quitting_ = false;
    int unchanged_ = 0; // frames in a row that had no event and drew what was already shown
    // The press that answered a panel: its moves and its release stay with the panel.
    bool swallow_pointer_ = false;
    std::vector<engine::DrawOp> presented_;
    engine::View presented_view_;
    ZoomView presented_zoom_;
    Zoom zoom_;
    double pointer_x_ = engine::logical_width / 2, pointer_y_ = engine::logical_height / 2; // on the display
    struct Finger {
        long long id;
        double x, y, x0, y0, raw_x, raw_y;
    };
    std::vector<Finger> fingers_;
    enum class Touch { none, pointer, gesture } touch_ = Touch::none;
    // A first finger's press waits a few frames for a second finger: a pinch that starts over a button must not
    // press it. It goes to the world at once when the finger moves or lifts.
    struct PendingPress {
        bool on = false;
        double x = 0, y = 0, raw_x = 0, raw_y = 0;
        long long frame = 0;
    } pending_;
    long long gesture_frame_ = 0;
    std::size_t gesture_fingers_ = 0;
    double gesture_moved_ = 0;
    long long last_tap_ = -1000;                   // the frame the last two-finger tap ended
    std::optional<engine::Focus::Frame> followed_; // the focus's frame last followed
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
