// The working panel's timing diagram: the switches', lamps' and flip-flops' values recorded frame by frame while
// something changes, and drawn as a strip chart of the last ten seconds, the newest at the right.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logic/elements.h"
#include "logic/panel_picture.h"

namespace logic {

// The time the timing diagram shows, in frames (60 a second), and how long it goes on running after a change.
inline constexpr long timing_window = 600;
inline constexpr long timing_run_on = 60;
inline constexpr std::size_t max_timing_rows = 12;

// A part whose value is traced, as the panel names it.
struct Traced {
    int slot = 0;
    const Kind* kind = nullptr;
    std::string name;
    double value = 0;
};

// One traced signal and its changes: (clock, value), the first the value from the start of the recording on.
struct Signal {
    int slot = 0;
    const Kind* kind = nullptr;
    std::string name;
    std::vector<std::pair<long, double>> changes;
};

class TimingRecord {
public:
    // Starts again from nothing: the circuit itself has changed, so its past no longer describes it.
    void restart();
    // One frame with these values (switches, lamps, flip-flops in that order); true when the chart moved.
    bool record(const std::vector<Traced>& now);

    long clock() const { return clock_; }
    const std::vector<long>& pauses() const { return pauses_; }
    const std::vector<Signal>& signals() const { return signals_; }

private:
    long clock_ = 0, run_on_ = 0;
    std::vector<long> pauses_; // where time stood still
    std::vector<Signal> signals_;
};

// The chart at least width wide and no higher than max_h: a row a signal, 1 drawn high and red; the rows that do
// not fit are counted below.
PanelPicture timing_view(const TimingRecord& t, double width, double max_h);

} // namespace logic
