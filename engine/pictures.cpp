/*
 * Finds the size of SVG pictures by name and caches it. PictureCatalog::size reads the file
 * through read_regular_file and takes width and height from the svg tag through svg_size. When
 * either step fails, the caller still gets a usable size, the placeholder's, and the reason goes
 * through report_broken to reports_ and the reporter.
 */
#include "engine/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool attribute(const std::string& tag, const std::string& name, double& out) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // The name must follow white space, so that width is not taken from stroke-width; after
        // such a match the search goes on behind it.
        bool starts = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t');
        std::size_t eq = pos + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            std::size_t q = tag.find_first_of("\"'", eq);
            if (q == std::string::npos) return false;
            const char* begin = tag.c_str() + q + 1;
            char* end = nullptr;
            out = std::strtod(begin, &end);
            // strtod stops at the first character that is no part of a number, so "120px" gives
            // 120. Text without a leading number, zero and negative values fail.
            return end != begin && out > 0;
        }
        pos += name.size();
    }
    return false;
}

} // namespace

FileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                           std::string& why) {
    out.clear();
    why.clear();
    // Not blocking: opening a FIFO would wait for a writer for ever. A regular file ignores the flag.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    }
    FileRead result = FileRead::ok;
    struct stat st;
    // Asked of the open descriptor, not the path, so the answer is about the very file read below
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        result = FileRead::unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
        result = FileRead::not_a_file;
    } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        result = FileRead::too_large;
    } else {
        // The size said is not trusted: a file may grow while it is read.
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal came before any byte was read, so the same read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                result = FileRead::unreadable;
                break;
            }
            if (n == 0) break;
            // Checked before appending, so out never grows past max_bytes; a file of exactly
            // max_bytes still passes.
            if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
                result = FileRead::too_large;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (result == FileRead::too_large) why = "larger than " + std::to_string(max_bytes >> 20) + " MB";
    // Bytes read before a failure are dropped: out holds the whole file or nothing.
    if (result != FileRead::ok) out.clear();
    return result;
}

std::string file_problem(FileRead r, const std::string& what, const std::filesystem::path& file,
                         const std::string& why) {
    switch (r) {
    case FileRead::ok:
        break;
    case FileRead::missing:
        return "missing " + what + " " + file.string();
    case FileRead::unreadable:
        return "unreadable " + what + " " + file.string() + ": " + why;
    case FileRead::not_a_file:
    case FileRead::too_large:
        // Here why is part of the sentence, as in "picture not read, a folder: " and then the
        // path.
        return what + " not read, " + why + ": " + file.string();
    }
    return {};
}

bool svg_size(const std::string& svg, Size& out) {
    std::size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    std::size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start, end - start);
    // out.w may already be set when the height fails, so a caller must replace out on false, as
    // PictureCatalog::size does.
    return attribute(tag, "width", out.w) && attribute(tag, "height", out.h);
}

PictureCatalog::PictureCatalog(std::filesystem::path dir)
    : dir_(std::move(dir)),
      reporter_([](const std::string& m) { std::fprintf(stderr, "eetoolbox: %s\n", m.c_str()); }) {}

Size PictureCatalog::size(const std::string& name) {
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    std::filesystem::path file = path(name);
    std::string text, why;
    Size s;
    if (FileRead r = read_regular_file(file, max_asset_bytes, text, why); r != FileRead::ok) {
        report_broken(name, file_problem(r, "picture", file, why));
        s = placeholder_size;
    } else {
        if (!svg_size(text, s)) {
            report_broken(name, "picture without width and height: " + file.string());
            s = placeholder_size;
        } else if (text.find("</svg>") == std::string::npos) {
            // The rasteriser draws what it could parse of a cut-off file; half a picture would pass unnoticed.
            report_broken(name, "truncated picture: " + file.string());
        }
    }
    // Failures are cached too, so a bad file is not read again on the next call. A truncated
    // picture keeps the size its tag gave.
    sizes_.emplace(name, s);
    return s;
}

void PictureCatalog::report_broken(const std::string& name, const std::string& why) {
    // insert tells whether the name is new; only the first problem of a picture is recorded and
    // passed on.
    if (!broken_.insert(name).second) return;
    std::string message = why + " (drawn as a placeholder)";
    reports_.push_back(message);
    if (reporter_) reporter_(message);
}

} // namespace engine
