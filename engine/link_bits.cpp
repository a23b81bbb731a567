/*
 * Packs numbers into bits and reads them back out of six-bit characters. put_number takes the form
 * number_form picks and writes a two-bit tag, then mantissa and exponent or the raw 64 bits;
 * LinkReader::number reads the same fields in the same order, so the two must change together.
 * Both sides rebuild a decimal through decimal(), so the writer tests the very value the reader
 * will get. Reading moves pos_ forward and throws LinkFail when the bits run out; end() belongs
 * after the last field.
 */
#include "engine/link_bits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// ---- numbers: the shortest decimal m x 10^e that reads back as the value, else the value's 64 bits ----

double decimal(std::uint64_t m, int e) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(m), e);
    return std::strtod(buf, nullptr);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct NumberForm {
    int tag; // 0..2: decimal with a mantissa of 10, 20, 34 bits; 3: raw
    std::uint64_t m = 0, raw = 0;
    int e = 0;
};
constexpr int mantissa_bits[3] = {10, 20, 34};
constexpr int exponent_bits = 6, exponent_bias = 32;

// Tries 1 to 17 significant digits and stops at the first text that reads back as v. For 4700 two
// digits give 4.7e+03, so m = 47 and e = 3 - 1 = 2; that fits tag 0 and costs 2 + 10 + 6 = 18
// bits.
NumberForm number_form(double v) {
    NumberForm f{3};
    std::memcpy(&f.raw, &v, sizeof v);
    // The mantissa has no sign, so negative numbers and -0 go raw, as do NaN and infinity.
    if (!std::isfinite(v) || v < 0 || (v == 0 && std::signbit(v))) return f;
    std::uint64_t m = 0;
    int e = 0;
    if (v != 0) {
        bool found = false;
        for (int p = 1; p <= 17 && !found; ++p) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
            if (std::strtod(buf, nullptr) != v) continue;
            found = true;
            char* exp = std::strchr(buf, 'e');
            e = std::atoi(exp + 1) - (p - 1);
            m = 0;
            for (char* c = buf; c < exp; ++c)
                if (*c >= '0' && *c <= '9') m = m * 10 + static_cast<std::uint64_t>(*c - '0');
        }
        if (!found) return f;
        while (m % 10 == 0) {
            m /= 10;
            ++e;
        }
    }
    // The biased exponent must fit six bits, so e runs from -32 to 31.
    if (e < -exponent_bias || e >= exponent_bias || !same_bits(decimal(m, e), v)) return f;
    for (int t = 0; t < 3; ++t)
        if (m < (std::uint64_t{1} << mantissa_bits[t])) return {t, m, 0, e};
    return f;
}

} // namespace

int link_sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

char link_character(int sextet) { return alphabet[sextet & 63]; }

const char* link_error_name(LinkError e) {
    switch (e) {
    case LinkError::none:
        return "none";
    case LinkError::not_a_link:
        return "not_a_link";
    case LinkError::too_long:
        return "too_long";
    case LinkError::not_utf8:
        return "not_utf8";
    case LinkError::bad_character:
        return "bad_character";
    case LinkError::wrong_version:
        return "wrong_version";
    case LinkError::unknown_tool:
        return "unknown_tool";
    case LinkError::truncated:
        return "truncated";
    case LinkError::trailing:
        return "trailing";
    case LinkError::checksum:
        return "checksum";
    case LinkError::out_of_range:
        return "out_of_range";
    case LinkError::not_finite:
        return "not_finite";
    case LinkError::bad_cell:
        return "bad_cell";
    case LinkError::bad_slot:
        return "bad_slot";
    case LinkError::missing_part:
        return "missing_part";
    case LinkError::too_many_parts:
        return "too_many_parts";
    }
    return "?";
}

void LinkBits::put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
}

void LinkBits::put_number(double v) {
    auto f = number_form(v);
    put(static_cast<std::uint64_t>(f.tag), 2);
    if (f.tag == 3) {
        put(f.raw, 64);
        return;
    }
    put(f.m, mantissa_bits[f.tag]);
    put(static_cast<std::uint64_t>(f.e + exponent_bias), exponent_bits);
}

// Bit 7 of the content is in character 1 at shift 4. The characters must be in the alphabet, since
// a -1 from link_sextet would read as ones.
bool LinkReader::get(int bits, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < bits; ++i) {
        if (pos_ >= chars_.size() * 6) return false;
        int s = link_sextet(chars_[pos_ / 6]);
        out = (out << 1) | static_cast<std::uint64_t>((s >> (5 - pos_ % 6)) & 1);
        ++pos_;
    }
    return true;
}

std::uint64_t LinkReader::bits(int n) {
    std::uint64_t v;
    if (!get(n, v)) throw LinkFail{LinkError::truncated};
    return v;
}

double LinkReader::number() {
    auto tag = bits(2);
    double v;
    if (tag == 3) {
        auto raw = bits(64);
        std::memcpy(&v, &raw, sizeof v);
    } else {
        auto m = bits(mantissa_bits[tag]);
        int e = static_cast<int>(bits(exponent_bits)) - exponent_bias;
        v = decimal(m, e);
    }
    // Raw bits can spell NaN or infinity, and put_number writes them; they are refused here.
    if (!std::isfinite(v)) throw LinkFail{LinkError::not_finite};
    return v;
}

void LinkReader::end() {
    std::uint64_t rest;
    // pos_ stops at the end, so the difference cannot wrap. With no bits left get reads nothing
    // and rest is 0; 20 bits of content leave four to check, while six or more unread bits are
    // refused even when zero.
    bool padding = chars_.size() * 6 - pos_ < 6 && get(static_cast<int>(chars_.size() * 6 - pos_), rest) && rest == 0;
    if (!padding) throw LinkFail{LinkError::trailing};
}

} // namespace engine
