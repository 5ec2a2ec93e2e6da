#pragma once
// The game reads its shaders/, content/ and Models/ by paths relative to one folder: the build
// folder while it is developed, <prefix>/share/velkor once installed, or the folder that
// VELKOR_DATA_DIR names. The game looks for that folder at start and works in it from then on;
// the files a player names on the command line are read from where the game was started.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// What the search starts from.
struct DataFolderSearch {
    // The working directory the game was started in.
    std::filesystem::path startFolder;
    // The program as it was started (argv[0]): "./velkor", "/usr/bin/velkor", or a bare "velkor"
    // found on the PATH.
    std::string programPath;
    // The program file itself with every link followed (/proc/self/exe); empty when unknown.
    std::filesystem::path runningProgram;
    // VELKOR_DATA_DIR, when set.
    std::optional<std::string> dataDirVariable;
};

// The folders to look in, in order and each once: the program's own folder (as started, then
// with links followed), the installed share/velkor/ beside the program's bin/, then
// VELKOR_DATA_DIR. Relative names are taken from the start folder.
std::vector<std::filesystem::path> dataFolderCandidates(const DataFolderSearch& search);

// A folder holds the game's data when it has both shaders/ and content/.
bool holdsGameData(const std::filesystem::path& folder);

// The first candidate that holds the game's data.
std::optional<std::filesystem::path> firstDataFolder(const std::vector<std::filesystem::path>& candidates);

// The fatal line when no candidate holds the data, naming every place searched.
std::string missingDataMessage(const std::vector<std::filesystem::path>& candidates);

// A path the player gave, as seen from the start folder: absolute ones stay as they are.
std::string fromStartFolder(const std::filesystem::path& startFolder, const std::string& path);

// Finds the data folder and makes it the working directory, or ends the game through the fatal
// path. Returns the folder the game was started in.
std::filesystem::path enterDataFolder(const std::string& programPath);

}  // namespace velkor
