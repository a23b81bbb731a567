// The ink of every text a frame draws, and whether a view switched on put it there: the rendering tests check that
// the texts a view adds stay on the screen and clear of each other.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas.h"
#include "engine/world.h"
#include "platform/sdl/offscreen.h"

namespace support {

struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

struct DrawnText {
    std::string text;
    Box ink;    // the line height less the space under the letters: the ink of a line, not its spacing
    bool added; // not drawn at that place in the frame without the view
};

// The texts of shown, in drawing order, measured as the SDL backend draws them; false with the reason in error.
inline bool drawn_texts(engine::World& w, const std::vector<engine::DrawOp>& hidden,
                        const std::vector<engine::DrawOp>& shown, std::vector<DrawnText>& out, std::string& error) {
    std::set<std::tuple<std::string, double, double>> before;
    for (auto& op : hidden)
        if (op.type == engine::DrawOp::Type::text) before.insert({op.name, op.x1, op.y1});
    out.clear();
    for (auto& op : shown) {
        if (op.type != engine::DrawOp::Type::text) continue;
        double width = 0, lh = 0;
        if (!platform::sdl::text_size(w, op.name, op.font, width, lh, error)) return false;
        double left = op.align == engine::Align::left     ? op.x1
                      : op.align == engine::Align::centre ? op.x1 - width / 2
                                                          : op.x1 - width;
        out.push_back({op.name,
                       {left, op.y1 + 0.1 * lh, left + width, op.y1 + 0.8 * lh},
                       !before.count({op.name, op.x1, op.y1})});
    }
    return true;
}

} // namespace support
