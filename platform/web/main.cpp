// The entry points the page's JavaScript calls: one Page for the tab's life.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/web/page.h"

namespace {
std::unique_ptr<platform::web::Page> page;
std::string script_out, place, described;
bool stopped = false;

const char* point(bool found, double x, double y) {
    place = found ? std::to_string(x) + " " + std::to_string(y) : "";
    return place.c_str();
}
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ee_start(const char* screen) {
    try {
        page = std::make_unique<platform::web::Page>(screen);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        stopped = true;
    }
}
// A frame that fails (a picture missing from the site) says what failed on the console and stops the page, as the
// desktop program stops.
EMSCRIPTEN_KEEPALIVE void ee_tick(double now) {
    if (stopped || !page) return;
    try {
        page->tick(now);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        stopped = true;
    }
}
EMSCRIPTEN_KEEPALIVE void ee_redraw() { page->redraw(); }
EMSCRIPTEN_KEEPALIVE void ee_pointer_down(double x, double y, double rx, double ry) {
    page->pointer_down(x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_pointer_move(double x, double y, double rx, double ry) {
    page->pointer_move(x, y, rx, ry);
}
EMSCRIPTEN_KEEPALIVE void ee_pointer_up(double x, double y, double rx, double ry) { page->pointer_up(x, y, rx, ry); }
EMSCRIPTEN_KEEPALIVE void ee_wheel(int steps) { page->wheel(steps); }
EMSCRIPTEN_KEEPALIVE int ee_key(int code, int repeat) {
    return page->key(static_cast<platform::web::KeyCode>(code), repeat != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ee_text(const char* utf8) { page->text(utf8); }
EMSCRIPTEN_KEEPALIVE double ee_frames() { return page->frames_run(); }
EMSCRIPTEN_KEEPALIVE const char* ee_screen() { return page->screen().c_str(); }
// "X Y" on the display, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* ee_locate(const char* kind) {
    double x = 0, y = 0;
    bool found = page->locate(kind, x, y);
    return point(found, x, y);
}
EMSCRIPTEN_KEEPALIVE const char* ee_panel_key(const char* label) {
    double x = 0, y = 0;
    bool found = page->panel_key(label, x, y);
    return point(found, x, y);
}
EMSCRIPTEN_KEEPALIVE void ee_bench_scene(const char* name) { page->bench_scene(name); }
EMSCRIPTEN_KEEPALIVE double ee_bench(int what, int n) { return page->bench(what, n); }
EMSCRIPTEN_KEEPALIVE int ee_modal_open() { return page->modal_open() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void ee_cancel_modal() { page->cancel_modal(); }
// The text stays valid until the next script.
EMSCRIPTEN_KEEPALIVE const char* ee_script(const char* text) {
    script_out = page->script(text);
    return script_out.c_str();
}
// The screen in words, for the page's screen-reader mirror; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ee_describe() {
    described = page->describe();
    return described.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* ee_script_errors() { return page->script_errors().c_str(); }
}
