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

double three_digits(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    double e = std::floor(std::log10(std::abs(v)));
    double scale = std::pow(10.0, e - 2);
    double r = std::round(v / scale) * scale;
    // 999.6 rounds up to 1000: one digit more, still three significant
    return r;
}

std::string value_text(double v, const std::string& unit) {
    static const char* prefixes[] = {"p", "n", "\u00b5", "m", "", "k", "M", "G"};
    double r = three_digits(v);
    if (r == 0 || !std::isfinite(r)) return "0 " + unit;
    int e3 = static_cast<int>(std::floor(std::log10(std::abs(r)) / 3));
    e3 = std::clamp(e3, -4, 3);
    double m = r / std::pow(10.0, 3 * e3);
    // 999.96 rounds to 1000 under one prefix: the next one takes it
    if (std::abs(m) >= 999.5 && e3 < 3) {
        ++e3;
        m /= 1000;
    }
    int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::abs(m)) + 1e-12)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, m);
    return std::string(buf) + prefixes[e3 + 4] + " " + unit;
}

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
