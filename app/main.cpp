// EE Toolbox: reads the command line, then opens the window on the main menu (or the screen asked for) and runs
// until it is closed, or draws that screen's first frame into a PNG.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "app/command_line.h"
#include "app/start_screen.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"
#include "host/host.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/offscreen.h"

namespace {

// Draws the first frame of the start screen without a display.
int screenshot(const engine::Screens& screens, engine::PictureCatalog& pictures, const app::Options& options) {
    // Set before the drawing starts, because SDL reads the hint when its video comes up. The
    // override priority also beats an SDL_VIDEODRIVER set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Takes the place the host has in main, as there is no window here to show a dialog in.
    engine::ScriptedDialogs dialogs;
    engine::World world(screens, pictures, dialogs);
    // The name was already checked by the parser, so false here means that a button on the way was
    // missing or did not lead on.
    if (!app::open_screen(world, options.screen)) {
        std::fprintf(stderr, "eetoolbox: cannot reach the screen %s\n", options.screen.c_str());
        return 1;
    }
    std::string error;
    bool ok = platform::sdl::render_to_png(world, options.screenshot, error);
    if (!ok) {
        std::fprintf(stderr, "eetoolbox: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // Built before the arguments are read, since the names --screen accepts come from it.
        engine::Screens screens = app::all_screens();
        auto command_line =
            app::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), app::start_screens(screens));
        // Help and version fill only out, errors only err, so one of the two calls writes nothing.
        if (command_line.exit_status >= 0) {
            std::fputs(command_line.out.c_str(), stdout);
            std::fputs(command_line.err.c_str(), stderr);
            return command_line.exit_status;
        }
        const app::Options& options = command_line.options;
        engine::PictureCatalog pictures(platform::sdl::picture_dir());
        // Branches off before the window is opened, so no display is needed; the software and
        // fullscreen options play no part on this path.
        if (!options.screenshot.empty()) return screenshot(screens, pictures, options);

        platform::sdl::WindowOptions window_options;
        window_options.software = options.software;
        window_options.fullscreen = options.fullscreen;
        std::string error;
        auto window = platform::sdl::Window::open(pictures, platform::sdl::font_dir(), window_options, error);
        if (!window) {
            std::fprintf(stderr, "eetoolbox: %s\n", error.c_str());
            return 1;
        }
        // The host is built on the window and the world on the host, so they are destroyed in the
        // reverse order. The host is given the world before open_screen runs its first frames.
        host::Host host(*window);
        engine::World world(screens, pictures, host);
        host.show(world);
        if (!app::open_screen(world, options.screen)) {
            std::fprintf(stderr, "eetoolbox: cannot reach the screen %s\n", options.screen.c_str());
            return 1;
        }
        // Runs until the window is closed; on false, error holds the text to print.
        if (!window->run(host, error)) {
            std::fprintf(stderr, "eetoolbox: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& ex) {
        // Also reached by exceptions from the screenshot path and from building the screens; they
        // end in status 1 like the other failures at run time.
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        return 1;
    }
    return 0;
}
