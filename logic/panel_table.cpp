/*
 * Lays out an Analysis's truth table as a PanelPicture. One pass of measuring comes first: the
 * header gives the place of each digit, then the notes and the pager are taken off the height to
 * find how many rows a column holds, and from that the pages. Only then are the rows of the
 * current page drawn, and the same rows are written once more into a TextTable. The row number
 * itself is the switch pattern, so drawing and TextTable both read their digits from its bits. The
 * page number belongs to the caller and is corrected in place.
 */
#include "logic/panel_table.h"

#include <algorithm>

#include "shell/working.h"

namespace logic {

namespace {

using engine::Font;

// The table's notes, English and German.
const std::string memory_note[2] = {"Memory: each row starts from the present state",
                                    "Speicher: jede Zeile beginnt beim jetzigen Zustand"};
const std::string more_note[2] = {"Switches after S6 stay as they are", "Schalter nach S6 bleiben, wie sie sind"};
const std::string unsettled_note[2] = {"~: still changing after 64 frames", "~: nach 64 Bildern noch in Bewegung"};

} // namespace

PanelPicture table_view(const Analysis& a, int& page, double width, double max_w, double max_h) {
    PanelPicture p;
    auto& t = a.table;
    double y = 0;
    if (t.switches.empty() || t.lamps.empty()) {
        // Each missing kind gets its own note, so an empty circuit shows both. page is left as it
        // was on this way out.
        if (t.switches.empty())
            y = p.note(0, y, "Place a switch to see the table", "Schalter setzen, dann erscheint die Tafel", width);
        if (t.lamps.empty())
            y = p.note(0, y, "Place a lamp to see an output", "Lampe setzen, dann erscheint ein Ausgang", width);
        p.w = std::max(p.w, width);
        return p;
    }
    std::string header;
    std::vector<double> centres; // of each name in the header
    // A name's centre is the width of the header up to it, its space included, plus half its own
    // width. The digits below are centred there, so header and digits have to be measured in the
    // same font.
    auto add_name = [&](const std::string& n) {
        if (!header.empty()) header += " ";
        double left = label_width(header);
        header += n;
        centres.push_back(left + label_width(n) / 2);
    };
    for (auto& n : a.switch_names) add_name(n);
    header += " |";
    const double bar = label_width(header) - label_width("|") / 2;
    for (auto& n : a.lamp_names) add_name(n);
    // The room for " ~" is part of the block's width only when some row may carry the mark; the
    // header is drawn without it.
    const double block = label_width(header) + (t.unsettled ? label_width(" ~") : 0);
    const double gap = 32;
    const int rows = static_cast<int>(t.rows.size());
    // As many rows a column as the height leaves beside the notes and the pager.
    double notes_h = 0;
    // Only counts the lines the notes will need; they are drawn at the end, but their height has
    // to be known before the rows are shared out.
    auto note_lines = [&](const std::string& e, const std::string& d) {
        notes_h += panel_line * static_cast<double>(shell::pack({e + "/", d}, Font::label, width).size());
    };
    if (a.stateful) note_lines(memory_note[0], memory_note[1]);
    if (t.more_switches) note_lines(more_note[0], more_note[1]);
    if (t.unsettled) note_lines(unsettled_note[0], unsettled_note[1]);
    // 34 for the buttons and 8 below them. It is kept free before the page count is known, so 32
    // rows give up this height even when two columns of 16 show them all.
    const double pager_h = rows > table_rows_per_column ? 42 : 0;
    // What is left after the header, the gap of 8 below the rows, the pager and the notes, in
    // whole lines. The lower bound of 4 wins over max_h when the height is very small.
    const int per_column = std::clamp(
        static_cast<int>((max_h - (panel_text_h + 4) - 8 - pager_h - notes_h) / panel_line), 4, table_rows_per_column);
    const int per_page = per_column * (2 * block + gap <= max_w ? 2 : 1);
    // Rounded up: 64 rows at 32 a page make 2 pages, at 20 a page 4. The clamp below brings a page
    // kept from a longer table back to the last one; it needs at least one row, since its upper
    // bound would otherwise be -1.
    const int pages = (rows + per_page - 1) / per_page;
    page = std::clamp(page, 0, pages - 1);
    const int first = page * per_page, last = std::min(rows, first + per_page);
    const int columns = (last - first + per_column - 1) / per_column;
    // The height of the first column, which is the fullest; a shorter second column still gets a
    // bar of this length.
    const int shown_rows = std::min(per_column, last - first);
    const std::size_t n = t.switches.size();
    for (int col = 0; col < columns; ++col) {
        double x = col * (block + gap);
        p.text(x, y, header, engine::accent);
        p.line(x, y + panel_text_h + 1, x + block, y + panel_text_h + 1, 1, engine::faint_ink);
        p.line(x + bar, y + panel_text_h + 3, x + bar, y + panel_text_h + 4 + panel_line * shown_rows, 1,
               engine::faint_ink);
        for (int r = first + col * per_column; r < std::min(last, first + (col + 1) * per_column); ++r) {
            double ry = y + panel_text_h + 4 + panel_line * (r - first - col * per_column);
            for (std::size_t k = 0; k < centres.size(); ++k) {
                // The first switch is the highest bit of r: with three switches, row 5 reads 1 0
                // 1. A lamp's ones are kept the other way, one bit for each row, with row 0
                // lowest.
                bool one = k < n ? (r >> (n - 1 - k)) & 1 : (t.lamp_ones[k - n] >> r) & 1;
                p.text(x + centres[k], ry, one ? "1" : "0", k < n ? engine::ink : engine::accent,
                       engine::Align::centre);
            }
            if (t.rows[static_cast<std::size_t>(r)].ends_with(" ~")) p.text(x + label_width(header + " "), ry, "~");
        }
    }
    // The same rows for a reader, one line of the table a row however many columns draw them.
    engine::TextTable said;
    said.caption = "Truth table/Wahrheitstafel";
    said.headers = a.switch_names;
    said.headers.insert(said.headers.end(), a.lamp_names.begin(), a.lamp_names.end());
    // Runs straight from first to last, so the order stays that of the row numbers, and the digits
    // come from the same bits as the drawn ones.
    for (int r = first; r < last; ++r) {
        auto& row = said.rows.emplace_back();
        for (std::size_t k = 0; k < centres.size(); ++k)
            row.push_back((k < n ? (r >> (n - 1 - k)) & 1 : (t.lamp_ones[k - n] >> r) & 1) ? "1" : "0");
        // The mark has no header of its own here, so it joins the last lamp's cell and the row
        // keeps as many cells as there are headers.
        if (t.rows[static_cast<std::size_t>(r)].ends_with(" ~") && !row.empty()) row.back() += " ~";
    }
    said.x = 0;
    said.y = y;
    said.w = columns * (block + gap) - gap;
    said.h = panel_text_h + 4 + panel_line * shown_rows;
    p.tables.push_back(std::move(said));
    y += panel_text_h + 4 + panel_line * shown_rows + 8;
    // The notes and the pager use the full width drawn, which two columns can make larger than
    // width.
    const double shown_w = std::max(width, columns * (block + gap) - gap);
    if (pages > 1) {
        // the page's rows and the buttons to turn it
        std::string what = "Rows " + std::to_string(first + 1) + "–" + std::to_string(last) + " of " +
                           std::to_string(rows) + "/Zeilen " + std::to_string(first + 1) + "–" + std::to_string(last) +
                           " von " + std::to_string(rows);
        const double bw = 52, bh = 34; // as pager_h
        double bx = shown_w - 2 * bw - 8;
        // the count beside the buttons where it fits, else on two lines
        auto what_lines =
            shell::pack({what.substr(0, what.find('/') + 1), what.substr(what.find('/') + 1)}, Font::label, bx - 12);
        // More than two lines would run past the buttons' height, so the text goes back to one
        // line, and bx below moves the buttons right to clear it; p.w grows to match.
        if (what_lines.size() > 2) what_lines = {what};
        double text_y = what_lines.size() == 1 ? y + 6 : y - 2;
        p.lines(0, text_y, what_lines, engine::soft_ink);
        if (what_lines.size() == 1) bx = std::max(bx, label_width(what) + 12);
        for (int k = 0; k < 2; ++k) {
            bool can = k == 0 ? page > 0 : page < pages - 1;
            double x = bx + k * (bw + 8);
            p.rect(x, y, bw, bh, can ? engine::card : engine::background, 8);
            p.text(x + bw / 2, y + 6, k == 0 ? "◀" : "▶", can ? engine::accent : engine::faint_ink,
                   engine::Align::centre);
            if (can)
                p.hits.push_back({{x, y, bw, bh}, k == 0 ? PanelHit::Does::page_back : PanelHit::Does::page_on, 0});
            // a key stop even while it cannot turn, so that the focus keeps to its button as the pages turn; its
            // frame a little inside, so that the ring keeps clear of the other button
            p.keys.push_back({{x + 3, y + 3, bw - 6, bh - 6},
                              k == 0 ? "Previous rows/Vorige Zeilen" : "Next rows/Nächste Zeilen",
                              can ? "" : "none/keine"});
        }
        p.w = std::max(p.w, bx + 2 * bw + 8);
        // Goes on below whichever reaches lower, the buttons or the count.
        y = std::max(y + bh + 8, text_y + panel_line * static_cast<double>(what_lines.size()) + 8);
    }
    if (a.stateful) y = p.note(0, y, memory_note[0], memory_note[1], shown_w);
    if (t.more_switches) y = p.note(0, y, more_note[0], more_note[1], shown_w);
    if (t.unsettled) y = p.note(0, y, unsettled_note[0], unsettled_note[1], shown_w);
    p.w = std::max(p.w, shown_w);
    p.h = std::max(p.h, y - 8);
    return p;
}

} // namespace logic
