/*
 * Turns the host's backend calls into calls on imported JavaScript functions. A frame goes out as
 * the zoom, a begin with the view's corner, one call per drawing operation and a closing end. Text
 * crosses as C strings, enums and colours as plain ints.
 */
#include "platform/web/page.h"

// Implemented by the page (library.js).
extern "C" {
void ee_js_zoom(double z, double x, double y);
void ee_js_begin(double view_x, double view_y);
void ee_js_sprite(const char* name, double x, double y, double alpha, double angle, double xscale, double yscale,
                  int tint);
void ee_js_text(const char* text, double x, double y, int font, int align, int colour);
void ee_js_line(double x1, double y1, double x2, double y2, double width, int colour);
void ee_js_point(double x, double y, int colour);
void ee_js_rect(double x, double y, double w, double h, double radius, int colour, double alpha);
void ee_js_end();
double ee_js_text_width(const char* text, int font);
double ee_js_line_height(int font);
void ee_js_modal(int open, int number);
int ee_js_open_url(const char* url);
void ee_js_offer_link(int id, const char* link);
void ee_js_wait_frame();
}

namespace platform::web {

namespace {

// Packs a colour as 0xRRGGBB: r 255, g 128, b 0 gives 0xff8000. Opacity is not part of it; sprites
// and rects pass theirs separately.
int rgb(engine::Colour c) { return (c.r << 16) | (c.g << 8) | c.b; }

class Metrics : public engine::TextMetrics {
public:
    double text_width(const std::string& text, engine::Font f) override {
        return ee_js_text_width(text.c_str(), static_cast<int>(f));
    }
    double line_height(engine::Font f) override { return ee_js_line_height(static_cast<int>(f)); }
};

void draw_ops(const std::vector<engine::DrawOp>& ops) {
    using T = engine::DrawOp::Type;
    for (auto& op : ops) {
        switch (op.type) {
        case T::sprite:
            ee_js_sprite(op.name.c_str(), op.x1, op.y1, op.alpha, op.angle, op.xscale, op.yscale, rgb(op.colour));
            break;
        case T::text:
            ee_js_text(op.name.c_str(), op.x1, op.y1, static_cast<int>(op.font), static_cast<int>(op.align),
                       rgb(op.colour));
            break;
        case T::line:
            ee_js_line(op.x1, op.y1, op.x2, op.y2, op.width, rgb(op.colour));
            break;
        case T::point:
            ee_js_point(op.x1, op.y1, rgb(op.colour));
            break;
        case T::rect:
            // A rect reuses the shared fields: x2 and y2 carry its width and height, and width its
            // corner radius.
            ee_js_rect(op.x1, op.y1, op.x2, op.y2, op.width, rgb(op.colour), op.alpha);
            break;
        }
    }
}

} // namespace

bool Page::draw(const host::DrawList& list) {
    ee_js_zoom(list.zoom.z, list.zoom.x, list.zoom.y);
    ee_js_begin(list.view.x, list.view.y);
    draw_ops(list.ops);
    if (!list.overlay.empty()) {
        // The overlay's coordinates are not shifted by the view, so it begins again at 0, 0; the
        // zoom is not sent a second time.
        ee_js_begin(0, 0);
        draw_ops(list.overlay);
    }
    ee_js_end();
    return false; // the page rasters its pictures itself and paints again when they arrive
}

engine::TextMetrics& Page::metrics() {
    // Made on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static Metrics m;
    return m;
}

void Page::wait(host::Host&, bool) { ee_js_wait_frame(); }

// The middle flag, text, is not passed on.
void Page::panels_changed(bool open, bool, bool number) { ee_js_modal(open ? 1 : 0, number ? 1 : 0); }

bool Page::open_url(const std::string& url) { return ee_js_open_url(url.c_str()) != 0; }

engine::Offered Page::offer_link_async(int id, const std::string& link) {
    ee_js_offer_link(id, link.c_str());
    // The id comes back through ee_link_offered with the outcome, so this returns without waiting
    // for the browser.
    return engine::Offered::later;
}

} // namespace platform::web
