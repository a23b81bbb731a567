// The value prompt's reader: never crashes or hangs, and every answer it stores is finite and in range. The first
// eight bytes, read as a double, also check that the default text of every value reads back as that value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/number_text.h"
#include "shell/units.h"
#include "shell/value_prompt.h"

namespace {

void check_answer(std::string_view text) {
    auto v = shell::read_number(text);
    if (!v) return;
    if (!std::isfinite(*v)) std::abort();
    for (auto floor : {shell::Floor::zero, shell::Floor::one}) {
        double c = shell::clamp_answer(*v, floor);
        if (!std::isfinite(c) || c < 0 || c > shell::value_max) std::abort();
        if (c != 0 && c < shell::value_min) std::abort();
        if (floor == shell::Floor::one && c < shell::value_min) std::abort();
    }
}

// A prompt opens with the default text of the current value; confirming it unchanged must give that value back,
// up to the two decimals the text keeps.
void check_default_text(double d) {
    if (!std::isfinite(d)) return;
    auto text = engine::default_number_text(d);
    auto v = shell::read_number(text);
    if (!v || !std::isfinite(*v)) std::abort();
    if (std::abs(*v - d) > 0.0051 + 1e-15 * std::abs(d)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_answer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        check_default_text(d);
    }
    return 0;
}
