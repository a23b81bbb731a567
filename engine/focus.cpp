#include "engine/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"
#include "engine/world.h"

namespace engine {

namespace {

// Clearly apart from the blue of the buttons: 4.4:1 on the background.
constexpr Colour focus_colour{0xb3, 0x5c, 0x00};
constexpr double row_height = 64;     // stops whose places fall in one band of this height read as one row
constexpr double ring_gap = 5;        // clear of the button's own border
constexpr double ring_width = 4;      // of the frame's lines
constexpr int long_press_frames = 40; // a little over the long press's half second
constexpr std::size_t history_length = 8;

using Stop = Focus::Stop;

bool reads_before(const Stop& a, const Stop& b) {
    double ra = std::floor(a.s.order_y / row_height), rb = std::floor(b.s.order_y / row_height);
    return ra != rb ? ra < rb : a.s.order_x < b.s.order_x;
}

const Stop* find(const std::vector<Stop>& all, const Element* owner, int index) {
    for (auto& s : all)
        if (s.owner == owner && s.index == index) return &s;
    return nullptr;
}

bool alive(World& w, const Element* e) {
    for (auto& x : w.elements())
        if (x.get() == e) return !x->removed();
    return false;
}

// The nearest shown stop in the direction (dx, dy): of those within 45 degrees of it the nearest; when none lies
// there, the one least far along and across it (across weighing twice).
const Stop* nearest(const std::vector<Stop>& all, const Stop& from, double dx, double dy) {
    const Stop *in_cone = nullptr, *beside = nullptr;
    double cone_best = 0, beside_best = 0;
    for (auto& s : all) {
        if (!s.shown || &s == &from) continue;
        double ex = s.s.x - from.s.x, ey = s.s.y - from.s.y;
        double along = ex * dx + ey * dy, across = std::abs(ex * dy - ey * dx);
        if (along <= 0) continue;
        if (across <= along) {
            double d = std::hypot(ex, ey);
            if (!in_cone || d < cone_best) in_cone = &s, cone_best = d;
        } else {
            double score = along + 2 * across;
            if (!beside || score < beside_best) beside = &s, beside_best = score;
        }
    }
    return in_cone ? in_cone : beside;
}

const Stop* first_shown(const std::vector<Stop>& all) {
    for (auto& s : all)
        if (s.shown) return &s;
    return nullptr;
}

bool is_arrow(Key k) { return k == Key::left || k == Key::right || k == Key::up || k == Key::down; }

void direction(Key k, double& dx, double& dy) {
    dx = k == Key::left ? -1 : k == Key::right ? 1 : 0;
    dy = k == Key::up ? -1 : k == Key::down ? 1 : 0;
}

} // namespace

std::vector<Stop> Focus::stops(World& w) {
    std::vector<Stop> out;
    std::vector<FocusStop> own;
    const View& v = w.view();
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        own.clear();
        e->focus_stops(own);
        for (std::size_t i = 0; i < own.size(); ++i) {
            const FocusStop& s = own[i];
            // in the window: at least partly inside the visible region
            bool inside =
                s.x + s.w / 2 > v.x && s.x - s.w / 2 < v.x + v.w && s.y + s.h / 2 > v.y && s.y - s.h / 2 < v.y + v.h;
            bool shown = e->visible && inside;
            if (shown || (e->visible && s.revealable)) out.push_back({e.get(), static_cast<int>(i), s, shown});
        }
    }
    std::stable_sort(out.begin(), out.end(), reads_before);
    return out;
}

void Focus::focus_on(const Stop& s) {
    if (s.owner == owner_ && s.index == index_) return;
    if (owner_) {
        history_.emplace_back(owner_, index_);
        if (history_.size() > history_length) history_.erase(history_.begin());
    }
    owner_ = s.owner;
    index_ = s.index;
    last_x_ = s.s.x;
    last_y_ = s.s.y;
    drawn_ = false;
}

void Focus::screen_changed(Input& in) {
    if (mode_ != Mode::idle) end_press(in);
    owner_ = nullptr;
    index_ = 0;
    history_.clear();
    last_shown_.clear();
    opener_.clear();
    shown_ = false;
    drawn_ = false;
    settling_ = false;
}

// The keyboard's press ends without a release: nothing on a new screen, or under a pointer that took over, gets one.
void Focus::end_press(Input& in) {
    if (mode_ != Mode::idle && in.held()) in.end_press_for_dialog();
    in.carry_by_keyboard(false);
    mode_ = Mode::idle;
    path_.clear();
    lift_left_ = 0;
    release_pending_ = putting_back_ = false;
}

void Focus::take_up(Input& in, const Stop& s) {
    in.move_to(s.s.x, s.s.y);
    in.press();
    in.carry_by_keyboard(true);
    mode_ = Mode::carry;
    carried_owner_ = s.owner;
    carried_index_ = s.index;
    carried_ = s.s;
    origin_x_ = cursor_x_ = s.s.x;
    origin_y_ = cursor_y_ = s.s.y;
    path_.clear();
    lift_left_ = 0;
    release_pending_ = putting_back_ = false;
    if (s.s.lift) {
        // straight down first: the strip follows a sideways move that starts on it
        path_.emplace_back(s.s.x, s.s.lift_y);
        path_.emplace_back(s.s.lift_x, s.s.lift_y);
        lift_left_ = 1;
        cursor_x_ = s.s.lift_x;
        cursor_y_ = s.s.lift_y;
    }
}

// The pointer follows the cursor one move a frame; moves made in one frame after the lift's go as one.
void Focus::move_cursor(double x, double y) {
    cursor_x_ = x;
    cursor_y_ = y;
    if (static_cast<int>(path_.size()) > lift_left_)
        path_.back() = {x, y};
    else
        path_.emplace_back(x, y);
}

void Focus::carry_key(World& w, Key k, const std::vector<Stop>& all) {
    if (release_pending_) return; // dropped already: the keys wait for the drop
    const Stop* cur = find(all, owner_, index_);
    if (is_arrow(k)) {
        double dx = 0, dy = 0;
        direction(k, dx, dy);
        const View& v = w.view();
        const FocusStop& c = carried_;
        bool window = c.left == 0 && c.right == 0 && c.top == 0 && c.bottom == 0;
        double left = window ? v.x : c.left, right = window ? v.x + v.w : c.right;
        double top = window ? v.y : c.top, bottom = window ? v.y + v.h : c.bottom;
        double x = cursor_x_ + dx * c.step, y = cursor_y_ + dy * c.step;
        if (c.snap) {
            x = left + std::round((x - left) / c.step) * c.step;
            y = top + std::round((y - top) / c.step) * c.step;
        }
        move_cursor(std::clamp(x, left, right), std::clamp(y, top, bottom));
        return;
    }
    switch (k) {
    case Key::next:
    case Key::previous: {
        // the held thing goes along to the next stop of the screen
        std::vector<const Stop*> shown;
        for (auto& s : all)
            if (s.shown) shown.push_back(&s);
        if (shown.empty()) return;
        auto at = std::find(shown.begin(), shown.end(), cur);
        const Stop* to = nullptr;
        if (k == Key::next)
            to = at == shown.end() || at + 1 == shown.end() ? shown.front() : *(at + 1);
        else
            to = at == shown.end() || at == shown.begin() ? shown.back() : *(at - 1);
        focus_on(*to);
        move_cursor(to->s.x, to->s.y);
        return;
    }
    case Key::activate:
    case Key::value:
        release_pending_ = true;
        return;
    case Key::escape:
        move_cursor(origin_x_, origin_y_);
        release_pending_ = putting_back_ = true;
        return;
    case Key::remove:
        for (auto& s : all)
            if (s.shown && s.s.role == FocusStop::Role::bin) {
                move_cursor(s.s.x, s.s.y);
                release_pending_ = true;
                return;
            }
        return;
    default:
        return;
    }
}

void Focus::begin_frame(World& w) {
    Input& in = w.input();
    if (in.went_down()) {
        // The pointer is in use: it takes over from the keyboard.
        shown_ = false;
        drawn_ = false;
        if (mode_ != Mode::idle) {
            in.carry_by_keyboard(false);
            mode_ = Mode::idle;
            path_.clear();
            release_pending_ = putting_back_ = false;
        }
        return;
    }
    switch (mode_) {
    case Mode::tap:
        mode_ = Mode::idle;
        in.release();
        return; // the keys after a press wait for what it leads to
    case Mode::remove:
        mode_ = Mode::idle;
        in.carry_by_keyboard(false);
        in.move_to(bin_x_, bin_y_);
        in.release();
        settling_ = true;
        before_drop_.clear();
        return;
    case Mode::hold:
        // until the long press has fired: a prompt ends the press, else it ends here
        if (!in.held()) {
            mode_ = Mode::idle;
        } else if (++hold_frames_ >= long_press_frames) {
            mode_ = Mode::idle;
            in.release();
        }
        return;
    default:
        break;
    }
    std::vector<Stop> all;
    if (!in.keys().empty()) all = stops(w);
    for (Key k : in.keys()) {
        if (mode_ == Mode::carry) {
            shown_ = true;
            carry_key(w, k, all);
            continue;
        }
        if (mode_ != Mode::idle) break;
        if (k == Key::escape) {
            in.back(); // nothing is held: Escape goes Back
            continue;
        }
        const Stop* cur = find(all, owner_, index_);
        if (cur && !cur->shown) cur = nullptr;
        const bool was_shown = shown_;
        if (k == Key::next || k == Key::previous) {
            shown_ = true;
            cur = find(all, owner_, index_);
            if (all.empty()) continue;
            auto at = cur ? all.begin() + (cur - all.data()) : all.end();
            const Stop* to = nullptr;
            if (k == Key::next)
                to = at == all.end() || at + 1 == all.end() ? &all.front() : &*(at + 1);
            else
                to = at == all.end() || at == all.begin() ? &all.back() : &*(at - 1);
            if (!to->shown) to->owner->reveal();
            focus_on(*to);
            continue;
        }
        if (is_arrow(k)) {
            shown_ = true;
            if (!cur || !was_shown) {
                if (!cur)
                    if (const Stop* f = first_shown(all)) focus_on(*f);
                continue;
            }
            double dx = 0, dy = 0;
            direction(k, dx, dy);
            if (const Stop* to = nearest(all, *cur, dx, dy)) focus_on(*to);
            continue;
        }
        // Enter, Space, Delete act only on a stop whose frame the learner has seen.
        if (!cur || !was_shown || !drawn_) {
            shown_ = true;
            if (!cur)
                if (const Stop* f = first_shown(all)) focus_on(*f);
            continue;
        }
        using R = FocusStop::Role;
        const FocusStop& s = cur->s;
        if (k == Key::remove) {
            if (s.role != R::part || !s.removable) continue;
            const Stop* bin = nullptr;
            for (auto& b : all)
                if (b.shown && b.s.role == R::bin) {
                    bin = &b;
                    break;
                }
            if (!bin) continue;
            in.move_to(s.x, s.y);
            in.press();
            in.carry_by_keyboard(true);
            bin_x_ = bin->s.x;
            bin_y_ = bin->s.y;
            carried_owner_ = cur->owner;
            carried_index_ = cur->index;
            carried_ = s;
            mode_ = Mode::remove;
            break;
        }
        switch (s.role) {
        case R::button:
            in.move_to(s.x, s.y);
            in.press();
            mode_ = Mode::tap;
            break;
        case R::part:
            if (k == Key::value && s.long_press) {
                in.move_to(s.x, s.y);
                in.press();
                hold_frames_ = 0;
                mode_ = Mode::hold;
            } else {
                take_up(in, *cur);
            }
            break;
        case R::pin:
            take_up(in, *cur);
            break;
        case R::bin:
            break;
        }
        if (mode_ != Mode::idle) break;
    }
    if (mode_ != Mode::carry) return;
    if (in.went_down()) return; // taken up this frame: the press lands where it was asked, the moves follow
    if (!path_.empty()) {
        in.move_to(path_.front().first, path_.front().second);
        path_.erase(path_.begin());
        if (lift_left_ > 0) --lift_left_;
    }
    if (release_pending_ && path_.empty()) {
        in.carry_by_keyboard(false);
        in.release();
        mode_ = Mode::idle;
        release_pending_ = false;
        settling_ = true;
        before_drop_.clear();
        for (auto& e : w.elements()) before_drop_.push_back(e.get());
    }
}

// After a drop: the part just placed takes the focus; a thing put back, or one that placed nothing, keeps it; a
// wire's end keeps the stop it was taken to.
void Focus::settle(World& w, const std::vector<Stop>& all) {
    settling_ = false;
    const bool put_back = putting_back_;
    putting_back_ = false;
    if (carried_.role == FocusStop::Role::pin) return;
    if (!put_back && !before_drop_.empty())
        for (auto& s : all)
            if (s.shown && s.s.role == FocusStop::Role::part &&
                std::find(before_drop_.begin(), before_drop_.end(), s.owner) == before_drop_.end()) {
                focus_on(s);
                return;
            }
    if (alive(w, carried_owner_))
        if (const Stop* s = find(all, carried_owner_, carried_index_)) focus_on(*s);
}

void Focus::finish_frame(World& w, Canvas& c) {
    if (!shown_ && mode_ == Mode::idle && !settling_) {
        drawn_ = false;
        return; // not shown: the next key looks at the stops afresh
    }
    std::vector<Stop> all = stops(w);
    if (settling_) settle(w, all);
    // Stops that have just appeared (the swatches a band offers) remember the stop that made them appear.
    std::vector<StopId> shown_now;
    for (auto& s : all)
        if (s.shown) {
            StopId id{s.owner, s.index};
            shown_now.push_back(id);
            if (owner_ && !last_shown_.empty() &&
                std::find(last_shown_.begin(), last_shown_.end(), id) == last_shown_.end() &&
                id != StopId{owner_, index_}) {
                std::erase_if(opener_, [&](auto& o) { return o.first == id; });
                opener_.emplace_back(id, StopId{owner_, index_});
            }
        }
    last_shown_ = std::move(shown_now);
    const Stop* cur = find(all, owner_, index_);
    if (mode_ != Mode::carry && owner_ && (!cur || !cur->shown)) {
        // Its stop was hidden or removed: back to the stop that made it appear, else to the latest stop before it that
        // is still there, else to the nearest.
        StopId gone{owner_, index_};
        owner_ = nullptr;
        cur = nullptr;
        for (auto& [id, by] : opener_)
            if (id == gone)
                if (const Stop* s = find(all, by.first, by.second); s && s->shown) cur = s;
        while (!history_.empty() && !cur) {
            auto [e, i] = history_.back();
            history_.pop_back();
            const Stop* s = find(all, e, i);
            if (s && s->shown) cur = s;
        }
        if (!cur) {
            double best = 0;
            for (auto& s : all)
                if (s.shown) {
                    double d = std::hypot(s.s.x - last_x_, s.s.y - last_y_);
                    if (!cur || d < best) cur = &s, best = d;
                }
        }
        if (cur) {
            owner_ = cur->owner;
            index_ = cur->index;
        }
        drawn_ = false;
    }
    std::erase_if(opener_, [&](auto& o) {
        return std::find(last_shown_.begin(), last_shown_.end(), o.first) == last_shown_.end();
    });
    if (cur) {
        last_x_ = cur->s.x;
        last_y_ = cur->s.y;
    }
    if (!shown_) {
        drawn_ = false;
        return;
    }
    double x = 0, y = 0, fw = 0, fh = 0;
    if (mode_ == Mode::carry) {
        // around what is carried, at the pointer; the size of the stop it stands on, if any
        x = w.input().x();
        y = w.input().y();
        bool on_stop = cur && cur->s.x == x && cur->s.y == y;
        fw = on_stop ? cur->s.w : carried_.w;
        fh = on_stop ? cur->s.h : carried_.h;
    } else if (cur) {
        x = cur->s.x;
        y = cur->s.y;
        fw = cur->s.w;
        fh = cur->s.h;
    } else {
        drawn_ = false;
        return;
    }
    frame_ = {x - fw / 2 - ring_gap, y - fh / 2 - ring_gap, x + fw / 2 + ring_gap, y + fh / 2 + ring_gap};
    // Inside the window, however near its edge the stop lies.
    const View& v = w.view();
    const double half = ring_width / 2;
    auto cx = [&](double p) { return std::clamp(p, v.x + half, v.x + v.w - half); };
    auto cy = [&](double p) { return std::clamp(p, v.y + half, v.y + v.h - half); };
    double l = cx(x - fw / 2 - ring_gap), r = cx(x + fw / 2 + ring_gap);
    double t = cy(y - fh / 2 - ring_gap), b = cy(y + fh / 2 + ring_gap);
    c.line(l, t, r, t, ring_width, focus_colour);
    c.line(r, t, r, b, ring_width, focus_colour);
    c.line(r, b, l, b, ring_width, focus_colour);
    c.line(l, b, l, t, ring_width, focus_colour);
    drawn_ = true;
}

} // namespace engine
