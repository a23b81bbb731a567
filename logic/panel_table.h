// The working panel's truth table: a column per switch and lamp under a header named as the parts are, the rows
// in pages, side by side in two columns where they are narrow enough, and the notes the table needs.
#pragma once

#include "logic/analysis.h"
#include "logic/panel_picture.h"

namespace logic {

// At most this many rows a column; fewer where max_h leaves less.
inline constexpr int table_rows_per_column = 16;

// The table at least width wide, two columns side by side only within max_w, no higher than max_h. page is kept
// within the pages there are.
PanelPicture table_view(const Analysis& a, int& page, double width, double max_w, double max_h);

} // namespace logic
