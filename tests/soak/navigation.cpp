// The ways between the screens: which button leads where, and the shortest way from one screen to another.
#include "soak/navigation.h"

#include <algorithm>
#include <deque>

#include "soak/soak.h"
#include "support/test_world.h"

namespace soak {

// Buttons that change the screen, and where each leads (the screen-change table; changerescalc_object decides
// between two readers and so takes no part in finding a way).
const std::map<std::string, std::string, std::less<>>& nav_targets() {
    static const std::map<std::string, std::string, std::less<>> t{
        {"menu_eplan", "easycircuit"},
        {"menu_logic", "easylogic"},
        {"menu_colorcode", "resistorcolorcode4"},
        {"menuother", "menu_other"},
        {"voltagebutton", "spannungsteiler"},
        {"currentbutton", "stromteiler"},
        {"menu_stardelta", "stardelta"},
        {"menu_ip", "iprotection"},
        {"returnmenu", "menu"},
        {"returnother", "menu_other"},
        {"returncolorcode", "resistorcolorcode4"},
        {"band4selector", "resistorcolorcode4"},
        {"band5selector", "resistorcolorcode5"},
        {"generateselector", "resistorcolorcodere"},
        {"starbutton", "stardelta"},
        {"deltabutton", "deltastar"},
        {"transformbutton", "stardelta"},
        {"transformbutton2", "deltastar"},
    };
    return t;
}

namespace {

// The screen-changing buttons laid out on each screen, found by building every screen once.
const std::map<std::string, std::vector<std::string>>& nav_graph() {
    static const std::map<std::string, std::vector<std::string>> graph = [] {
        std::map<std::string, std::vector<std::string>> g;
        support::TestWorld tw;
        engine::World& w = tw.world;
        for (auto* s : twelve_screens) {
            if (!tw.screens.find(s)) continue;
            w.goto_screen(s);
            auto& kinds = g[s];
            for (auto& e : w.elements())
                if (nav_targets().count(e->kind()) && std::find(kinds.begin(), kinds.end(), e->kind()) == kinds.end())
                    kinds.push_back(e->kind());
        }
        return g;
    }();
    return graph;
}

} // namespace

// The buttons to press, in order, on a shortest way from one screen to another; empty when there is none.
std::vector<std::string> route(const std::string& from, const std::string& to, std::mt19937_64* rng) {
    if (from == to) return {};
    std::map<std::string, std::pair<std::string, std::string>> came; // screen -> (previous screen, button)
    std::deque<std::string> todo{from};
    came[from] = {"", ""};
    while (!todo.empty()) {
        std::string s = todo.front();
        todo.pop_front();
        auto it = nav_graph().find(s);
        if (it == nav_graph().end()) continue;
        auto kinds = it->second;
        if (rng) std::shuffle(kinds.begin(), kinds.end(), *rng);
        for (auto& k : kinds) {
            auto& next = nav_targets().find(k)->second;
            if (came.count(next)) continue;
            came[next] = {s, k};
            if (next == to) {
                std::vector<std::string> path;
                for (std::string at = to; at != from; at = came[at].first) path.push_back(came[at].second);
                std::reverse(path.begin(), path.end());
                return path;
            }
            todo.push_back(next);
        }
    }
    return {};
}

} // namespace soak
