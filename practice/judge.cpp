#include "practice/judge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shell/units.h"

namespace practice {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ends_with(std::string_view s, std::string_view end) {
    if (end.size() > s.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char a = s[s.size() - end.size() + i], b = end[i];
        // words in any case, but a lone letter as written: "m" is milli, "M" mega
        if (end.size() > 1) {
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) return false;
    }
    return true;
}

// The ways a learner writes each unit, longest first, so "Volts" is not read as "Volt" and a stray "s".
std::vector<std::string_view> unit_spellings(std::string_view unit) {
    if (unit == "Volt") return {"volts", "volt", "V"};
    if (unit == "Ampere") return {"amperes", "ampere", "amps", "amp", "A"};
    if (unit == "Ohm") return {"ohms", "ohm", "\xce\xa9" /* Ω */, "\xe2\x84\xa6" /* Ω, the ohm sign */};
    return {};
}

} // namespace

std::optional<double> read_answer(std::string_view text, std::string_view unit) {
    std::string_view s = trim(text);
    for (auto spelling : unit_spellings(unit))
        if (ends_with(s, spelling)) {
            s = trim(s.substr(0, s.size() - spelling.size()));
            break;
        }
    // "4.7 k" and "600 m": the prefix may stand apart from the number
    std::string joined;
    for (char c : s)
        if (c != ' ') joined.push_back(c);
    return shell::read_number(joined);
}

bool judge_number(std::string_view text, double value, std::string_view unit) {
    auto v = read_answer(text, unit);
    if (!v || !std::isfinite(*v)) return false;
    double a = three_digits(*v), b = three_digits(value);
    return std::abs(a - b) <= 1e-9 * std::abs(b);
}

} // namespace practice
