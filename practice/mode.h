// The practice mode of a tool screen: the Practice button, the card with the task, the verdict and the score, and
// the keys that answer (Answer, Check, three choices), go on (Next) and change the level. With the mode off a screen
// draws exactly what it draws without it, but for the Practice button.
#pragma once

#include <functional>
#include <string>

#include "engine/screens.h"
#include "engine/world.h"
#include "practice/round.h"

namespace practice {

// The screen's layout with practice around it: a guard first (so it sees each press before the tool's elements
// do), the layout, then the card and its keys.
std::function<void(engine::World&)> with_practice(std::function<void(engine::World&)> layout, const Tasks& tasks,
                                                  Place place);

// Puts practice on every tool screen whose descriptor names its tasks. Once, after the tools (and the history's
// buttons) are in.
void furnish(engine::Screens& screens);

// The card's lines as drawn, for the driver and the tests: the task's text ("Task 3 of 10: ..."), empty while
// practice is off.
std::string task_line(engine::World& w);

// Takes presses on the tool's elements that would change a task's givens or give its answer away.
class Guard : public engine::Element {
public:
    explicit Guard(const Place& place) : Element("practiceguard"), place_(place) {}
    void on_create() override { set_picture("practiceguard"); }
    void on_press() override;
    void draw(engine::Canvas&) const override {}

private:
    const Place& place_;
};

// practicecard: the task, the verdict, the hint or the working, the score; and the summary at the end of a round.
class Card : public engine::Element {
public:
    Card(const Tasks& tasks, Place place) : Element("practicecard"), tasks_(tasks), place_(std::move(place)) {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    const Place& place() const { return place_; }
    const Tasks& tasks() const { return tasks_; }
    // Where the card stands for the task shown: a task built on the screen may have a place of its own.
    struct Rect {
        double x, y, w, h;
    };
    Rect shown_at() const;

private:
    void apply_visibility();
    const Tasks& tasks_;
    Place place_;
};

// The keys of the card. Each is shown only where it is of use.
class Key : public engine::Element {
public:
    enum class Role { practice, answer, check, choice1, choice2, choice3, next, level, share };
    Key(Role role, const Tasks& tasks);
    bool takes_focus() const override { return visible; }
    void on_create() override;
    void on_press() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void focus_stops(std::vector<engine::FocusStop>& out) const override;

private:
    bool narrow() const;
    bool icon() const;
    Role role_;
    const Tasks& tasks_;
};

} // namespace practice
