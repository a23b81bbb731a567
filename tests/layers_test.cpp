// The house's layers: every #include of the program's own headers runs down the layers or stays in its room. A
// tool uses shell/ and engine/ and no other tool; the shared rooms (history/, share/, practice/) work through the
// tools' descriptors and name no tool; the driver knows nothing of app/; only app/ sees everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> tools = {"circuit", "logic", "colorcode", "dividers", "stardelta", "ipcode"};

// The rooms each room may include besides itself.
std::set<std::string> allowed(const std::string& room) {
    const std::set<std::string> shared = {"engine", "shell", "host", "history", "share", "practice"};
    if (room == "engine") return {};
    if (room == "shell") return {"engine"};
    if (room == "host") return {"engine", "shell"};
    if (tools.count(room)) return {"engine", "shell"};
    if (room == "history" || room == "share" || room == "practice") return shared;
    if (room == "platform") return {"engine", "shell", "host"};
    if (room == "driver") {
        auto out = shared;
        out.insert(tools.begin(), tools.end());
        return out;
    }
    if (room == "app") {
        auto out = shared;
        out.insert(tools.begin(), tools.end());
        out.insert({"platform", "driver"});
        return out;
    }
    return {};
}

// "file: includes room/header" for every include of the sources under root that climbs a layer.
std::vector<std::string> upward_includes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    std::vector<std::string> out;
    for (const char* room : {"engine", "shell", "host", "history", "share", "practice", "platform", "driver", "app",
                             "circuit", "logic", "colorcode", "dividers", "stardelta", "ipcode"}) {
        if (!fs::is_directory(root / room)) continue;
        auto may = allowed(room);
        for (auto& entry : fs::recursive_directory_iterator(root / room)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include) && m[1] != room && !may.count(m[1]))
                    out.push_back(fs::relative(entry.path(), root).string() + ": " + line);
        }
    }
    return out;
}

} // namespace

TEST(Layers, NoIncludeClimbsTheLayers) {
    auto found = upward_includes(EE_SOURCE_DIR);
    std::string all;
    for (auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

// The check sees what it is for: a small tree with one include of each forbidden kind.
TEST(Layers, TheCheckFindsEachKindOfUpwardInclude) {
    auto root = fs::temp_directory_path() / ("eetoolbox-layers-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"circuit/screens.cpp", "#include \"history/history.h\"\n#include \"circuit/grid.h\"\n"},
        {"logic/elements.h", "#include \"circuit/parts.h\"\n"},
        {"share/tools.cpp", "#include \"share/link.h\"\n  #  include \"stardelta/globals.h\"\n"},
        {"driver/headless_world.h", "#include \"app/all_screens.h\"\n#include \"engine/world.h\"\n"},
        {"engine/world.h", "#include \"shell/units.h\"\n#include <vector>\n"},
        {"app/main.cpp", "#include \"driver/runner.h\"\n#include \"circuit/screens.h\"\n"},
    };
    for (auto& [name, text] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    auto found = upward_includes(root);
    fs::remove_all(root);
    std::set<std::string> files_found;
    for (auto& f : found) files_found.insert(f.substr(0, f.find(':')));
    EXPECT_EQ(found.size(), 5u);
    EXPECT_EQ(files_found, (std::set<std::string>{"circuit/screens.cpp", "logic/elements.h", "share/tools.cpp",
                                                  "driver/headless_world.h", "engine/world.h"}));
}
