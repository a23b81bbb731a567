#include "platform/web/page.h"

#include <emscripten.h>

#include <sstream>

#include "app/all_screens.h"
#include "app/start_screen.h"
#include "driver/runner.h"
#include "shell/describe.h"
#include "support/scenes.h"

// Implemented by the page (library.js).
extern "C" {
void ee_js_begin(double view_x, double view_y);
void ee_js_sprite(const char* name, double x, double y, double alpha, double angle, double xscale, double yscale,
                  int tint);
void ee_js_text(const char* text, double x, double y, int font, int align, int colour);
void ee_js_line(double x1, double y1, double x2, double y2, double width, int colour);
void ee_js_point(double x, double y, int colour);
void ee_js_rect(double x, double y, double w, double h, double radius, int colour, double alpha);
void ee_js_end();
double ee_js_text_width(const char* text, int font);
double ee_js_line_height(int font);
void ee_js_modal(int open, int number);
int ee_js_open_url(const char* url);
void ee_js_wait_frame();
}

namespace platform::web {

namespace {

constexpr double frame_ms = 1000.0 / 60;
// After a stall (a hidden tab, a dialog) the frames owed are dropped rather than run in a burst.
constexpr int max_frames_per_tick = 4;

int rgb(engine::Colour c) { return (c.r << 16) | (c.g << 8) | c.b; }

class Metrics : public engine::TextMetrics {
public:
    double text_width(const std::string& text, engine::Font f) override {
        return ee_js_text_width(text.c_str(), static_cast<int>(f));
    }
    double line_height(engine::Font f) override { return ee_js_line_height(static_cast<int>(f)); }
};

void draw_ops(const std::vector<engine::DrawOp>& ops) {
    using T = engine::DrawOp::Type;
    for (auto& op : ops) {
        switch (op.type) {
        case T::sprite:
            ee_js_sprite(op.name.c_str(), op.x1, op.y1, op.alpha, op.angle, op.xscale, op.yscale, rgb(op.colour));
            break;
        case T::text:
            ee_js_text(op.name.c_str(), op.x1, op.y1, static_cast<int>(op.font), static_cast<int>(op.align),
                       rgb(op.colour));
            break;
        case T::line:
            ee_js_line(op.x1, op.y1, op.x2, op.y2, op.width, rgb(op.colour));
            break;
        case T::point:
            ee_js_point(op.x1, op.y1, rgb(op.colour));
            break;
        case T::rect:
            ee_js_rect(op.x1, op.y1, op.x2, op.y2, op.width, rgb(op.colour), op.alpha);
            break;
        }
    }
}

void draw_panel(const shell::Panel& p) {
    engine::Canvas overlay;
    Metrics m;
    p.draw(overlay, m);
    ee_js_begin(0, 0);
    draw_ops(overlay.ops());
}

} // namespace

Page::Page(const std::string& start) : screens_(app::all_screens()), pictures_("/pictures") {
    live_ = std::make_unique<engine::World>(screens_, pictures_, *this);
    live_->goto_screen("menu");
    live_->frame();
    if (!start.empty() && start != "menu" && !app::open_screen(*live_, start)) live_->goto_screen("menu");
}

Page::~Page() = default;

engine::World& Page::world() { return scripted_ ? scripted_->world() : *live_; }

shell::Panel* Page::panel() { return modal_ ? modal_ : async_ ? &async_->panel : nullptr; }

void Page::present() {
    auto& w = world();
    ee_js_begin(w.view().x, w.view().y);
    draw_ops(w.canvas().ops());
    if (async_) draw_panel(async_->panel);
    if (modal_) draw_panel(*modal_);
    ee_js_end();
    presented_ = w.canvas().ops();
    presented_view_ = w.view();
    dirty_ = false;
}

void Page::tick(double now) {
    if (modal_) return; // the panel's own loop draws meanwhile
    if (last_tick_ < 0 || now - last_tick_ > max_frames_per_tick * frame_ms)
        owed_ = frame_ms;
    else
        owed_ += now - last_tick_;
    last_tick_ = now;
    // Animation frames come at the display's rate, often a little early or late: a frame is run when most of its
    // time has passed, so a 60 Hz display runs one per animation frame.
    int n = 0;
    while (owed_ >= frame_ms * 0.75 && n < max_frames_per_tick) {
        owed_ -= frame_ms;
        ++n;
        world().frame(); // a modal dialog waits inside, with the page's animation frames going to its panel
    }
    if (owed_ > frame_ms) owed_ = frame_ms;
    auto& w = world();
    bool same_view = w.view().x == presented_view_.x && w.view().y == presented_view_.y;
    if (dirty_ || !same_view || w.canvas().ops() != presented_) present();
}

void Page::feed_panel(shell::Panel::Result r) {
    dirty_ = true;
    if (r == shell::Panel::Result::none) return;
    if (modal_) {
        modal_result_ = r;
        return;
    }
    if (async_) {
        world().post_async_answer({async_->id, r == shell::Panel::Result::ok, async_->panel.answer()});
        async_.reset();
        ee_js_modal(0, 0);
    }
}

void Page::pointer_down(double x, double y, double raw_x, double raw_y) {
    if (auto* p = panel()) {
        swallow_pointer_ = true;
        feed_panel(p->press(x, y));
        return;
    }
    swallow_pointer_ = false;
    auto& in = world().input();
    in.move_to(x + world().view().x, y + world().view().y, raw_x, raw_y);
    in.press();
}

void Page::pointer_move(double x, double y, double raw_x, double raw_y) {
    if (panel() || swallow_pointer_) return;
    world().input().move_to(x + world().view().x, y + world().view().y, raw_x, raw_y);
}

void Page::pointer_up(double x, double y, double raw_x, double raw_y) {
    if (panel() || swallow_pointer_) {
        swallow_pointer_ = false;
        return;
    }
    auto& in = world().input();
    in.move_to(x + world().view().x, y + world().view().y, raw_x, raw_y);
    in.release();
}

void Page::wheel(int steps) {
    if (!panel()) world().input().wheel(steps);
}

bool Page::key(KeyCode k, bool repeat) {
    using K = shell::Panel::Key;
    if (auto* p = panel()) {
        // A held key repeating after its first press has closed the panel stays with the panel.
        switch (k) {
        case KeyCode::enter:
            if (!repeat) feed_panel(p->key(K::enter));
            return true;
        case KeyCode::escape:
        case KeyCode::browser_back:
            if (!repeat) feed_panel(p->key(K::back));
            return true;
        case KeyCode::backspace:
            feed_panel(p->key(K::backspace));
            return true;
        default:
            return false;
        }
    }
    auto& in = world().input();
    switch (k) {
    // A held Tab or arrow walks on through the buttons; a held Enter or Space presses once.
    case KeyCode::tab:
        in.key(engine::Key::next);
        return true;
    case KeyCode::shift_tab:
        in.key(engine::Key::previous);
        return true;
    case KeyCode::left:
        in.key(engine::Key::left);
        return true;
    case KeyCode::right:
        in.key(engine::Key::right);
        return true;
    case KeyCode::up:
        in.key(engine::Key::up);
        return true;
    case KeyCode::down:
        in.key(engine::Key::down);
        return true;
    case KeyCode::enter:
    case KeyCode::space:
        if (!repeat) in.key(engine::Key::activate);
        return true;
    default:
        // A repeated key is never Back: holding Escape must not walk back through every screen.
        if (!repeat) in.back();
        return true;
    }
}

void Page::text(const std::string& utf8) {
    if (auto* p = panel()) {
        p->text_input(utf8);
        dirty_ = true;
    }
}

bool Page::locate(const std::string& kind, double& x, double& y) {
    engine::Element* e = world().find(kind);
    if (!e) return false;
    x = e->x - world().view().x;
    y = e->y - world().view().y;
    return true;
}

bool Page::panel_key(const std::string& label, double& x, double& y) {
    auto* p = panel();
    return p && p->key_centre(label, x, y);
}

void Page::cancel_modal() {
    if (modal_) modal_result_ = shell::Panel::Result::cancel;
}

shell::Panel::Result Page::modal(shell::Panel& panel) {
    modal_ = &panel;
    modal_result_ = shell::Panel::Result::none;
    ee_js_modal(1, panel.is_message() ? 0 : 1);
    present();
    while (modal_result_ == shell::Panel::Result::none) {
        ee_js_wait_frame();
        if (dirty_) present();
    }
    modal_ = nullptr;
    ee_js_modal(async_ ? 1 : 0, 0);
    dirty_ = true;
    last_tick_ = -1;
    return modal_result_;
}

std::optional<std::string> Page::prompt(const std::string& caption, const std::string& default_text) {
    shell::Panel p;
    p.open_prompt(caption, default_text);
    if (modal(p) == shell::Panel::Result::ok) return p.answer();
    return std::nullopt;
}

void Page::message(const std::string& text) {
    shell::Panel p;
    p.open_message(text);
    modal(p);
}

void Page::async_prompt(int id, const std::string& caption, const std::string& default_text, engine::AnswerKind kind) {
    if (async_) world().post_async_answer({async_->id, false, ""}); // a newer prompt replaces the open one
    async_.emplace(Async{id, shell::Panel{}});
    async_->panel.open_prompt(caption, default_text, kind);
    ee_js_modal(1, kind == engine::AnswerKind::number ? 1 : 0);
    dirty_ = true;
}

bool Page::open_url(const std::string& url) { return ee_js_open_url(url.c_str()) != 0; }

std::string Page::script(const std::string& text) {
    std::ostringstream out, err;
    async_.reset();
    ee_js_modal(0, 0);
    scripted_ = std::make_unique<driver::Runner>(out, err);
    // Every frame of the script goes the way of the page's own: the draw list is handed to the canvas when it
    // changed; the canvas paints once the script is done.
    scripted_->after_each_frame([this] {
        auto& w = world();
        if (w.canvas().ops() != presented_ || w.view().x != presented_view_.x || w.view().y != presented_view_.y)
            dirty_ = true;
    });
    scripted_->run(text);
    present();
    last_tick_ = -1;
    swallow_pointer_ = false;
    last_error_ = err.str();
    return out.str();
}

void Page::bench_scene(const std::string& name) {
    script("");
    auto& w = world();
    if (name == "logic")
        support::fill_logic(w);
    else if (name == "circuit")
        support::fill_circuit(w);
    else {
        w.goto_screen(name);
        w.frame();
    }
    present();
}

double Page::bench(int what, int n) {
    double start = emscripten_get_now();
    for (int i = 0; i < n; ++i) {
        if (what == 0)
            world().frame();
        else
            present();
    }
    return emscripten_get_now() - start;
}

std::string Page::describe() {
    std::string out = shell::to_json(shell::describe(world()));
    out.pop_back(); // the closing brace: the panel goes in too
    out += ",\"dialog\":";
    if (auto* p = panel()) {
        out += "{\"caption\":";
        shell::json_string(out, p->caption());
        out += ",\"answer\":";
        shell::json_string(out, p->answer());
        out += p->is_message() ? ",\"message\":true}" : ",\"message\":false}";
    } else {
        out += "null";
    }
    return out + "}";
}

} // namespace platform::web
