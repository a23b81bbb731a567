// eetoolbox-driver: reads a script from standard input, runs it on the real engine headless, prints the state.
#include <iostream>
#include <iterator>
#include <string>

#include "app/all_screens.h"
#include "driver/runner.h"
#include "platform/sdl/offscreen.h"

int main() {
    std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    driver::Runner runner(std::cout, std::cerr, app::all_screens(),
                          [](engine::World& w, const std::string& file, std::string& error) {
                              return platform::sdl::render_to_png(w, file, error);
                          });
    return runner.run(script);
}
