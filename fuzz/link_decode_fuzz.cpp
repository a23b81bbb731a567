// The decoder of shared links: never crashes or hangs on any text; what it accepts stays in the tools' ranges and
// makes the same link again. The checksum would turn nearly every random text away at once, so half the inputs are
// sealed first (the right length and checksum around random content) to reach the content's parser.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/all_screens.h"
#include "circuit/descriptor.h"
#include "dividers/descriptor.h"
#include "logic/descriptor.h"
#include "logic/elements.h"
#include "share/link.h"
#include "stardelta/descriptor.h"

namespace {

const engine::Screens& program() {
    static const engine::Screens s = app::all_screens();
    return s;
}

bool finite_not_negative(double v) { return std::isfinite(v) && v >= 0; }

void check(const share::Decoded& d) {
    if (d.error != share::Error::none) return;
    const auto& c = d.content;
    if (auto* k = c.as<circuit::Content>()) {
        if (k->cells.size() > 36) std::abort();
        for (auto& cell : k->cells)
            if (cell.cell < 1 || cell.cell > 36 || !finite_not_negative(cell.value) || cell.value > 1e15) std::abort();
    } else if (auto* l = c.as<logic::Content>()) {
        if (l->parts.size() > 36) std::abort();
        for (auto& p : l->parts) {
            if (p.slot < 1 || p.slot > 36 || !(p.x >= 0 && p.x <= 1280) || !(p.y >= 256 && p.y <= 768)) std::abort();
            for (int w : {p.input1, p.input2, p.output1})
                if (w < 0 || w > 36 || w == p.slot) std::abort();
            // wires only into the inputs the part has
            auto pins = logic::kinds()[p.kind].pins;
            if ((pins == logic::Pins::source && p.input1) || (pins != logic::Pins::two && p.input2)) std::abort();
        }
    } else if (auto* v = c.as<dividers::Content>()) {
        if (!finite_not_negative(v->spgt_voltage)) std::abort();
        for (double r : v->spgt_widerstand)
            if (!finite_not_negative(r)) std::abort();
    } else if (auto* s = c.as<stardelta::Content>()) {
        // no further than one conversion of the prompts' values: 1e15 * 1e15 / 1e-15 and its reverse
        for (double r : {s->trans_ra, s->trans_rb, s->trans_rc, s->trans_rab, s->trans_rbc, s->trans_rac})
            if (!(r >= 3e-46 && r <= 1.0001e45)) std::abort();
    } else {
        std::abort(); // accepted, yet no tool's content
    }
    // what was accepted is said again in the same words
    auto again = share::decode(share::encode(c), program());
    if (again.error != share::Error::none || !(again.content == c)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check(share::decode(text, program()));
    if (size >= 2 && (data[0] & 1)) {
        static const char tools[] = {'c', 'l', 'v', 'i', 's'};
        share::Bits bits;
        for (std::size_t i = 2; i < size; ++i) bits.put(data[i], 8);
        check(share::decode(share::seal('1', tools[data[1] % 5], bits), program()));
    }
    return 0;
}
