#include "engine/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

PictureCatalog::PictureCatalog(std::filesystem::path dir)
    : dir_(std::move(dir)),
      reporter_([](const std::string& m) { std::fprintf(stderr, "eetoolbox: %s\n", m.c_str()); }) {}

Size PictureCatalog::size(const std::string& name) {
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    std::filesystem::path file = path(name);
    std::ifstream in(file, std::ios::binary);
    Size s;
    if (!in) {
        report_broken(name, "missing picture " + file.string());
        s = placeholder_size;
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        if (!svg_size(text.str(), s)) {
            report_broken(name, "picture without width and height: " + file.string());
            s = placeholder_size;
        } else if (text.str().find("</svg>") == std::string::npos) {
            // The rasteriser draws what it could parse of a cut-off file; half a picture would pass unnoticed.
            report_broken(name, "truncated picture: " + file.string());
        }
    }
    sizes_.emplace(name, s);
    return s;
}

void PictureCatalog::report_broken(const std::string& name, const std::string& why) {
    if (!broken_.insert(name).second) return;
    std::string message = why + " (drawn as a placeholder)";
    reports_.push_back(message);
    if (reporter_) reporter_(message);
}

} // namespace engine
