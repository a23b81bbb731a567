// A sine with the same last bit on every C library.
#pragma once

namespace engine {

// sin(x) rounded from a long double sine. The double sin of glibc and of musl (the browser build's library) each
// miss the nearest double by one unit now and then, and not for the same x, which would move drawn points apart.
double sine(double x);

} // namespace engine
