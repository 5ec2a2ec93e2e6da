/*
 * Reads command line options and settings file entries into a LaunchOptions, and writes them back
 * out as settings lines and help text. One table drives it: each row holds an option's name, its
 * help, a function that checks and stores a value and, for options the settings file keeps, one
 * that shows it. The command line and the settings file share those checks, so a value is accepted
 * or refused alike in both. Relative file names are dealt with in a separate step,
 * resolveFileOptions, after the values have been read.
 */
#include "app/launch_options.h"

#include "app/data_folder.h"
#include "app/recording_progress.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>

namespace velkor {

const char* const gameVersion = "1.1.0";

// The functions here work on the options they are handed and do not touch this global; a parsed
// result has to be assigned to it by the caller.
LaunchOptions launchOptions;

namespace {

// Sets the option from its value; the reason when the value is refused ("expected ...").
using Apply = std::function<std::optional<std::string>(LaunchOptions&, const std::string&)>;
// The option's value as the settings file writes it; nothing while it is unset.
using Show = std::function<std::optional<std::string>(const LaunchOptions&)>;

// The name is written without its dashes, as both the command line and the settings file look it
// up. A null show does more than keep the option out of the written file: applySetting then
// refuses it as a key too.
struct OptionRow {
    const char* name;
    const char* valueName;  // nullptr for a switch that takes no value
    const char* help;
    Apply apply;
    // Only for the options the settings file keeps.
    Show show = nullptr;
};

// The whole text has to be the number: "12x", " 12" and "+12" are refused, and so are an empty
// text and a number too large for the type.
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

// The shortest text that reads back as the same number.
template <typename Number>
std::string numberText(Number value) {
    std::array<char, 32> text{};
    const auto [stop, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), stop) : std::string();
}

// A switch as true or false, a number as its shortest text, a file name as it is.
template <typename Field>
Show shown(Field LaunchOptions::*field) {
    // The lambda captures the member pointer by value, so it stays valid in the table after this
    // function has returned.
    return [=](const LaunchOptions& options) -> std::optional<std::string> {
        const Field& value = options.*field;
        if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
            return value;
        } else if constexpr (std::is_same_v<Field, bool>) {
            // bool is tested before the arithmetic types because it counts as one of them and
            // would otherwise go to numberText.
            return std::string(value ? "true" : "false");
        } else if constexpr (std::is_arithmetic_v<Field>) {
            return numberText(value);
        } else {
            // What is left are optional numbers; an unset one shows nothing and so gets no
            // settings line.
            return value ? std::optional<std::string>(numberText(*value)) : std::nullopt;
        }
    };
}

// A whole number (`Field` an int or an optional int) within the bounds.
template <typename Field>
Apply intIn(int low, int high, Field LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        const auto number = readNumber<int>(value);
        // With bounds 0 and 100, "101", "-1" and "ten" all get the same reason, and the field
        // keeps its former value.
        if (!number || *number < low || *number > high) {
            return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        }
        options.*field = *number;
        return std::nullopt;
    };
}

// The position of a word is the enum's value, so the words must stand in the order of the
// enumerators, counted from 0. The lambda holds its own copy of the array.
template <typename Enum, std::size_t N>
Apply oneOf(const std::array<const char*, N>& words, Enum LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        std::string list;
        for (std::size_t i = 0; i < N; ++i) {
            if (value == words[i]) {
                options.*field = static_cast<Enum>(i);
                return std::nullopt;
            }
            // Builds the list for the refusal while searching: three words give "easy, normal or
            // hard".
            list += (i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + std::string(words[i]);
        }
        return "expected " + list;
    };
}

// The reverse of oneOf. The value indexes the words unchecked, so it has to be one of the
// enumerators the array covers.
template <typename Enum, std::size_t N>
Show shownWord(const std::array<const char*, N>& words, Enum LaunchOptions::*field) {
    return [=](const LaunchOptions& options) -> std::optional<std::string> {
        return std::string(words[static_cast<std::size_t>(options.*field)]);
    };
}

// A switch: the command line hands it "true"; the settings file writes true or false.
Apply flag(bool LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        if (value != "true" && value != "false") {
            return "expected true or false";
        }
        options.*field = value == "true";
        return std::nullopt;
    };
}

// A file name; resolveFileOptions lists every field this fills.
Apply text(std::optional<std::string> LaunchOptions::*field) {
    return [=](LaunchOptions& options, const std::string& value) -> std::optional<std::string> {
        // Refusing an empty value means that a name set through here always has at least one
        // character.
        if (value.empty()) {
            return "expected a file name";
        }
        options.*field = value;
        return std::nullopt;
    };
}

std::optional<std::string> applyRenderScale(LaunchOptions& options, const std::string& value) {
    const auto scale = readNumber<float>(value);
    // from_chars also reads "nan" and "inf". NaN is neither below 0.25 nor above 1.0, so the range
    // comparisons alone would let it through.
    if (!scale || !std::isfinite(*scale) || *scale < 0.25f || *scale > 1.0f) {
        return "expected a number from 0.25 to 1.0";
    }
    options.renderScale = *scale;
    return std::nullopt;
}

std::optional<std::string> applyRecordSeconds(LaunchOptions& options, const std::string& value) {
    const auto seconds = readNumber<double>(value);
    // Zero is refused while the upper bound itself is allowed; as with the render scale, NaN has
    // to be caught by isfinite.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0 || *seconds > longestRecordingSeconds) {
        return "expected a number of seconds above 0, at most " + std::to_string(longestRecordingSeconds);
    }
    options.recordSeconds = *seconds;
    return std::nullopt;
}

// Shared by oneOf, shownWord and difficultyName, so a new difficulty needs its word at the same
// position as its enumerator.
constexpr std::array<const char*, 3> difficultyWords = {"easy", "normal", "hard"};
constexpr std::array<const char*, 5> qualityWords = {"low", "medium", "high", "ultra", "auto"};

// Built once, at the first call, and never changed, so the row pointers findOption returns stay
// valid. The order of the rows is the order of the help text and of the settings lines. Rows
// without a show function, such as record and help, belong to a single run.
const std::vector<OptionRow>& optionTable() {
    using O = LaunchOptions;
    static const std::vector<OptionRow> rows = {
        {"help", nullptr, "print this text and end", flag(&O::help)},
        {"version", nullptr, "print the name and version and end", flag(&O::version)},
        {"fullscreen", nullptr, "play full screen on the primary monitor", flag(&O::fullscreen),
         shown(&O::fullscreen)},
        {"volume", "0-100", "master volume in percent (default 100)", intIn(0, 100, &O::volume), shown(&O::volume)},
        {"mute", nullptr, "start with the sound muted", flag(&O::mute), shown(&O::mute)},
        {"gamepad-mappings", "FILE", "extra gamepad mappings (game controller database format)",
         text(&O::gamepadMappings), shown(&O::gamepadMappings)},
        {"bots", "0-3", "computer tanks added to a match (players plus bots at most 4)", intIn(0, 3, &O::bots),
         shown(&O::bots)},
        {"difficulty", "easy|normal|hard", "how well the computer tanks play (default normal)",
         oneOf(difficultyWords, &O::difficulty), shownWord(difficultyWords, &O::difficulty)},
        {"quality", "low|medium|high|ultra|auto", "effects and render scale preset (default auto: ultra on a graphics card)",
         oneOf(qualityWords, &O::quality), shownWord(qualityWords, &O::quality)},
        {"render-scale", "0.25-1.0", "draw the scene at this share of the window's size", applyRenderScale,
         shown(&O::renderScale)},
        {"target-fps", "N", "adapt the render scale to hold N frames per second", intIn(1, 240, &O::targetFps),
         shown(&O::targetFps)},
        {"record", "FILE", "record a video with sound (.mp4, .webm or .mkv)", text(&O::recordFile)},
        {"record-seconds", "N", "stop recording after N seconds of game time", applyRecordSeconds},
        {"save-settings", nullptr, "keep this run's options in the settings file for the next runs",
         flag(&O::saveSettings)},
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

// Options given on the command line override those in start, and a later one overrides an earlier
// one. At the first error the parse stops; the options read before it are still in the result, so
// callers check error first.
ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const LaunchOptions& start) {
    ParsedLaunchOptions result;
    result.options = start;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The program's name and the words that are no options, such as a width and a height, keep
        // their order in remaining. A word with a single dash other than -h lands there too.
        if (i == 0 || (arg.rfind("--", 0) != 0 && arg != "-h")) {
            result.remaining.push_back(arg);
            continue;
        }
        if (arg == "-h") {
            result.options.help = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // For "--bots=2" the equals sign is at 6, so 4 characters from position 2 give "bots".
        // Only the first equals sign splits, so a file name may contain others.
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            result.error = "Error: unknown option " + arg.substr(0, equals) + ".";
            return result;
        }
        // A switch has no value of its own on the command line; this is the word that flag accepts
        // as on.
        std::string value = "true";
        if (row->valueName != nullptr) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next word is used whatever it looks like: in "--volume -5" the -5 reaches
                // the range check and is refused there. Advancing i keeps the loop from reading it
                // again as an argument.
                value = args[++i];
            } else {
                result.error = "Error: --" + name + " needs a value (" + row->valueName + ").";
                return result;
            }
        } else if (equals != std::string::npos) {
            result.error = "Error: --" + name + " takes no value.";
            return result;
        }
        if (auto reason = row->apply(result.options, value)) {
            // An empty value, as in "--volume=", is printed as "" so that the message shows what
            // was refused.
            result.error = "Error: --" + name + " " + (value.empty() ? "\"\"" : value) + ": " + *reason + ".";
            return result;
        }
    }
    return result;
}

std::optional<std::string> applySetting(LaunchOptions& options, const std::string& key, const std::string& value) {
    const OptionRow* row = findOption(key);
    // An option the file does not keep gets the same answer as a name that does not exist.
    if (row == nullptr || row->show == nullptr) {
        return "unknown key '" + key + "'";
    }
    if (auto reason = row->apply(options, value)) {
        return key + " = " + value + ": " + *reason;
    }
    return std::nullopt;
}

// Each line has the form applySetting takes apart into key and value, such as "mute = false".
// Options at their defaults are written too; only unset optional ones are left out.
std::string settingsLines(const LaunchOptions& options) {
    std::string lines;
    for (const OptionRow& row : optionTable()) {
        if (row.show == nullptr) {
            continue;
        }
        if (const std::optional<std::string> value = row.show(options)) {
            lines += std::string(row.name) + " = " + *value + "\n";
        }
    }
    return lines;
}

void resolveFileOptions(LaunchOptions& options, const std::filesystem::path& startFolder) {
    // Pointers let the loop change the fields in place. A new file option has to be added to this
    // list, or its name would not be taken relative to the start folder.
    for (std::optional<std::string>* file : {&options.gamepadMappings, &options.recordFile}) {
        if (file->has_value()) {
            **file = fromStartFolder(startFolder, **file);
        }
    }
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
        // Help is the one option with a short form, so its left column is replaced.
        if (std::string(row.name) == "help") {
            left = "  -h, --help";
        }
        // The help texts start in column 31: "  --volume 0-100" has 16 characters and is padded
        // with 15 spaces. A longer entry, such as quality with its 38, gets a single space instead
        // of being cut off.
        left.resize(std::max<std::size_t>(left.size() + 1, 31), ' ');
        out << left << row.help << "\n";
    }
    return out.str();
}

}  // namespace velkor
