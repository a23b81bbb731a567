/*
 * Builds the engine's description of the IP code tool on the first call and returns that same
 * object afterwards: its screen with the practice tasks, its menu entry, and the stepper buttons'
 * names, English before the slash, German after.
 */
#include "ipcode/descriptor.h"

#include "ipcode/practice.h"

namespace ipcode {

const engine::Tool& descriptor() {
    static const engine::Tool t = [] {
        engine::Tool t;
        t.name = "IP code";
        t.screens = {{"iprotection", std::nullopt, &practice_screen()}};
        t.entry = "menu_ip";
        t.mirror.elements = {{"changeip1", "First digit up/Erste Ziffer höher"},
                             {"changeip2", "First digit down/Erste Ziffer niedriger"},
                             {"changeip3", "Second digit up/Zweite Ziffer höher"},
                             {"changeip4", "Second digit down/Zweite Ziffer niedriger"}};
        t.mirror.screens = {{"iprotection", "IP codes/IP-Schutzarten", ""}};
        return t;
    }();
    return t;
}

} // namespace ipcode
