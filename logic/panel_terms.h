// The working panel's terms: each lamp's expression, broken at its operators, and the Karnaugh map of the picked
// lamp with its groups outlined and a legend of their terms.
#pragma once

#include <string>
#include <vector>

#include "logic/analysis.h"
#include "logic/panel_picture.h"

namespace logic {

// The Karnaugh map's order of rows and columns: the Gray code, so that neighbours differ in one switch.
inline constexpr unsigned gray_code[4] = {0, 1, 3, 2};

inline constexpr double map_cell_w = 48, map_cell_h = 44;
inline constexpr int max_expression_lines = 3;

// An expression's pieces ("L1 = S1 ∧ ¬S2", "∨ S3") in lines no wider than width: broken before an OR where it can
// be, else before an AND, never inside a name.
std::vector<std::string> expression_lines(const std::vector<std::string>& pieces, double width);

// The map of a lamp's expression over two to four switches.
PanelPicture map_view(const Analysis& a, const LampExplained& lamp, double width);

// Each lamp's line and the map of the picked one, at least width wide and no higher than max_h: the lines that do
// not fit are left out, the picked one always shown.
PanelPicture terms_view(const Analysis& a, int picked, double width, double max_h);

} // namespace logic
