#pragma once
// Screenshots go where Linux keeps a person's pictures: "Velkor" in $XDG_PICTURES_DIR, else in
// the pictures folder that ~/.config/user-dirs.dirs names (the file the desktop's xdg-user-dirs
// writes, translated folder names included), else in ~/Pictures.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// What the choice is made from; each is missing when unset.
struct PicturesLookup {
    std::optional<std::string> picturesVariable;  // $XDG_PICTURES_DIR
    std::optional<std::string> home;              // $HOME
    std::optional<std::string> userDirs;          // the text of user-dirs.dirs
};

// The XDG_PICTURES_DIR line of a user-dirs.dirs text ("$HOME/Pictures" or an absolute path, in
// double quotes), with $HOME filled in; none when the text has no usable line.
std::optional<std::filesystem::path> picturesDirOfUserDirs(std::string_view text, const std::string& home);

// The screenshot folder; none when neither the variable nor the home folder is usable.
std::optional<std::filesystem::path> screenshotFolderFor(const PicturesLookup& lookup);

// The user-dirs.dirs file: in $XDG_CONFIG_HOME, else in ~/.config.
std::optional<std::filesystem::path> userDirsFile(const std::optional<std::string>& configHome,
                                                  const std::optional<std::string>& home);

// The screenshot folder of this player, from the environment and the user-dirs.dirs file;
// `fallback` when the player has no home folder.
std::filesystem::path screenshotFolder(const std::filesystem::path& fallback);

}  // namespace velkor
