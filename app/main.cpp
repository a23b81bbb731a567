// EE Toolbox: opens the window on the main menu and runs until it is closed.
#include <SDL.h>

#include <cstdio>
#include <exception>

#include "app/all_screens.h"
#include "engine/world.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/backend.h"

int main(int, char**) {
    try {
        engine::Screens screens = app::all_screens();
        engine::PictureCatalog pictures(platform::sdl::picture_dir());
        std::string error;
        auto window = platform::sdl::Window::open(pictures, platform::sdl::font_dir(), error);
        if (!window) {
            std::fprintf(stderr, "eetoolbox: %s\n", error.c_str());
            return 1;
        }
        engine::World world(screens, pictures, *window);
        world.goto_screen("menu");
        world.frame();
        window->run(world);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "eetoolbox: %s\n", ex.what());
        return 1;
    }
    return 0;
}
