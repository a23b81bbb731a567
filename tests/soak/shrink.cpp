// Delta debugging over the lines of a failing script.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "soak/soak.h"

namespace soak {

// Expects lines that already fail. A change is kept only when fails() confirms it, so the result
// still fails, in the original order. When the time runs out, the shortest script so far is
// returned.
std::vector<std::string> shrink(std::vector<std::string> lines,
                                const std::function<bool(const std::vector<std::string>&)>& fails, double seconds) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    auto time_left = [&] { return clock::now() < deadline; };

    // ddmin over the complements: drop one of n chunks while the failure stays
    std::size_t n = 2;
    while (lines.size() >= 2 && time_left()) {
        // Rounds up: 10 lines in 4 chunks give chunks of 3, 3, 3 and 1.
        std::size_t chunk = (lines.size() + n - 1) / n;
        bool reduced = false;
        for (std::size_t start = 0; start < lines.size() && time_left(); start += chunk) {
            std::vector<std::string> candidate(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
            std::size_t end = std::min(lines.size(), start + chunk);
            candidate.insert(candidate.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
            if (!candidate.empty() && fails(candidate)) {
                lines = std::move(candidate);
                // One chunk is gone, so one fewer keeps the chunk size about the same.
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
                break;
            }
        }
        if (reduced) continue;
        // Here chunks were single lines and none could go.
        if (n >= lines.size()) break;
        n = std::min(lines.size(), n * 2);
    }

    // shorter waits: halve every frame count while the failure stays
    for (auto& l : lines) {
        if (!time_left()) break;
        if (l.rfind("frames ", 0) != 0) continue;
        // Skips the seven characters of "frames ".
        long long f = std::atoll(l.c_str() + 7);
        // Tries 100, 50, 25, 12 and so on, and restores the last failing count once the failure
        // vanishes.
        while (f > 1 && time_left()) {
            std::string old = l;
            l = "frames " + std::to_string(f / 2);
            if (!fails(lines)) {
                l = old;
                break;
            }
            f /= 2;
        }
    }
    return lines;
}

} // namespace soak
