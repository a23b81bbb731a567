// The star-delta converter's descriptor (engine/tool.h): what a link and an undo step keep of it, the six values
// and which of its two screens is shown.
#pragma once

#include "engine/tool.h"

namespace stardelta {

inline constexpr char link_letter = 's';

struct Content {
    double trans_ra = 0, trans_rb = 0, trans_rc = 0, trans_rab = 0, trans_rbc = 0, trans_rac = 0;
    bool deltastar = false; // the delta screen is shown
    bool operator==(const Content&) const = default;
};

const engine::Tool& descriptor();

} // namespace stardelta
