#include "app/launch_options.h"

#include "app/recording_progress.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace velkor {

const char* const gameVersion = "1.1.0";

LaunchOptions launchOptions;

namespace {

using Apply = std::function<std::optional<std::string>(LaunchOptions&, const std::string&)>;

struct OptionRow {
    const char* name;
    const char* valueName;  // nullptr for a switch that takes no value
    const char* help;
    Apply apply;
};

template <typename Number>
std::optional<Number> readNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string badValue(const std::string& name, const std::string& value, const std::string& wanted) {
    return "Error: --" + name + " " + value + ": " + wanted + ".";
}

Apply intIn(const char* name, int low, int high, int LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        const auto number = readNumber<int>(value);
        if (!number || *number < low || *number > high) {
            return badValue(name, value, "expected a whole number from " + std::to_string(low) + " to " +
                                             std::to_string(high));
        }
        options.*field = *number;
        return std::nullopt;
    };
}

template <typename Enum, std::size_t N>
Apply oneOf(const char* name, const std::array<const char*, N>& words, Enum LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        std::string list;
        for (std::size_t i = 0; i < N; ++i) {
            if (value == words[i]) {
                options.*field = static_cast<Enum>(i);
                return std::nullopt;
            }
            list += (i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + std::string(words[i]);
        }
        return badValue(name, value, "expected " + list);
    };
}

Apply flag(bool LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string&) -> std::optional<std::string> {
        options.*field = true;
        return std::nullopt;
    };
}

Apply text(const char* name, std::optional<std::string> LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        if (value.empty()) {
            return badValue(name, "\"\"", "expected a file name");
        }
        options.*field = value;
        return std::nullopt;
    };
}

std::optional<std::string> applyRenderScale(LaunchOptions& options, const std::string& value) {
    const auto scale = readNumber<float>(value);
    if (!scale || !std::isfinite(*scale) || *scale < 0.25f || *scale > 1.0f) {
        return badValue("render-scale", value, "expected a number from 0.25 to 1.0");
    }
    options.renderScale = *scale;
    return std::nullopt;
}

std::optional<std::string> applyTargetFps(LaunchOptions& options, const std::string& value) {
    const auto fps = readNumber<int>(value);
    if (!fps || *fps < 1 || *fps > 240) {
        return badValue("target-fps", value, "expected a whole number from 1 to 240");
    }
    options.targetFps = *fps;
    return std::nullopt;
}

std::optional<std::string> applyRecordSeconds(LaunchOptions& options, const std::string& value) {
    const auto seconds = readNumber<double>(value);
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0 || *seconds > longestRecordingSeconds) {
        return badValue("record-seconds", value,
                        "expected a number of seconds above 0, at most " + std::to_string(longestRecordingSeconds));
    }
    options.recordSeconds = *seconds;
    return std::nullopt;
}

constexpr std::array<const char*, 3> difficultyWords = {"easy", "normal", "hard"};

const std::vector<OptionRow>& optionTable() {
    static const std::vector<OptionRow> rows = {
        {"help", nullptr, "print this text and end", flag(&LaunchOptions::help)},
        {"version", nullptr, "print the name and version and end", flag(&LaunchOptions::version)},
        {"fullscreen", nullptr, "play full screen on the primary monitor", flag(&LaunchOptions::fullscreen)},
        {"volume", "0-100", "master volume in percent (default 100)", intIn("volume", 0, 100, &LaunchOptions::volume)},
        {"mute", nullptr, "start with the sound muted", flag(&LaunchOptions::mute)},
        {"gamepad-mappings", "FILE", "extra gamepad mappings (game controller database format)",
         text("gamepad-mappings", &LaunchOptions::gamepadMappings)},
        {"bots", "0-3", "computer tanks added to a match (players plus bots at most 4)",
         intIn("bots", 0, 3, &LaunchOptions::bots)},
        {"difficulty", "easy|normal|hard", "how well the computer tanks play (default normal)",
         oneOf<Difficulty, 3>("difficulty", difficultyWords, &LaunchOptions::difficulty)},
        {"quality", "low|medium|high|ultra", "effects and render scale preset (default ultra)",
         oneOf<QualityLevel, 4>("quality", {"low", "medium", "high", "ultra"}, &LaunchOptions::quality)},
        {"render-scale", "0.25-1.0", "draw the scene at this share of the window's size", applyRenderScale},
        {"target-fps", "N", "adapt the render scale to hold N frames per second", applyTargetFps},
        {"record", "FILE", "record a video with sound (.mp4, .webm or .mkv)", text("record", &LaunchOptions::recordFile)},
        {"record-seconds", "N", "stop recording after N seconds of game time", applyRecordSeconds},
    };
    return rows;
}

const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : optionTable()) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args) {
    ParsedLaunchOptions result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i == 0 || (arg.rfind("--", 0) != 0 && arg != "-h")) {
            result.remaining.push_back(arg);
            continue;
        }
        if (arg == "-h") {
            result.options.help = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            result.error = "Error: unknown option " + arg.substr(0, equals) + ".";
            return result;
        }
        std::string value;
        if (row->valueName != nullptr) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.error = "Error: --" + name + " needs a value (" + row->valueName + ").";
                return result;
            }
        } else if (equals != std::string::npos) {
            result.error = "Error: --" + name + " takes no value.";
            return result;
        }
        if (auto error = row->apply(result.options, value)) {
            result.error = *error;
            return result;
        }
    }
    return result;
}

const char* difficultyName(Difficulty difficulty) {
    return difficultyWords[static_cast<std::size_t>(difficulty)];
}

std::string launchUsage() {
    std::ostringstream out;
    out << "Usage: velkor [options] [<width> <height>] [demo]\n"
        << "  no arguments                 a match in a 1024 x 768 window\n"
        << "  <anything>                   the demo in a 1024 x 768 window\n"
        << "  <width> <height>             a match in a window of that size\n"
        << "  <width> <height> <anything>  the demo in a window of that size\n"
        << "Options:\n";
    for (const OptionRow& row : optionTable()) {
        std::string left = std::string("  --") + row.name;
        if (row.valueName != nullptr) {
            left += std::string(" ") + row.valueName;
        }
        if (std::string(row.name) == "help") {
            left = "  -h, --help";
        }
        left.resize(std::max<std::size_t>(left.size() + 1, 31), ' ');
        out << left << row.help << "\n";
    }
    return out.str();
}

}  // namespace velkor
