/*
 * Turns the resistors in use, the voltage and the current into lines that show the calculation,
 * and draws them with a name beside each resistor. DividerWorking::draw takes the total resistance
 * from the results display and passes it to series_working or parallel_working, which only build
 * text from the globals. It then places the parts near the circuit and the results below. Labels
 * and formulas both get their names from named_resistors, so R2 in a line is the R2 on the screen.
 */
#include "dividers/working.h"

#include <cmath>

#include "dividers/elements.h"
#include "dividers/globals.h"
#include "engine/house.h"
#include "engine/world.h"
#include "shell/units.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace dividers {

namespace {

using shell::with_unit;

// Room for the lines: those of the parts inside the chain's loop (voltage) or under the branches (current), those
// of the results below the two results lines, left of the button (voltage) or of the trash (current).
constexpr double series_parts_x = 260, series_parts_y = 404, series_parts_w = 730;
// The second column starts at 30 + 530 = 560 and ends at 1090, short of the trash at x = 1152.
constexpr double parallel_parts_x = 30, parallel_parts_y = 583, parallel_column_w = 530;
constexpr double results_x = 30, results_y = 706, series_results_w = 980, parallel_results_w = 1060;

std::string joined(const std::vector<std::string>& items, const std::string& sep) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
    return out;
}

// The first of the texts that fits the width; the last one when none does.
std::string first_fitting(const std::vector<std::string>& texts, double width) {
    // The candidates run from longest to shortest, and the list must not be empty, because back()
    // needs an element.
    for (auto& t : texts)
        if (shell::estimated_text_width(t, engine::Font::label) <= width) return t;
    return texts.back();
}

// A sum of parts that should equal a whole: the whole's text when they agree to rounding, so the check reads
// exactly what the results show.
double agreed(double sum, double whole) { return std::abs(sum - whole) <= 1e-9 * std::abs(whole) ? whole : sum; }

// The summands of a sum line, each as its name, its value with the unit word and its bare value.
struct Summands {
    // add() extends all three together, so one index means the same summand in each.
    std::vector<std::string> names, words, values;
    void add(const std::string& name, double value, const char* unit) {
        names.push_back(name);
        words.push_back(with_unit(value, unit));
        values.push_back(shell::unit_display(value).text);
    }
    // "lead A + B = a unit + b unit = total", shortened until it fits the width.
    std::string sum(const std::string& total, double width, const std::string& lead = "") const {
        // For 100 and 200 the candidates have the shape R1 + R2 = 100 Ohm + 200 Ohm = 300 Ohm,
        // then R1 + R2 = 100 + 200 = 300 Ohm, then 100 + 200 = 300 Ohm, each after the lead.
        return first_fitting({lead + joined(names, " + ") + " = " + joined(words, " + ") + " = " + total,
                              lead + joined(names, " + ") + " = " + joined(values, " + ") + " = " + total,
                              lead + joined(values, " + ") + " = " + total},
                             width);
    }
};

// Matches the slot number alone, whichever divider the resistor belongs to. On nullptr the label
// is left out, but the resistor still counts in the lines.
const PlacedResistor* placed_in(engine::World& w, int slot) {
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const PlacedResistor*>(e.get()); p && !p->removed() && p->selffeld == slot) return p;
    return nullptr;
}

} // namespace

// The numbers follow the length of the list, so they have no gaps: with slots 1 and 4 filled, the
// fixed resistor is R1, slot 1 is R2 and slot 4 is R3. The values come from the globals; the
// element only serves to place the label.
std::vector<NamedResistor> named_resistors(engine::World& w, bool parallel) {
    auto& g = globals(w);
    std::vector<NamedResistor> out;
    auto add = [&](double r, const engine::Element* e) { out.push_back({"R" + std::to_string(out.size() + 1), r, e}); };
    if (parallel) {
        add(g.spgt_widerstand[0], w.find("strt_resistorsolid1"));
        add(g.spgt_widerstand[1], w.find("strt_resistorsolid2"));
        for (int s : {2, 3})
            if (g.spgt_feld[s] == 1) add(g.spgt_widerstand[s], placed_in(w, s));
    } else {
        add(g.spgt_widerstand[0], w.find("spgt_resistorsolid"));
        // The bottom wire is met from its right end, hence 5, 4, 3.
        for (int s : {1, 2, 5, 4, 3})
            if (g.spgt_feld[s] == 1) add(g.spgt_widerstand[s], placed_in(w, s));
    }
    return out;
}

WorkingLines series_working(engine::World& w, double total) {
    auto& g = globals(w);
    auto rs = named_resistors(w, false);
    const double u = g.spgt_voltage, i = g.spgt_strom;
    WorkingLines out;

    Summands resistances;
    for (auto& r : rs) resistances.add(r.name, r.resistance, "Ohm");
    std::string r_total = with_unit(total, "Ohm");
    if (rs.size() == 1)
        out.results.push_back("R = R1 = " + r_total);
    else
        out.results.push_back(resistances.sum(r_total, series_results_w, "R = "));

    // Without the return in this branch, the lines below would show a division by 0 Ohm.
    if (total == 0) {
        out.results.push_back(
            u > 0 ? "R = 0 Ohm: a short-circuit, I = U / R has no value/Kurzschluss, I = U / R hat keinen Wert"
                  : "R = 0 Ohm and U = 0 Volt: no current/R = 0 Ohm und U = 0 Volt: kein Strom");
        out.parts.push_back("Every resistor is 0 Ohm, so none has a voltage across it/");
        out.parts.push_back("Alle Widerst\u00e4nde sind 0 Ohm, an keinem liegt eine Spannung");
        return out;
    }
    std::string current = "I = U / R = " + with_unit(u, "Volt") + " / " + r_total + " = " + with_unit(i, "Ampere");
    out.results.push_back(current);
    // with no voltage the parts are all 0 and their sum says nothing: what happens instead
    if (u == 0) out.results.push_back("No voltage, no current/Keine Spannung, kein Strom");

    Summands voltages;
    double sum = 0;
    for (auto& r : rs) {
        double v = r.resistance * i;
        sum += v;
        std::string un = "U" + r.name.substr(1);
        out.parts.push_back(un + " = I x " + r.name + " = " + with_unit(i, "Ampere") + " x " +
                            with_unit(r.resistance, "Ohm") + " = " + with_unit(v, "Volt"));
        voltages.add(un, v, "Volt");
    }
    // agreed() allows a relative difference of 1e-9: for U = 12, a sum that is off by up to 1.2e-8
    // is shown as exactly 12.
    std::string u_total = with_unit(agreed(sum, u), "Volt");
    // With one resistor the sum would only repeat its part.
    if (rs.size() > 1 && u != 0) out.results.push_back(voltages.sum(u_total, series_results_w));
    return out;
}

// Every branch has the full voltage, so here the currents add up. For U = 12 and branches of 100
// and 300, R is 75, I1 = 0.12 and I2 = 0.04, and both their sum and U / R give 0.16. The two fixed
// branches are always listed, so no case for a single resistor is needed.
WorkingLines parallel_working(engine::World& w, double total) {
    auto& g = globals(w);
    auto rs = named_resistors(w, true);
    const double u = g.spgt_voltage, i = g.spgt_strom;
    WorkingLines out;

    std::vector<std::string> inverse_names, inverse_words;
    for (auto& r : rs) {
        inverse_names.push_back("1/" + r.name);
        inverse_words.push_back("1/(" + with_unit(r.resistance, "Ohm") + ")");
    }
    std::string r_total = with_unit(total, "Ohm");
    out.results.push_back(first_fitting(
        {"1/R = " + joined(inverse_names, " + ") + " = " + joined(inverse_words, " + ") + " = 1/(" + r_total + ")",
         "1/R = " + joined(inverse_words, " + ") + " = 1/(" + r_total + ")"},
        parallel_results_w));
    if (total == 0) {
        out.results.push_back(
            "R = 0 Ohm: a short-circuit, I = U / R has no value/Kurzschluss, I = U / R hat keinen Wert");
        return out;
    }
    std::string current = "I = U / R = " + with_unit(u, "Volt") + " / " + r_total + " = " + with_unit(i, "Ampere");
    out.results.push_back(current);
    if (u == 0) out.results.push_back("No voltage, no current in any branch/Keine Spannung, in keinem Zweig Strom");

    Summands currents;
    double sum = 0;
    for (auto& r : rs) {
        // A branch of 0 Ohm gets 0 here instead of a division by zero.
        double b = r.resistance > 0 ? u / r.resistance : 0;
        sum += b;
        std::string in = "I" + r.name.substr(1);
        std::string values =
            with_unit(u, "Volt") + " / " + with_unit(r.resistance, "Ohm") + " = " + with_unit(b, "Ampere");
        // The 10 taken off the width keep a gap between the columns.
        out.parts.push_back(
            first_fitting({in + " = U / " + r.name + " = " + values, in + " = " + values}, parallel_column_w - 10));
        currents.add(in, b, "Ampere");
    }
    std::string i_total = with_unit(agreed(sum, i), "Ampere");
    if (u != 0) out.results.push_back(currents.sum(i_total, parallel_results_w));
    return out;
}

void DividerWorking::draw(engine::Canvas& c) const {
    auto& w = world();
    if (!shell::working_on(w)) return;
    double total = 0;
    if (parallel_) {
        if (auto* r = w.find_first<strt_current>()) total = r->gesamtwiderstand;
    } else if (auto* r = w.find_first<spgt_current>()) {
        total = r->gesamtwiderstand;
    }
    // each resistor's name beside it, except while it is held and drawn at the pointer
    const engine::TextStyle name{engine::accent, engine::Font::fnt_input, engine::Align::left};
    for (auto& r : named_resistors(w, parallel_)) {
        if (!r.element) continue;
        if (auto* p = dynamic_cast<const PlacedResistor*>(r.element); p && p->lp.status == 1) continue;
        if (parallel_)
            c.text(r.element->x + 40, r.element->y - 70, r.name, name);
        else
            c.text(r.element->x + 36, r.element->y - 34, r.name, name);
    }

    auto lines = parallel_ ? parallel_working(w, total) : series_working(w, total);
    const auto style = shell::working_text();
    if (parallel_) {
        // two columns of two rows under the branches
        for (std::size_t k = 0; k < lines.parts.size(); ++k)
            c.text(parallel_parts_x + parallel_column_w * static_cast<double>(k / 2),
                   parallel_parts_y + shell::working_line * static_cast<double>(k % 2), lines.parts[k], style);
    } else {
        // draw_lines returns where the next line goes, so a wrapped part pushes those below it
        // down.
        double line_y = series_parts_y;
        for (auto& l : lines.parts)
            line_y = shell::draw_lines(c, series_parts_x, line_y,
                                       shell::wrap_to_width(l, engine::Font::label, series_parts_w), style);
    }
    double result_y = results_y;
    for (auto& l : lines.results)
        result_y = shell::draw_lines(
            c, results_x, result_y,
            shell::wrap_to_width(l, engine::Font::label, parallel_ ? parallel_results_w : series_results_w), style);
}

} // namespace dividers
