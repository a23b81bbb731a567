// The test world of the suites: the program's screens plus the empty screen `blank`, for tests that place their own
// elements.
#pragma once

#include <string>

#include "app/all_screens.h"
#include "support/test_world.h"

namespace test {

class Harness : public support::TestWorld {
public:
    explicit Harness(const std::string& start = "menu") : support::TestWorld(start, with_blank(app::all_screens())) {}

    static engine::Screens with_blank(engine::Screens s) {
        s.add({"blank", {}});
        return s;
    }
};

} // namespace test
