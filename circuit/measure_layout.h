// Where the Measure view's texts stand on the grid: each part's name and readings are placed, one after the other,
// where they touch no picture, lead, + mark, value, arrow, other text or the grid's border; a reading with no room
// beside its part stands further off with a leader line to it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "circuit/grid.h"
#include "engine/canvas.h"

namespace circuit {

struct ComponentKind;

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// One part as the layout sees it.
struct LayoutPart {
    int cell = 0;
    const ComponentKind* kind = nullptr;
    bool horizontal = false;
    std::string value;   // the value's display text, for the kinds that show one
    std::string name;    // "R1"
    std::string current; // the reading's number ("34.3m"), empty where none is shown; "blocks/sperrt" for a diode
    std::string voltage; //   that blocks, which has no number of its current
    bool arrows = false; // drawn on its leads
};

// A placed text: its lines one under another (15 pixels apart, as a value above its unit word), left-aligned at
// (x, y), and, when it stands off its part, a leader line from it to the part.
struct PlacedText {
    int cell = 0;
    enum class What { name, current, voltage } what = What::name;
    double x = 0, y = 0;
    std::vector<std::string> lines;
    Box box; // the lines' ink with a small margin
    bool leader = false;
    double lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
};

// The layout of one screen from frame to frame: a text keeps its place while nothing it met on its way there went
// away and nothing came onto it, so that a reading whose text changed moves alone, with what it now touches; the
// texts stand exactly where a layout from scratch would put them.
class ReadingLayout {
public:
    ReadingLayout();
    ~ReadingLayout();
    ReadingLayout(ReadingLayout&&) noexcept;
    ReadingLayout& operator=(ReadingLayout&&) noexcept;

    // As lay_out_readings.
    const std::vector<PlacedText>& update(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds,
                                          const std::vector<LayoutPart>& parts, const std::vector<Box>& keep_clear);
    const std::vector<PlacedText>& texts() const { return texts_; }
    // How many texts the last update looked for a place for again.
    int replaced() const { return replaced_; }

private:
    struct Memo;
    std::unique_ptr<Memo> memo_;
    std::vector<PlacedText> texts_;
    int replaced_ = 0;
};

// The texts of the parts, in this order: every name, then every current, then every voltage, each part in the
// order given; keep_clear holds boxes nothing may cover (the plot). A text that finds no room anywhere is left out.
std::vector<PlacedText> lay_out_readings(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds,
                                         const std::vector<LayoutPart>& parts, const std::vector<Box>& keep_clear);

// What stands drawn on a cell, as boxes in screen coordinates: the picture's ink and its + mark, a wire piece's
// leads, the corner leads a vertical part draws, the value's text and the arrows.
void drawn_boxes(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds, const LayoutPart* part,
                 int cell, std::vector<Box>& out);

// The ink of a label-font line of text at (x, y), left-aligned, as the layout reckons it.
Box text_box(double x, double y, const std::string& text);

} // namespace circuit
