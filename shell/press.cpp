/*
 * Scans the world's elements for an unremoved trash under the pointer, stopping at the first.
 */
#include "shell/press.h"

namespace shell {

bool pointer_on_trash(engine::World& w) {
    auto& in = w.input();
    for (auto& e : w.elements())
        if (!e->removed() && e->kind() == "delete" && in_press_square(*e, in.x(), in.y())) return true;
    return false;
}

} // namespace shell
