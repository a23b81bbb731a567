/*
 * Draws the terms page from an Analysis: the lamps' expressions on top, and below them the
 * heading, the arrows and the Karnaugh map of the picked lamp. terms_view builds the lower part
 * first in a picture of its own, since its height decides how many expression lines fit, and adds
 * it under them at the end. expression_lines breaks long expressions by measured width, and
 * map_view draws the grid, the outlines and the legend. A cell, a group and a truth table row are
 * tied together by one number, the switch pattern with the first switch as its highest bit.
 */
#include "logic/panel_terms.h"

#include <algorithm>
#include <array>

#include "shell/working.h"

namespace logic {

namespace {

using engine::Font;

// The groups of a Karnaugh map, outlined one colour each.
constexpr std::array<engine::Colour, 8> group_colours = {{{0x1f, 0x6f, 0xb2},
                                                          {0x2e, 0x8b, 0x3a},
                                                          {0xd9, 0x82, 0x2b},
                                                          {0x7b, 0x4b, 0xb7},
                                                          {0x13, 0x8a, 0x8a},
                                                          {0xc2, 0x37, 0x8f},
                                                          {0x8a, 0x5a, 0x2b},
                                                          {0x6b, 0x7d, 0x1a}}};

// The text cut before each " op ": "S1 ∧ ¬S2 ∧ S3" at "∧" is "S1", "∧ ¬S2", "∧ S3".
std::vector<std::string> split_before(const std::string& text, const std::string& op) {
    std::vector<std::string> out;
    const std::string at = " " + op + " ";
    std::size_t from = 0;
    // The cut falls on the space before the operator, and from = k + 1 skips that space, so each
    // later piece starts with its operator. Joining the pieces with single spaces gives the text
    // back; a text without the operator comes out as one piece.
    for (std::size_t k = text.find(at); k != std::string::npos; k = text.find(at, k + 1)) {
        out.push_back(text.substr(from, k - from));
        from = k + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

// Pieces joined by spaces into lines no wider than width; a piece that is too wide on its own stands alone.
std::vector<std::string> join(const std::vector<std::string>& pieces, double width) {
    // Fills each line as far as it goes before starting the next. The width is measured on the
    // whole joined line, and the first piece is taken without a check.
    std::vector<std::string> out;
    for (auto& p : pieces) {
        if (!out.empty() && label_width(out.back() + " " + p) <= width)
            out.back() += " " + p;
        else
            out.push_back(p);
    }
    return out;
}

} // namespace

std::vector<std::string> expression_lines(const std::vector<std::string>& pieces, double width) {
    // each term whole where it fits; a term wider than a line broken before its ANDs
    std::vector<std::string> chunks;
    for (auto& p : pieces) {
        if (label_width(p) <= width) {
            chunks.push_back(p);
            continue;
        }
        // A broken term's lines stay broken in the last join, because each was already filled
        // until the next piece no longer fitted. Its last line may still take up the term that
        // follows.
        for (auto& c : join(split_before(p, "∧"), width)) chunks.push_back(c);
    }
    return join(chunks, width);
}

// Needs two to four switches: gray_code has four entries, so neither side of the map may have more
// than two switches. terms_view checks this before it calls.
PanelPicture map_view(const Analysis& a, const LampExplained& lamp, double width) {
    PanelPicture p;
    const int n = static_cast<int>(a.switch_names.size());
    // With an odd count the columns get the extra switch: three switches make 2 rows by 4 columns,
    // four make 4 by 4.
    const int row_vars = n / 2, col_vars = n - row_vars;
    const int rows = 1 << row_vars, cols = 1 << col_vars;
    auto names = [&](int from, int count) {
        std::string s;
        for (int k = from; k < from + count; ++k) s += (s.empty() ? "" : " ") + a.switch_names[k];
        return s;
    };
    // The lowest bits of v as digits, highest first: 2 in two bits is "10", in the order the
    // switch names stand beside the map.
    auto code = [](unsigned v, int bits) {
        std::string s;
        for (int b = bits - 1; b >= 0; --b) s += ((v >> b) & 1) ? "1" : "0";
        return s;
    };
    const std::string row_names = names(0, row_vars), col_names = names(row_vars, col_vars);
    const double cell_w = map_cell_w, cell_h = map_cell_h, line_step = panel_line;
    // Wide enough for the row switches' names and for a two-digit code; the codes end 10 short of
    // the grid.
    const double label_w = std::max(label_width(row_names), label_width("00")) + 14;
    // Two lines of text stand above the grid: the column switches' names, then the column codes.
    const double gx = label_w, gy = 2 * line_step + 6; // the grid's top-left
    const double digit_dy = (cell_h - panel_text_h) / 2;
    p.text(gx + cols * cell_w / 2, 0, col_names, engine::accent, engine::Align::centre);
    p.text(0, line_step + 2, row_names, engine::accent);
    for (int c = 0; c < cols; ++c)
        p.text(gx + c * cell_w + cell_w / 2, line_step + 2, code(gray_code[c], col_vars), engine::soft_ink,
               engine::Align::centre);
    for (int r = 0; r < rows; ++r)
        p.text(label_w - 10, gy + r * cell_h + digit_dy, code(gray_code[r], row_vars), engine::soft_ink,
               engine::Align::right);
    for (int r = 0; r <= rows; ++r) p.line(gx, gy + r * cell_h, gx + cols * cell_w, gy + r * cell_h, 1, engine::ink);
    for (int c = 0; c <= cols; ++c) p.line(gx + c * cell_w, gy, gx + c * cell_w, gy + rows * cell_h, 1, engine::ink);
    // From a place on the map to the switch pattern, row switches in the high bits. With four
    // switches, r = 2 and c = 1 give 3 << 2 | 1 = 13, the pattern 1101. Cells and groups both go
    // through this, so an outline lies on the cells its term covers.
    auto row_of = [&](int r, int c) { return (gray_code[r] << col_vars) | gray_code[c]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool one = lamp.f.at(row_of(r, c));
            p.text(gx + c * cell_w + cell_w / 2, gy + r * cell_h + digit_dy, one ? "1" : "0",
                   one ? engine::ink : engine::faint_ink, engine::Align::centre);
        }
    // Each group covers a set of map rows and a set of map columns; a set that wraps round the edge is drawn as
    // two pieces, open towards the edge.
    const double map_right = gx + cols * cell_w, map_bottom = gy + rows * cell_h;
    // The unbroken stretches of true: 1 0 0 1 gives [0, 0] and [3, 3], and 1 1 1 1 gives the
    // single stretch [0, 3].
    auto runs = [](const std::vector<bool>& in) {
        std::vector<std::pair<int, int>> out; // [first, last]
        int count = static_cast<int>(in.size());
        for (int i = 0; i < count; ++i)
            if (in[i] && (i == 0 || !in[i - 1])) {
                int j = i;
                while (j + 1 < count && in[j + 1]) ++j;
                out.push_back({i, j});
            }
        return out;
    };
    for (std::size_t gi = 0; gi < lamp.sum.size(); ++gi) {
        auto& prod = lamp.sum[gi];
        // A product fixes some switches and leaves the others free, so its cells are every
        // crossing of its rows with its columns; two separate sets are enough to describe it.
        std::vector<bool> in_row(rows), in_col(cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (prod.covers(row_of(r, c))) in_row[r] = in_col[c] = true;
        auto row_runs = runs(in_row), col_runs = runs(in_col);
        // Outlines of neighbouring groups are set in by 4, 7, 10 and 13, so that groups sharing a
        // cell border do not cover each other's lines. The insets repeat after four groups, the
        // colours after eight.
        const double inset = 4 + 3 * static_cast<double>(gi % 4);
        auto colour = group_colours[gi % group_colours.size()];
        for (auto [r0, r1] : row_runs)
            for (auto [c0, c1] : col_runs) {
                double x0 = gx + c0 * cell_w + inset, x1 = gx + (c1 + 1) * cell_w - inset;
                double y0 = gy + r0 * cell_h + inset, y1 = gy + (r1 + 1) * cell_h - inset;
                // open sides where the group goes on round the edge
                bool open_left = col_runs.size() > 1 && c0 == 0, open_right = col_runs.size() > 1 && c1 == cols - 1;
                // Two stretches mean that the group goes on round the edge. A group over all rows
                // or columns is one stretch and stays closed. The four corners together give four
                // pieces, each open on two sides.
                bool open_top = row_runs.size() > 1 && r0 == 0, open_bottom = row_runs.size() > 1 && r1 == rows - 1;
                // An open side runs 6 past the grid instead of being set in, and its line is left
                // out below.
                if (open_left) x0 = gx - 6;
                if (open_right) x1 = map_right + 6;
                if (open_top) y0 = gy - 6;
                if (open_bottom) y1 = map_bottom + 6;
                if (!open_top) p.line(x0, y0, x1, y0, 3, colour);
                if (!open_bottom) p.line(x0, y1, x1, y1, 3, colour);
                if (!open_left) p.line(x0, y0, x0, y1, 3, colour);
                if (!open_right) p.line(x1, y0, x1, y1, 3, colour);
            }
    }
    // the legend: each group's colour beside its term, beside the map while there is room, then below it
    auto terms = product_texts(lamp.sum, n, a.switch_names);
    // The widest term decides for the whole legend whether it can start beside the map; 30 is the
    // colour stroke of 22 and a gap of 8.
    const double legend_x = map_right + 24;
    double widest = 0;
    for (auto& t : terms) widest = std::max(widest, label_width(t));
    double lx = legend_x, ly = gy;
    if (legend_x + 30 + widest > width) {
        lx = 0;
        ly = map_bottom + 10;
    }
    for (std::size_t gi = 0; gi < terms.size(); ++gi) {
        // A legend begun beside the map goes on below it from the left edge once the next term
        // would pass the map's bottom. lx is 0 from then on, so this happens once at most.
        if (ly + panel_text_h > map_bottom && lx > 0) {
            lx = 0;
            ly = std::max(ly, map_bottom + 10);
        }
        auto colour = group_colours[gi % group_colours.size()];
        p.line(lx, ly + 11, lx + 22, ly + 11, 3, colour);
        p.text(lx + 30, ly, terms[gi]);
        ly += line_step;
    }
    // Leaves room for the open outlines, which reach 6 below the grid even when the legend is
    // short.
    p.h = std::max(p.h, map_bottom + 6);
    return p;
}

PanelPicture terms_view(const Analysis& a, int picked, double width, double max_h) {
    PanelPicture p;
    double y = 0;
    // Comes before picked is used, since without lamps there is nothing it could point to.
    if (a.lamps.empty()) {
        p.note(0, y, "Place a lamp to see its expression", "Lampe setzen, dann erscheint ihr Term", width);
        p.w = width;
        return p;
    }
    const int lamps = static_cast<int>(a.lamps.size());
    // picked is not checked here: the caller has to keep it from 0 to lamps - 1.
    auto& lamp = a.lamps[static_cast<std::size_t>(picked)];
    const int n = static_cast<int>(a.switch_names.size());
    // the map first, to know the room left for the lines
    PanelPicture below;
    double by = 0;
    const bool arrows = lamps > 1;
    const double bw = 44, bh = 34;
    // The two arrows, the 6 between them and 12 between heading and arrows are taken off.
    const double heading_w = arrows ? width - 2 * bw - 18 : width;
    std::vector<std::string> heading = {"KV map of " + lamp.name + "/KV-Diagramm von " + lamp.name};
    // Too wide for one line, the heading is broken at the slash between the languages.
    if (label_width(heading[0]) > heading_w) heading = {"KV map of " + lamp.name + "/", "KV-Diagramm von " + lamp.name};
    double after_heading = below.lines(0, by + 6, heading, engine::accent);
    if (arrows) {
        double bx = width - 2 * bw - 6;
        for (int k = 0; k < 2; ++k) {
            double x = bx + k * (bw + 6);
            below.rect(x, by, bw, bh, engine::card, 8);
            below.text(x + bw / 2, by + 6, k == 0 ? "◀" : "▶", engine::accent, engine::Align::centre);
            // The arrows go round at the ends: with three lamps and the first picked, back gives
            // (0 + 2) % 3 = 2, and on from the last gives (2 + 1) % 3 = 0. Adding lamps - 1
            // instead of taking 1 away keeps the number from going below zero.
            below.hits.push_back({{x, by, bw, bh}, PanelHit::Does::lamp, (picked + (k == 0 ? lamps - 1 : 1)) % lamps});
            below.keys.push_back( // the frame a little inside, so that the ring keeps clear of the other arrow
                {{x + 3, by + 3, bw - 6, bh - 6},
                 k == 0 ? "Previous lamp/Vorige Lampe" : "Next lamp/Nächste Lampe",
                 lamp.name});
        }
    }
    by = std::max(arrows ? by + bh + 6 : 0.0, after_heading + 6);
    // A map is drawn only for a lamp that has an expression and only for two to four switches; the
    // other cases get a note in its place, so map_view's limits hold.
    if (lamp.says != LampExplained::Says::expression)
        by = below.note(0, by, "Only for a lamp without memory", "Nur für eine Lampe ohne Speicher", width);
    else if (n < 2 || n > 4)
        by = below.note(0, by, "A KV map needs 2 to 4 switches; this circuit has " + std::to_string(n),
                        "Ein KV-Diagramm braucht 2 bis 4 Schalter; hier sind es " + std::to_string(n), width);
    else {
        auto m = map_view(a, lamp, width);
        below.add(m, 0, by);
        by += m.h;
    }
    below.h = std::max(below.h, by);

    // the lamps' lines, as many as fit above the map, from one that keeps the picked lamp in view
    std::vector<std::vector<std::string>> lines;
    for (auto& l : a.lamps) {
        std::vector<std::string> ls;
        if (l.says == LampExplained::Says::expression) {
            // The lines are drawn 8 in from the left, and 16 less in width keeps the same margin
            // on the right.
            ls = expression_lines(l.text, width - 16);
            // The last line allowed is given to the count of terms: an expression of five lines
            // shows its first two and then the count.
            if (static_cast<int>(ls.size()) > max_expression_lines) {
                ls.resize(max_expression_lines - 1);
                ls.push_back("… (" + std::to_string(l.sum.size()) + " terms/Terme)");
            }
        } else {
            ls = shell::pack(l.text, Font::label, width - 16);
        }
        lines.push_back(std::move(ls));
    }
    // The lines of one lamp with 3 above and 3 below; the loops add 2 more between lamps.
    auto block = [&](int l) { return panel_line * static_cast<double>(lines[static_cast<std::size_t>(l)].size()) + 6; };
    // Can be small or even negative when the map takes most of max_h; the picked lamp is still
    // shown, as the first loop takes it without asking fits.
    const double room_for_lines = max_h - below.h - 10;
    // The lamps shown are one unbroken range around the picked one. With five lamps of 30 each,
    // gap included, room for 100 and lamp 3 picked, it takes 3 and 4, then 2 going upwards, and
    // stops at 90 with [2, 5).
    int first = 0, last = 0; // shown: [first, last)
    double used = 0;
    auto fits = [&](int l) { return used + block(l) + 2 <= room_for_lines; };
    // from the picked one downwards, then upwards, then downwards again
    first = last = picked;
    while (last < lamps && (last == picked || fits(last))) used += block(last++) + 2;
    while (first > 0 && fits(first - 1)) used += block(--first) + 2;
    while (last < lamps && fits(last)) used += block(last++) + 2;
    const bool all = first == 0 && last == lamps;
    for (int l = first; l < last; ++l) {
        auto& ex = a.lamps[static_cast<std::size_t>(l)];
        double h = block(l);
        if (l == picked && lamps > 1) p.rect(-6, y, width + 12, h, engine::card, 6);
        p.lines(8, y + 3, lines[static_cast<std::size_t>(l)],
                ex.says == LampExplained::Says::expression ? engine::ink : engine::soft_ink);
        // The whole line picks its lamp, over the same box as the highlight; a single lamp needs
        // neither.
        if (lamps > 1) p.hits.push_back({{-6, y, width + 12, h}, PanelHit::Does::lamp, l});
        y += h + 2;
    }
    // Counts the lamps left out above and below the range together; the arrows reach them.
    if (!all) {
        std::string more = std::to_string(lamps - (last - first));
        y = p.note(8, y, "+ " + more + " more lamps: ◀ ▶ below", "+ " + more + " weitere Lampen: ◀ ▶ unten", width);
    }
    // The lower part was built from its own zero, so it is moved as a whole, its hits and keys
    // included, to 8 under the last line.
    p.add(below, 0, y + 8);
    p.w = std::max(p.w, width);
    p.h = std::max(p.h, y + 8 + below.h);
    return p;
}

} // namespace logic
