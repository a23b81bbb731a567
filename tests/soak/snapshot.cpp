// What the checks read after a frame: the globals and every element's fields.
#include "soak/soak.h"

namespace soak {

void Snapshot::take(engine::World& w) {
    screen = w.screen();
    globals.read(w);
    used_ = 0;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (used_ == elements.size()) elements.emplace_back();
        ElementView& v = elements[used_++];
        v.element = e.get();
        v.fields.read(*e);
    }
    elements.resize(used_);
    canvas = &w.canvas();
}

} // namespace soak
