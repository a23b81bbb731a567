/*
 * Records a frame's drawing calls as a list of DrawOp values instead of drawing anything. Each
 * call appends one operation, so the list keeps the order of the calls, and fields a call does not
 * set stay at the DrawOp defaults. As operator== compares every field, equal calls give equal
 * entries.
 */
#include "engine/canvas.h"

namespace engine {

const char* font_name(Font f) {
    switch (f) {
    case Font::fnt_input:
        return "fnt_input";
    case Font::resistor_font:
        return "resistor_font";
    case Font::label:
        return "label";
    case Font::title:
        return "title";
    }
    // Reached only by a value outside the enumerators; a new font needs its own case above.
    return "?";
}

const char* align_name(Align a) {
    switch (a) {
    case Align::left:
        return "left";
    case Align::centre:
        return "centre";
    case Align::right:
        return "right";
    }
    return "?";
}

void Canvas::sprite(const std::string& name, double x, double y, double alpha, double angle, double xscale,
                    double yscale, Colour tint) {
    DrawOp op;
    op.type = DrawOp::Type::sprite;
    op.name = name;
    op.x1 = x;
    op.y1 = y;
    op.alpha = alpha;
    op.angle = angle;
    op.xscale = xscale;
    op.yscale = yscale;
    op.colour = tint;
    ops_.push_back(std::move(op));
}

// The string shares the name field with picture names, so a reader must look at type first.
void Canvas::text(double x, double y, const std::string& text, const TextStyle& style) {
    DrawOp op;
    op.type = DrawOp::Type::text;
    op.name = text;
    op.x1 = x;
    op.y1 = y;
    op.colour = style.colour;
    op.font = style.font;
    op.align = style.align;
    ops_.push_back(std::move(op));
}

void Canvas::line(double x1, double y1, double x2, double y2, double width, Colour colour) {
    DrawOp op;
    op.type = DrawOp::Type::line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.width = width;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void Canvas::point(double x, double y, Colour colour) {
    DrawOp op;
    op.type = DrawOp::Type::point;
    op.x1 = x;
    op.y1 = y;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void Canvas::rect(double x, double y, double w, double h, Colour colour, double alpha, double radius) {
    DrawOp op;
    op.type = DrawOp::Type::rect;
    op.x1 = x;
    op.y1 = y;
    op.x2 = w;
    op.y2 = h;
    op.colour = colour;
    op.alpha = alpha;
    // Set even for square corners, since the DrawOp default of 1 would otherwise read as a radius
    // of 1.
    op.width = radius;
    ops_.push_back(std::move(op));
}

} // namespace engine
