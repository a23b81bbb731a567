// The value prompt's reader: never crashes or hangs, and every answer it stores is finite and in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/units.h"
#include "shell/value_prompt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto v = shell::read_number(text);
    if (!v) return 0;
    if (std::isnan(*v)) std::abort();
    for (auto floor : {shell::Floor::zero, shell::Floor::one}) {
        double c = shell::clamp_answer(*v, floor);
        if (!std::isfinite(c) || c > shell::value_max) std::abort();
        if (c != 0 && c < shell::value_min) std::abort();
        if (floor == shell::Floor::one && c < shell::value_min) std::abort();
    }
    return 0;
}
