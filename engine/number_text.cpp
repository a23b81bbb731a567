#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string default_number_text(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[400];
    if (std::floor(v) == v) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    std::string s = buf;
    if (s == "-0" || s == "-0.00") s = s.substr(1);
    return s;
}

std::string shortest(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

} // namespace engine
