// Opening the maker's page: the opener's verdict decides whether the menu says that no browser could be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/sdl/backend.h"

namespace fs = std::filesystem;

namespace {

// A folder holding a stub xdg-open with the given body, put alone on PATH for the test's lifetime.
class StubOpener {
public:
    explicit StubOpener(const std::string& body) {
        dir_ = fs::path(EE_BUILD_DIR) / ("browser_test_" + std::to_string(getpid()) + "_" + std::to_string(++n_));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (!body.empty()) {
            std::ofstream(dir_ / "xdg-open") << "#!/bin/sh\n" << body << "\n";
            fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
        }
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", dir_.c_str(), 1);
    }
    ~StubOpener() {
        setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }
    std::string log() const {
        std::ifstream f(dir_ / "log");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    static inline int n_ = 0;
    fs::path dir_;
    std::string old_path_;
};

TEST(Browser, TheOpenersVerdictCounts) {
    const std::string url = "https://example.org/page";
    {
        StubOpener none("");
        EXPECT_FALSE(platform::sdl::open_in_browser(url, 500));
    }
    {
        StubOpener works("echo \"$1\" > \"${0%/*}/log\"");
        EXPECT_TRUE(platform::sdl::open_in_browser(url, 2000));
        EXPECT_EQ(works.log(), url + "\n");
    }
    {
        StubOpener fails("exit 3"); // xdg-open's status when no tool can open the address
        EXPECT_FALSE(platform::sdl::open_in_browser(url, 2000));
    }
    {
        // A browser started in the foreground keeps the opener running: that is a success, not a hang.
        StubOpener runs_on("exec /bin/sleep 2 >/dev/null 2>&1");
        EXPECT_TRUE(platform::sdl::open_in_browser(url, 100));
    }
}

} // namespace
