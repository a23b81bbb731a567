/*
 * Gives elements their default picture, hit area, focus stop and timeline runs; the size cached by
 * set_picture serves both contains and focus_stops, and looking it up needs world_ set.
 */
#include "engine/element.h"

#include "engine/world.h"

namespace engine {

void Element::set_picture(const std::string& name) {
    picture_ = name;
    size_ = name.empty() ? Size{} : world_->pictures().size(name);
}

void Element::draw_self(Canvas& c) const {
    if (!picture_.empty()) c.sprite(picture_, x, y, alpha);
}

bool Element::contains(double px, double py) const {
    return px >= x - size_.w / 2 && px <= x + size_.w / 2 && py >= y - size_.h / 2 && py <= y + size_.h / 2;
}

void Element::focus_stops(std::vector<FocusStop>& out) const {
    if (takes_focus() && size_.w > 0) out.push_back(FocusStop::at(FocusStop::Role::button, x, y, size_.w, size_.h));
}

Input& Element::input() const { return world_->input(); }

// Runs are matched by the Timeline's address, so equal copies get separate runs; unique_ptr keeps
// returned references valid when runs_ grows.
TimelineRun& Element::timeline(const Timeline& t) {
    for (auto& r : runs_)
        if (&r->timeline() == &t) return *r;
    runs_.push_back(std::make_unique<TimelineRun>(t));
    return *runs_.back();
}

} // namespace engine
