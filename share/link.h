// A link to share: a short text that holds one tool and its content, versioned and checked. The frame is this
// room's; the content's bits are written and read by the tool's descriptor (engine/tool.h), which share/tools.h
// reads off the screen and puts back.
//
// The text: a version digit, the tool's letter, the text's own length in two characters, a 30-bit checksum in five,
// then the content as bits, six to a character, in the URL-safe base64 alphabet. Everything fits in a URL fragment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/link_bits.h"
#include "engine/screens.h"
#include "engine/tool.h"

namespace share {

// The version of the links this program makes; it reads every version from '1' up to it.
inline constexpr char link_version = '1';
// No text the program makes is longer (36 logic parts at fractional positions take about 1060 characters).
inline constexpr std::size_t max_link_length = 2048;

using Content = engine::ToolContent;
using Error = engine::LinkError;
using Bits = engine::LinkBits;

// The name of an error, for tests and logs ("checksum").
inline const char* error_name(Error e) { return engine::link_error_name(e); }

struct Decoded {
    Error error = Error::none;
    Content content;
};

// The link of a content. Every content the tools can hold gives a link that decodes to exactly that content.
std::string encode(const Content& c);
// Reads a link of one of the program's tools; also the whole address it stands in (anything up to the last '#')
// and surrounding spaces.
Decoded decode(std::string_view text, const engine::Screens& program);

// A link of the given version and tool letter around the bits, with the right length and checksum (for building
// links by hand: tests of hostile content).
std::string seal(char version, char tool, const Bits& bits);

} // namespace share
