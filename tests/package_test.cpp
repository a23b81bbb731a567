// The Debian package: built with debhelper from the install layout, clean for lintian, holding the program with
// its pictures, desktop entry, metadata, icons and man page, and the program in it runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs cmd through the shell; its exit status, and what it printed in out.
int run(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int raw = pclose(p);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool have(const char* tool) {
    std::string out;
    return run(std::string("command -v ") + tool, out) == 0;
}

// The package is built in a folder of its own under the system's temporary folder, named after this process, so
// that nothing of it stands where the build tree's binaries are linked. It goes away however the test ends: on
// return, on a failed assertion, on Ctrl+C or a timeout's SIGTERM; a folder left by a killed run (SIGKILL) is
// taken away by the next run once its process is gone.
constexpr const char* work_prefix = "eetoolbox-package-test-";
char work_dir[4096];

void remove_work_dir() {
    if (!work_dir[0]) return;
    std::error_code ec;
    fs::remove_all(work_dir, ec);
    work_dir[0] = 0;
}

extern "C" void on_stop_signal(int sig) {
    remove_work_dir();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void remove_left_overs(const fs::path& tmp) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(tmp, ec)) {
        auto name = e.path().filename().string();
        if (name.rfind(work_prefix, 0) != 0) continue;
        auto pid = static_cast<pid_t>(std::atol(name.c_str() + std::string(work_prefix).size()));
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
}

struct WorkDir {
    fs::path path;
    WorkDir() {
        auto tmp = fs::temp_directory_path();
        remove_left_overs(tmp);
        auto pattern = (tmp / (work_prefix + std::to_string(getpid()) + "-XXXXXX")).string();
        if (pattern.size() >= sizeof work_dir || !mkdtemp(pattern.data())) return;
        path = pattern;
        pattern.copy(work_dir, pattern.size());
        work_dir[pattern.size()] = 0;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_stop_signal);
    }
    ~WorkDir() {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
        remove_work_dir();
    }
};

TEST(Package, DebianPackageIsLintianCleanAndItsProgramRuns) {
#ifdef EE_SANITIZE_BUILD
    GTEST_SKIP() << "the package is built and checked by the plain build's tests";
#endif
    if (!have("dpkg-buildpackage") || !have("dh")) GTEST_SKIP() << "debhelper is not installed";
    ASSERT_TRUE(have("lintian")) << "the test command installs lintian with debhelper";
    WorkDir work;
    ASSERT_FALSE(work.path.empty()) << "no temporary folder could be made";
    auto out = work.path;
    std::string log;
    // make-deb runs lintian and fails on any error or warning; its last line is the package.
    int status = run("JOBS=4 sh " + std::string(EE_SOURCE_DIR) + "/tools/make-deb.sh " + out.string(), log);
    ASSERT_EQ(status, 0) << log;
    std::string deb = log.substr(log.find_last_of('\n', log.size() - 2) + 1);
    deb.erase(deb.find_last_not_of('\n') + 1);
    EXPECT_EQ(fs::path(deb).filename().string().rfind(std::string("eetoolbox_") + EE_VERSION + "_", 0), 0u) << deb;

    std::string listing;
    ASSERT_EQ(run("dpkg-deb -c " + deb, listing), 0) << listing;
    for (const char* f : {"./usr/bin/eetoolbox", "./usr/share/eetoolbox/pictures/return_sprite.svg",
                          "./usr/share/applications/org.eetoolbox.eetoolbox.desktop",
                          "./usr/share/metainfo/org.eetoolbox.eetoolbox.metainfo.xml",
                          "./usr/share/icons/hicolor/scalable/apps/org.eetoolbox.eetoolbox.svg",
                          "./usr/share/icons/hicolor/256x256/apps/org.eetoolbox.eetoolbox.png",
                          "./usr/share/man/man1/eetoolbox.1.gz", "./usr/share/doc/eetoolbox/copyright"})
        EXPECT_NE(listing.find(std::string(f) + "\n"), std::string::npos) << f;
    // Debian's fonts are used, not a second copy of them.
    EXPECT_EQ(listing.find(".ttf"), std::string::npos);
    std::string fields;
    ASSERT_EQ(run("dpkg-deb -f " + deb + " Depends", fields), 0);
    EXPECT_NE(fields.find("fonts-dejavu-core"), std::string::npos) << fields;

    // The program as the package lays it out draws the menu without a display.
    auto root = out / "root";
    ASSERT_EQ(run("dpkg-deb -x " + deb + " " + root.string(), log), 0) << log;
    auto shot = out / "menu.png";
    ASSERT_EQ(run("cd / && env -u DISPLAY -u WAYLAND_DISPLAY " + (root / "usr/bin/eetoolbox").string() +
                      " --screenshot " + shot.string(),
                  log),
              0)
        << log;
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    SDL_FreeSurface(s);
}

} // namespace
