#include "shell/units.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/number_text.h"

namespace shell {

UnitText unit_display(double v) {
    double n = v;
    UnitText out;
    out.text = engine::default_number_text(v);
    if (n > beyond_prefixes) {
        // past the largest prefix's reach the whole number would run to more digits than a double holds
        out.text = engine::scientific_number_text(n);
    } else if (n >= 1000000) {
        n /= 1000000;
        out.text = engine::default_number_text(n) + "M";
    } else if (n >= 1000) {
        n /= 1000;
        out.text = engine::default_number_text(n) + "k";
    } else if (n > 0 && n < 1e-8) {
        // below this the mikro text would read 0.00: the prefix that brings the number to at least 1
        if (n >= 1e-9) {
            n *= 1e9;
            out.text = engine::default_number_text(n) + "n";
        } else if (n >= 1e-12) {
            n *= 1e12;
            out.text = engine::default_number_text(n) + "p";
        } else if (engine::default_number_text(n * 1e15) != "0.00") {
            n *= 1e15;
            out.text = engine::default_number_text(n) + "f";
        } else {
            // beyond the smallest prefix: the power of ten, so that it still does not read as 0
            out.text = engine::scientific_number_text(n);
        }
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

std::string result_number_text(double v) {
    if (std::abs(v) > beyond_prefixes) return engine::scientific_number_text(v);
    std::string text = engine::default_number_text(v);
    if (v != 0 && (text == "0.00" || text == "-0.00")) return unit_display(v).text;
    return text;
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
    // more digits than a double holds: the largest number, not infinity
    double v = std::strtod(kept.c_str(), nullptr);
    return std::isinf(v) ? std::numeric_limits<double>::max() : v;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The power of ten of the prefix at the start of s, with its length in bytes; false when there is none.
bool prefix(std::string_view s, int& power, std::size_t& len) {
    len = 1;
    if (s.empty()) return false;
    switch (s[0]) {
    case 'p':
        power = -12;
        return true;
    case 'n':
        power = -9;
        return true;
    case 'u':
        power = -6;
        return true;
    case 'm':
        power = -3;
        return true;
    case 'k':
    case 'K':
        power = 3;
        return true;
    case 'M':
        power = 6;
        return true;
    case 'G':
        power = 9;
        return true;
    default:
        break;
    }
    // micro sign U+00B5 and Greek mu U+03BC in UTF-8
    if (s.size() >= 2 && ((s[0] == '\xC2' && s[1] == '\xB5') || (s[0] == '\xCE' && s[1] == '\xBC'))) {
        len = 2;
        power = -6;
        return true;
    }
    return false;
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

    // mantissa, then an optional exponent, then an optional prefix (trailing, or in place of the point as in "4k7");
    // the prefix joins the exponent, so "470m" reads exactly as 0.47
    std::size_t i = 0;
    while (i < v.size() && ((v[i] >= '0' && v[i] <= '9') || v[i] == '.')) ++i;
    std::string mantissa(v.substr(0, i));
    std::string_view rest = v.substr(i);
    if (!plain_decimal(mantissa)) return std::nullopt;
    long exponent = 0;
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
        exponent = j > 4 ? 9999 : std::atol(std::string(e.substr(0, j)).c_str());
        if (eneg) exponent = -exponent;
        rest = trim(e.substr(j));
    }
    if (!rest.empty()) {
        std::size_t len = 0;
        int power = 0;
        if (!prefix(rest, power, len)) return std::nullopt;
        rest.remove_prefix(len);
        if (!rest.empty() && digits(rest) && mantissa.find('.') == std::string::npos) {
            mantissa.push_back('.'); // 4k7: the prefix stands for the decimal point
            mantissa.append(rest);
            rest = {};
        }
        exponent += power;
        // a unit word after the prefix is not accepted: only the number is asked for
        if (!trim(rest).empty()) return std::nullopt;
    }
    double value = std::strtod((mantissa + "e" + std::to_string(exponent)).c_str(), nullptr);
    if (std::isinf(value)) value = std::numeric_limits<double>::max();
    // too small for a double is still a positive number, for the clamp to take like any other tiny answer
    if (value == 0 && mantissa.find_first_of("123456789") != std::string::npos)
        value = std::numeric_limits<double>::denorm_min();
    if (std::isnan(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string spoken_reading(double v, const char* unit) {
    v = std::abs(v);
    char buf[32];
    if (v == 0 || (v >= 0.001 && v < 10000))
        std::snprintf(buf, sizeof buf, "%.3g", v);
    else
        std::snprintf(buf, sizeof buf, "%s", unit_display(v).text.c_str());
    return std::string(buf) + " " + unit;
}

} // namespace shell
