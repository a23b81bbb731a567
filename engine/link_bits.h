// The bits inside a shared link, as a tool's descriptor writes and reads its content: whole numbers of a given width
// and numbers in the shortest form that reads back exactly. The link around them (version, tool letter, length,
// checksum, characters) is share/'s; what the bits mean is each tool's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class LinkError {
    none,
    not_a_link,     // empty, or not starting with a version digit and a tool letter
    too_long,       // longer than any link the program makes
    not_utf8,       // bytes that are no UTF-8 text
    bad_character,  // a character outside the link's alphabet
    wrong_version,  // a version this program does not read
    unknown_tool,   // a tool letter this program does not know
    truncated,      // shorter than it says, or its content ends early
    trailing,       // longer than it says, or more content than it holds
    checksum,       // altered: the checksum does not match
    out_of_range,   // a value, kind, code or position outside what the tool allows
    not_finite,     // NaN or infinity
    bad_cell,       // a cell number outside 1..36, or twice
    bad_slot,       // a slot number outside the tool's slots, or twice
    missing_part,   // a wire to a slot where no part stands, or to the part itself
    too_many_parts, // more than 36 parts (more than the slots of a divider)
};

// The name of an error, for tests and logs ("checksum").
const char* link_error_name(LinkError e);

// What a reader throws on content it cannot take; share's decoder turns it into its answer.
struct LinkFail {
    LinkError error;
};

// Written bits, most significant first.
class LinkBits {
public:
    void put(std::uint64_t value, int bits);
    // Any double, exactly: a short decimal where one reads back as the value, else its 64 bits.
    void put_number(double v);
    const std::vector<bool>& bits() const { return bits_; }

private:
    std::vector<bool> bits_;
};

// Reads what LinkBits wrote, out of the link's characters; every failure throws LinkFail.
class LinkReader {
public:
    // chars: the content's characters in the link's alphabet; version: the link's version digit.
    LinkReader(std::string_view chars, char version) : chars_(chars), version_(version) {}
    std::uint64_t bits(int n);
    // A finite number (not_finite otherwise).
    double number();
    // Throws LinkFail{e} unless ok.
    static void require(bool ok, LinkError e) {
        if (!ok) throw LinkFail{e};
    }
    // The link's version, for a tool whose content has grown since older links were made.
    char version() const { return version_; }
    // Throws unless all that is left is the last character's zero padding.
    void end();
    // The bits not read yet, the padding included: content a tool added at its end since older links were made
    // stands only where there is room for it.
    std::size_t bits_left() const { return chars_.size() * 6 - pos_; }

private:
    bool get(int bits, std::uint64_t& out);
    std::string_view chars_;
    std::size_t pos_ = 0;
    char version_;
};

// The value 0..63 of a character of the link's alphabet (URL-safe base64); -1 for any other.
int link_sextet(char c);
// The character of a value 0..63.
char link_character(int sextet);

} // namespace engine
