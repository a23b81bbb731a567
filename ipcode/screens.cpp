#include "ipcode/screens.h"

#include "engine/world.h"
#include "ipcode/descriptor.h"
#include "ipcode/steppers.h"
#include "shell/buttons.h"

namespace ipcode {

namespace {

// The two characters stand side by side, each with its up button above and its down button below;
// "IP" is drawn 200 to the left of the first.
constexpr double first_x = 640, second_x = 800, up_y = 150, down_y = 320;

void layout(engine::World& w) {
    w.create<shell::Heading>(640, 20, "IP code: degrees of protection");
    w.create<shell::Heading>(640, 64, "IEC 60529", engine::Font::label);
    w.create<shell::Decoration>(620, 239, "ipplate", "ipplate_sprite");
    w.create<shell::Decoration>(44, 418, "iconsolids", "iconsolids_sprite");
    w.create<shell::Decoration>(44, 518, "iconwater", "iconwater_sprite");
    w.create<Stepper>(first_x, up_y, changeip1);
    w.create<Stepper>(first_x, down_y, changeip2);
    w.create<Stepper>(second_x, up_y, changeip3);
    w.create<Stepper>(second_x, down_y, changeip4);
    w.create<Legend>(1100, 262,
                     std::vector<std::string>{"Reading an IP code", "First digit: solid objects",
                                              "and dust (X, 0 to 6)", "Second digit: water", "(X, 0 to 9)",
                                              "X: no protection is", "required or stated"});
    w.create<shell::NavButton>(shell::return_x, shell::return_y, shell::returnother_row());
}

} // namespace

void register_screens(engine::Screens& screens) {
    screens.add({"iprotection", layout});
    screens.add_tool(descriptor());
}

} // namespace ipcode
