/*
 * Records a view's drawing and keeps its extent up to date along the way. Text alone grows w and
 * h: runs of lines and notes end in text(), while the header's line() and rect() leave the extent
 * as it was. A finished picture is merged into another by add(), which shifts everything by one
 * offset.
 */
#include "logic/panel_picture.h"

#include <algorithm>

#include "shell/value_text.h"

namespace logic {

double label_width(const std::string& s) { return shell::estimated_text_width(s, engine::Font::label); }

void PanelPicture::text(double x, double y, const std::string& s, engine::Colour c, engine::Align a) {
    canvas.text(x, y, s, {c, engine::Font::label, a});
    double tw = label_width(s);
    // A centred text 40 wide at x = 100 reaches 120; a right-aligned one ends at x itself.
    double right = a == engine::Align::left ? x + tw : a == engine::Align::centre ? x + tw / 2 : x;
    w = std::max(w, right);
    h = std::max(h, y + panel_text_h);
}

double PanelPicture::lines(double x, double y, const std::vector<std::string>& ls, engine::Colour c) {
    for (auto& l : ls) {
        text(x, y, l, c);
        y += panel_line;
    }
    return y;
}

double PanelPicture::note(double x, double y, const std::string& english, const std::string& german, double width,
                          engine::Colour c) {
    // width counts from the picture's origin, so a note starting at x has width - x left.
    return lines(x, y, shell::pack({english + "/", german}, engine::Font::label, width - x), c);
}

void PanelPicture::add(const PanelPicture& p, double dx, double dy) {
    for (auto op : p.canvas.ops()) {
        op.x1 += dx;
        op.y1 += dy;
        // Just a line's second point is a position; a rect keeps its size in x2 and y2, which must
        // not shift.
        if (op.type == engine::DrawOp::Type::line) {
            op.x2 += dx;
            op.y2 += dy;
        }
        canvas.ops().push_back(op);
    }
    for (auto hit : p.hits) {
        hit.at.x += dx;
        hit.at.y += dy;
        hits.push_back(hit);
    }
    for (auto key : p.keys) {
        key.at.x += dx;
        key.at.y += dy;
        keys.push_back(key);
    }
    for (auto table : p.tables) {
        table.x += dx;
        table.y += dy;
        tables.push_back(std::move(table));
    }
    w = std::max(w, p.w + dx);
    h = std::max(h, p.h + dy);
}

} // namespace logic
