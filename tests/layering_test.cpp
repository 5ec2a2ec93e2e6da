// The game's folders stack in layers: a file may include its own layer and the layers below
// it, never one above. Reads every source file's includes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The allowed directions, bottom first. The scene nodes, the GL passes that draw them and the
// physics that moves them share a layer: they include each other.
const std::map<std::string, int> layerOf = {
    {"core", 0},     // shared state and the fatal exit
    {"audio", 1},    // the sound engine
    {"render", 2},   // GL resources and passes
    {"scene", 2},    // the scene tree, models, cameras, terrain
    {"physics", 2},  // the physics world and the arena's bookkeeping
    {"game", 3},     // tanks, items, kinds and their rules
    {"net", 4},      // the messages of online play
    {"app", 5},      // start-up, input, the match and the frame: wires everything
};

struct Violation {
    std::string file;
    std::string included;
};

std::vector<Violation> upwardIncludes(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/[^"]+")re");
    std::vector<Violation> found;
    for (const auto& [folder, layer] : layerOf) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const auto target = layerOf.find(match[1].str());
                if (target != layerOf.end() && target->second > layer) {
                    found.push_back({folder + "/" + entry.path().filename().string(), line});
                }
            }
        }
    }
    return found;
}

TEST(Layering, NoFolderIncludesALayerAboveIt) {
    const auto violations = upwardIncludes(VELKOR_SOURCE_DIR);
    for (const Violation& v : violations) {
        ADD_FAILURE() << v.file << ": " << v.included;
    }
    EXPECT_TRUE(violations.empty());
}

TEST(Layering, AnUpwardIncludeIsFound) {
    const fs::path root = fs::temp_directory_path() / "velkor_layering_test";
    fs::remove_all(root);
    for (const auto& [folder, layer] : layerOf) {
        fs::create_directories(root / folder);
    }
    std::ofstream(root / "render" / "pass.cpp") << "#include \"render/pass.h\"\n  #include \"app/match.h\"\n";
    std::ofstream(root / "app" / "loop.cpp") << "#include \"render/pass.h\"\n#include <app/x.h>\n";
    const auto violations = upwardIncludes(root);
    fs::remove_all(root);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].file, "render/pass.cpp");
}

}  // namespace
