#include "engine/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

std::string scientific_number_text(double v) {
    if (!std::isfinite(v) || v == 0) return default_number_text(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2e", v); // the factor rounded as printf rounds it, 9.999 carried to 1.00e+1
    std::string s = buf;
    auto e = s.find('e');
    std::string factor = s.substr(0, e);
    if (factor.size() > 3 && factor.compare(factor.size() - 3, 3, ".00") == 0) factor.resize(factor.size() - 3);
    return factor + "e" + std::to_string(std::atoi(s.c_str() + e + 1));
}

#if defined(__cpp_lib_to_chars)

std::string shortest(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool read_double(std::string_view s, double& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

#else

std::string shortest(double v) { return shortest_by_printf(v); }
bool read_double(std::string_view s, double& out) { return read_double_by_strtod(s, out); }

#endif

namespace {

// The decimal digits and the exponent of v written with the digits as d.ddd * 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
};

bool reads_back(const Decimal& d, double v) {
    std::string s = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exp);
    return std::strtod(s.c_str(), nullptr) == v;
}

// printf's correctly rounded p digits; when they miss by a hair (at a power of two the gap below is half the gap
// above), the neighbour one unit up or down in the last digit may still read back.
bool shortest_digits(double v, int p, Decimal& out) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    Decimal d;
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') d.digits += *c;
    d.exp = std::atoi(c + 1);
    if (reads_back(d, v)) {
        out = d;
        return true;
    }
    std::uint64_t m = std::strtoull(d.digits.c_str(), nullptr, 10);
    for (std::uint64_t n : {m + 1, m - 1}) {
        Decimal e{std::to_string(n), d.exp};
        if (e.digits.size() > d.digits.size()) e = {e.digits.substr(0, d.digits.size()), d.exp + 1};
        if (e.digits.size() < d.digits.size()) continue;
        if (reads_back(e, v)) {
            out = e;
            return true;
        }
    }
    return false;
}

} // namespace

std::string shortest_by_printf(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    double a = std::fabs(v);
    Decimal d;
    for (int p = 1; p <= 17; ++p)
        if (shortest_digits(a, p, d)) break;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    int n = static_cast<int>(d.digits.size());

    std::string sci = d.digits.substr(0, 1);
    if (n > 1) sci += "." + d.digits.substr(1);
    int e = d.exp < 0 ? -d.exp : d.exp;
    sci += std::string(d.exp < 0 ? "e-" : "e+") + (e < 10 ? "0" : "") + std::to_string(e);

    std::string fixed;
    if (d.exp >= n - 1) {
        // A whole number is written with all its digits, not padded with zeros after the shortest ones.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", a);
        fixed = buf;
    } else if (d.exp >= 0) {
        fixed = d.digits.substr(0, static_cast<std::size_t>(d.exp + 1)) + "." +
                d.digits.substr(static_cast<std::size_t>(d.exp + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-d.exp - 1), '0') + d.digits;
    }
    // The shorter form; fixed on a tie.
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

bool read_double_by_strtod(std::string_view s, double& out) {
    // The form from_chars accepts: -?(digits[.digits]|.digits)([eE][+-]?digits)?, or inf, infinity, nan.
    std::size_t i = 0, n = s.size();
    auto digits = [&]() {
        std::size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    if (i < n && s[i] == '-') ++i;
    std::string_view rest = s.substr(i);
    auto lower = [](std::string_view t) {
        std::string l(t);
        for (auto& c : l)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return l;
    };
    std::string word = lower(rest);
    if (word == "inf" || word == "infinity" || word == "nan") {
        out = std::strtod(std::string(s).c_str(), nullptr);
        return true;
    }
    std::size_t whole = digits(), part = 0;
    if (i < n && s[i] == '.') {
        ++i;
        part = digits();
    }
    if (whole + part == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    errno = 0;
    std::string text(s);
    double v = std::strtod(text.c_str(), nullptr);
    // Overflow and underflow to zero are out of range, as for from_chars.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

} // namespace engine
