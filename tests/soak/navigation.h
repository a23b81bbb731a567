// The ways between the screens: which button leads where, and the shortest way from one screen to another.
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace soak {

// Buttons that change the screen, and where each leads.
const std::map<std::string, std::string, std::less<>>& nav_targets();

// The buttons to press, in order, on a shortest way from one screen to another; empty when there is none. With a
// generator, ties between equally short ways are broken at random.
std::vector<std::string> route(const std::string& from, const std::string& to, std::mt19937_64* rng);

} // namespace soak
