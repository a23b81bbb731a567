// What a frame draws: a list of drawing operations in screen coordinates. The SDL backend replays the list;
// tests and the driver read it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour signal_red{0xd0, 0x10, 0x10};

// fnt_input and resistor_font are the system's two fonts; label and title serve buttons and headings.
enum class Font { fnt_input, resistor_font, label, title };
enum class Align { left, centre, right };

const char* font_name(Font f);
const char* align_name(Align a);

// The one text style of the whole system: colour, font and horizontal alignment.
struct TextStyle {
    Colour colour = black;
    Font font = Font::fnt_input;
    Align align = Align::left;
    bool operator==(const TextStyle&) const = default;
};

struct DrawOp {
    enum class Type { sprite, text, line, point, rect };
    Type type = Type::sprite;
    std::string name; // picture name, or the text
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double alpha = 1, angle = 0, xscale = 1, yscale = 1, width = 1; // width: a rect's corner radius
    Colour colour = white;                                          // tint for sprites, colour for the rest
    Font font = Font::fnt_input;
    Align align = Align::left;
    bool operator==(const DrawOp&) const = default;
};

class Canvas {
public:
    // A picture with its centre at (x, y); angle in degrees counter-clockwise.
    void sprite(const std::string& name, double x, double y, double alpha = 1, double angle = 0, double xscale = 1,
                double yscale = 1, Colour tint = white);
    // Text with its top-left (left), top-centre (centre) or top-right (right) corner at (x, y).
    void text(double x, double y, const std::string& text, const TextStyle& style);
    void line(double x1, double y1, double x2, double y2, double width, Colour colour);
    void point(double x, double y, Colour colour);
    // A filled rectangle with its top-left at (x, y), stored as x1 y1 and its size as x2 y2; only overlays use it.
    void rect(double x, double y, double w, double h, Colour colour, double alpha = 1, double radius = 0);

    void clear() { ops_.clear(); }
    const std::vector<DrawOp>& ops() const { return ops_; }
    std::vector<DrawOp>& ops() { return ops_; }

private:
    std::vector<DrawOp> ops_;
};

// Text sizes in logical pixels, as the backend that draws the text measures them.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double text_width(const std::string& text, Font f) = 0;
    virtual double line_height(Font f) = 0;
};

} // namespace engine
