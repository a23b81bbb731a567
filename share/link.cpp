/*
 * Packs a tool's content into a short checked text and reads it back. encode() lets the tool write
 * its bits and seal() frames them with version, letter, length and checksum. decode() goes the
 * other way and tests from the cheapest and most general rule to the most exact, so the tool's own
 * reader sees only text whose frame holds. Both sides share checksum_text(), so a change there
 * breaks links already given out.
 */
#include "share/link.h"

#include <cstdint>

namespace share {

namespace {

constexpr std::size_t header = 9; // version, tool, length (2), checksum (5)
// Anything longer is turned away before it is looked at closely (an address around a link included).
constexpr std::size_t max_input = 4 * max_link_length;

// Runs over both pieces as if they were joined, so the caller need not build a text without the
// checksum. 0u - (crc & 1u) is all ones or zero, which applies the polynomial only when the low
// bit is set.
std::uint32_t crc32(std::string_view a, std::string_view b) {
    std::uint32_t crc = 0xffffffffu;
    for (auto part : {a, b})
        for (unsigned char ch : part) {
            crc ^= ch;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    return ~crc;
}

// The checksum over everything but its own five characters, in 30 bits.
std::string checksum_text(std::string_view text) {
    // The text must be at least header characters long, or substr() throws; seal() puts in a
    // placeholder and decode() tests the size first.
    std::uint32_t c = crc32(text.substr(0, 4), text.substr(header)) >> 2;
    std::string s(5, 'A');
    // Filled from the back, so the last character holds the lowest six bits.
    for (int i = 4; i >= 0; --i, c >>= 6) s[i] = engine::link_character(static_cast<int>(c & 63));
    return s;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Unsigned on purpose: where char is signed, a byte from 0x80 up would be negative and
        // pass as ASCII below.
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n;
        std::uint32_t cp;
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
        // The last following byte stands at i + n and must lie inside the text: a three-byte
        // character with two bytes left at i = 0 gives 2 >= 2 and is refused.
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

// The link itself out of an address or pasted text: after the last '#', without spaces around it.
std::string_view link_part(std::string_view s) {
    // Without a '#' the whole text is taken. The result is a view into the caller's text and lives
    // no longer than that.
    if (auto hash = s.rfind('#'); hash != std::string_view::npos) s.remove_prefix(hash + 1);
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::string seal(char version, char tool, const Bits& bits) {
    std::string body;
    auto& b = bits.bits();
    for (std::size_t i = 0; i < b.size(); i += 6) {
        int s = 0;
        // The first bit is the highest, and a last group that is short is filled with zeros: the
        // eight bits 10000001 become 32 and 16.
        for (std::size_t k = 0; k < 6; ++k) s = s * 2 + (i + k < b.size() && b[i + k] ? 1 : 0);
        body += engine::link_character(s);
    }
    std::string text;
    text += version;
    text += tool;
    // The length counts the header too: two body characters give 11.
    std::size_t length = header + body.size();
    text += engine::link_character(static_cast<int>(length >> 6));
    text += engine::link_character(static_cast<int>(length));
    // Holds the place of the checksum, so that the body already starts at header when
    // checksum_text() cuts the text; these five characters do not count in the sum.
    text += "AAAAA";
    text += body;
    text.replace(4, 5, checksum_text(text));
    return text;
}

std::string encode(const Content& c) {
    Bits b;
    const engine::Tool* t = c.tool();
    // A content without a tool, or a tool that writes no links, gives an empty text.
    if (!t || !t->write) return {};
    t->write(b, c);
    return seal(link_version, t->letter, b);
}

Decoded decode(std::string_view input, const engine::Screens& program) {
    Decoded d;
    // Empties the content as well, so an error never comes with half-read content.
    auto fail = [&](Error e) {
        d.error = e;
        d.content = {};
        return d;
    };
    if (input.size() > max_input) return fail(Error::too_long);
    if (!valid_utf8(input)) return fail(Error::not_utf8);
    auto text = link_part(input);
    if (text.size() > max_link_length) return fail(Error::too_long);
    if (text.size() < 2 || text[0] < '0' || text[0] > '9') return fail(Error::not_a_link);
    // Another digit is a link of another version, while a first character that is no digit is no
    // link at all; the two get different messages.
    if (text[0] < '1' || text[0] > link_version) return fail(Error::wrong_version);
    const engine::Tool* tool = program.tool_of_letter(text[1]);
    if (!tool || !tool->read_link) return fail(Error::unknown_tool);
    // Must come before the length is worked out, as link_sextet() gives a negative number for a
    // character outside the alphabet.
    for (char ch : text.substr(2))
        if (engine::link_sextet(ch) < 0) return fail(Error::bad_character);
    if (text.size() < header) return fail(Error::truncated);
    // The characters for 1 and 36 mean 1 * 64 + 36 = 100, which has to be the exact size of the
    // text.
    std::size_t length = static_cast<std::size_t>(engine::link_sextet(text[2]) * 64 + engine::link_sextet(text[3]));
    if (text.size() < length) return fail(Error::truncated);
    if (text.size() > length) return fail(Error::trailing);
    if (text.substr(4, 5) != checksum_text(text)) return fail(Error::checksum);
    try {
        // The reader gets the link's own version digit along with the body.
        engine::LinkReader in(text.substr(header), text[0]);
        d.content = tool->read_link(in);
        in.end();
    } catch (const engine::LinkFail& f) {
        return fail(f.error);
    }
    return d;
}

} // namespace share
