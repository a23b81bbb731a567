#include "host/host.h"

#include <algorithm>
#include <cmath>

namespace host {

using shell::Panel;

namespace {
// How long a first finger's press waits for a second finger: 50 ms.
constexpr long long press_grace_frames = 3;
// A finger that moves farther than this (display units) has begun to drag: its press goes to the world at once.
constexpr double drag_start = 8;
// A two-finger tap: both fingers off within 300 ms and moved less than this; two of them within 400 ms.
constexpr long long tap_frames = 18, double_tap_frames = 24;
constexpr double tap_slop = 24;
} // namespace

int Pacer::due(double now) {
    if (last_ < 0 || now - last_ > max_frames_at_once * frame_ms)
        owed_ = frame_ms;
    else
        owed_ += now - last_;
    last_ = now;
    // Display frames come at the display's rate, often a little early or late: a frame is run when most of its
    // time has passed, so a 60 Hz display runs one per display frame.
    int n = 0;
    while (owed_ >= frame_ms * 0.75 && n < max_frames_at_once) {
        owed_ -= frame_ms;
        ++n;
    }
    if (owed_ > frame_ms) owed_ = frame_ms;
    return n;
}

double Pacer::wait_ms(double now) const {
    if (last_ < 0) return 0;
    return std::max(0.0, frame_ms * 0.75 - owed_ - (now - last_));
}

void Host::show(engine::World& world) {
    world_ = &world;
    async_.reset();
    swallow_pointer_ = false;
    fingers_.clear();
    touch_ = Touch::none;
    pending_.on = false;
    followed_.reset();
    dirty_ = true;
    unchanged_ = 0;
    pacer_.restart();
    tell_panels();
}

void Host::tick(double now) {
    if (modal_) return; // the modal panel's own wait draws meanwhile
    int n = pacer_.due(now);
    for (int i = 0; i < n && !quitting_; ++i) {
        if (pending_.on && world_->frame_count() - pending_.frame >= press_grace_frames) flush_press();
        world_->frame(); // a modal panel waits inside
        follow_focus();
    }
    // A frame that draws what is already on the display is not handed over again.
    const auto& v = world_->view();
    bool same_view = v.x == presented_view_.x && v.y == presented_view_.y && shown_zoom() == presented_zoom_;
    if (dirty_ || !same_view || world_->canvas().ops() != presented_) {
        present();
        unchanged_ = 0;
    } else if (n > 0) {
        unchanged_ = stirred_ ? 0 : unchanged_ + n;
    }
    stirred_ = false;
}

bool Host::resting() const { return unchanged_ >= 30 && !async_ && !world_->timelines_running(); }

void Host::present() {
    engine::Canvas overlay;
    if (async_) async_->panel.draw(overlay, backend_.metrics());
    if (modal_) modal_->draw(overlay, backend_.metrics());
    const auto& ops = world_->canvas().ops();
    dirty_ = backend_.draw({ops, world_->view(), overlay.ops(), shown_zoom()});
    presented_ = ops;
    presented_view_ = world_->view();
    presented_zoom_ = shown_zoom();
}

void Host::set_zoom(const ZoomView& v) {
    zoom_.set(v);
    dirty_ = true;
}

void Host::zoom_at(double z, double x, double y) {
    zoom_.zoom_at(z, x, y);
    dirty_ = true;
}

void Host::limit_zoom(double most) {
    zoom_.limit(most);
    dirty_ = true;
}

void Host::display_margins(double mx, double my) {
    zoom_.margins(mx, my);
    dirty_ = true;
}

// While zoomed, the keyboard's focus is kept in sight: the view moves when the focus's frame moves (to another stop,
// or with a part the keys carry), not while it stays put, so that Ctrl+arrows can look away.
void Host::follow_focus() {
    auto f = world_->focus().frame();
    if (!f || !zoom_.zoomed() || f == followed_) {
        followed_ = f;
        return;
    }
    followed_ = f;
    double dx = world_->view().x, dy = world_->view().y;
    zoom_.show(f->l - dx, f->t - dy, f->r - dx, f->b - dy);
}

Panel* Host::input_panel() { return modal_ ? modal_ : async_ ? &async_->panel : nullptr; }

const Panel* Host::panel() const { return modal_ ? modal_ : async_ ? &async_->panel : nullptr; }

void Host::tell_panels() {
    bool open = modal_ || async_;
    bool text = (modal_ && !modal_->is_message()) || (!modal_ && async_);
    bool number = modal_ ? !modal_->is_message() : async_ && async_->kind == engine::AnswerKind::number;
    backend_.panels_changed(open, text, number);
}

void Host::feed_panel(Panel::Result r) {
    dirty_ = true;
    if (r == Panel::Result::none) return;
    if (modal_) {
        modal_result_ = r;
        return;
    }
    if (async_) {
        world_->post_async_answer({async_->id, r == Panel::Result::ok, async_->panel.answer()});
        async_.reset();
        tell_panels();
    }
}

void Host::pointer_down(double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    if (auto* p = input_panel()) {
        swallow_pointer_ = true;
        feed_panel(p->press(x, y));
        return;
    }
    swallow_pointer_ = false;
    pointer_x_ = x;
    pointer_y_ = y;
    auto& in = world_->input();
    in.move_to(world_x(x), world_y(y), raw_x, raw_y);
    in.press();
}

void Host::pointer_move(double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    pointer_x_ = x;
    pointer_y_ = y;
    if (input_panel() || swallow_pointer_) return; // the panel has the pointer
    world_->input().move_to(world_x(x), world_y(y), raw_x, raw_y);
}

void Host::pointer_up(double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    if (input_panel() || swallow_pointer_) {
        swallow_pointer_ = false;
        return;
    }
    auto& in = world_->input();
    in.move_to(world_x(x), world_y(y), raw_x, raw_y);
    in.release();
}

void Host::wheel(int steps, unsigned mods) {
    stirred_ = true;
    if (input_panel()) return;
    if (mods & Mod::ctrl) {
        zoom_.zoom_at(zoom_.view().z * std::pow(Zoom::step, steps), pointer_x_, pointer_y_);
        return;
    }
    world_->input().wheel(steps);
}

void Host::flush_press() {
    if (!pending_.on) return;
    pending_.on = false;
    pointer_down(pending_.x, pending_.y, pending_.raw_x, pending_.raw_y);
    // Where the finger is by now.
    if (!fingers_.empty()) {
        const Finger& f = fingers_.front();
        if (f.x != pending_.x || f.y != pending_.y) pointer_move(f.x, f.y, f.raw_x, f.raw_y);
    }
}

void Host::touch_down(long long id, double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    fingers_.push_back({id, x, y, x, y, raw_x, raw_y});
    if (touch_ == Touch::none) {
        touch_ = Touch::pointer;
        if (input_panel()) {
            pointer_down(x, y, raw_x, raw_y); // a panel's keys answer at once; it shows no zoom to pinch
        } else {
            pending_ = {true, x, y, raw_x, raw_y, world_->frame_count()};
            pointer_x_ = x;
            pointer_y_ = y;
        }
        return;
    }
    if (touch_ == Touch::pointer) {
        // The one-finger action ends as if the finger had lifted where it is; a press still waiting never began.
        Finger& first = fingers_.front();
        if (pending_.on)
            pending_.on = false;
        else
            pointer_up(first.x, first.y, first.raw_x, first.raw_y);
        touch_ = Touch::gesture;
        gesture_frame_ = world_->frame_count();
        gesture_fingers_ = 0;
        gesture_moved_ = 0;
    }
    gesture_fingers_ = std::max(gesture_fingers_, fingers_.size());
    if (fingers_.size() == 2 && !input_panel())
        zoom_.pinch_begin(fingers_[0].x, fingers_[0].y, fingers_[1].x, fingers_[1].y);
}

void Host::touch_move(long long id, double x, double y, double raw_x, double raw_y) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (it == fingers_.end()) return;
    stirred_ = true;
    it->x = x;
    it->y = y;
    it->raw_x = raw_x;
    it->raw_y = raw_y;
    if (touch_ == Touch::pointer) {
        if (pending_.on && std::hypot(x - pending_.x, y - pending_.y) > drag_start) flush_press();
        if (!pending_.on) pointer_move(x, y, raw_x, raw_y);
        return;
    }
    gesture_moved_ = std::max(gesture_moved_, std::hypot(x - it->x0, y - it->y0));
    if (fingers_.size() >= 2 && it - fingers_.begin() < 2 && !input_panel())
        zoom_.pinch_move(fingers_[0].x, fingers_[0].y, fingers_[1].x, fingers_[1].y);
}

void Host::touch_up(long long id, double x, double y, double raw_x, double raw_y) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (it == fingers_.end()) return;
    stirred_ = true;
    if (touch_ == Touch::pointer) {
        it->x = x;
        it->y = y;
        flush_press(); // a quick tap: pressed and released within one frame
        pointer_up(x, y, raw_x, raw_y);
        fingers_.clear();
        touch_ = Touch::none;
        return;
    }
    gesture_moved_ = std::max(gesture_moved_, std::hypot(x - it->x0, y - it->y0));
    fingers_.erase(it);
    if (fingers_.size() >= 2 && !input_panel())
        zoom_.pinch_begin(fingers_[0].x, fingers_[0].y, fingers_[1].x, fingers_[1].y);
    if (!fingers_.empty()) return; // a finger left behind does nothing until it lifts too
    touch_ = Touch::none;
    long long now = world_->frame_count();
    bool tap = gesture_fingers_ == 2 && now - gesture_frame_ <= tap_frames && gesture_moved_ < tap_slop;
    if (tap && gesture_frame_ - last_tap_ <= double_tap_frames) {
        zoom_.whole();
        last_tap_ = -1000;
    } else {
        last_tap_ = tap ? now : -1000;
    }
}

bool Host::key(Key k, unsigned mods, bool repeat) {
    stirred_ = true;
    const Binding* b = binding_for(k, mods);
    // The window's keys come first, whatever is shown.
    if (b && (b->action == Action::fullscreen || b->action == Action::quit)) {
        if (repeat && !b->repeats) return true;
        if (!backend_.window_action(b->action)) return false;
        if (b->action == Action::quit) quit();
        return true;
    }
    if (auto* p = input_panel()) {
        // A held key repeating after its first press has closed the panel stays with the panel.
        const PanelBinding* pb = panel_binding_for(k);
        if (!pb) return false;
        if (repeat && !pb->repeats) return true;
        static constexpr Panel::Key keys[] = {Panel::Key::enter, Panel::Key::back, Panel::Key::backspace};
        feed_panel(p->key(keys[static_cast<int>(pb->panel_key)]));
        return true;
    }
    if (!b) return false;
    if (repeat && !b->repeats) return true;
    return act(b->action);
}

namespace {
// The actions that are the engine's focus keys.
struct FocusRow {
    Action action;
    engine::Key key;
};
constexpr FocusRow focus_keys[] = {
    {Action::focus_next, engine::Key::next},   {Action::focus_previous, engine::Key::previous},
    {Action::focus_left, engine::Key::left},   {Action::focus_right, engine::Key::right},
    {Action::focus_up, engine::Key::up},       {Action::focus_down, engine::Key::down},
    {Action::activate, engine::Key::activate}, {Action::value, engine::Key::value},
    {Action::put_back, engine::Key::escape},   {Action::remove, engine::Key::remove},
};
} // namespace

bool Host::act(Action a) {
    auto& in = world_->input();
    for (auto& row : focus_keys)
        if (row.action == a) {
            in.key(row.key);
            return true;
        }
    if (a == Action::back) {
        in.back();
        return true;
    }
    const double z = zoom_.view().z, mid_x = engine::logical_width / 2, mid_y = engine::logical_height / 2;
    // The view moves by an eighth of the display.
    const double pan_x = engine::logical_width / 8, pan_y = engine::logical_height / 8;
    switch (a) {
    case Action::zoom_in:
        zoom_.zoom_at(z * Zoom::step, mid_x, mid_y);
        return true;
    case Action::zoom_out:
        zoom_.zoom_at(z / Zoom::step, mid_x, mid_y);
        return true;
    case Action::zoom_whole:
        zoom_.whole();
        return true;
    case Action::pan_left:
    case Action::pan_right:
    case Action::pan_up:
    case Action::pan_down:
        if (!zoom_.zoomed()) return false;
        zoom_.pan(a == Action::pan_left    ? -pan_x
                  : a == Action::pan_right ? pan_x
                                           : 0,
                  a == Action::pan_up     ? -pan_y
                  : a == Action::pan_down ? pan_y
                                          : 0);
        return true;
    default:
        break;
    }
    for (auto& [action, handler] : handlers_)
        if (action == a) {
            handler();
            dirty_ = true;
            return true;
        }
    return false;
}

void Host::on(Action a, std::function<void()> handler) {
    std::erase_if(handlers_, [a](const auto& h) { return h.first == a; });
    if (handler) handlers_.emplace_back(a, std::move(handler));
}

void Host::text(const std::string& utf8) {
    stirred_ = true;
    if (auto* p = input_panel()) {
        p->text_input(utf8);
        dirty_ = true;
    }
}

void Host::quit() {
    quitting_ = true;
    if (modal_) modal_result_ = Panel::Result::cancel;
}

void Host::cancel_modal() {
    if (modal_) modal_result_ = Panel::Result::cancel;
}

void Host::close_panels() {
    async_.reset();
    tell_panels();
    dirty_ = true;
}

Panel::Result Host::modal(Panel& panel) {
    modal_ = &panel;
    modal_result_ = quitting_ ? Panel::Result::cancel : Panel::Result::none;
    tell_panels();
    dirty_ = true;
    while (modal_result_ == Panel::Result::none) {
        if (dirty_) present();
        backend_.wait(*this, dirty_);
    }
    modal_ = nullptr;
    tell_panels();
    dirty_ = true;
    pacer_.restart(); // the frames the panel waited are not owed
    return modal_result_;
}

std::optional<std::string> Host::prompt(const std::string& caption, const std::string& default_text) {
    Panel p;
    p.open_prompt(caption, default_text);
    if (modal(p) == Panel::Result::ok) return p.answer();
    return std::nullopt;
}

void Host::message(const std::string& text) {
    Panel p;
    p.open_message(text);
    modal(p);
}

void Host::async_prompt(int id, const std::string& caption, const std::string& default_text, engine::AnswerKind kind) {
    if (async_) world_->post_async_answer({async_->id, false, ""}); // a newer prompt replaces the open one
    async_.emplace(Async{id, kind, Panel{}});
    async_->panel.open_prompt(caption, default_text, kind);
    tell_panels();
    dirty_ = true;
}

engine::Offered Host::offer_link(int id, const std::string& link) { return backend_.offer_link_async(id, link); }

void Host::link_offered(int id, engine::Offered outcome) {
    using engine::Offered;
    world_->post_async_answer({id, outcome == Offered::copied || outcome == Offered::shared, "", outcome});
    stirred_ = true;
}

bool Host::open_url(const std::string& url) {
    bool ok = backend_.open_url(url);
    dirty_ = true;
    return ok;
}

} // namespace host
