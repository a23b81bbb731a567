// The screens the program knows, by name, with their size and layout, the named resets of the tools that entry
// buttons run before switching, and the tools' descriptors.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/house.h"

namespace engine {

class World;
struct Tool;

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

    // The tools' descriptors (engine/tool.h), each registered once by its tool with its screens; they live as long
    // as the program.
    void add_tool(const Tool& t);
    const std::vector<const Tool*>& tools() const { return tools_; }
    // The tool a screen belongs to; nullptr for the menus and the other screens.
    const Tool* tool_of_screen(const std::string& screen) const;
    // The tool of a link letter; nullptr for none.
    const Tool* tool_of_letter(char letter) const;

private:
    std::vector<ScreenDef> defs_;
    std::map<std::string, std::function<void(World&)>> resets_;
    std::vector<const Tool*> tools_;
};

} // namespace engine
