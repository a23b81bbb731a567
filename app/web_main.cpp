// EE Toolbox in a browser tab: the World on the program's screens, shown through the host on the browser backend
// for the tab's life; and for the page's tests and benchmark page, driver scripts and filled screens on worlds of
// their own, shown by the same page.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/all_screens.h"
#include "app/start_screen.h"
#include "driver/runner.h"
#include "driver/scenes.h"
#include "history/history.h"
#include "host/host.h"
#include "platform/web/page.h"
#include "shell/describe.h"

namespace {

struct Program {
    engine::Screens screens = app::all_screens();
    engine::PictureCatalog pictures{"/pictures"};
    platform::web::Page page;
    host::Host host{page};
    std::unique_ptr<engine::World> live;
    std::unique_ptr<driver::Runner> scripted; // the world of the last script, shown until the next one
    std::string script_out, script_err;
};
std::unique_ptr<Program> program;

// Runs driver commands on a fresh world and shows it; returns what the driver prints.
const std::string& run_script(const std::string& text) {
    auto& p = *program;
    driver::Output out, err;
    p.host.close_panels();
    auto runner = std::make_unique<driver::Runner>(out, err, p.screens);
    runner->run(text);
    p.host.show(runner->world());
    p.host.set_zoom(runner->zoom());
    p.scripted = std::move(runner);
    p.host.present();
    p.script_out = out.str();
    p.script_err = err.str();
    return p.script_out;
}

} // namespace

extern "C" {

// Opens on the main menu, or on the screen of that name the way a learner reaches it.
EMSCRIPTEN_KEEPALIVE void ee_start(const char* screen) {
    try {
        program = std::make_unique<Program>();
        auto& p = *program;
        p.live = std::make_unique<engine::World>(p.screens, p.pictures, p.host);
        p.host.show(*p.live);
        p.live->goto_screen("menu");
        p.live->frame();
        std::string start = screen;
        if (!start.empty() && start != "menu" && !app::open_screen(*p.live, start)) p.live->goto_screen("menu");
        history::connect(p.host); // Ctrl+V stays with the browser, which hands its text to ee_paste
        platform::web::attach(&p.host);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        platform::web::attach(nullptr);
    }
}

// A shared link from the page's fragment, opened at the start of the next frame; ee_paste: the same for a paste,
// on the menus and the tool screens only.
EMSCRIPTEN_KEEPALIVE void ee_open(const char* text) {
    if (program) history::open_later(program->host.world(), text);
}
EMSCRIPTEN_KEEPALIVE void ee_paste(const char* text) {
    if (program) history::paste_link(program->host.world(), text);
}

// The text stays valid until the next script.
EMSCRIPTEN_KEEPALIVE const char* ee_script(const char* text) { return run_script(text).c_str(); }
// What the driver would have written to its error stream for the last script.
EMSCRIPTEN_KEEPALIVE const char* ee_script_errors() { return program->script_err.c_str(); }

// The screen in words for the page's screen-reader mirror (shell/describe.h), with the open panel as "dialog": its
// caption, its answer and whether it is a message; JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ee_describe() {
    static std::string out;
    auto& h = program->host;
    out = shell::to_json(shell::describe(h.world()));
    out.pop_back(); // the closing brace: the panel goes in too
    out += ",\"dialog\":";
    if (const shell::Panel* p = h.panel()) {
        out += "{\"caption\":";
        shell::json_string(out, p->caption());
        out += ",\"answer\":";
        shell::json_string(out, p->answer());
        out += p->is_message() ? ",\"message\":true}" : ",\"message\":false}";
    } else {
        out += "null";
    }
    out += '}';
    return out.c_str();
}

// What changed since the last call, for the mirror's live region: {"en":...,"de":...,"pending":...}, valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* ee_narrate() {
    static std::string out;
    out.clear();
    auto& w = program->host.world();
    shell::append_json(out, shell::narrate(w));
    out.pop_back();
    out += shell::narration_pending(w) ? ",\"pending\":true}" : ",\"pending\":false}";
    return out.c_str();
}

// For the benchmark page: a fresh world on a filled screen ("logic", "circuit") or any screen by name.
EMSCRIPTEN_KEEPALIVE void ee_bench_scene(const char* name) {
    run_script("");
    auto& w = program->host.world();
    std::string n = name;
    if (n == "logic")
        driver::fill_logic(w);
    else if (n == "circuit")
        driver::fill_circuit(w);
    else {
        w.goto_screen(n);
        w.frame();
    }
    program->host.present();
}
// The time in ms of n frames of the shown world: what 0 runs the frames, 1 hands the drawing to the canvas.
EMSCRIPTEN_KEEPALIVE double ee_bench(int what, int n) {
    double start = emscripten_get_now();
    for (int i = 0; i < n; ++i) {
        if (what == 0)
            program->host.world().frame();
        else
            program->host.present();
    }
    return emscripten_get_now() - start;
}
}
