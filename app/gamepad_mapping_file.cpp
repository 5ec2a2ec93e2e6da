#include "app/gamepad_mapping_file.h"

#include "core/fatal.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <vector>

namespace velkor {

namespace {

constexpr std::size_t guidLength = 32;

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        fields.push_back(field);
    }
    return fields;
}

bool isGuid(const std::string& text) {
    return text.size() == guidLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What is wrong with one mapping line, or nothing.
std::optional<std::string> lineError(const std::string& line) {
    const std::vector<std::string> fields = splitFields(line);
    if (fields.empty() || !isGuid(fields[0])) {
        return "expected a GUID of 32 hexadecimal digits first";
    }
    if (fields.size() < 3 || trimmed(fields[1]).empty()) {
        return "expected a GUID, a name and at least one binding";
    }
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::string field = trimmed(fields[i]);
        const auto colon = field.find(':');
        if (!field.empty() && (colon == std::string::npos || colon == 0 || colon + 1 == field.size())) {
            return "\"" + field + "\" is no field:binding pair";
        }
    }
    return std::nullopt;
}

// GLFW reports a mapping it refuses through its error callback.
std::string glfwMappingError;

void recordGlfwError(int, const char* description) {
    if (glfwMappingError.empty()) {
        glfwMappingError = description != nullptr ? description : "refused";
    }
}

void addMappings(const std::string& text, const std::string& source) {
    if (const auto error = mappingTextError(text)) {
        fatalExit(FatalStream::Error, "ERROR: Gamepad mappings in " + source + " do not parse: " + *error + ".", true);
    }
    glfwMappingError.clear();
    const GLFWerrorfun previous = glfwSetErrorCallback(recordGlfwError);
    const int added = glfwUpdateGamepadMappings(text.c_str());
    glfwSetErrorCallback(previous);
    if (added == GLFW_FALSE || !glfwMappingError.empty()) {
        fatalExit(FatalStream::Error,
                  "ERROR: Gamepad mappings in " + source + " do not parse: " + glfwMappingError + ".", true);
    }
    std::cout << "Gamepad mappings added from " << source << std::endl;
}

}  // namespace

std::optional<std::string> mappingTextError(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int mappings = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        if (const auto error = lineError(content)) {
            return "line " + std::to_string(number) + ": " + *error;
        }
        ++mappings;
    }
    if (mappings == 0) {
        return std::string("no mapping in it");
    }
    return std::nullopt;
}

void addGamepadMappings(const std::optional<std::string>& file) {
    if (const char* variable = std::getenv("SDL_GAMECONTROLLERCONFIG"); variable != nullptr && *variable != '\0') {
        addMappings(variable, "SDL_GAMECONTROLLERCONFIG");
    }
    if (!file) {
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        fatalExit(FatalStream::Error, "ERROR: Could not read gamepad mappings " + *file + ".", true);
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    addMappings(text, *file);
}

}  // namespace velkor
