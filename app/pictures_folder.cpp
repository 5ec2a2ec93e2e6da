/*
 * Finds the folder for screenshots. screenshotFolder gathers the environment values and the text
 * of the user-dirs file into a PicturesLookup, and screenshotFolderFor chooses from that alone,
 * without reading anything itself. The order is the pictures variable, the file's entry, then
 * Pictures in the home folder; the caller's fallback serves when none can be formed.
 */
#include "app/pictures_folder.h"

#include "core/file_text.h"
#include "core/trimmed_text.h"
#include "core/user_folders.h"

#include <sstream>
#include <utility>

namespace velkor {

namespace {

namespace fs = std::filesystem;

// The base directory variables count only when they name an absolute path.
std::optional<std::string> absoluteOrNone(const std::optional<std::string>& path) {
    if (path && !path->empty() && path->front() == '/') {
        return path;
    }
    return std::nullopt;
}

// The text between the quotes of `"value"`, with backslash escapes undone.
std::optional<std::string> unquoted(std::string_view value) {
    // The size test refuses a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash escapes the next character only if that is not the closing quote; right
        // before the closing quote it is kept as text.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

// user-dirs.dirs is a few lines; anything far larger is not one.
constexpr std::size_t userDirsLimit = 64 * 1024;

std::optional<std::string> readUserDirs(const fs::path& path) {
    FileText file = readFileText(path.string(), userDirsLimit);
    // A file that cannot be read counts as no file, and the search goes on to the default.
    if (file.problem) {
        return std::nullopt;
    }
    return std::move(file.text);
}

}  // namespace

std::optional<fs::path> picturesDirOfUserDirs(std::string_view text, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    std::istringstream lines{std::string(text)};
    std::optional<fs::path> found;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view entry = trimmed(line);
        // The equals sign is part of the key, so a line with a space before it does not match, nor
        // does one commented out with #.
        if (entry.substr(0, key.size()) != key) {
            continue;
        }
        const std::optional<std::string> value = unquoted(trimmed(entry.substr(key.size())));
        if (!value) {
            // An entry without proper quotes is skipped and leaves an earlier good one in force.
            continue;
        }
        // The file allows only "$HOME" followed by a path, or an absolute path; the last line wins.
        if (*value == "$HOME" || value->rfind("$HOME/", 0) == 0) {
            // With home "/home/me", "$HOME/Shots" gives "/home/me/Shots" and "$HOME" alone gives
            // the home folder. The slash in the test above keeps out names that merely begin
            // alike, such as "$HOMEWORK".
            found = fs::path(home + value->substr(std::string_view("$HOME").size())).lexically_normal();
        } else if (!value->empty() && value->front() == '/') {
            found = fs::path(*value).lexically_normal();
        }
    }
    return found;
}

std::optional<fs::path> screenshotFolderFor(const PicturesLookup& lookup) {
    // Tried before the home folder is looked at, so it works even when HOME is unset.
    if (const std::optional<std::string> pictures = absoluteOrNone(lookup.picturesVariable)) {
        return fs::path(*pictures) / "Velkor";
    }
    const std::optional<std::string> home = absoluteOrNone(lookup.home);
    if (!home) {
        return std::nullopt;
    }
    if (lookup.userDirs) {
        if (const std::optional<fs::path> pictures = picturesDirOfUserDirs(*lookup.userDirs, *home)) {
            return *pictures / "Velkor";
        }
    }
    return fs::path(*home) / "Pictures" / "Velkor";
}

std::optional<fs::path> userDirsFile(const std::optional<std::string>& configHome,
                                     const std::optional<std::string>& home) {
    return userFolderFrom(configHome, home, ".config", "user-dirs.dirs");
}

fs::path screenshotFolder(const fs::path& fallback) {
    PicturesLookup lookup;
    lookup.picturesVariable = environmentValue("XDG_PICTURES_DIR");
    lookup.home = environmentValue("HOME");
    if (const std::optional<fs::path> file = userDirsFile(environmentValue("XDG_CONFIG_HOME"), lookup.home)) {
        lookup.userDirs = readUserDirs(*file);
    }
    return screenshotFolderFor(lookup).value_or(fallback);
}

}  // namespace velkor
