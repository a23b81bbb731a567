/*
 * Keeps screen definitions in the order first added and looks them up by name.
 */
#include "engine/screens.h"

namespace engine {

void Screens::add(ScreenDef def) {
    // A known name is replaced in place, so names stay unique.
    for (auto& d : defs_)
        if (d.name == def.name) {
            d = std::move(def);
            return;
        }
    defs_.push_back(std::move(def));
}

// The pointer goes into defs_, so a later add() may invalidate it.
const ScreenDef* Screens::find(const std::string& name) const {
    for (auto& d : defs_)
        if (d.name == name) return &d;
    return nullptr;
}

void Screens::set_reset(const std::string& name, std::function<void(World&)> reset) {
    resets_[name] = std::move(reset);
}

void Screens::run_reset(const std::string& name, World& w) const {
    if (auto it = resets_.find(name); it != resets_.end()) it->second(w);
}

} // namespace engine
