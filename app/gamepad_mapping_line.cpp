#include "app/gamepad_mapping_line.h"

#include "core/trimmed_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace velkor {

namespace {

constexpr std::size_t guidLength = 32;
// GLFW copies a line into 1024 bytes and a name into 128, each with its closing zero; a longer
// line it skips without a word, a longer name it refuses.
constexpr std::size_t glfwLineLimit = 1023;
constexpr std::size_t glfwNameLimit = 127;
// GLFW keeps a binding's index in a byte, a hat's as four bits of the hat and four of the bit.
constexpr unsigned maxIndex = 255;
constexpr unsigned maxHat = 15;

constexpr std::array<std::string_view, 21> glfwElements = {
    "a",         "b",           "x",           "y",       "back",   "start",  "guide", "leftshoulder", "rightshoulder",
    "leftstick", "rightstick",  "dpup",        "dpright", "dpdown", "dpleft", "leftx", "lefty",        "rightx",
    "righty",    "lefttrigger", "righttrigger"};

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

bool isGuid(std::string_view text) {
    return text.size() == guidLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Takes a whole number of at most `most` off the front of `text`.
bool takeNumber(std::string_view& text, unsigned most) {
    unsigned value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value > most) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return true;
}

bool takeChar(std::string_view& text, char wanted) {
    if (text.empty() || text.front() != wanted) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

bool isHatBit(std::string_view text) {
    unsigned hat = 0;
    unsigned bit = 0;
    const char* end = text.data() + text.size();
    const auto [dot, hatError] = std::from_chars(text.data(), end, hat);
    if (hatError != std::errc() || hat > maxHat || dot == end || *dot != '.') {
        return false;
    }
    const auto [stop, bitError] = std::from_chars(dot + 1, end, bit);
    return bitError == std::errc() && stop == end && (bit == 1 || bit == 2 || bit == 4 || bit == 8);
}

// A button (b3), an axis (a2, +a2 or -a2 for its halves, a2~ inverted) or a hat bit (h0.4).
bool isBinding(std::string_view binding) {
    const bool half = takeChar(binding, '+') || takeChar(binding, '-');
    if (takeChar(binding, 'a')) {
        return takeNumber(binding, maxIndex) && (binding.empty() || binding == "~");
    }
    if (half) {
        return false;
    }
    if (takeChar(binding, 'b')) {
        return takeNumber(binding, maxIndex) && binding.empty();
    }
    return takeChar(binding, 'h') && isHatBit(binding);
}

bool isGlfwElement(std::string_view name) {
    return std::find(glfwElements.begin(), glfwElements.end(), name) != glfwElements.end();
}

std::string quoted(std::string_view field) { return "\"" + std::string(field) + "\""; }

MappingLine failed(MappingLineKind kind, std::string problem) {
    MappingLine line;
    line.kind = kind;
    line.problem = std::move(problem);
    return line;
}

// Whether a field follows the GUID and the name (at least three fields).
bool hasBinding(const std::vector<std::string_view>& fields) {
    return std::any_of(fields.begin() + 2, fields.end(),
                       [](std::string_view field) { return !trimmed(field).empty(); });
}

// Why the fields after the name are not "element:binding" pairs, or "".
std::string shapeProblem(const std::vector<std::string_view>& fields) {
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::string_view field = trimmed(fields[i]);
        const auto colon = field.find(':');
        if (!field.empty() && (colon == std::string_view::npos || colon == 0 || colon + 1 == field.size())) {
            return quoted(field) + " is no field:binding pair";
        }
    }
    return "";
}

// What GLFW makes of one "element:binding" field: the platform it names, or why it refuses it.
struct FieldReading {
    bool otherPlatform = false;
    std::string problem;
};

FieldReading readField(std::string_view field, std::string_view platform) {
    const auto colon = field.find(':');
    const std::string_view element = field.substr(0, colon);
    const std::string_view binding = field.substr(colon + 1);
    if (element == "platform") {
        return {binding != platform, ""};
    }
    if (element.front() == '+' || element.front() == '-') {
        return {false, quoted(field) + ": GLFW maps no half axis as an element"};
    }
    if (isGlfwElement(element) && !isBinding(binding)) {
        return {false, quoted(field) + " binds no button (b0), axis (a0, +a0, -a0, a0~) or hat (h0.1)"};
    }
    return {};
}

// A line in the database's shape as GLFW reads it: the fields it is handed, or why not.
MappingLine readMapping(const std::vector<std::string_view>& fields, std::string_view platform) {
    MappingLine mapping;
    mapping.kind = MappingLineKind::Mapping;
    mapping.guid = lowerCase(fields[0]);
    mapping.text = std::string(fields[0]) + "," + std::string(fields[1]) + ",";
    std::string problem;
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::string_view field = trimmed(fields[i]);
        if (field.empty()) {
            continue;
        }
        const FieldReading reading = readField(field, platform);
        if (reading.otherPlatform) {
            return failed(MappingLineKind::OtherPlatform, "");
        }
        if (problem.empty()) {
            problem = reading.problem;
        }
        mapping.text += std::string(field) + ",";
    }
    if (problem.empty() && fields[1].size() > glfwNameLimit) {
        problem = "a name longer than the " + std::to_string(glfwNameLimit) + " characters GLFW keeps";
    }
    if (problem.empty() && mapping.text.size() > glfwLineLimit) {
        problem = "longer than the " + std::to_string(glfwLineLimit) + " characters GLFW reads of a line";
    }
    if (!problem.empty()) {
        return failed(MappingLineKind::Unusable, problem);
    }
    return mapping;
}

}  // namespace

MappingLine readMappingLine(std::string_view line, std::string_view platform) {
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') {
        return failed(MappingLineKind::Comment, "");
    }
    const std::vector<std::string_view> fields = splitFields(content);
    if (!isGuid(fields[0])) {
        return failed(MappingLineKind::Malformed, "expected a GUID of 32 hexadecimal digits first");
    }
    if (fields.size() < 3 || trimmed(fields[1]).empty() || !hasBinding(fields)) {
        return failed(MappingLineKind::Malformed, "expected a GUID, a name and at least one binding");
    }
    if (std::string problem = shapeProblem(fields); !problem.empty()) {
        return failed(MappingLineKind::Malformed, problem);
    }
    return readMapping(fields, platform);
}

}  // namespace velkor
