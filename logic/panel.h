// The logic simulator's working panel: the truth table, each lamp's expression with its Karnaugh map, and a timing
// diagram, in three tabs beside the circuit. It opens whenever the working is shown or a tab is asked for: beside
// the circuit where a place is free, narrower where only that fits, and otherwise over the fewest parts, which are
// then drawn faint and take no press through it. Only the learner folds it. Hidden, it draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/element.h"
#include "logic/panel_picture.h"

namespace logic {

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
    // The tabs, the fold button, the pager's and the map's arrows; folded only the fold button; none while hidden.
    void focus_stops(std::vector<engine::FocusStop>& out) const override;
    // The truth table while its tab is open.
    void text_tables(std::vector<engine::TextTable>& out) const override;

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
