/*
 * Reads settings text into a Settings value and writes such a value back as text. Reading refuses
 * text with control bytes as a whole. Otherwise it passes one line at a time to readLine, which
 * stores what it accepts straight into the settings and returns a reason only for a line left out.
 * The loop keeps the first reason, counts the rest and turns them into one warning.
 */
#include "app/settings_text.h"

#include "core/content_warning.h"
#include "core/trimmed_text.h"

#include <algorithm>

namespace velkor {

namespace {

// Control characters (bar tab and line ends) mean the file holds no text at all.
bool isText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is -61 and would pass for a control
        // character below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f;
    });
}

std::optional<std::string> applyPlayerName(Settings& settings, const std::string& value) {
    // The size is in bytes, so 17 two-byte UTF-8 letters make 34 and are refused.
    if (value.empty() || value.size() > maxPlayerNameBytes) {
        return "name = " + value + ": expected 1 to " + std::to_string(maxPlayerNameBytes) + " characters";
    }
    settings.playerName = value;
    return std::nullopt;
}

// Why the line is left out, or nothing when it is used (or is a comment).
std::optional<std::string> readLine(Settings& settings, std::string_view line) {
    // Measured before trimming, so padding and comment lines count towards the limit too.
    if (line.size() > maxSettingsLineBytes) {
        return "longer than " + std::to_string(maxSettingsLineBytes) + " characters";
    }
    line = trimmed(line);
    if (line.empty() || line.front() == '#') {
        return std::nullopt;
    }
    // Only the first equals sign splits the line: "name = a=b" gives the value "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "expected key = value";
    }
    const std::string key(trimmed(line.substr(0, equals)));
    const std::string value(trimmed(line.substr(equals + 1)));
    if (key == "name") {
        return applyPlayerName(settings, value);
    }
    return applySetting(settings.options, key, value);
}

}  // namespace

SettingsRead readSettingsText(std::string_view text, const std::string& path) {
    SettingsRead read;
    if (!isText(text)) {
        read.warning = contentWarning(path, "not a text file; the defaults are used");
        return read;
    }
    std::string firstProblem;
    int leftOut = 0;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a line end gives npos, cut here to the text's size. For "a\nb" the
        // lines are [0, 1) and [2, 3), then start becomes 4 and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::optional<std::string> problem = readLine(read.settings, text.substr(start, end - start));
        start = end + 1;
        ++number;
        // The count goes up for each problem, but the test holds only for the first.
        if (problem && leftOut++ == 0) {
            firstProblem = "line " + std::to_string(number) + ": " + *problem + ", ignored";
        }
    }
    if (leftOut > 1) {
        // With three lines left out, this adds "(and 2 more lines)".
        firstProblem += " (and " + std::to_string(leftOut - 1) + " more lines)";
    }
    if (leftOut > 0) {
        read.warning = contentWarning(path, firstProblem);
    }
    return read;
}

std::string settingsText(const Settings& settings) {
    std::string text =
        "# Velkor settings: each key is a command-line option without its dashes.\n"
        "# The command line overrides them for one run; --save-settings writes this file.\n";
    text += settingsLines(settings.options);
    if (settings.playerName) {
        text += "name = " + *settings.playerName + "\n";
    }
    return text;
}

}  // namespace velkor
