// stringToNum keeps digits and the first point: never crashes, never negative.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double v = shell::stringToNum(std::string_view(reinterpret_cast<const char*>(data), size));
    if (std::isnan(v) || v < 0) std::abort();
    return 0;
}
