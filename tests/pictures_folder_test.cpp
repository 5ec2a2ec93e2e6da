/*
 * Checks how the folder for screenshots is found from an environment variable, the home folder and
 * the text of the user-dirs file. All three are handed in as values, so the tests need neither a
 * real environment nor files on disk. One test covers the whole choice, the others its two parts:
 * reading the pictures line and locating the file that holds it.
 */
#include "app/pictures_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using velkor::PicturesLookup;

namespace {

namespace fs = std::filesystem;
using Text = std::optional<std::string>;
using Folder = std::optional<fs::path>;

// The lines around the pictures line make sure that it is found by its name and not by its
// position.
const std::string userDirs =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

TEST(ScreenshotFolder, VariableThenUserDirsThenPicturesInHome) {
    struct Case {
        const char* name;
        PicturesLookup lookup;
        Folder expected;
    };
    // Each lookup gives the variable, the home folder and the file's text, in that order. A
    // relative or empty variable counts as unset, so "pics" gives way to the file's folder.
    // Without a home the $HOME line leads nowhere and no folder results, while an absolute
    // variable still works.
    const std::vector<Case> cases = {
        {"the variable wins", {"/data/pics", "/home/ann", userDirs}, fs::path("/data/pics/Velkor")},
        {"the user-dirs file names the folder", {std::nullopt, "/home/ann", userDirs},
         fs::path("/home/ann/Bilder/Velkor")},
        {"a relative variable is ignored", {"pics", "/home/ann", userDirs}, fs::path("/home/ann/Bilder/Velkor")},
        {"an empty variable is ignored", {"", "/home/ann", std::nullopt}, fs::path("/home/ann/Pictures/Velkor")},
        {"no user-dirs file", {std::nullopt, "/home/ann", std::nullopt}, fs::path("/home/ann/Pictures/Velkor")},
        {"a file without the pictures line", {std::nullopt, "/home/ann", "XDG_MUSIC_DIR=\"$HOME/M\"\n"},
         fs::path("/home/ann/Pictures/Velkor")},
        {"no home", {std::nullopt, std::nullopt, userDirs}, std::nullopt},
        {"a relative home", {std::nullopt, "ann", std::nullopt}, std::nullopt},
        {"no home but the variable", {"/p", std::nullopt, std::nullopt}, fs::path("/p/Velkor")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::screenshotFolderFor(c.lookup), c.expected) << c.name;
    }
}

TEST(UserDirs, ReadsThePicturesLineAsXdgUserDirsWritesIt) {
    struct Case {
        const char* name;
        std::string text;
        Folder expected;
    };
    // Inside the quotes a backslash and a quote stand for a plain quote, and blanks and a carriage
    // return around the line are dropped. Lines in another form, or with a relative path, give no
    // folder.
    const std::vector<Case> cases = {
        {"under home", userDirs, fs::path("/home/ann/Bilder")},
        {"absolute", "XDG_PICTURES_DIR=\"/mnt/photos\"\n", fs::path("/mnt/photos")},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", fs::path("/home/ann")},
        {"spaces around and an escaped quote", "  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"  \r\n",
         fs::path("/home/ann/My \"Pics\"")},
        {"commented out", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt},
        {"not quoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", std::nullopt},
        {"another variable than HOME", "XDG_PICTURES_DIR=\"$USER/Bilder\"\n", std::nullopt},
        {"relative", "XDG_PICTURES_DIR=\"Bilder\"\n", std::nullopt},
        {"a longer name that only starts alike", "XDG_PICTURES_DIRS=\"/x\"\n", std::nullopt},
        {"the last line wins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", fs::path("/home/ann/b")},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::picturesDirOfUserDirs(c.text, "/home/ann"), c.expected) << c.name;
    }
}

TEST(UserDirs, TheFileIsInTheConfigHomeOrInDotConfig) {
    EXPECT_EQ(velkor::userDirsFile("/cfg", "/home/ann"), fs::path("/cfg/user-dirs.dirs"));
    // A relative config home is passed over like an unset one.
    EXPECT_EQ(velkor::userDirsFile("cfg", "/home/ann"), fs::path("/home/ann/.config/user-dirs.dirs"));
    EXPECT_EQ(velkor::userDirsFile(std::nullopt, "/home/ann"), fs::path("/home/ann/.config/user-dirs.dirs"));
    EXPECT_EQ(velkor::userDirsFile(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
