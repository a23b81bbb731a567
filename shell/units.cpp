#include "shell/units.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/number_text.h"

namespace shell {

UnitText unit_display(double v) {
    double n = v;
    UnitText out;
    out.text = engine::default_number_text(v);
    if (n >= 1000000) {
        n /= 1000000;
        out.text = engine::default_number_text(n) + "M";
    } else if (n >= 1000) {
        n /= 1000;
        out.text = engine::default_number_text(n) + "k";
    } else if (n != 0 && n < 0.001) {
        n *= 1000000;
        out.text = engine::default_number_text(n) + "mikro";
    } else if (n != 0 && n < 1) {
        n *= 1000;
        out.text = engine::default_number_text(n) + "m";
    }
    out.scaled = n;
    return out;
}

double stringToNum(std::string_view text) {
    std::string kept;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if (c == '.' && !point) {
            kept += c;
            point = true;
        }
    }
    if (kept.empty() || kept == ".") return 0;
    return std::strtod(kept.c_str(), nullptr);
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The prefix at the start of s, with its length in bytes; 0 when there is none.
double prefix(std::string_view s, std::size_t& len) {
    len = 1;
    if (s.empty()) return 0;
    switch (s[0]) {
    case 'p':
        return 1e-12;
    case 'n':
        return 1e-9;
    case 'u':
        return 1e-6;
    case 'm':
        return 1e-3;
    case 'k':
    case 'K':
        return 1e3;
    case 'M':
        return 1e6;
    case 'G':
        return 1e9;
    default:
        break;
    }
    // micro sign U+00B5 and Greek mu U+03BC in UTF-8
    if (s.size() >= 2 && ((s[0] == '\xC2' && s[1] == '\xB5') || (s[0] == '\xCE' && s[1] == '\xBC'))) {
        len = 2;
        return 1e-6;
    }
    return 0;
}

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "12", "12.5", ".5", "12." with '.' as the only separator.
bool plain_decimal(std::string_view s) {
    auto dot = s.find('.');
    if (dot == std::string_view::npos) return digits(s);
    std::string_view a = s.substr(0, dot), b = s.substr(dot + 1);
    return (digits(a) || a.empty()) && (digits(b) || b.empty()) && !(a.empty() && b.empty());
}

} // namespace

std::optional<double> read_number(std::string_view text) {
    std::string s(trim(text));
    for (char& c : s)
        if (c == ',') c = '.';
    std::string_view v = s;
    bool negative = false;
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    v = trim(v);
    if (v.empty()) return std::nullopt;

    // Split into mantissa, optional exponent, optional prefix (trailing, or in place of the point as in "4k7").
    double value = 0;
    std::size_t i = 0;
    while (i < v.size() && ((v[i] >= '0' && v[i] <= '9') || v[i] == '.')) ++i;
    std::string_view mantissa = v.substr(0, i), rest = v.substr(i);
    if (!plain_decimal(mantissa)) return std::nullopt;
    value = std::strtod(std::string(mantissa).c_str(), nullptr);

    if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E') && rest.size() > 1) {
        std::string_view e = rest.substr(1);
        bool eneg = false;
        if (e[0] == '-' || e[0] == '+') {
            eneg = e[0] == '-';
            e.remove_prefix(1);
        }
        std::size_t j = 0;
        while (j < e.size() && e[j] >= '0' && e[j] <= '9') ++j;
        if (j == 0) return std::nullopt;
        // very long exponents only push the value further out of range; the clamp takes it from there
        int ex = j > 4 ? 9999 : std::atoi(std::string(e.substr(0, j)).c_str());
        value *= std::pow(10.0, eneg ? -ex : ex);
        rest = trim(e.substr(j));
    }
    if (!rest.empty()) {
        std::size_t len = 0;
        double p = prefix(rest, len);
        if (p == 0) return std::nullopt;
        rest.remove_prefix(len);
        if (!rest.empty() && digits(rest) && mantissa.find('.') == std::string_view::npos) {
            // 4k7: the prefix stands for the decimal point
            value = std::strtod((std::string(mantissa) + "." + std::string(rest)).c_str(), nullptr);
            rest = {};
        }
        value *= p;
        rest = trim(rest);
        // an optional unit word after the prefix is not accepted: only the number is asked for
        if (!rest.empty()) return std::nullopt;
    }
    if (std::isinf(value)) value = std::numeric_limits<double>::max();
    if (std::isnan(value)) return std::nullopt;
    return negative ? -value : value;
}

} // namespace shell
