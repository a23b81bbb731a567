#include "host/host.h"

#include <algorithm>

namespace host {

using shell::Panel;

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
    dirty_ = true;
    unchanged_ = 0;
    pacer_.restart();
    tell_panels();
}

void Host::tick(double now) {
    if (modal_) return; // the modal panel's own wait draws meanwhile
    int n = pacer_.due(now);
    for (int i = 0; i < n && !quitting_; ++i) world_->frame(); // a modal panel waits inside
    // A frame that draws what is already on the display is not handed over again.
    const auto& v = world_->view();
    bool same_view = v.x == presented_view_.x && v.y == presented_view_.y;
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
    dirty_ = backend_.draw({ops, world_->view(), overlay.ops()});
    presented_ = ops;
    presented_view_ = world_->view();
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
    auto& in = world_->input();
    in.move_to(x + world_->view().x, y + world_->view().y, raw_x, raw_y);
    in.press();
}

void Host::pointer_move(double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    if (input_panel() || swallow_pointer_) return; // the panel has the pointer
    world_->input().move_to(x + world_->view().x, y + world_->view().y, raw_x, raw_y);
}

void Host::pointer_up(double x, double y, double raw_x, double raw_y) {
    stirred_ = true;
    if (input_panel() || swallow_pointer_) {
        swallow_pointer_ = false;
        return;
    }
    auto& in = world_->input();
    in.move_to(x + world_->view().x, y + world_->view().y, raw_x, raw_y);
    in.release();
}

void Host::wheel(int steps) {
    stirred_ = true;
    if (!input_panel()) world_->input().wheel(steps);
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
    {Action::activate, engine::Key::activate},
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

bool Host::open_url(const std::string& url) {
    bool ok = backend_.open_url(url);
    dirty_ = true;
    return ok;
}

} // namespace host
