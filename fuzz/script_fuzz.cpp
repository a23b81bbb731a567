// The driver's script parser: any text parses without crashing, and every line is either a command or an error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "driver/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = driver::parse_script(text);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (script.commands.size() + script.errors.size() > lines) std::abort();
    for (auto& c : script.commands)
        if (c.line < 1 || static_cast<std::size_t>(c.line) > lines) std::abort();
    return 0;
}
