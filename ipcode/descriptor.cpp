#include "ipcode/descriptor.h"

#include "ipcode/practice.h"

namespace ipcode {

const engine::Tool& descriptor() {
    static const engine::Tool t = [] {
        engine::Tool t;
        t.name = "IP code";
        t.screens = {{"iprotection", std::nullopt, &practice_screen()}};
        t.entry = "menu_ip";
        return t;
    }();
    return t;
}

} // namespace ipcode
