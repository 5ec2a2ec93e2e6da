/*
 * Checks where the settings file lives, that saved settings load again, and what is reported when
 * loading or saving fails. loadSettings returns the settings with a found flag and an optional
 * warning, while saveSettings returns nothing on success and a reason otherwise. The path test
 * changes the environment of the whole process and puts it back; the others work in temporary
 * folders.
 */
#include "app/settings_file.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using velkor::loadSettings;
using velkor::saveSettings;

// A file that cannot be opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Sets an environment variable (or unsets it for nullptr) until the end of the scope.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the literals used
    // here do.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            // Copied into a string, because a later setenv may overwrite what getenv pointed to.
            before_ = before;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty before_ means the variable did not exist, which is not the same as an empty value,
    // so it is unset again.
    ~ScopedVariable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(SettingsFile, LivesInTheConfigFolder) {
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<fs::path> path;
    };
    // A relative XDG_CONFIG_HOME counts as unset and HOME is used instead. With neither variable
    // there is no path at all.
    for (const Case& c : {Case{"/xdg", "/home/p", "/xdg/velkor/settings.ini"},
                          Case{nullptr, "/home/p", "/home/p/.config/velkor/settings.ini"},
                          Case{"relative", "/home/p", "/home/p/.config/velkor/settings.ini"},
                          Case{nullptr, nullptr, std::nullopt}}) {
        const ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(velkor::settingsPath(), c.path) << (c.configHome ? c.configHome : "unset");
    }
}

TEST(SettingsFile, SavesAsideAndReadsBack) {
    const velkor::test::TemporaryFolder folder("velkor_settings_file_test");
    const fs::path path = folder.path / "velkor" / "settings.ini";
    const velkor::SettingsRead missing = loadSettings(path);
    // A missing file is the normal state of a first start and gives no warning.
    EXPECT_FALSE(missing.found || missing.warning);

    velkor::Settings settings;
    settings.options.volume = 30;
    settings.playerName = "Ann";
    ASSERT_EQ(saveSettings(path, settings), std::nullopt);
    // A finished save must not leave the .new file behind.
    EXPECT_FALSE(fs::exists(folder.path / "velkor" / "settings.ini.new"));
    EXPECT_NE(contents(path).find("\nvolume = 30\n"), std::string::npos) << contents(path);
    settings.options.volume = 60;
    // The second save goes over an existing file, and reading 60 below shows that it replaced the
    // 30.
    ASSERT_EQ(saveSettings(path, settings), std::nullopt);
    const velkor::SettingsRead read = loadSettings(path);
    EXPECT_TRUE(read.found);
    EXPECT_FALSE(read.warning);
    EXPECT_EQ(read.settings.options.volume, 60);
    EXPECT_EQ(read.settings.playerName, "Ann");
}

TEST(SettingsFile, ThatCannotBeReadOrWrittenIsTold) {
    const velkor::test::TemporaryFolder folder("velkor_settings_file_test");
    const fs::path asFolder = folder.path / "settings.ini";
    fs::create_directories(asFolder);
    const velkor::SettingsRead read = loadSettings(asFolder);
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.warning, "WARNING: " + asFolder.string() + ": not a regular file; the defaults are used");
    EXPECT_EQ(read.settings.options.volume, 100);

    const fs::path large = folder.path / "large.ini";
    // One byte over the limit is enough for the file to be refused.
    std::ofstream(large) << std::string(velkor::maxSettingsFileBytes + 1, '#');
    EXPECT_EQ(loadSettings(large).warning,
              "WARNING: " + large.string() + ": larger than the 64 KiB the game reads; the defaults are used");

    // A file where the folder should be.
    std::ofstream(folder.path / "velkor") << "";
    const std::optional<std::string> reason = saveSettings(folder.path / "velkor" / "settings.ini", {});
    ASSERT_TRUE(reason);
    // The reason starts with the folder's path, not with that of settings.ini.
    EXPECT_EQ(reason->rfind((folder.path / "velkor").string() + ": ", 0), 0u) << *reason;
}

}  // namespace
