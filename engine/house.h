// The house's own numbers: the logical screen every layout is drawn on, and the colours all screens share.
#pragma once

#include "engine/canvas.h"

namespace engine {

// The logical screen, landscape; the window scales it to any size with letterboxing.
inline constexpr double logical_width = 1280, logical_height = 768;

// The house colours. Signals keep their own (signal_red and black, in canvas.h).
inline constexpr Colour ink{0x22, 0x30, 0x3c};        // strokes and text
inline constexpr Colour soft_ink{0x4a, 0x5a, 0x6a};   // captions, hints, secondary text
inline constexpr Colour faint_ink{0x8a, 0x97, 0xa3};  // dashed places and guides
inline constexpr Colour accent{0x1f, 0x6f, 0xb2};     // the one accent colour of buttons and results
inline constexpr Colour card{0xe6, 0xf0, 0xfa};       // the face of a key or a card
inline constexpr Colour paper{0xff, 0xff, 0xff};      // the dialog panel
inline constexpr Colour background{0xf4, 0xf6, 0xf8}; // behind every screen
inline constexpr Colour bars{0x20, 0x26, 0x2c};       // the letterbox around the screen
inline constexpr Colour track{0xb8, 0xc4, 0xd0};      // the strip knob's track

// The fonts' sizes in logical pixels, as every backend draws them. No text is below 18: 11 px at 800 x 480.
// fnt_input stays at 18 too, since a value and its unit word stand 15 apart: the value's baseline (17 down) stays
// above the unit word's ascenders (15 + 17 - 14 down).
inline constexpr double font_px(Font f) {
    switch (f) {
    case Font::fnt_input:
    case Font::label:
        return 18;
    case Font::resistor_font:
        return 32;
    case Font::title:
        return 34;
    }
    return 18;
}

} // namespace engine
