/*
 * Turns the numeric value of an IP character into the text shown for it. Both meanings go through
 * row_of, which maps a value to a table row or rejects it, so the tables are never indexed with an
 * unchecked value. character_text does no such check and words whatever number it gets.
 */
#include "ipcode/codes.h"

#include <array>

#include "engine/number_text.h"

namespace ipcode {

namespace {

// Indexed by the character + 1, so that "X" (-1) comes first.
const std::array<const char*, first_max + 2> first_texts = {
    "1. Not required",
    "1. -",
    "1. Protected against object size of >50mm.",
    "1. Protected against object size of >12.5mm.",
    "1. Protected against object size of >2.5mm.",
    "1. Protected against object size of >1mm.",
    "1. Protected against dust.",
    "1. Dust tight.",
};

// A sentence too long for one line is split over the pair; the other rows leave the second text
// empty.
const std::array<std::array<const char*, 2>, second_max + 2> second_texts = {{
    {"2. Not required", ""},
    {"2. -", ""},
    {"2. Protected against dripping water.", ""},
    {"2. Protected against dripping water ", "when tilted up to 15\u00b0."},
    {"2. Protected against spraying water.", ""},
    {"2. Protected against splashing water.", ""},
    {"2. Protected against water jets.", ""},
    {"2. Protected against powerful water jets.", ""},
    {"2. Protected against immersion up to 1 m.", ""},
    {"2. Protected against immersion beyond 1 m.", ""},
    {"2. Protected against powerful high", "temperature water jets."},
}};

// The table row of a character, or -1 when it is not one of X, 0 to max.
int row_of(double v, int max) {
    // Compares exactly instead of converting: -1 gives row 0 and 9 gives row 10, while 2.5 or NaN
    // matches nothing.
    for (int i = -1; i <= max; ++i)
        if (v == i) return i + 1;
    return -1;
}

} // namespace

std::string character_text(double v) { return v == -1 ? "X" : engine::default_number_text(v); }

std::string first_text(double v) {
    int r = row_of(v, first_max);
    return r < 0 ? "" : first_texts[static_cast<std::size_t>(r)];
}

SecondText second_text(double v) {
    int r = row_of(v, second_max);
    if (r < 0) return {};
    auto& row = second_texts[static_cast<std::size_t>(r)];
    return {row[0], row[1]};
}

} // namespace ipcode
