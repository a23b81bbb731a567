// The screens the program knows, by name, with their size and layout, and the named resets of the tools that
// entry buttons run before switching.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/house.h"

namespace engine {

class World;

struct ScreenDef {
    std::string name;
    std::function<void(World&)> layout; // creates the screen's elements, in layout order
    double width = logical_width, height = logical_height;
};

class Screens {
public:
    void add(ScreenDef def);
    const ScreenDef* find(const std::string& name) const;
    const std::vector<ScreenDef>& all() const { return defs_; }

    void set_reset(const std::string& name, std::function<void(World&)> reset);
    // Runs the reset registered under name; nothing when none is.
    void run_reset(const std::string& name, World& w) const;

private:
    std::vector<ScreenDef> defs_;
    std::map<std::string, std::function<void(World&)>> resets_;
};

} // namespace engine
