// The entry points through which the page's JavaScript feeds the host: animation frames, pointer, wheel, named keys
// and text, and what the page's tests read back. The program's own start is in app/web_main.cpp.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/house.h"
#include "platform/web/page.h"

namespace {
host::Host* shown = nullptr;
std::string place;
bool stopped = false;

const char* point(bool found, double x, double y) {
    place = found ? std::to_string(x) + " " + std::to_string(y) : "";
    return place.c_str();
}
} // namespace

void platform::web::attach(host::Host* host) { shown = host; }

extern "C" {

// A frame that fails (a picture missing from the site) says what failed on the console and stops the page, as the
// desktop program stops.
EMSCRIPTEN_KEEPALIVE void ee_tick(double now) {
    if (stopped || !shown) return;
    try {
        shown->tick(now);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        stopped = true;
    }
}
EMSCRIPTEN_KEEPALIVE void ee_redraw() {
    if (shown) shown->redraw();
}
EMSCRIPTEN_KEEPALIVE void ee_pointer_down(double x, double y, double rx, double ry) {
    shown->pointer_down(x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_pointer_move(double x, double y, double rx, double ry) {
    shown->pointer_move(x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_pointer_up(double x, double y, double rx, double ry) { shown->pointer_up(x, y, rx, ry); }
EMSCRIPTEN_KEEPALIVE void ee_wheel(int steps, int mods) { shown->wheel(steps, static_cast<unsigned>(mods)); }
// Fingers by the page's pointer id.
EMSCRIPTEN_KEEPALIVE void ee_touch_down(int id, double x, double y, double rx, double ry) {
    shown->touch_down(id, x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_touch_move(int id, double x, double y, double rx, double ry) {
    shown->touch_move(id, x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_touch_up(int id, double x, double y, double rx, double ry) {
    shown->touch_up(id, x, y, rx, ry);
}
// The most the canvas magnifies at its size.
EMSCRIPTEN_KEEPALIVE void ee_limit_zoom(double most) {
    if (shown) shown->limit_zoom(most);
}
// The window's room beside the letterboxed screen, in logical px each side, which the magnified view uses.
EMSCRIPTEN_KEEPALIVE void ee_display_margins(double mx, double my) {
    if (shown) shown->display_margins(mx, my);
}
// On a phone the page opens magnified until its targets are a finger's size, at the middle of the screen's top: a
// menu's title and its columns of cards are centred, which the top-left would cut.
EMSCRIPTEN_KEEPALIVE void ee_open_zoom(double css_per_logical) {
    if (!shown) return;
    const double z = host::finger_zoom(css_per_logical), middle = engine::logical_width / 2;
    shown->set_zoom({z, middle - middle / z, 0});
}
// The magnification shown, "Z X Y".
EMSCRIPTEN_KEEPALIVE const char* ee_zoom() {
    auto& z = shown->zoom().view();
    place = std::to_string(z.z) + " " + std::to_string(z.x) + " " + std::to_string(z.y);
    return place.c_str();
}
// name: the host's name of the key (host/keys.h); mods: host::Mod bits. 1 when the key was used, so that the page
// keeps it from the browser.
EMSCRIPTEN_KEEPALIVE int ee_key(const char* name, int mods, int repeat) {
    auto k = host::key_named(name);
    return k && shown->key(*k, static_cast<unsigned>(mods), repeat != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ee_text(const char* utf8) { shown->text(utf8); }
// What became of a link offered with the identity id, once the browser knows: 0 not handed over, 1 on the clipboard,
// 2 shared, 3 the learner closed the share sheet.
EMSCRIPTEN_KEEPALIVE void ee_link_offered(int id, int outcome) {
    using engine::Offered;
    constexpr Offered outcomes[] = {Offered::failed, Offered::copied, Offered::shared, Offered::dismissed};
    if (shown) shown->link_offered(id, outcome >= 0 && outcome <= 3 ? outcomes[outcome] : Offered::failed);
}
EMSCRIPTEN_KEEPALIVE double ee_frames() { return static_cast<double>(shown->world().frame_count()); }
EMSCRIPTEN_KEEPALIVE const char* ee_screen() { return shown->world().screen().c_str(); }
// "X Y" on the display, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* ee_locate(const char* kind) {
    auto& w = shown->world();
    engine::Element* e = w.find(kind);
    auto& z = shown->zoom();
    return point(e != nullptr, e ? z.to_display_x(e->x - w.view().x) : 0, e ? z.to_display_y(e->y - w.view().y) : 0);
}
EMSCRIPTEN_KEEPALIVE const char* ee_panel_key(const char* label) {
    double x = 0, y = 0;
    const shell::Panel* p = shown->panel();
    bool found = p && p->key_centre(label, x, y);
    return point(found, x, y);
}
EMSCRIPTEN_KEEPALIVE int ee_modal_open() { return shown->modal_open() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void ee_cancel_modal() { shown->cancel_modal(); }
}
