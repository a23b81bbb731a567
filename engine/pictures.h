// The catalogue of pictures: NAME -> assets/pictures/NAME.svg, with the size read from the SVG's width and height,
// so collision areas are known without any graphics library.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct Size {
    double w = 0, h = 0;
};

// A picture that is missing or cannot be read is broken: it is reported once and drawn as a placeholder (an outlined
// box with its name), so one bad file costs the learner one picture, not the program and the work in it.
class PictureCatalog {
public:
    // Where reports go; the default writes one line on standard error.
    using Reporter = std::function<void(const std::string& message)>;

    explicit PictureCatalog(std::filesystem::path dir);

    // The picture's size from its width and height; a broken picture is reported and takes placeholder_size.
    Size size(const std::string& name);
    std::filesystem::path path(const std::string& name) const { return dir_ / (name + ".svg"); }
    const std::filesystem::path& dir() const { return dir_; }

    // The size of a picture whose own is unknown: the press square, so its element can still be pressed.
    static constexpr Size placeholder_size{128, 128};
    // Marks the picture broken, reporting why the first time only.
    void report_broken(const std::string& name, const std::string& why);
    bool broken(const std::string& name) const { return broken_.count(name) > 0; }
    // Every report so far, in order.
    const std::vector<std::string>& reports() const { return reports_; }
    void set_reporter(Reporter r) { reporter_ = std::move(r); }

private:
    std::filesystem::path dir_;
    std::map<std::string, Size, std::less<>> sizes_;
    std::set<std::string, std::less<>> broken_;
    std::vector<std::string> reports_;
    Reporter reporter_;
};

// What came of reading a file whole.
enum class FileRead { ok, missing, unreadable, not_a_file, too_large };
// The bytes of a regular file of at most max_bytes. Anything else (a FIFO, a device, a folder) is refused without
// being read, so that no open blocks and no read goes on without end; why says what the system said.
FileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                           std::string& why);
// One line on a file that could not be read, naming it: "missing picture FILE", "unreadable font FILE: why", ...
std::string file_problem(FileRead r, const std::string& what, const std::filesystem::path& file,
                         const std::string& why);
// Far above the largest picture or font there is.
constexpr std::size_t max_asset_bytes = 64u << 20;

// Reads width and height (in px) from an SVG document's root element; false when either is missing.
bool svg_size(const std::string& svg, Size& out);

} // namespace engine
