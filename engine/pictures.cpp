#include "engine/pictures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

bool attribute(const std::string& tag, const std::string& name, double& out) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        bool starts = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t');
        std::size_t eq = pos + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            std::size_t q = tag.find_first_of("\"'", eq);
            if (q == std::string::npos) return false;
            const char* begin = tag.c_str() + q + 1;
            char* end = nullptr;
            out = std::strtod(begin, &end);
            return end != begin && out > 0;
        }
        pos += name.size();
    }
    return false;
}

} // namespace

bool svg_size(const std::string& svg, Size& out) {
    std::size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    std::size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start, end - start);
    return attribute(tag, "width", out.w) && attribute(tag, "height", out.h);
}

Size PictureCatalog::size(const std::string& name) {
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    std::filesystem::path file = path(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("missing picture: " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    Size s;
    if (!svg_size(text.str(), s)) throw std::runtime_error("picture without width and height: " + file.string());
    sizes_.emplace(name, s);
    return s;
}

} // namespace engine
