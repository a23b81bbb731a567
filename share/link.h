// A link to share: a short text that holds one tool and its content (parts, values, wires), versioned and checked.
// It is plain data in and out; share/tools.h reads it from the screen and puts it back.
//
// The text: a version digit, a tool letter, the text's own length in two characters, a 30-bit checksum in five, then
// the content as bits, six to a character, in the URL-safe base64 alphabet. Everything fits in a URL fragment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace share {

inline constexpr char link_version = '1';
// No text the program makes is longer (36 logic parts at fractional positions take about 1060 characters).
inline constexpr std::size_t max_link_length = 2048;

enum class Tool : char { circuit = 'c', logic = 'l', voltage = 'v', current = 'i', stardelta = 's' };

// One occupied cell of the circuit grid.
struct CircuitCell {
    int cell = 0;     // 1..36
    int kind = 0;     // 0..9: the component kinds in their table's order; 10: a wire piece
    int code = 0;     // the cell code (feld): a component's vertical or horizontal code, a wire's shape 100..110
    double value = 0; // widerstand: the component's value; 1 for a lamp, 0 for kinds without one
    bool operator==(const CircuitCell&) const = default;
};

// One logic part, in creation order (the order the parts are evaluated in).
struct LogicPart {
    int kind = 0; // 0..13, the kinds in palette order
    int slot = 0; // 1..36
    double x = 0, y = 0;
    int input1 = 0, input2 = 0, output1 = 0; // slots, 0 for none
    int value = 0;                           // 0 or 1
    int memory = 0; // the edge detector's or flip-flop's own field (flanke 0..2, setzen 0..1); 0 for the others
    bool operator==(const LogicPart&) const = default;
};

struct Content {
    Tool tool = Tool::circuit;
    std::vector<CircuitCell> cells; // ascending by cell
    std::vector<LogicPart> parts;
    // Dividers: the source, the resistances and the slot flags; only the entries the tool's screen uses count.
    double spgt_voltage = 0;
    std::array<double, 6> spgt_widerstand{};
    std::array<int, 6> spgt_feld{};
    // Star-delta: the six values and which of the two screens is shown.
    double trans_ra = 0, trans_rb = 0, trans_rc = 0, trans_rab = 0, trans_rbc = 0, trans_rac = 0;
    bool deltastar = false;
    bool operator==(const Content&) const = default;
};

enum class Error {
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
const char* error_name(Error e);

struct Decoded {
    Error error = Error::none;
    Content content;
};

// The link of a content. Every content the tools can hold gives a link that decodes to exactly that content.
std::string encode(const Content& c);
// Reads a link; also the whole address it stands in (anything up to the last '#') and surrounding spaces.
Decoded decode(std::string_view text);

// The bit stream inside a link, for building links by hand (tests of hostile content).
class Bits {
public:
    void put(std::uint64_t value, int bits);
    void put_number(double v);
    const std::vector<bool>& bits() const { return bits_; }

private:
    std::vector<bool> bits_;
};
// A link of the given version and tool letter around the bits, with the right length and checksum.
std::string seal(char version, char tool, const Bits& bits);

} // namespace share
