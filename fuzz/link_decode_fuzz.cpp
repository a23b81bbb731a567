// The decoder of shared links: never crashes or hangs on any text; what it accepts stays in the tools' ranges and
// makes the same link again. The checksum would turn nearly every random text away at once, so half the inputs are
// sealed first (the right length and checksum around random content) to reach the content's parser.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "share/link.h"

namespace {

void check(const share::Decoded& d) {
    if (d.error != share::Error::none) return;
    const auto& c = d.content;
    if (c.cells.size() > 36 || c.parts.size() > 36) std::abort();
    for (auto& cell : c.cells)
        if (cell.cell < 1 || cell.cell > 36 || !std::isfinite(cell.value) || cell.value < 0 || cell.value > 1e15)
            std::abort();
    for (auto& p : c.parts) {
        if (p.slot < 1 || p.slot > 36 || !std::isfinite(p.x) || !std::isfinite(p.y) || p.y < 256) std::abort();
        for (int w : {p.input1, p.input2, p.output1})
            if (w < 0 || w > 36 || w == p.slot) std::abort();
    }
    for (double v : {c.spgt_voltage, c.trans_ra, c.trans_rb, c.trans_rc, c.trans_rab, c.trans_rbc, c.trans_rac})
        if (!std::isfinite(v) || v < 0) std::abort();
    // what was accepted is said again in the same words
    auto again = share::decode(share::encode(c));
    if (again.error != share::Error::none || !(again.content == c)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check(share::decode(text));
    if (size >= 2 && (data[0] & 1)) {
        static const char tools[] = {'c', 'l', 'v', 'i', 's'};
        share::Bits bits;
        for (std::size_t i = 2; i < size; ++i) bits.put(data[i], 8);
        check(share::decode(share::seal('1', tools[data[1] % 5], bits)));
    }
    return 0;
}
