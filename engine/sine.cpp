#include "engine/sine.h"

#include <cmath>
#include <unordered_map>

namespace engine {

double sine(double x) {
    // The long double sine is slow where long double is done in software (WebAssembly); a curve asks for the
    // same abscissas every frame.
    if (x == 0 || std::isnan(x)) return x; // sin(-0) is -0; the table would not tell it from 0
    static std::unordered_map<double, double> known;
    if (auto it = known.find(x); it != known.end()) return it->second;
    if (known.size() > 8192) known.clear();
    double s = static_cast<double>(std::sin(static_cast<long double>(x)));
    known.emplace(x, s);
    return s;
}

} // namespace engine
