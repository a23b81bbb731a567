// The driver's script parser: any text parses without crashing, every line is either a command or an error, and
// every command it accepts is within the bounds the runner relies on (finite points, bounded counts).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "driver/script.h"

namespace {

void check_point(const driver::Point& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) >= 1e9 || std::abs(p.y) >= 1e9) std::abort();
    if (p.ref && (p.kind.empty() || p.nth < 1)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = driver::parse_script(text);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (script.commands.size() + script.errors.size() > lines) std::abort();
    using T = driver::Command::Type;
    for (auto& c : script.commands) {
        if (c.line < 1 || static_cast<std::size_t>(c.line) > lines) std::abort();
        switch (c.type) {
        case T::press:
        case T::move:
        case T::click:
        case T::tap:
            check_point(c.p1);
            break;
        case T::drag:
            check_point(c.p1);
            check_point(c.p2);
            if (c.n < 1 || c.n > 100000) std::abort();
            break;
        case T::frames:
        case T::hold:
            if (c.n < 0 || c.n > 100000000) std::abort();
            break;
        case T::wheel:
            if (c.n != 1 && c.n != -1) std::abort();
            break;
        default:
            break;
        }
        if (c.text.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
