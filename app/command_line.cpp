#include "app/command_line.h"

#include <ostream>
#include <sstream>

namespace velkor {

const char* const usageText = "Arguments: <width> <height>\n";

namespace {

// Reads a decimal integer from the start of the text, as a stream extraction of an int does:
// leading white space skipped, anything after the number ignored.
std::optional<int> readInt(const std::string& text) {
    std::istringstream stream(text);
    int value = 0;
    if (!(stream >> value)) {
        return std::nullopt;
    }
    return value;
}

// The usage text without its line end (the fatal exit ends the line).
std::string usageLine() {
    std::string line = usageText;
    line.pop_back();
    return line;
}

void readSizes(const std::vector<std::string>& args, CommandLine& result) {
    const auto width = readInt(args[1]);
    if (!width) {
        result.error = "Error: First argument should be a integer (width)." + usageLine();
        return;
    }
    result.windowWidth = *width;
    const auto height = readInt(args[2]);
    if (!height) {
        result.error = "Error: Second argument should be a integer (height)." + usageLine();
        return;
    }
    result.windowHeight = *height;
}

// After the lines that say the default settings are used: what they start, and where the
// options are listed.
void printDefaultStart(const CommandLine& start, std::ostream& out) {
    out << "Starting " << (start.demoMode ? "the demo" : "a match") << " in a " << start.windowWidth << " x "
        << start.windowHeight << " window; --help lists the options." << std::endl;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        out << "Argument " << i << " : " << args[i] << "\n";
    }
    out.flush();
    CommandLine result;
    const std::string program = args.empty() ? std::string() : args[0];
    switch (args.size()) {
    case 4:
        result.demoMode = true;
        out << "[DEMO] you are executing '" << program << "'" << std::endl;
        readSizes(args, result);
        break;
    case 3:
        out << "you are executing '" << program << "'" << std::endl;
        readSizes(args, result);
        break;
    case 2:
        result.demoMode = true;
        out << "[DEMO] Using default settings for height and width defined. " << std::endl << usageText;
        printDefaultStart(result, out);
        break;
    default:
        out << "Wrong count of command line arguments! Default settings are used." << std::endl
            << usageText;
        printDefaultStart(result, out);
        break;
    }
    return result;
}

Arguments parseArguments(const std::vector<std::string>& args, const LaunchOptions& start) {
    Arguments arguments;
    arguments.options = parseLaunchOptions(args, start);
    if (!arguments.options.error) {
        std::ostringstream lines;
        arguments.table = parseCommandLine(arguments.options.remaining, lines);
        arguments.tableLines = lines.str();
    }
    return arguments;
}

}  // namespace velkor
