/*
 * Finds the folder with the game's data and makes it the working directory. enterDataFolder
 * gathers the inputs, dataFolderCandidates turns them into an ordered list without touching the
 * disk, and firstDataFolder tests that list. After the switch relative paths mean the data folder,
 * so the start folder is returned for use with fromStartFolder.
 */
#include "app/data_folder.h"

#include "core/fatal.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Works on the text alone: "./velkor" from "/home/a" becomes "/home/a/velkor", whether or not it
// exists.
fs::path fromFolder(const fs::path& folder, const fs::path& path) {
    return (path.is_absolute() ? path : folder / path).lexically_normal();
}

// "<folder>/../share/velkor": where an install puts the data of a program in <prefix>/bin.
fs::path installedData(const fs::path& programFolder) {
    return (programFolder / ".." / "share" / "velkor").lexically_normal();
}

// Without its last separator a normal folder path compares equal to the same path with it.
fs::path withoutTrailingSeparator(const fs::path& folder) {
    // "/opt/velkor/" has an empty file name, so its parent is "/opt/velkor". The root "/" has no
    // relative part and stays whole.
    return folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path();
}

}  // namespace

std::vector<fs::path> dataFolderCandidates(const DataFolderSearch& search) {
    std::vector<fs::path> programFolders;
    // A bare name was found on the PATH: only the program file itself tells where it lies.
    if (search.programPath.find('/') != std::string::npos) {
        programFolders.push_back(fromFolder(search.startFolder, search.programPath).parent_path());
    }
    // An unknown program must be skipped: joined to the start folder, an empty path would make
    // that folder itself a candidate.
    if (!search.runningProgram.empty()) {
        programFolders.push_back(fromFolder(search.startFolder, search.runningProgram).parent_path());
    }
    std::vector<fs::path> candidates = programFolders;
    // A second pass, so that data beside the program, by either path, is preferred to an installed
    // copy.
    for (const fs::path& folder : programFolders) {
        candidates.push_back(installedData(folder));
    }
    if (search.dataDirVariable && !search.dataDirVariable->empty()) {
        candidates.push_back(fromFolder(search.startFolder, *search.dataDirVariable));
    }
    // A linear search keeps the order of preference, which a sorted set would lose.
    std::vector<fs::path> unique;
    for (const fs::path& candidate : candidates) {
        const fs::path folder = withoutTrailingSeparator(candidate);
        if (std::find(unique.begin(), unique.end(), folder) == unique.end()) {
            unique.push_back(folder);
        }
    }
    return unique;
}

bool holdsGameData(const fs::path& folder) {
    std::error_code error;
    // The error_code overloads return false for a missing or unreadable folder instead of
    // throwing, so the code itself is not looked at.
    return fs::is_directory(folder / "shaders", error) && fs::is_directory(folder / "content", error);
}

std::optional<fs::path> firstDataFolder(const std::vector<fs::path>& candidates) {
    for (const fs::path& folder : candidates) {
        if (holdsGameData(folder)) {
            return folder;
        }
    }
    return std::nullopt;
}

std::string missingDataMessage(const std::vector<fs::path>& candidates) {
    std::string places;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Three places read "A, B or C"; a single one gets no separator.
        places += (i == 0 ? "" : (i + 1 == candidates.size() ? " or " : ", ")) + candidates[i].string();
    }
    if (places.empty()) {
        places = "no folder (the program's own folder is unknown)";
    }
    return "ERROR: Could not find the game's data (shaders/ and content/) in " + places +
           "; set VELKOR_DATA_DIR to the folder that holds them.";
}

std::string fromStartFolder(const fs::path& startFolder, const std::string& path) {
    // An empty path stays empty, since joining it would name the start folder. An empty start
    // folder means it could not be read, and the path is left alone.
    if (path.empty() || startFolder.empty()) {
        return path;
    }
    return fromFolder(startFolder, path).string();
}

fs::path enterDataFolder(const std::string& programPath) {
    std::error_code error;
    DataFolderSearch search;
    // Must be read before the directory changes below. On failure this and read_symlink give an
    // empty path rather than throwing.
    search.startFolder = fs::current_path(error);
    search.programPath = programPath;
    search.runningProgram = fs::read_symlink("/proc/self/exe", error);
    if (const char* variable = std::getenv("VELKOR_DATA_DIR"); variable != nullptr) {
        search.dataDirVariable = variable;
    }
    const std::vector<fs::path> candidates = dataFolderCandidates(search);
    const std::optional<fs::path> folder = firstDataFolder(candidates);
    if (!folder) {
        fatalExit(FatalStream::Error, missingDataMessage(candidates));
    }
    fs::current_path(*folder, error);
    if (error) {
        fatalExit(FatalStream::Error, "ERROR: Could not enter the game's data folder " + folder->string() + ": " +
                                          error.message() + ".");
    }
    return search.startFolder;
}

}  // namespace velkor
