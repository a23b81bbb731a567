// Driver scripts from the fuzzer, run on the real screens with the soak's checks after every frame: no crash, no
// sanitizer report and no broken invariant, whatever a learner's pointer, keys and prompt answers do. Lines that
// parse to something else than pointer, key, wait and answer commands are skipped, and so are points off the
// screen, which the backend never reports; a run is bounded to a few thousand frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/script.h"
#include "engine/house.h"
#include "soak/soak.h"

namespace {

constexpr long long max_frames = 3000;

bool on_screen(const driver::Point& p) {
    constexpr double w = engine::logical_width, h = engine::logical_height;
    if (p.ref) return p.x > -w && p.x < w && p.y > -h && p.y < h;
    return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
}

// The frames the line runs, or -1 when the soak does not run it.
long long frames_of(const std::string& line) {
    auto script = driver::parse_script(line);
    if (!script.errors.empty() || script.commands.size() != 1) return -1;
    auto& c = script.commands.front();
    using T = driver::Command::Type;
    switch (c.type) {
    case T::press:
    case T::move:
    case T::click:
        return on_screen(c.p1) ? 1 : -1;
    case T::release:
    case T::wheel:
    case T::key_back:
    case T::key_focus:
        return 1;
    case T::frames:
    case T::hold:
        return c.n;
    case T::answer:
    case T::cancel:
        return 0;
    default:
        return -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    soak::CheckedRunner runner;
    long long frames = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string line(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        long long f = frames_of(line);
        if (f < 0) continue;
        frames += f;
        if (frames > max_frames) break;
        if (runner.run(line)) continue;
        auto& failure = *runner.failure();
        // a second press while the pointer is down, or a reference to an element the screen lacks, is the
        // script's mistake, not the program's
        if (failure.check == "unrealistic") break;
        if (failure.check == "driver" && failure.message.find("no element") != std::string::npos) break;
        std::fprintf(stderr, "%s: %s (frame %lld) after '%s'\n", failure.check.c_str(), failure.message.c_str(),
                     failure.frame, line.c_str());
        std::abort();
    }
    return 0;
}
