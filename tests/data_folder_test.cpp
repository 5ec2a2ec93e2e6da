/*
 * Checks the search for the game's data stage by stage. Candidate folders are compared for made-up
 * paths, then real folders under a temporary root show which candidate is chosen, and the error
 * message must name the places given to it. The last test covers file options, which are resolved
 * against the folder the game was started in.
 */
#include "app/data_folder.h"
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using velkor::DataFolderSearch;
using velkor::dataFolderCandidates;
using velkor::firstDataFolder;

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// The search is filled by position: the start folder, the name the program was started by, the
// program file itself (empty when unknown) and the variable's value (nullopt when unset).
struct CandidateCase {
    const char* name;
    DataFolderSearch search;
    Paths expected;
};

// Each program folder also offers share/velkor beside it, so /usr/bin leads to /usr/share/velkor.
// With a link, both program folders come before both share folders. Places reached twice are
// listed once: in the first case the started name and the program file both give
// /src/velkor/build. A bare name such as "velkor" tells no folder, so with the program file
// unknown only the variable is left.
TEST(DataFolderCandidates, ProgramFolderThenInstalledShareThenVariable) {
    const std::vector<CandidateCase> cases = {
        {"started from the build folder",
         {"/src/velkor/build", "./velkor", "/src/velkor/build/velkor", std::nullopt},
         {"/src/velkor/build", "/src/velkor/share/velkor"}},
        {"an install found on the PATH: only the program file tells its folder",
         {"/home/ann", "velkor", "/usr/bin/velkor", std::nullopt},
         {"/usr/bin", "/usr/share/velkor"}},
        {"a link elsewhere: the folder as started, then the folder the link leads to",
         {"/home/ann", "bin/velkor", "/opt/velkor/bin/velkor", std::nullopt},
         {"/home/ann/bin", "/opt/velkor/bin", "/home/ann/share/velkor", "/opt/velkor/share/velkor"}},
        {"the variable comes last, read from the start folder, trailing separators dropped",
         {"/tmp/game", "./velkor", "/tmp/game/velkor", std::string("data/")},
         {"/tmp/game", "/tmp/share/velkor", "/tmp/game/data"}},
        {"an absolute variable stays as it is",
         {"/", "/x/bin/velkor", "/x/bin/velkor", std::string("/srv/velkor")},
         {"/x/bin", "/x/share/velkor", "/srv/velkor"}},
        {"an empty variable is no place", {"/", "/x/bin/velkor", "", std::string("")}, {"/x/bin", "/x/share/velkor"}},
        {"the program file unknown", {"/here", "velkor", "", std::string("/data")}, {"/data"}},
    };
    for (const CandidateCase& c : cases) {
        EXPECT_EQ(dataFolderCandidates(c.search), c.expected) << c.name;
    }
}

class DataFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("velkor_data_folder_test_" + std::to_string(getpid()));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes a folder under root holding the named subfolders and returns its path. The subfolders
    // stay empty, so the tests here rest on which folders exist, not on what is in them.
    fs::path folderWith(const std::string& name, const std::vector<std::string>& subfolders) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        for (const std::string& sub : subfolders) {
            fs::create_directories(folder / sub);
        }
        return folder;
    }

    fs::path root;
};

TEST_F(DataFolders, TheFirstFolderWithShadersAndContentWins) {
    const fs::path shadersOnly = folderWith("shaders_only", {"shaders"});
    const fs::path contentOnly = folderWith("content_only", {"content"});
    const fs::path installed = folderWith("installed", {"shaders", "content", "Models"});
    const fs::path variable = folderWith("variable", {"shaders", "content"});
    const fs::path missing = root / "missing";
    // Both halves must be in the same folder: shaders_only and content_only come first and
    // together hold everything, yet each is passed over.
    EXPECT_EQ(firstDataFolder({missing, shadersOnly, contentOnly, installed, variable}), installed);
    // Both folders are complete here, so only their order in the list decides.
    EXPECT_EQ(firstDataFolder({variable, installed}), variable);
    EXPECT_EQ(firstDataFolder({missing, shadersOnly, contentOnly}), std::nullopt);
    EXPECT_EQ(firstDataFolder({}), std::nullopt);
}

TEST_F(DataFolders, LinkedFoldersCountAsTheBuildFolderLinksItsShaders) {
    const fs::path sources = folderWith("sources", {"shaders"});
    const fs::path build = folderWith("build", {"content"});
    // Only content is a real folder in build; shaders is reached through the link, which has to be
    // followed for build to count.
    fs::create_directory_symlink(sources / "shaders", build / "shaders");
    EXPECT_EQ(firstDataFolder({build}), build);
    // A file where a folder belongs is no data.
    const fs::path broken = folderWith("broken", {"content"});
    // Nothing called "none" exists in the sources, so the name shaders is present in broken but
    // leads to no folder.
    fs::create_symlink(sources / "shaders" / "none", broken / "shaders");
    EXPECT_EQ(firstDataFolder({broken}), std::nullopt);
}

// The places are joined by commas with "or" before the last, and a single place stands without
// either. The text is compared whole, so any change of wording has to be made here too.
TEST(MissingDataMessage, OneErrorLineNamingEveryPlace) {
    EXPECT_EQ(velkor::missingDataMessage({"/a/bin", "/a/share/velkor", "/data"}),
              "ERROR: Could not find the game's data (shaders/ and content/) in /a/bin, /a/share/velkor or /data; "
              "set VELKOR_DATA_DIR to the folder that holds them.");
    EXPECT_EQ(velkor::missingDataMessage({"/a/bin"}),
              "ERROR: Could not find the game's data (shaders/ and content/) in /a/bin; "
              "set VELKOR_DATA_DIR to the folder that holds them.");
}

// Relative names are joined to the start folder and their dot parts folded away: from
// /home/ann/games, ../videos/clip.mp4 becomes /home/ann/videos/clip.mp4. Absolute names stay as
// given. Both options go through the same cases.
TEST(FileOptions, NamesFromTheCommandLineAreReadWhereTheGameWasStarted) {
    struct Case {
        const char* given;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"clip.mp4", "/home/ann/games/clip.mp4"},
        {"../videos/clip.mp4", "/home/ann/videos/clip.mp4"},
        {"/tmp/clip.mp4", "/tmp/clip.mp4"},
        {"./pads/map.txt", "/home/ann/games/pads/map.txt"},
    };
    for (const Case& c : cases) {
        velkor::LaunchOptions options;
        options.recordFile = c.given;
        options.gamepadMappings = c.given;
        velkor::resolveFileOptions(options, "/home/ann/games");
        EXPECT_EQ(options.recordFile, c.expected) << c.given;
        EXPECT_EQ(options.gamepadMappings, c.expected) << c.given;
    }
    velkor::LaunchOptions none;
    velkor::resolveFileOptions(none, "/home/ann/games");
    // Options that were not given must stay unset; joining an empty name to the start folder would
    // make them look given.
    EXPECT_FALSE(none.recordFile || none.gamepadMappings);
}

}  // namespace
