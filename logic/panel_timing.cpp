#include "logic/panel_timing.h"

#include <algorithm>

#include "shell/working.h"

namespace logic {

void TimingRecord::restart() {
    clock_ = 0;
    run_on_ = 0;
    pauses_.clear();
    signals_.clear();
}

bool TimingRecord::record(const std::vector<Traced>& now) {
    std::vector<Signal> next;
    bool changed = now.size() != signals_.size();
    for (auto& t : now) {
        auto old = std::find_if(signals_.begin(), signals_.end(),
                                [&](const Signal& sg) { return sg.slot == t.slot && sg.kind == t.kind; });
        Signal sg;
        if (old != signals_.end()) {
            sg = std::move(*old);
        } else {
            // a signal new to the chart starts at the left of the recording, where every other one starts
            sg = {t.slot, t.kind, "", {{0, t.value}}};
            changed = true;
        }
        if (sg.name != t.name) changed = true;
        sg.name = t.name;
        if (sg.changes.back().second != t.value) {
            sg.changes.push_back({clock_, t.value});
            changed = true;
        }
        next.push_back(std::move(sg));
    }
    signals_ = std::move(next);
    bool moved = false;
    if (changed) {
        if (run_on_ == 0 && clock_ > 0) pauses_.push_back(clock_);
        run_on_ = timing_run_on;
        moved = true;
    }
    if (run_on_ > 0) {
        // time runs while something changes and a little after, so that the last change is seen moving away
        ++clock_;
        --run_on_;
        moved = true;
    }
    const long start = clock_ - timing_window;
    for (auto& sg : signals_) {
        // keep the last change before the window: it gives the level at the window's left edge
        auto first_in = std::find_if(sg.changes.begin(), sg.changes.end(),
                                     [&](const std::pair<long, double>& c) { return c.first > start; });
        if (first_in - sg.changes.begin() > 1) sg.changes.erase(sg.changes.begin(), first_in - 1);
    }
    std::erase_if(pauses_, [&](long t) { return t <= start; });
    return moved;
}

PanelPicture timing_view(const TimingRecord& rec, double width, double max_h) {
    PanelPicture p;
    auto& signals = rec.signals();
    const long clock = rec.clock();
    if (signals.empty()) {
        p.note(0, 0, "Place switches and lamps to see their signals",
               "Schalter und Lampen setzen, dann erscheinen ihre Signale", width);
        p.w = width;
        return p;
    }
    double label_w = 0;
    for (auto& sg : signals) label_w = std::max(label_w, label_width(sg.name));
    label_w += 12;
    const double row_h = 30, x0 = label_w, x1 = width;
    // the notes below first, so that the rows take no more than the height leaves
    auto note_lines = [&](std::size_t more) {
        std::vector<std::string> ls;
        if (more > 0)
            ls = shell::pack({std::to_string(more) + " more signals not shown/",
                              std::to_string(more) + " weitere Signale nicht gezeigt"},
                             engine::Font::label, width);
        for (auto& l : shell::pack({"The last 10 s; time stands still while nothing changes (dashed: a pause)/",
                                    "Die letzten 10 s; ohne Änderung steht die Zeit (gestrichelt: Pause)"},
                                   engine::Font::label, width))
            ls.push_back(l);
        return ls;
    };
    std::size_t shown = std::min(signals.size(), max_timing_rows);
    auto fits = [&](std::size_t rows) {
        auto notes = note_lines(signals.size() - rows);
        return row_h * static_cast<double>(rows) + 12 + panel_line * static_cast<double>(notes.size()) <= max_h;
    };
    while (shown > 1 && !fits(shown)) --shown;
    const double scale = (x1 - x0) / static_cast<double>(timing_window);
    const long start = clock - timing_window;
    auto x_at = [&](long t) { return x1 - static_cast<double>(clock - t) * scale; };
    const double chart_h = row_h * static_cast<double>(shown);
    // a tick every second, and the pauses (time stood still there) dashed
    for (long t = clock - clock % 60; t > start && t >= 0; t -= 60)
        p.line(x_at(t), chart_h, x_at(t), chart_h + 5, 1, engine::faint_ink);
    p.line(x0, chart_h, x1, chart_h, 1, engine::faint_ink);
    for (long t : rec.pauses())
        for (double y = 0; y < chart_h; y += 8)
            p.line(x_at(t), y, x_at(t), std::min(y + 4, chart_h), 1, engine::faint_ink);
    for (std::size_t i = 0; i < shown; ++i) {
        auto& sg = signals[i];
        const double top = row_h * static_cast<double>(i);
        const double high = top + 6, low = top + row_h - 6;
        p.text(0, top + 4, sg.name, engine::accent);
        p.line(x0, low, x1, low, 1, engine::card); // the row's lane, where nothing has been recorded yet
        auto& ch = sg.changes;
        for (std::size_t k = 0; k < ch.size(); ++k) {
            double from = std::max(x0, x_at(ch[k].first));
            double to = k + 1 < ch.size() ? x_at(ch[k + 1].first) : x1;
            bool one = ch[k].second == 1;
            // a pulse of one frame is less than a pixel wide: drawn 3 wide so that it is seen
            if (one && k + 1 < ch.size()) to = std::max(to, from + 3);
            to = std::min(to, x1);
            if (to <= from && k + 1 < ch.size()) continue;
            p.line(from, one ? high : low, std::max(from, to), one ? high : low, 2,
                   one ? engine::signal_red : engine::ink);
            if (k + 1 < ch.size() && to < x1) p.line(to, high, to, low, 1, engine::ink);
        }
    }
    double y = p.lines(0, chart_h + 12, note_lines(signals.size() - shown), engine::soft_ink);
    p.w = std::max(p.w, width);
    p.h = std::max(p.h, y);
    return p;
}

} // namespace logic
