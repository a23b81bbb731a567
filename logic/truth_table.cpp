#include "logic/truth_table.h"

#include <algorithm>
#include <string_view>

#include "engine/house.h"
#include "engine/world.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace logic {

namespace {

bool is_switch(const Part& p) { return p.kind->pins == Pins::source; }
bool is_lamp(const Part& p) { return p.kind->pins == Pins::lamp; }

int slot_index(double v) { return v >= 1 && v <= slots ? static_cast<int>(v) : 0; }

// One frame of the copy: every element but the switches evaluates, in creation order, on the one table of values.
void run_frame(const Globals& g, const std::vector<Part>& parts, SlotTable& value, std::vector<double>& memory) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto& p = parts[i];
        if (!p.kind->rule) continue;
        int s1 = slot_index(g.logicobjectinput1[p.slot]), s2 = slot_index(g.logicobjectinput2[p.slot]);
        Inputs in{value[s1], value[s2], s1 != 0};
        p.kind->rule(in, memory[i], value[p.slot]);
    }
}

std::string digits(const SlotTable& value, const std::vector<int>& slots_) {
    std::string out;
    for (int s : slots_) out += (out.empty() ? "" : " ") + std::string(value[s] == 1 ? "1" : "0");
    return out;
}

} // namespace

TruthTable truth_table(const Globals& g, const std::vector<Part>& parts) {
    TruthTable t;
    for (auto& p : parts) {
        if (is_switch(p)) {
            if (static_cast<int>(t.switches.size()) < max_switches)
                t.switches.push_back(p.slot);
            else
                t.more_switches = true;
        }
        if (is_lamp(p)) t.lamps.push_back(p.slot);
        if (p.kind->memory) t.memory = true;
    }
    const int n = static_cast<int>(t.switches.size());
    for (int combination = 0; combination < (1 << n); ++combination) {
        // each row from the present state
        SlotTable value = g.logicobjectvalue;
        std::vector<double> memory;
        for (auto& p : parts) memory.push_back(p.memory);
        for (int k = 0; k < n; ++k) value[t.switches[k]] = (combination >> (n - 1 - k)) & 1; // S1 the highest bit
        bool settled = false;
        for (int frame = 0; frame < max_frames && !settled; ++frame) {
            SlotTable before = value;
            auto memory_before = memory;
            run_frame(g, parts, value, memory);
            settled = value == before && memory == memory_before;
        }
        std::string row = digits(value, t.switches) + " | " + digits(value, t.lamps);
        if (!settled) {
            row += " ~";
            t.unsettled = true;
        }
        t.rows.push_back(row);
    }
    return t;
}

std::vector<Part> parts_of(engine::World& w) {
    std::vector<Part> out;
    for (auto& e : w.elements())
        if (auto* o = dynamic_cast<const LogicObject*>(e.get()); o && !o->removed())
            if (int s = slot_index(o->selfindex)) out.push_back({&o->logic_kind(), s, o->memory});
    return out;
}

void TruthTablePanel::step() {
    auto& w = world();
    if (!shell::working_on(w)) return;
    // Elements draw in creation order: a part placed after the panel would cover its rows, so the panel makes way
    // for a new one of itself at the end.
    auto& all = w.elements();
    bool after = false;
    for (auto& e : all) {
        if (e.get() == this)
            after = true;
        else if (after && !e->removed() && dynamic_cast<const LogicObject*>(e.get())) {
            w.remove(*this);
            w.create<TruthTablePanel>(x, y);
            return;
        }
    }
}

void TruthTablePanel::draw(engine::Canvas& c) const {
    auto& w = world();
    if (!shell::working_on(w)) return;
    auto& g = globals(w);
    auto parts = parts_of(w);

    auto t = truth_table(g, parts);
    std::vector<std::string> head = {"Truth table/Wahrheitstafel"};
    std::vector<std::string> notes;
    if (t.switches.empty())
        notes.push_back("Place a switch to see the table/Schalter setzen, dann erscheint die Tafel");
    if (t.lamps.empty()) notes.push_back("Place a lamp to see an output/Lampe setzen, dann erscheint ein Ausgang");
    if (t.memory)
        notes.push_back("The circuit has memory (edge detectors, flip-flops): each row starts from the present "
                        "state/Die Schaltung speichert (Flanken, Flipflops): jede Zeile beginnt beim jetzigen Zustand");
    if (t.more_switches) notes.push_back("Switches after S6 stay as they are/Schalter nach S6 bleiben, wie sie sind");
    if (t.unsettled) notes.push_back("~: still changing after 64 frames/~: nach 64 Bildern noch in Bewegung");

    std::string header;
    for (std::size_t k = 0; k < t.switches.size(); ++k) header += (k ? " " : "") + std::to_string(k + 1);
    header += " |";
    for (std::size_t k = 0; k < t.lamps.size(); ++k) header += " " + std::to_string(k + 1);

    // rows in columns of at most rows_per_column, right-aligned to the screen's edge
    constexpr std::size_t rows_per_column = 16;
    constexpr double right = 1264, top = 216, gap = 28, min_width = 330;
    double row_w = shell::estimated_text_width(header, engine::Font::label);
    for (auto& r : t.rows) row_w = std::max(row_w, shell::estimated_text_width(r, engine::Font::label));
    const int columns =
        t.switches.empty() ? 0 : static_cast<int>((t.rows.size() + rows_per_column - 1) / rows_per_column);
    const double width = std::max(min_width, columns * (row_w + gap));
    const double left = right - width;

    std::vector<std::vector<std::string>> note_lines;
    std::size_t note_count = 0;
    for (auto& n : notes) {
        auto slash = n.find('/');
        note_lines.push_back(
            shell::pack({n.substr(0, slash + 1), n.substr(slash + 1)}, engine::Font::label, width - 16));
        note_count += note_lines.back().size();
    }
    const double body_rows = columns ? static_cast<double>(std::min(rows_per_column, t.rows.size())) + 2 : 0;
    const double height = (2 + body_rows + static_cast<double>(note_count)) * shell::working_line + 16;
    c.rect(left - 10, top - 8, width + 14, height + 4, engine::track, 1, 12);
    c.rect(left - 8, top - 6, width + 10, height, engine::paper, 1, 10);

    double y = top;
    c.text(left, y, head[0], shell::working_heading());
    y += shell::working_line;
    c.text(left, y, "Switches | lamps/Schalter | Lampen", {engine::soft_ink, engine::Font::label, engine::Align::left});
    y += shell::working_line * 1.5;
    if (columns) {
        for (int col = 0; col < columns; ++col) {
            double x = left + col * (row_w + gap);
            c.text(x, y, header, shell::working_heading());
            for (std::size_t r = static_cast<std::size_t>(col) * rows_per_column;
                 r < t.rows.size() && r < static_cast<std::size_t>(col + 1) * rows_per_column; ++r)
                c.text(x, y + shell::working_line * (1 + static_cast<double>(r % rows_per_column)), t.rows[r],
                       shell::working_text());
        }
        y += shell::working_line * body_rows;
    }
    for (auto& lines : note_lines) y = shell::draw_lines(c, left, y, lines, shell::working_text());
}

} // namespace logic
