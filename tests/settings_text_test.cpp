/*
 * Checks the text format of the settings: which lines count, what the single warning says, and how
 * the result combines with the command line. A table sends texts through readSettingsText, and
 * options are compared by the lines settingsLines makes of them. A bad line costs only its own
 * setting, whereas data that is not text drops everything, even good lines before it. Two further
 * tests cover writing the text and overriding it.
 */
#include "app/settings_text.h"

#include <gtest/gtest.h>

#include <string>

using velkor::Difficulty;
using velkor::LaunchOptions;
using velkor::QualityLevel;
using velkor::readSettingsText;
using velkor::Settings;

namespace {

// Serves as the name to expect in the warnings; the tests do not create such a file.
const std::string path = "/home/p/.config/velkor/settings.ini";

struct TextCase {
    const char* what;
    std::string text;
    // The options the text leaves set, compared through the file they would be written as.
    LaunchOptions options;
    std::optional<std::string> playerName;
    std::optional<std::string> warning;
};

// Starts from the defaults, so a row of the table names only what its text changes. The plain
// function pointer accepts lambdas as long as they capture nothing.
LaunchOptions with(void (*set)(LaunchOptions&)) {
    LaunchOptions options;
    set(options);
    return options;
}

// The rows are named by their index further down, since GoogleTest allows only letters, digits and
// underscores in test names; the readable description is printed on failure instead.
class SettingsTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsTexts, GiveTheseOptionsAndWarning) {
    const TextCase& c = GetParam();
    const velkor::SettingsRead read = readSettingsText(c.text, path);
    EXPECT_EQ(velkor::settingsLines(read.settings.options), velkor::settingsLines(c.options)) << c.what;
    EXPECT_EQ(read.settings.playerName, c.playerName) << c.what;
    EXPECT_EQ(read.warning, c.warning) << c.what;
}

// The first line is 10 + 1020 = 1030 characters, over the limit of 1024. Its value would be valid
// without the spaces, so only the length can reject it, and the second line must still be read.
std::string overlong() { return "volume = 5" + std::string(1020, ' ') + "\nmute = true\n"; }

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsTexts,
    ::testing::Values(
        TextCase{"every key", "# mine\nvolume = 40\nmute = true\nquality = low\nrender-scale = 0.6\n"
                              "fullscreen=true\nbots = 2\ndifficulty = hard\ngamepad-mappings = /p/pads.txt\n"
                              "target-fps = 30\nname = Ann Tank\n",
                 with([](LaunchOptions& o) {
                     o.volume = 40;
                     o.mute = true;
                     o.quality = QualityLevel::Low;
                     o.renderScale = 0.6f;
                     o.fullscreen = true;
                     o.bots = 2;
                     o.difficulty = Difficulty::Hard;
                     o.gamepadMappings = "/p/pads.txt";
                     o.targetFps = 30;
                 }),
                 "Ann Tank", std::nullopt},
        TextCase{"empty", "", {}, std::nullopt, std::nullopt},
        TextCase{"comments, blanks and Windows line ends", "# volume = 10\r\n\r\n   \t\r\n  # x\r\nbots = 1\r\n",
                 with([](LaunchOptions& o) { o.bots = 1; }), std::nullopt, std::nullopt},
        TextCase{"a later line wins", "volume = 10\nvolume = 20\nfullscreen = true\nfullscreen = false\n",
                 with([](LaunchOptions& o) { o.volume = 20; }), std::nullopt, std::nullopt},
        TextCase{"unknown key", "volume = 30\n\nfoo = 1\n", with([](LaunchOptions& o) { o.volume = 30; }),
                 std::nullopt, "WARNING: " + path + ": line 3: unknown key 'foo', ignored"},
        TextCase{"an option kept for one run only", "record = a.mp4\n", {}, std::nullopt,
                 "WARNING: " + path + ": line 1: unknown key 'record', ignored"},
        TextCase{"bad values, the rest used", "volume = 101\nbots = 1\nmute = yes\nquality = extreme\n",
                 with([](LaunchOptions& o) { o.bots = 1; }), std::nullopt,
                 "WARNING: " + path + ": line 1: volume = 101: expected a whole number from 0 to 100, ignored "
                                      "(and 2 more lines)"},
        TextCase{"no equals sign", "[velkor]\n", {}, std::nullopt,
                 "WARNING: " + path + ": line 1: expected key = value, ignored"},
        TextCase{"empty and overlong names", "name =\nname = " + std::string(33, 'x') + "\n", {}, std::nullopt,
                 "WARNING: " + path + ": line 1: name = : expected 1 to 32 characters, ignored (and 1 more lines)"},
        TextCase{"binary junk", std::string("volume = 40\n\x7f" "ELF\x02\x01\x01\0\0\0", 22), {}, std::nullopt,
                 "WARNING: " + path + ": not a text file; the defaults are used"},
        TextCase{"overlong line", overlong(), with([](LaunchOptions& o) { o.mute = true; }), std::nullopt,
                 "WARNING: " + path + ": line 1: longer than 1024 characters, ignored"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return "case" + std::to_string(row.index); });

TEST(SettingsText, WritesWhatItReadsBack) {
    Settings settings;
    // Zero is the lowest volume allowed and must be written like any other value, not be taken for
    // unset.
    settings.options.volume = 0;
    settings.options.mute = true;
    settings.options.quality = QualityLevel::Medium;
    settings.options.renderScale = 0.7f;
    settings.options.difficulty = Difficulty::Easy;
    // The space has to survive, so a value runs to the end of its line.
    settings.options.gamepadMappings = "/home/p/my pads.txt";
    settings.options.targetFps = 144;
    settings.playerName = "Ann";
    // Options for one run stay out of the file.
    settings.options.recordFile = "a.mp4";
    settings.options.saveSettings = true;
    const std::string text = velkor::settingsText(settings);
    // The leading newline ties the search to the start of a line, so the word may still occur
    // elsewhere in the text.
    EXPECT_EQ(text.find("\nrecord"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nsave-settings"), std::string::npos) << text;
    // The float nearest to 0.7 is about 0.69999999, and the file must show the short form.
    EXPECT_NE(text.find("\nrender-scale = 0.7\n"), std::string::npos) << text;
    const velkor::SettingsRead read = readSettingsText(text, path);
    // The warning is dereferenced only when the expectation fails, which is when there is one.
    EXPECT_FALSE(read.warning) << *read.warning;
    EXPECT_EQ(velkor::settingsLines(read.settings.options), velkor::settingsLines(settings.options));
    EXPECT_FLOAT_EQ(*read.settings.options.renderScale, 0.7f);
    EXPECT_EQ(read.settings.playerName, "Ann");
}

TEST(SettingsText, TheCommandLineOverridesTheFileForOneRun) {
    const velkor::SettingsRead read =
        readSettingsText("volume = 40\nquality = low\nbots = 2\ndifficulty = hard\nfullscreen = true\n", path);
    // The file's options go in as the starting values and the arguments are laid over them: volume
    // goes from 40 to 70 and bots from 2 to 0. Both spellings are covered, a value as the next
    // argument and one after an equals sign.
    const auto parsed = velkor::parseLaunchOptions({"velkor", "--volume", "70", "--bots=0", "800", "600"},
                                                   read.settings.options);
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.options.volume, 70);
    // Zero is a real value here and must win over the file's 2.
    EXPECT_EQ(parsed.options.bots, 0);
    EXPECT_EQ(parsed.options.quality, QualityLevel::Low);
    EXPECT_EQ(parsed.options.difficulty, Difficulty::Hard);
    EXPECT_TRUE(parsed.options.fullscreen);
    // Arguments that are not options stay in their order, with the program name first.
    EXPECT_EQ(parsed.remaining, (std::vector<std::string>{"velkor", "800", "600"}));
}

}  // namespace
