#include "engine/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"
#include "engine/world.h"

namespace engine {

namespace {

// Clearly apart from the blue of the buttons: 4.4:1 on the background.
constexpr Colour focus_colour{0xb3, 0x5c, 0x00};
constexpr double row_height = 64; // elements whose centres fall in one band of this height read as one row

bool reads_before(const Element* a, const Element* b) {
    double ra = std::floor(a->y / row_height), rb = std::floor(b->y / row_height);
    return ra != rb ? ra < rb : a->x < b->x;
}

// The nearest candidate in the direction (dx, dy), the distance across it weighing twice.
Element* nearest(const std::vector<Element*>& all, const Element& from, double dx, double dy) {
    Element* best = nullptr;
    double best_score = 0;
    for (Element* e : all) {
        double ex = e->x - from.x, ey = e->y - from.y;
        double along = ex * dx + ey * dy, across = std::abs(ex * dy - ey * dx);
        if (along <= 0) continue;
        double score = along + 2 * across;
        if (!best || score < best_score) best = e, best_score = score;
    }
    return best;
}

} // namespace

std::vector<Element*> Focus::candidates(World& w) const {
    std::vector<Element*> out;
    for (auto& e : w.elements())
        if (!e->removed() && e->visible && e->takes_focus() && e->picture_size().w > 0) out.push_back(e.get());
    std::stable_sort(out.begin(), out.end(), reads_before);
    return out;
}

void Focus::screen_changed() {
    focused_ = nullptr; // a pending release still comes: the press that switched the screen ends as a tap
}

void Focus::begin_frame(World& w) {
    Input& in = w.input();
    if (focused_) {
        // an element removed in an earlier frame is gone by now
        auto& es = w.elements();
        if (std::none_of(es.begin(), es.end(), [&](auto& e) { return e.get() == focused_ && !e->removed(); }))
            focused_ = nullptr;
    }
    if (release_next_) {
        release_next_ = false;
        in.release();
    } else if (in.went_down()) {
        shown_ = false; // the pointer is in use
    }
    if (in.keys().empty()) {
        // A screen opened from the keyboard shows its first element focused at once.
        if (shown_ && !focused_) {
            auto all = candidates(w);
            if (!all.empty()) focused_ = all.front();
        }
        return;
    }
    auto all = candidates(w);
    if (std::find(all.begin(), all.end(), focused_) == all.end()) focused_ = nullptr;
    for (Key k : in.keys()) {
        if (all.empty()) break;
        const bool was_shown = shown_;
        shown_ = true;
        auto at = std::find(all.begin(), all.end(), focused_);
        switch (k) {
        case Key::next:
            focused_ = !focused_ || at + 1 == all.end() ? all.front() : *(at + 1);
            break;
        case Key::previous:
            focused_ = !focused_ || at == all.begin() ? all.back() : *(at - 1);
            break;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down: {
            if (!focused_) {
                focused_ = all.front();
                break;
            }
            double dx = k == Key::left ? -1 : k == Key::right ? 1 : 0, dy = k == Key::up ? -1 : k == Key::down ? 1 : 0;
            if (Element* e = nearest(all, *focused_, dx, dy)) focused_ = e;
            break;
        }
        case Key::activate:
            // The first key only shows where the focus is; a press needs it to be seen.
            if (!focused_ || !was_shown) {
                if (!focused_) focused_ = all.front();
                break;
            }
            in.move_to(focused_->x, focused_->y);
            in.press();
            release_next_ = true;
            return; // the keys after a press wait for the screen it leads to
        }
    }
}

void Focus::draw(Canvas& c) const {
    if (!shown_ || !focused_) return;
    Size s = focused_->picture_size();
    constexpr double gap = 5; // clear of the button's own border
    double l = focused_->x - s.w / 2 - gap, r = focused_->x + s.w / 2 + gap;
    double t = focused_->y - s.h / 2 - gap, b = focused_->y + s.h / 2 + gap;
    constexpr double width = 4;
    c.line(l, t, r, t, width, focus_colour);
    c.line(r, t, r, b, width, focus_colour);
    c.line(r, b, l, b, width, focus_colour);
    c.line(l, b, l, t, width, focus_colour);
}

} // namespace engine
