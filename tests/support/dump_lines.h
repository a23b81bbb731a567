// The driver's dump as the tests that compare whole lines read it: a text line's drawn box (" box=L,T,W,H" after the
// quoted text) left off, so that a line is what the text and its place are.
#pragma once

#include <string>

namespace support {

inline std::string without_boxes(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        auto nl = out.find('\n', start);
        std::string line = out.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (line.rfind("text ", 0) == 0)
            if (auto box = line.rfind("\" box="); box != std::string::npos) line.erase(box + 1);
        kept += line;
        if (nl == std::string::npos) break;
        kept += '\n';
        start = nl + 1;
    }
    return kept;
}

} // namespace support
