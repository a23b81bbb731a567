// The catalogue of pictures: NAME -> assets/pictures/NAME.svg, with the size read from the SVG's width and height,
// so collision areas are known without any graphics library.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

struct Size {
    double w = 0, h = 0;
};

class PictureCatalog {
public:
    explicit PictureCatalog(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Throws std::runtime_error naming the file when the picture is missing or has no size.
    Size size(const std::string& name);
    std::filesystem::path path(const std::string& name) const { return dir_ / (name + ".svg"); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::map<std::string, Size, std::less<>> sizes_;
};

// Reads width and height (in px) from an SVG document's root element; false when either is missing.
bool svg_size(const std::string& svg, Size& out);

} // namespace engine
