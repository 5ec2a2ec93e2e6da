#pragma once
// The command line: the two-dash options and the argument table of sizes and the demo.

#include "app/launch_options.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

struct CommandLine {
    bool demoMode = false;
    int windowWidth = 1024;
    int windowHeight = 768;
    // Set when a size argument is not a number: the message to print before exiting with 1.
    std::optional<std::string> error;
};

extern const char* const usageText;

// Reads the arguments (program path included) and prints the start-up lines for them on `out`.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out);

// The whole command line read once: the options over `start` (the settings file's), then the
// argument table over what they leave. The table is read only when the options hold no error.
struct Arguments {
    ParsedLaunchOptions options;
    CommandLine table;
    // The start-up lines the table prints, for the game to print in their turn.
    std::string tableLines;
};

Arguments parseArguments(const std::vector<std::string>& args, const LaunchOptions& start);

}  // namespace velkor
