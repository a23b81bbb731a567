// The logic simulator's working panel: the truth table, each lamp's expression with its Karnaugh map, and a timing
// diagram, in three tabs beside the circuit. It takes a place where no part stands, moves aside or folds to its
// title bar when a part comes under it, and is dragged by its title bar. Hidden, it draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/element.h"

namespace logic {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool operator==(const Rect&) const = default;
};

// The Karnaugh map's order of rows and columns: the Gray code, so that neighbours differ in one switch.
inline constexpr unsigned gray_code[4] = {0, 1, 3, 2};

// The time the timing diagram shows, in frames (60 a second), and how long it goes on running after a change.
inline constexpr long timing_window = 600;
inline constexpr long timing_run_on = 60;

class TruthTablePanel : public engine::Element {
public:
    TruthTablePanel();
    ~TruthTablePanel() override;
    void on_press_anywhere() override;
    void on_hold_anywhere() override;
    void on_release_anywhere() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    // The fold button (always the first), the tabs, the pager's and the map's arrows; none while hidden.
    void focus_stops(std::vector<engine::FocusStop>& out) const override;

    // The panel as it is drawn now; empty while the working is hidden. A press on it is the panel's alone.
    Rect place() const;
    bool covers(double px, double py) const { return place().contains(px, py); }
    // How many times the circuit has been worked out since the panel was made.
    long analyses() const;

    struct State;

private:
    void keep_last();
    void work_out();
    void record_signals();
    void build();
    void arrange(bool content);
    void tap(double px, double py);

    std::unique_ptr<State> s_;
};

} // namespace logic
