/*
 * Holds the registered screens, resets and tools. Registering a screen or reset again under its
 * name replaces it, while a tool is known by its address and added once; tool lookups take the
 * first match in order of registration.
 */
#include "engine/screens.h"

#include "engine/tool.h"

namespace engine {

void Screens::add(ScreenDef def) {
    for (auto& d : defs_)
        if (d.name == def.name) {
            // Replaced in place, so the screen keeps its position in all().
            d = std::move(def);
            return;
        }
    defs_.push_back(std::move(def));
}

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

void Screens::add_tool(const Tool& t) {
    for (auto* known : tools_)
        if (known == &t) return;
    tools_.push_back(&t);
}

const Tool* Screens::tool_of_screen(const std::string& screen) const {
    for (auto* t : tools_)
        if (t->owns_screen(screen)) return t;
    return nullptr;
}

const Tool* Screens::tool_of_letter(char letter) const {
    // A letter of 0 matches no tool, even one whose own letter is 0.
    for (auto* t : tools_)
        if (letter != 0 && t->letter == letter) return t;
    return nullptr;
}

} // namespace engine
