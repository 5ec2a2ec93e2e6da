/*
 * Pins down how program arguments become a launch mode, a window size, printed lines or an error,
 * and how a window is split between players. The positional table is tested on its own first, then
 * through the reader that takes options out before the table sees the rest. Output goes to a
 * stream passed in by the caller, or comes back as a string, so the texts can be compared exactly.
 * Each argument list starts with the program name, as argv does.
 */
#include "app/command_line.h"
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <sstream>

using velkor::CommandLine;
using velkor::parseCommandLine;

namespace {

// One argument list and its expected reading. Width and height are compared only when error is
// false, so the zeros in the failing rows are fillers and not expected results.
struct CommandLineCase {
    std::vector<std::string> args;
    bool demo;
    int width;
    int height;
    bool error;
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, ModeAndSizes) {
    const auto& c = GetParam();
    std::ostringstream out;
    const CommandLine result = parseCommandLine(c.args, out);
    EXPECT_EQ(result.demoMode, c.demo);
    EXPECT_EQ(result.error.has_value(), c.error);
    if (!c.error) {
        EXPECT_EQ(result.windowWidth, c.width);
        EXPECT_EQ(result.windowHeight, c.height);
    }
}

// The number of entries, program name included, picks the row: one gives defaults, two the demo
// with defaults, three the sizes, four the demo with sizes, and five falls back to defaults. A
// size needs only a leading number, so "800x" reads as 800 and " 600" as 600, while "abc" is an
// error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    ::testing::Values(CommandLineCase{{"velkor"}, false, 1024, 768, false},
                      CommandLineCase{{"velkor", "anything"}, true, 1024, 768, false},
                      CommandLineCase{{"velkor", "800", "600"}, false, 800, 600, false},
                      CommandLineCase{{"velkor", "800x", " 600"}, false, 800, 600, false},
                      CommandLineCase{{"velkor", "640", "480", "demo"}, true, 640, 480, false},
                      CommandLineCase{{"velkor", "1", "2", "3", "4"}, false, 1024, 768, false},
                      CommandLineCase{{"velkor", "abc", "600"}, false, 0, 0, true},
                      CommandLineCase{{"velkor", "800", "abc"}, false, 0, 0, true}));

TEST(CommandLine, PrintsEveryArgumentAndTheWrongCountMessage) {
    std::ostringstream out;
    // Five entries are more than the table takes. They are still all listed before the fallback
    // message.
    parseCommandLine({"./velkor", "a", "b", "c", "d"}, out);
    EXPECT_EQ(out.str(),
              "Argument 0 : ./velkor\nArgument 1 : a\nArgument 2 : b\nArgument 3 : c\nArgument 4 : d\n"
              "Wrong count of command line arguments! Default settings are used.\n"
              "Arguments: <width> <height>\n"
              "Starting a match in a 1024 x 768 window; --help lists the options.\n");
}

// The starts with default settings end their lines with what starts and where the options are.
TEST(CommandLine, DefaultStartsSayWhatStartsAndWhereTheOptionsAre) {
    struct Case {
        std::vector<std::string> args;
        const char* lines;
    };
    // Whole outputs are compared, so even the space before the line break in the demo message
    // counts.
    const Case cases[] = {
        {{"./velkor"},
         "Argument 0 : ./velkor\n"
         "Wrong count of command line arguments! Default settings are used.\n"
         "Arguments: <width> <height>\n"
         "Starting a match in a 1024 x 768 window; --help lists the options.\n"},
        {{"./velkor", "-v"},
         "Argument 0 : ./velkor\nArgument 1 : -v\n"
         "[DEMO] Using default settings for height and width defined. \n"
         "Arguments: <width> <height>\n"
         "Starting the demo in a 1024 x 768 window; --help lists the options.\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        parseCommandLine(c.args, out);
        // The count shown on failure includes the program name.
        EXPECT_EQ(out.str(), c.lines) << c.args.size() << " arguments";
    }
    // Starts with sizes say nothing more.
    std::ostringstream sized;
    parseCommandLine({"./velkor", "800", "600"}, sized);
    EXPECT_EQ(sized.str().find("--help"), std::string::npos) << sized.str();
}

TEST(CommandLine, DemoMessages) {
    std::ostringstream one;
    parseCommandLine({"./velkor", "x"}, one);
    // Only the demo part is searched for here; the argument list before it may change without
    // failing this check.
    EXPECT_NE(one.str().find("[DEMO] Using default settings for height and width defined. \nArguments: <width> <height>\n"),
              std::string::npos);
    std::ostringstream three;
    parseCommandLine({"./velkor", "800", "600", "x"}, three);
    // The name in the message is the first entry of the list, as it was typed.
    EXPECT_NE(three.str().find("[DEMO] you are executing './velkor'\n"), std::string::npos);
}

TEST(CommandLine, WidthIsCheckedBeforeHeight) {
    std::ostringstream out;
    // Both sizes are unreadable, yet only the width is reported, because the first failure decides
    // the error.
    const CommandLine result = parseCommandLine({"velkor", "abc", "def"}, out);
    // Stops the test here if there is no error, since the next line dereferences the optional.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, "Error: First argument should be a integer (width).Arguments: <width> <height>");
    const CommandLine height = parseCommandLine({"velkor", "800", "def"}, out);
    EXPECT_EQ(*height.error, "Error: Second argument should be a integer (height).Arguments: <width> <height>");
}

// One reading of the whole command line: the options wherever they stand, the table over the rest.
TEST(Arguments, OptionsAnywhereAndTheTableOverTheRest) {
    // The expected lines are those of the table alone, with the options already taken out.
    struct Case {
        std::vector<std::string> args;
        velkor::QualityLevel quality;
        bool demo;
        int width;
        const char* lines;
    };
    // Options and their values are removed before the arguments are numbered. In the first case
    // "--quality low" disappears, 800 becomes argument 1, and the four entries left select the
    // demo with sizes. In the third only the program name remains, which gives the default 1024.
    // The value may follow as its own argument or after an equals sign.
    const Case cases[] = {
        {{"./velkor", "--quality", "low", "800", "600", "x"}, velkor::QualityLevel::Low, true, 800,
         "Argument 0 : ./velkor\nArgument 1 : 800\nArgument 2 : 600\nArgument 3 : x\n"
         "[DEMO] you are executing './velkor'\n"},
        {{"./velkor", "640", "--quality=ultra", "480"}, velkor::QualityLevel::Ultra, false, 640,
         "Argument 0 : ./velkor\nArgument 1 : 640\nArgument 2 : 480\nyou are executing './velkor'\n"},
        {{"./velkor", "--bots", "2"}, velkor::QualityLevel::Medium, false, 1024,
         "Argument 0 : ./velkor\nWrong count of command line arguments! Default settings are used.\n"
         "Arguments: <width> <height>\nStarting a match in a 1024 x 768 window; --help lists the options.\n"},
    };
    velkor::LaunchOptions fromFile;
    // The base settings must survive when the command line doesn't override them: the "--bots"
    // case names no quality and so expects Medium.
    fromFile.quality = velkor::QualityLevel::Medium;
    for (const Case& c : cases) {
        const velkor::Arguments arguments = velkor::parseArguments(c.args, fromFile);
        EXPECT_FALSE(arguments.options.error) << c.lines;
        EXPECT_EQ(arguments.options.options.quality, c.quality) << c.lines;
        EXPECT_EQ(arguments.table.demoMode, c.demo) << c.lines;
        EXPECT_EQ(arguments.table.windowWidth, c.width) << c.lines;
        EXPECT_EQ(arguments.tableLines, c.lines);
    }
    // A bad option stops the reading before the table says anything; a bad size is the table's.
    const velkor::Arguments bad = velkor::parseArguments({"./velkor", "--quality", "extreme", "800", "600"}, {});
    ASSERT_TRUE(bad.options.error);
    EXPECT_EQ(bad.tableLines, "");
    // "--mute" takes no value, so 800 stays the width and "abc" is the second argument the error
    // speaks of.
    const velkor::Arguments badSize = velkor::parseArguments({"./velkor", "--mute", "800", "abc"}, {});
    EXPECT_FALSE(badSize.options.error);
    ASSERT_TRUE(badSize.table.error);
    EXPECT_EQ(*badSize.table.error, "Error: Second argument should be a integer (height).Arguments: <width> <height>");
}

struct ViewportCase {
    int width;
    int height;
    int players;
    int expectedWidth;
    int expectedHeight;
};

TEST(ViewportSize, FollowsThePlayerCount) {
    // One player gets the whole window, two halve the height only, and three or four halve both
    // sides. Halves round down: 1025 x 769 for four players gives 512 x 384.
    const ViewportCase cases[] = {
        {1024, 768, 1, 1024, 768}, {1024, 768, 2, 1024, 384}, {1024, 768, 3, 512, 384},
        {1024, 768, 4, 512, 384},  {1025, 769, 4, 512, 384},  {1025, 769, 2, 1025, 384},
    };
    for (const auto& c : cases) {
        const auto size = velkor::viewportSizeFor(c.width, c.height, c.players);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << "x" << c.height << " players " << c.players;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << "x" << c.height << " players " << c.players;
    }
}

}  // namespace
