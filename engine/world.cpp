/*
 * Runs the current screen frame by frame: input callbacks come first, then timelines, steps and
 * drawing. Callbacks may add or remove elements or ask for another screen while the elements are
 * being walked, so remove() only sets a flag and switch_screen() only stores a name; frame()
 * carries out both at its end. goto_screen() destroys the elements at once, so an element's own
 * callback has to use switch_screen() instead.
 */
#include "engine/world.h"

#include <stdexcept>

namespace engine {

World::World(const Screens& screens, PictureCatalog& pictures, Dialogs& dialogs)
    : screens_(screens), pictures_(pictures), dialogs_(dialogs) {}

World::~World() = default;

void World::goto_screen(const std::string& name) {
    // An immediate switch drops one still waiting for the end of the frame.
    pending_.clear();
    build(name);
}

void World::switch_screen(const std::string& name) { pending_ = name; }

void World::build(const std::string& name) {
    const ScreenDef* def = screens_.find(name);
    // Checked before the clear, so an unknown name leaves the current elements standing.
    if (!def) throw std::runtime_error("unknown screen: " + name);
    elements_.clear();
    focus_.screen_changed(input_);
    screen_ = name;
    screen_w_ = def->width;
    screen_h_ = def->height;
    view_ = View{};
    if (def->layout) def->layout(*this);
}

void World::adopt(std::unique_ptr<Element> e, double x, double y) {
    e->world_ = this;
    e->x = x;
    e->y = y;
    Element& ref = *e;
    elements_.push_back(std::move(e));
    // Runs last, when the element has its world and position and can be found. Elements created in
    // here may grow the vector, but ref stays valid because the element itself does not move.
    ref.on_create();
}

void World::remove(Element& e) { e.removed_ = true; }

Element* World::find(const std::string& kind, int n) const {
    // n counts down on matches: with n = 2 the first brings it to 1 and the second to 0, which is
    // returned. An n below 1 finds nothing.
    for (auto& e : elements_)
        if (!e->removed_ && e->kind_ == kind && --n == 0) return e.get();
    return nullptr;
}

int World::count(const std::string& kind) const {
    int n = 0;
    for (auto& e : elements_)
        if (!e->removed_ && e->kind_ == kind) ++n;
    return n;
}

// Calls f on every live element in creation order, including those created meanwhile. Indices, not iterators:
// the vector grows while we walk it.
template <class F> void World::each(F&& f) {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i].get();
        if (!e->removed_) f(*e);
    }
}

bool World::timelines_running() const {
    for (auto& e : elements_)
        for (auto& r : e->runs_)
            if (r->running()) return true;
    return false;
}

std::optional<std::string> World::prompt(const std::string& caption, const std::string& default_text) {
    auto answer = dialogs_.prompt(caption, default_text);
    input_.end_press_for_dialog();
    return answer;
}

void World::message(const std::string& text) {
    dialogs_.message(text);
    input_.end_press_for_dialog();
}

int World::async_prompt(const std::string& caption, const std::string& default_text, AnswerKind kind) {
    int id = next_prompt_id_++;
    dialogs_.async_prompt(id, caption, default_text, kind);
    return id;
}

World::LinkOffer World::offer_link(const std::string& link) {
    int id = next_prompt_id_++;
    return {id, dialogs_.offer_link(id, link)};
}

void World::frame() {
    for (std::size_t i = 0; i < before_frame_.size(); ++i) before_frame_[i](*this);
    // The focus keys first: Enter or Space presses the focused element like a tap at its centre.
    focus_.begin_frame(*this);
    // 1. pointer callbacks
    if (!async_.empty()) {
        std::vector<AsyncAnswer> answers;
        // Swapped out first, so an answer posted by a callback waits for the next frame and does
        // not disturb this loop.
        answers.swap(async_);
        for (auto& a : answers) each([&](Element& e) { e.on_async_answer(a); });
    }
    if (int w = input_.wheel_steps(); w != 0) each([&](Element& e) { e.on_wheel(w); });
    if (input_.back_pressed()) each([&](Element& e) { e.on_back(); });
    if (input_.went_down()) {
        each([&](Element& e) {
            // The press is tested again for each element, because a callback before it may have
            // opened a dialog, which ends the press.
            if (input_.went_down() && e.contains(input_.x(), input_.y())) e.on_press();
        });
        each([&](Element& e) {
            if (input_.went_down()) e.on_press_anywhere();
        });
    }
    if (input_.held()) {
        each([&](Element& e) {
            if (input_.held() && e.contains(input_.x(), input_.y())) e.on_hold();
        });
        each([&](Element& e) {
            if (input_.held()) e.on_hold_anywhere();
        });
    }
    if (input_.went_up()) {
        each([&](Element& e) {
            if (input_.went_up() && e.contains(input_.x(), input_.y())) e.on_release();
        });
        each([&](Element& e) {
            if (input_.went_up()) e.on_release_anywhere();
        });
    }
    // 2. timelines, then steps
    each([&](Element& e) {
        for (std::size_t i = 0; i < e.runs_.size(); ++i) e.runs_[i]->tick(*this);
    });
    each([](Element& e) { e.step(); });
    // 3. drawing
    canvas_.clear();
    each([&](Element& e) {
        if (e.visible) e.draw(canvas_);
    });
    focus_.finish_frame(*this, canvas_);

    input_.end_frame();
    ++frames_;
    // Freed only now, when no walk over the elements is under way.
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->removed_; });
    if (!pending_.empty()) {
        std::string next = std::move(pending_);
        // Cleared before build(), so a switch requested by the new layout survives until the end
        // of the next frame.
        pending_.clear();
        build(next);
    }
}

} // namespace engine
