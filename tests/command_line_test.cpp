#include "app/command_line.h"
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <sstream>

using velkor::CommandLine;
using velkor::parseCommandLine;

namespace {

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
    EXPECT_NE(one.str().find("[DEMO] Using default settings for height and width defined. \nArguments: <width> <height>\n"),
              std::string::npos);
    std::ostringstream three;
    parseCommandLine({"./velkor", "800", "600", "x"}, three);
    EXPECT_NE(three.str().find("[DEMO] you are executing './velkor'\n"), std::string::npos);
}

TEST(CommandLine, WidthIsCheckedBeforeHeight) {
    std::ostringstream out;
    const CommandLine result = parseCommandLine({"velkor", "abc", "def"}, out);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, "Error: First argument should be a integer (width).Arguments: <width> <height>");
    const CommandLine height = parseCommandLine({"velkor", "800", "def"}, out);
    EXPECT_EQ(*height.error, "Error: Second argument should be a integer (height).Arguments: <width> <height>");
}

struct ViewportCase {
    int width;
    int height;
    int players;
    int expectedWidth;
    int expectedHeight;
};

TEST(ViewportSize, FollowsThePlayerCount) {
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
