// The installed program: its layout under a prefix, the desktop entry and metadata passing their validators, the
// man page naming every option, and the program running from a moved prefix with nothing of the build tree.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, so it serves for the executable as well as for text. A file that
// cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// std::system returns a wait status, not the exit code, so the code is unpacked here. A command
// the shell cannot find comes back as 127 and a shell that did not exit normally as -1; callers
// need only compare with 0.
int sh(const std::string& cmd) {
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

const char* app_id = "org.eetoolbox.eetoolbox";

// One installation for the whole suite, moved after installing so that no path of it can be compiled in.
class Install : public ::testing::Test {
protected:
    // Runs once, before the first test. The process id keeps two runs in one build tree apart, and
    // clearing the directory first removes what an earlier process with the same id left behind.
    static void SetUpTestSuite() {
        auto base = fs::path(EE_BUILD_DIR) / ("install_test_" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        log_ = base / "log.txt";
        // The result is only recorded here; SetUp asserts it for each test and prints the log. The
        // second redirection must follow the first, or the error output would miss the log.
        installed_ = sh(std::string(EE_CMAKE_COMMAND) + " --install " + EE_BUILD_DIR + " --prefix " +
                        (base / "first").string() + " >" + log_.string() + " 2>&1") == 0;
        // Both names lie under the same base, so this is a plain rename within one file system.
        if (installed_) fs::rename(base / "first", base / "moved");
        // Set even when the installation failed, because TearDownTestSuite finds the directory to
        // delete through this path's parent.
        prefix_ = base / "moved";
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_.parent_path()); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks into a prefix
    // that was never filled.
    void SetUp() override { ASSERT_TRUE(installed_) << slurp(log_); }

    // Static because GoogleTest builds a new fixture object for each test, while the installation
    // is shared. The tests put their own output beside the prefix, in its parent, and leave the
    // installed tree as it is.
    static inline fs::path prefix_, log_;
    static inline bool installed_ = false;
};

TEST_F(Install, LaysOutTheProgramItsDataAndTheDesktopFiles) {
    const std::string id = app_id;
    for (const std::string& f : std::vector<std::string>{
             "bin/eetoolbox", "share/eetoolbox/fonts/DejaVuSans.ttf", "share/eetoolbox/fonts/DejaVuSans-Bold.ttf",
             "share/eetoolbox/pictures/return_sprite.svg", "share/applications/" + id + ".desktop",
             "share/metainfo/" + id + ".metainfo.xml", "share/icons/hicolor/scalable/apps/" + id + ".svg",
             "share/icons/hicolor/256x256/apps/" + id + ".png", "share/man/man1/eetoolbox.1",
             "share/doc/eetoolbox/LICENSE"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    // The mask leaves just the owner's execute bit: 0755 and 0100 give 0100, whatever the other
    // bits are.
    EXPECT_EQ(fs::status(prefix_ / "bin/eetoolbox").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Decoding the icon shows that it is a real picture, and its size must agree with the 256x256
    // directory that desktops pick it from.
    SDL_Surface* icon =
        IMG_Load((prefix_ / "share/icons/hicolor/256x256/apps" / (std::string(app_id) + ".png")).c_str());
    ASSERT_NE(icon, nullptr) << IMG_GetError();
    EXPECT_EQ(icon->w, 256);
    EXPECT_EQ(icon->h, 256);
    SDL_FreeSurface(icon);
}

TEST_F(Install, DesktopEntryAndMetadataPassTheirValidators) {
    auto desktop = prefix_ / "share/applications" / (std::string(app_id) + ".desktop");
    auto metainfo = prefix_ / "share/metainfo" / (std::string(app_id) + ".metainfo.xml");
    // The validators are found through the PATH. Where one is not installed the shell's 127 fails
    // the expectation; the test is not skipped.
    EXPECT_EQ(sh("desktop-file-validate " + desktop.string()), 0);
    EXPECT_EQ(sh("appstreamcli validate --no-net --pedantic " + metainfo.string()), 0);
    std::string m = slurp(metainfo);
    EXPECT_NE(m.find("<project_license>MIT</project_license>"), std::string::npos);
    EXPECT_NE(slurp(fs::path(EE_SOURCE_DIR) / "LICENSE").find("MIT License"), std::string::npos);
    // as bilingual as the program: a German desktop shows a German name and comment, a software centre a summary
    std::string d = slurp(desktop);
    // The leading line break ties each key to the start of a line. Without it "Name[de]=" would
    // already be found inside "GenericName[de]=".
    for (const char* key : {"\nName[de]=", "\nComment[de]=", "\nGenericName[de]="})
        EXPECT_NE(d.find(key), std::string::npos) << key;
    for (const char* tag : {"<name xml:lang=\"de\">", "<summary xml:lang=\"de\">", "<p xml:lang=\"de\">"})
        EXPECT_NE(m.find(tag), std::string::npos) << tag;
}

// The homepage and the screenshots come from one build setting; without it no address at all is written.
TEST_F(Install, MetadataLinksOnlyToAHomepageThatIsSet) {
    // Runs the metadata script on the template and returns what it wrote. The -D settings come
    // before -P because CMake must have them before it runs the script. Each call overwrites the
    // same output file, so the text is returned by value.
    auto metainfo = [&](const std::string& homepage) {
        auto out = prefix_.parent_path() / "homepage.metainfo.xml";
        EXPECT_EQ(sh(std::string(EE_CMAKE_COMMAND) + " -DIN=" + EE_SOURCE_DIR + "/data/" + app_id +
                     ".metainfo.xml.in -DOUT=" + out.string() + " -DVERSION=1.0 \"-DHOMEPAGE=" + homepage + "\"" +
                     " -P " + EE_SOURCE_DIR + "/data/metainfo.cmake"),
                  0);
        EXPECT_EQ(sh("appstreamcli validate --no-net --pedantic " + out.string()), 0) << homepage;
        return slurp(out);
    };
    EXPECT_EQ(metainfo("").find("://"), std::string::npos);

    // Given with a trailing slash and expected without one, so that joining "/screenshots/" to it
    // does not double the slash.
    std::string m = metainfo("https://school.example/ee/");
    EXPECT_NE(m.find("<url type=\"homepage\">https://school.example/ee</url>"), std::string::npos);
    // Every screenshot the metadata names is in the source tree, made by --screenshot.
    std::regex shot("https://school.example/ee/screenshots/([a-z0-9_]+\\.png)<");
    int shots = 0;
    // Group 1 is the bare file name, which is looked up in the source tree.
    for (std::sregex_iterator i(m.begin(), m.end(), shot), end; i != end; ++i, ++shots)
        EXPECT_TRUE(fs::is_regular_file(fs::path(EE_SOURCE_DIR) / "docs/screenshots" / (*i)[1].str())) << (*i)[1];
    // With no match the loop would check nothing and still pass, so at least one screenshot is
    // required.
    EXPECT_GE(shots, 1);
}

TEST_F(Install, ManPageNamesEveryOptionOfTheHelp) {
    auto out = prefix_.parent_path() / "help.txt";
    ASSERT_EQ(sh((prefix_ / "bin/eetoolbox").string() + " --help >" + out.string()), 0);
    std::string help = slurp(out), man = slurp(prefix_ / "share/man/man1/eetoolbox.1");
    std::regex option("--([a-z]+)");
    int options = 0;
    // Manual page source writes a literal hyphen as a backslash and a hyphen, so "--help" in the
    // help text is looked up as "\-\-help". An option the help mentions twice is checked and
    // counted twice.
    for (std::sregex_iterator i(help.begin(), help.end(), option), end; i != end; ++i, ++options)
        EXPECT_NE(man.find("\\-\\-" + (*i)[1].str()), std::string::npos) << (*i)[1];
    EXPECT_GE(options, 6);
}

TEST_F(Install, RunsFromAMovedPrefixWithNoPathOfTheTreesCompiledIn) {
    std::string binary = slurp(prefix_ / "bin/eetoolbox");
    EXPECT_EQ(binary.find(std::string(EE_SOURCE_DIR) + "/assets"), std::string::npos);
    EXPECT_EQ(binary.find(std::string(EE_BUILD_DIR) + "/assets"), std::string::npos);
    auto shot = prefix_.parent_path() / "menu.png";
    // Starting in the root directory keeps relative paths from reaching the build tree, and
    // dropping both display variables makes the program draw without a desktop session. The paths
    // must be absolute to survive the cd, and so must EE_BUILD_DIR.
    ASSERT_EQ(sh("cd / && env -u DISPLAY -u WAYLAND_DISPLAY " + (prefix_ / "bin/eetoolbox").string() +
                 " --screenshot " + shot.string()),
              0);
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    SDL_FreeSurface(s);
}

} // namespace
