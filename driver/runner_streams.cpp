// The driver onto C++ streams, for the desktop program and the tests; the page writes to strings instead.
#include <ostream>

#include "driver/runner.h"

namespace driver {

namespace {

Output onto(std::ostream& s) {
    return Output([&s](std::string_view text) { s.write(text.data(), static_cast<std::streamsize>(text.size())); },
                  [&s] { s.flush(); });
}

} // namespace

Runner::Runner(std::ostream& out, std::ostream& err, engine::Screens screens, ShotFn shot)
    : Runner(own_out_, own_err_, std::move(screens), std::move(shot)) {
    own_out_ = onto(out);
    own_err_ = onto(err);
}

} // namespace driver
