#pragma once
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

}  // namespace velkor
