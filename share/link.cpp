/*
 * Packs the contents of one tool into a short text link and reads such a link back. encode has the
 * tool's encoder append bits to a Bits, and seal writes these as characters behind a header with
 * length and checksum. decode checks the text from the outside in before a Parser hands its bits
 * to the matching decoder. Encoder and decoder must keep the same field order and widths, since
 * nothing in the bits names a field. A failure inside a decoder travels as a thrown Fail, which
 * decode turns into an Error with emptied content.
 */
#include "share/link.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "circuit/parts.h"
#include "logic/elements.h"

namespace share {

namespace {

// A character's position is its value, and sextet must stay the exact inverse.
constexpr const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t header = 9; // version, tool, length (2), checksum (5)
// Anything longer is turned away before it is looked at closely (an address around a link included).
constexpr std::size_t max_input = 4 * max_link_length;

// Gives -1 for a character outside the alphabet. decode turns such text away early, so the Reader
// can use the result untested.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// CRC-32 over a and then b as if they were joined, so that the checksum can leave out its own
// characters without a copy of the text.
std::uint32_t crc32(std::string_view a, std::string_view b) {
    std::uint32_t crc = 0xffffffffu;
    for (auto part : {a, b})
        for (unsigned char ch : part) {
            crc ^= ch;
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied or left out without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    return ~crc;
}

// The checksum over everything but its own five characters, in 30 bits.
std::string checksum_text(std::string_view text) {
    // Takes characters 0 to 3 and everything from 9 on. The text must have at least nine
    // characters, or the second substr throws; seal puts in placeholders and decode tests the size
    // first. Dropping two of the 32 bits leaves five groups of six.
    std::uint32_t c = crc32(text.substr(0, 4), text.substr(header)) >> 2;
    std::string s(5, 'A');
    // Filled from the back, so the highest six bits end up in the first character.
    for (int i = 4; i >= 0; --i, c >>= 6) s[i] = alphabet[c & 63];
    return s;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n;
        std::uint32_t cp;
        // The lead byte tells how many bytes follow. For E2 82 AC it is 1110 and two follow: 2,
        // then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC. A stray continuation
        // byte matches no lead pattern and is refused.
        if ((c >> 5) == 6) {
            n = 1;
            cp = c & 0x1f;
        } else if ((c >> 4) == 14) {
            n = 2;
            cp = c & 0x0f;
        } else if ((c >> 3) == 30) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + n, so a character cut off by the end of the text
        // is refused before it is read.
        if (i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            unsigned char d = s[i + k];
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // no overlong forms, no surrogates, nothing beyond U+10FFFF
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

// ---- numbers: the shortest decimal m x 10^e that reads back as the value, else the value's 64 bits ----

double decimal(std::uint64_t m, int e) {
    char buf[48];
    // The text has no decimal point, so the locale cannot change how it reads. number_form tests
    // its result through this same function that Parser::number reads with.
    std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(m), e);
    return std::strtod(buf, nullptr);
}

// Unlike ==, this tells 0 from -0.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// m and e count for tags 0 to 2, raw for tag 3 alone.
struct NumberForm {
    int tag; // 0..2: decimal with a mantissa of 10, 20, 34 bits; 3: raw
    std::uint64_t m = 0, raw = 0;
    int e = 0;
};
constexpr int mantissa_bits[3] = {10, 20, 34};
// Six bits hold exponents from -32 to 31. A decimal takes 18, 28 or 42 bits with its tag, against
// 66 for a raw value.
constexpr int exponent_bits = 6, exponent_bias = 32;

// For 4700, one digit prints 5e+03, which reads back wrong; two print 4.7e+03, which is right, so
// m is 47, e is 2 and tag 0 suffices. 0.1 + 0.2 needs 17 digits, too many for 34 bits, and goes
// raw.
NumberForm number_form(double v) {
    NumberForm f{3};
    std::memcpy(&f.raw, &v, sizeof v);
    // The decimal form has no sign, so negative values and -0 go raw, as do infinities and NaN.
    if (!std::isfinite(v) || v < 0 || (v == 0 && std::signbit(v))) return f;
    std::uint64_t m = 0;
    int e = 0;
    if (v != 0) {
        bool found = false;
        // Tries the fewest digits first; 17 significant digits are enough for a double to read
        // back.
        for (int p = 1; p <= 17 && !found; ++p) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
            if (std::strtod(buf, nullptr) != v) continue;
            found = true;
            char* exp = std::strchr(buf, 'e');
            // The printed exponent belongs to the first digit, but m takes all p digits as a whole
            // number, hence p - 1 less.
            e = std::atoi(exp + 1) - (p - 1);
            m = 0;
            for (char* c = buf; c < exp; ++c)
                if (*c >= '0' && *c <= '9') m = m * 10 + static_cast<std::uint64_t>(*c - '0');
        }
        if (!found) return f;
        // m is not 0 here, since v is not, so the loop ends.
        while (m % 10 == 0) {
            m /= 10;
            ++e;
        }
    }
    if (e < -exponent_bias || e >= exponent_bias || !same_bits(decimal(m, e), v)) return f;
    // The narrowest mantissa that fits wins: 1023 still goes into 10 bits, 1025 needs 20.
    for (int t = 0; t < 3; ++t)
        if (m < (std::uint64_t{1} << mantissa_bits[t])) return {t, m, 0, e};
    return f;
}

// ---- reading ----

class Reader {
public:
    // Keeps only a view, so the link's text must outlive the Reader.
    Reader(std::string_view chars) : chars_(chars) {}
    // false once the content runs out
    bool get(int bits, std::uint64_t& out) {
        out = 0;
        for (int i = 0; i < bits; ++i) {
            if (pos_ >= chars_.size() * 6) return false;
            int s = sextet(chars_[pos_ / 6]);
            // Highest bit first, as Bits::put writes them: position 0 is bit 5 of the first
            // character, position 6 is bit 5 of the second.
            out = (out << 1) | static_cast<std::uint64_t>((s >> (5 - pos_ % 6)) & 1);
            ++pos_;
        }
        return true;
    }
    // What is left must be the padding of the last character, all zero.
    bool at_end() {
        // Padding is at most five bits; six or more would be a whole character too many. After 20
        // bits of content four are left, and they must be zero, so that one content does not have
        // several spellings.
        if (chars_.size() * 6 - pos_ >= 6) return false;
        std::uint64_t rest;
        return get(static_cast<int>(chars_.size() * 6 - pos_), rest) && rest == 0;
    }

private:
    std::string_view chars_;
    std::size_t pos_ = 0;
};

// Thrown by Parser and require, and caught in decode.
struct Fail {
    Error error;
};

class Parser {
public:
    explicit Parser(std::string_view chars) : r_(chars) {}
    std::uint64_t bits(int n) {
        std::uint64_t v;
        if (!r_.get(n, v)) throw Fail{Error::truncated};
        return v;
    }
    // The counterpart of Bits::put_number. The largest decimal, below 2^34 times 10^31, is still
    // finite, so only a raw value can fail the test at the end.
    double number() {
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
        if (!std::isfinite(v)) throw Fail{Error::not_finite};
        return v;
    }
    void end() {
        if (!r_.at_end()) throw Fail{Error::trailing};
    }

private:
    Reader r_;
};

void require(bool ok, Error e) {
    if (!ok) throw Fail{e};
}

// The values a prompt can store: 0, or 1e-15 to 1e15; `positive` leaves out 0.
void check_value(double v, bool positive) {
    // -0 equals 0 but is refused by its sign bit.
    bool in = (v == 0 && !std::signbit(v) && !positive) || (v >= 1e-15 && v <= 1e15);
    require(in, Error::out_of_range);
}

// ---- the tools' contents ----

constexpr int count_bits = 6;
// Six bits could count to 63, so the decoders test against this limit themselves.
constexpr int max_parts = 36;
constexpr int leiter_kind = 10;

// Reads the component table, so callers deal with leiter_kind before they ask.
bool component_has_value(int kind) { return circuit::component_kinds[kind].caption != nullptr; }
double fixed_value(int kind) { return kind < leiter_kind ? circuit::component_kinds[kind].value : 0; }

// Logic parts: one mixed-radix number each; kinds with a memory of their own and the others have their own radices,
// so that both take 45 bits after the one bit that tells them apart.
constexpr std::uint64_t x_radix = 1282, y_radix = 513; // x 0..1280 and y 256..768 in whole pixels; x 1281: exact
// Taken off y before packing: 256 becomes digit 0 and 768 digit 512, the last that y_radix allows.
constexpr double work_top = 256;
constexpr double position_limit = 10000;
// Slots 1 to 36 are stored as 0 to 35; wires keep 0 to 36, where 0 means not connected.
constexpr int slot_radix = 36, wire_radix = 37;

bool memory_kind(int kind) { return logic::kinds()[kind].memory != nullptr; }
// A link stores a kind as its position in this list, so reordering logic::kinds(), or adding to
// it, can change what existing links mean.
std::vector<int> kinds_of(bool memory) {
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(logic::kinds().size()); ++k)
        if (memory_kind(k) == memory) out.push_back(k);
    return out;
}
// The highest memory state a kind may hold; the shared radix of 6 leaves room for 2 in every
// memory kind, so the decoder asks here too.
int memory_limit(int kind) {
    std::string name = logic::kinds()[kind].object;
    return name == "negflanke_object" ? 2 : 1;
}

struct Radices {
    std::vector<std::uint64_t> r;
    std::uint64_t product() const {
        std::uint64_t p = 1;
        for (auto v : r) p *= v;
        return p;
    }
    int width() const {
        // The smallest width whose power of two reaches the product: a product of 1000 takes 10
        // bits.
        int w = 0;
        while ((std::uint64_t{1} << w) < product()) ++w;
        return w;
    }
};
// Encoder and decoder both take their radices from here, in digit order. The last digit joins
// value and memory: 0 or 1 plus twice a memory of 0 to 2 makes six states.
Radices part_radices(bool memory) {
    return {
        {kinds_of(memory).size(), slot_radix, x_radix, y_radix, wire_radix, wire_radix, wire_radix, memory ? 6u : 2u}};
}

// Bounds are inclusive and match the radices. A fraction, a place outside or NaN fails here and is
// written as exact doubles instead.
bool whole_position(double x, double y) {
    return x >= 0 && x <= 1280 && y >= work_top && y <= work_top + 512 && x == std::floor(x) && y == std::floor(y);
}

// Digits are not tested against their radices, so the parts must hold valid slots, wires and
// values; one too large would spill into the next digit.
void encode_logic(Bits& b, const Content& c) {
    b.put(c.parts.size(), count_bits);
    for (auto& p : c.parts) {
        bool memory = memory_kind(p.kind);
        auto group = kinds_of(memory);
        auto rad = part_radices(memory);
        bool whole = whole_position(p.x, p.y);
        std::uint64_t digits[8] = {
            static_cast<std::uint64_t>(std::find(group.begin(), group.end(), p.kind) - group.begin()),
            static_cast<std::uint64_t>(p.slot - 1),
            whole ? static_cast<std::uint64_t>(p.x) : x_radix - 1,
            whole ? static_cast<std::uint64_t>(p.y - work_top) : 0,
            static_cast<std::uint64_t>(p.input1),
            static_cast<std::uint64_t>(p.input2),
            static_cast<std::uint64_t>(p.output1),
            static_cast<std::uint64_t>(p.value + (memory ? 2 * p.memory : 0))};
        // Packing from the last digit down leaves digit 0 lowest, where the decoder takes it off
        // first. With radices 3 and 10, digits 2 and 7 give 7 * 3 + 2 = 23, and 23 % 3 = 2, 23 / 3
        // = 7 bring them back.
        std::uint64_t n = 0;
        for (int i = 7; i >= 0; --i) n = n * rad.r[i] + digits[i];
        b.put(memory ? 1 : 0, 1);
        b.put(n, rad.width());
        if (!whole) {
            // kept exactly
            for (double v : {p.x, p.y}) {
                std::uint64_t raw;
                std::memcpy(&raw, &v, sizeof v);
                b.put(raw, 64);
            }
        }
    }
}

void decode_logic(Parser& in, Content& c) {
    auto count = in.bits(count_bits);
    require(count <= max_parts, Error::too_many_parts);
    std::set<int> slots;
    for (std::uint64_t i = 0; i < count; ++i) {
        bool memory = in.bits(1) == 1;
        auto group = kinds_of(memory);
        auto rad = part_radices(memory);
        auto n = in.bits(rad.width());
        // The width is rounded up to whole bits, so some patterns reach the product or more; their
        // digits would repeat those of a smaller number.
        require(n < rad.product(), Error::out_of_range);
        std::uint64_t d[8];
        for (int k = 0; k < 8; ++k) {
            d[k] = n % rad.r[k];
            n /= rad.r[k];
        }
        LogicPart p;
        p.kind = group[d[0]];
        p.slot = static_cast<int>(d[1]) + 1;
        // insert reports false for a slot already taken, so no two parts share one.
        require(slots.insert(p.slot).second, Error::bad_slot);
        if (d[2] == x_radix - 1) {
            // The y digit means nothing beside the exact mark; the encoder writes 0 and nothing
            // else is accepted.
            require(d[3] == 0, Error::out_of_range);
            double xy[2];
            for (double& v : xy) {
                auto raw = in.bits(64);
                std::memcpy(&v, &raw, sizeof v);
                require(std::isfinite(v), Error::not_finite);
            }
            p.x = xy[0];
            p.y = xy[1];
            require(std::abs(p.x) <= position_limit && p.y >= work_top && p.y <= position_limit, Error::out_of_range);
        } else {
            p.x = static_cast<double>(d[2]);
            p.y = static_cast<double>(d[3]) + work_top;
        }
        p.input1 = static_cast<int>(d[4]);
        p.input2 = static_cast<int>(d[5]);
        p.output1 = static_cast<int>(d[6]);
        // A last digit of 5 splits into value 1 and memory 2.
        p.value = static_cast<int>(d[7] % 2);
        p.memory = static_cast<int>(d[7] / 2);
        require(p.memory <= (memory ? memory_limit(p.kind) : 0), Error::out_of_range);
        c.parts.push_back(p);
    }
    // Wires are checked after all parts are read, because one may lead to a part that comes later
    // in the link.
    for (auto& p : c.parts)
        for (int w : {p.input1, p.input2, p.output1}) {
            require(w == 0 || slots.count(w), Error::missing_part);
            // A part may not be wired to itself.
            require(w != p.slot, Error::missing_part);
        }
}

// Cells are written in the order given, and decode_circuit accepts only rising cell numbers, so
// the content must be sorted by cell.
void encode_circuit(Bits& b, const Content& c) {
    b.put(c.cells.size(), count_bits);
    for (auto& cell : c.cells) {
        b.put(cell.cell, 6);
        b.put(cell.kind, 4);
        if (cell.kind == leiter_kind) {
            // Codes 100 to 110 shrink to 0 to 10; such a cell has no direction bit and no value.
            b.put(cell.code - 100, 4);
            continue;
        }
        // One bit for the direction: a code other than the kind's horizontal one reads back as its
        // vertical one.
        b.put(cell.code == circuit::component_kinds[cell.kind].horizontal_code ? 1 : 0, 1);
        if (component_has_value(cell.kind)) b.put_number(cell.value);
    }
}

void decode_circuit(Parser& in, Content& c) {
    auto count = in.bits(count_bits);
    require(count <= max_parts, Error::too_many_parts);
    int last = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        CircuitCell cell;
        cell.cell = static_cast<int>(in.bits(6));
        // Strictly rising numbers rule out a cell used twice and fix a single order for the same
        // circuit.
        require(cell.cell >= 1 && cell.cell <= 36 && cell.cell > last, Error::bad_cell);
        last = cell.cell;
        cell.kind = static_cast<int>(in.bits(4));
        require(cell.kind <= leiter_kind, Error::out_of_range);
        if (cell.kind == leiter_kind) {
            cell.code = 100 + static_cast<int>(in.bits(4));
            require(cell.code <= 110, Error::out_of_range);
        } else {
            auto& k = circuit::component_kinds[cell.kind];
            cell.code = static_cast<int>(in.bits(1) ? k.horizontal_code : k.vertical_code);
            // A kind without a value in the link gets the one from the table.
            cell.value = fixed_value(cell.kind);
            if (component_has_value(cell.kind)) {
                cell.value = in.number();
                check_value(cell.value, false);
            }
        }
        c.cells.push_back(cell);
    }
}

// The divider slots a tool has, and how many of its resistances are fixed.
struct DividerShape {
    int first_slot, last_slot, fixed;
    bool positive; // the current divider's resistances stay above 0
};
// The fixed resistances take the indices below first_slot: 0 for the voltage divider with slots 1
// to 5, 0 and 1 for the current divider with slots 2 and 3.
DividerShape divider_shape(Tool t) {
    return t == Tool::voltage ? DividerShape{1, 5, 1, false} : DividerShape{2, 3, 2, true};
}

void encode_divider(Bits& b, const Content& c) {
    auto s = divider_shape(c.tool);
    b.put_number(c.spgt_voltage);
    for (int i = 0; i < s.fixed; ++i) b.put_number(c.spgt_widerstand[i]);
    int used = 0;
    for (int k = s.first_slot; k <= s.last_slot; ++k) used += c.spgt_feld[k] == 1;
    // The count goes first, since the decoder must know how many pairs of slot and resistance
    // follow.
    b.put(used, 3);
    for (int k = s.first_slot; k <= s.last_slot; ++k)
        if (c.spgt_feld[k] == 1) {
            b.put(k, 3);
            b.put_number(c.spgt_widerstand[k]);
        }
}

void decode_divider(Parser& in, Content& c) {
    auto s = divider_shape(c.tool);
    c.spgt_voltage = in.number();
    check_value(c.spgt_voltage, false);
    for (int i = 0; i < s.fixed; ++i) {
        c.spgt_widerstand[i] = in.number();
        check_value(c.spgt_widerstand[i], s.positive);
    }
    auto used = in.bits(3);
    // Three bits reach 7, more than either divider has slots.
    require(used <= static_cast<std::uint64_t>(s.last_slot - s.first_slot + 1), Error::too_many_parts);
    int last = 0;
    for (std::uint64_t i = 0; i < used; ++i) {
        int k = static_cast<int>(in.bits(3));
        require(k >= s.first_slot && k <= s.last_slot && k > last, Error::bad_slot);
        last = k;
        // Slots the link does not name keep what a new Content holds.
        c.spgt_feld[k] = 1;
        c.spgt_widerstand[k] = in.number();
        check_value(c.spgt_widerstand[k], s.positive);
    }
}

// All six resistances are written whichever way the conversion goes, in the order decode_stardelta
// reads them.
void encode_stardelta(Bits& b, const Content& c) {
    b.put(c.deltastar ? 1 : 0, 1);
    for (double v : {c.trans_ra, c.trans_rb, c.trans_rc, c.trans_rab, c.trans_rbc, c.trans_rac}) b.put_number(v);
}

void decode_stardelta(Parser& in, Content& c) {
    c.deltastar = in.bits(1) == 1;
    for (double* v : {&c.trans_ra, &c.trans_rb, &c.trans_rc, &c.trans_rab, &c.trans_rbc, &c.trans_rac}) {
        *v = in.number();
        // conversions may leave the prompt's range, never 0 or below
        require(*v > 0, Error::out_of_range);
    }
}

// decode asks this before it casts the character to Tool, so a new tool must be added here as well
// as to the switches in encode and decode.
bool known_tool(char t) {
    for (Tool k : {Tool::circuit, Tool::logic, Tool::voltage, Tool::current, Tool::stardelta})
        if (t == static_cast<char>(k)) return true;
    return false;
}

// The link itself out of an address or pasted text: after the last '#', without spaces around it.
std::string_view link_part(std::string_view s) {
    // Text without a '#' is taken whole. The result is a view into the input, not a copy.
    if (auto hash = s.rfind('#'); hash != std::string_view::npos) s.remove_prefix(hash + 1);
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

const char* error_name(Error e) {
    switch (e) {
    case Error::none:
        return "none";
    case Error::not_a_link:
        return "not_a_link";
    case Error::too_long:
        return "too_long";
    case Error::not_utf8:
        return "not_utf8";
    case Error::bad_character:
        return "bad_character";
    case Error::wrong_version:
        return "wrong_version";
    case Error::unknown_tool:
        return "unknown_tool";
    case Error::truncated:
        return "truncated";
    case Error::trailing:
        return "trailing";
    case Error::checksum:
        return "checksum";
    case Error::out_of_range:
        return "out_of_range";
    case Error::not_finite:
        return "not_finite";
    case Error::bad_cell:
        return "bad_cell";
    case Error::bad_slot:
        return "bad_slot";
    case Error::missing_part:
        return "missing_part";
    case Error::too_many_parts:
        return "too_many_parts";
    }
    return "?";
}

// Bits of value above the given width are dropped silently, so callers must keep it in range.
void Bits::put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
}

void Bits::put_number(double v) {
    auto f = number_form(v);
    put(static_cast<std::uint64_t>(f.tag), 2);
    if (f.tag == 3) {
        put(f.raw, 64);
        return;
    }
    put(f.m, mantissa_bits[f.tag]);
    // The bias makes the exponent non-negative: 2 is stored as 34.
    put(static_cast<std::uint64_t>(f.e + exponent_bias), exponent_bits);
}

std::string seal(char version, char tool, const Bits& bits) {
    std::string body;
    auto& b = bits.bits();
    for (std::size_t i = 0; i < b.size(); i += 6) {
        int s = 0;
        // Places past the last bit count as 0, which is the padding Reader::at_end insists on.
        for (std::size_t k = 0; k < 6; ++k) s = s * 2 + (i + k < b.size() && b[i + k] ? 1 : 0);
        body += alphabet[s];
    }
    std::string text;
    text += version;
    text += tool;
    // The length includes the header and is stored in 12 bits, so it must stay below 4096. A
    // length of 100 is 1 * 64 + 36 and is written "Bk".
    std::size_t length = header + body.size();
    text += alphabet[(length >> 6) & 63];
    text += alphabet[length & 63];
    // Holds the checksum's place so that the body already stands at its final offset;
    // checksum_text skips these five characters.
    text += "AAAAA";
    text += body;
    text.replace(4, 5, checksum_text(text));
    return text;
}

std::string encode(const Content& c) {
    Bits b;
    switch (c.tool) {
    case Tool::circuit:
        encode_circuit(b, c);
        break;
    case Tool::logic:
        encode_logic(b, c);
        break;
    case Tool::voltage:
    case Tool::current:
        encode_divider(b, c);
        break;
    case Tool::stardelta:
        encode_stardelta(b, c);
        break;
    }
    return seal(link_version, static_cast<char>(c.tool), b);
}

Decoded decode(std::string_view input) {
    Decoded d;
    // Empties the content, so a caller never gets the half that was read before the error.
    auto fail = [&](Error e) {
        d.error = e;
        d.content = {};
        return d;
    };
    // This limit is for the whole input, an address included; the tighter one below is for the
    // link alone.
    if (input.size() > max_input) return fail(Error::too_long);
    if (!valid_utf8(input)) return fail(Error::not_utf8);
    auto text = link_part(input);
    if (text.size() > max_link_length) return fail(Error::too_long);
    // Any leading digit counts as a version, so a link of another version is reported as
    // wrong_version rather than not_a_link.
    if (text.size() < 2 || text[0] < '0' || text[0] > '9') return fail(Error::not_a_link);
    if (text[0] != link_version) return fail(Error::wrong_version);
    if (!known_tool(text[1])) return fail(Error::unknown_tool);
    for (char ch : text.substr(2))
        if (sextet(ch) < 0) return fail(Error::bad_character);
    if (text.size() < header) return fail(Error::truncated);
    std::size_t length = static_cast<std::size_t>(sextet(text[2]) * 64 + sextet(text[3]));
    // Length comes before checksum, so that a link cut short is reported as truncated and not as a
    // checksum error.
    if (text.size() < length) return fail(Error::truncated);
    if (text.size() > length) return fail(Error::trailing);
    if (text.substr(4, 5) != checksum_text(text)) return fail(Error::checksum);
    d.content.tool = static_cast<Tool>(text[1]);
    try {
        Parser in(text.substr(header));
        switch (d.content.tool) {
        case Tool::circuit:
            decode_circuit(in, d.content);
            break;
        case Tool::logic:
            decode_logic(in, d.content);
            break;
        case Tool::voltage:
        case Tool::current:
            decode_divider(in, d.content);
            break;
        case Tool::stardelta:
            decode_stardelta(in, d.content);
            break;
        }
        // Runs after every tool's decoder: content left unread makes the link invalid.
        in.end();
    } catch (const Fail& f) {
        return fail(f.error);
    }
    return d;
}

} // namespace share
