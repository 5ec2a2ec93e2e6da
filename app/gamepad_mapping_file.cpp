/*
 * Gathers gamepad mappings from an environment variable and then an optional file, and hands each
 * text to GLFW. A text is first read line by line into a list with one line a pad, and an error or
 * too many pads in it ends the game before GLFW sees it. The variable goes first, so the file's
 * mapping wins for a pad named in both. GLFW's refusals arrive through a callback that writes a
 * shared string, cleared before each update.
 */
#include "app/gamepad_mapping_file.h"

#include "app/gamepad_mapping_line.h"
#include "core/content_warning.h"
#include "core/fatal.h"
#include "core/file_text.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace velkor {

namespace {

// The pads of a text in the order they first appear, each with its last line.
class PadLines {
public:
    // try_emplace leaves a known GUID's entry alone and returns it, so a repeat overwrites the
    // text in its first place: pads A, B, A give the second A, then B.
    void add(MappingLine line) {
        const auto [place, added] = indexOfGuid_.try_emplace(std::move(line.guid), lines_.size());
        if (added) {
            lines_.push_back(std::move(line.text));
        } else {
            lines_[place->second] = std::move(line.text);
        }
    }

    int count() const { return static_cast<int>(lines_.size()); }

    std::string joined() const {
        std::string text;
        for (const std::string& line : lines_) {
            text += line;
            text += '\n';
        }
        return text;
    }

private:
    std::vector<std::string> lines_;
    // Positions in lines_; they stay valid because lines are never removed or reordered.
    std::unordered_map<std::string, std::size_t> indexOfGuid_;
};

// GLFW reports a mapping it refuses through its error callback.
std::string glfwMappingError;

// Keeps the first error only. The fallback word keeps the string from staying empty, which
// addMappings would take for success.
void recordGlfwError(int, const char* description) {
    if (glfwMappingError.empty()) {
        glfwMappingError = description != nullptr ? description : "refused";
    }
}

void addMappings(std::string_view text, const std::string& source) {
    const GamepadMappingList list = readMappingList(text);
    if (list.error) {
        fatalExit(FatalStream::Error, "ERROR: Gamepad mappings in " + source + " do not parse: " + *list.error + ".",
                  true);
    }
    if (list.pads > maxMappingPads) {
        fatalExit(FatalStream::Error,
                  "ERROR: Gamepad mappings in " + source + " name " + std::to_string(list.pads) +
                      " pads, more than the " + std::to_string(maxMappingPads) + " the game takes.",
                  true);
    }
    glfwMappingError.clear();
    const GLFWerrorfun previous = glfwSetErrorCallback(recordGlfwError);
    const int added = glfwUpdateGamepadMappings(list.glfwText.c_str());
    // Put back before the result is checked, so later GLFW errors reach the earlier handler again.
    glfwSetErrorCallback(previous);
    // An error from the callback counts as failure even when the call itself returns true.
    if (added == GLFW_FALSE || !glfwMappingError.empty()) {
        fatalExit(FatalStream::Error,
                  "ERROR: Gamepad mappings in " + source + " do not parse: " + glfwMappingError + ".", true);
    }
    std::cout << "Gamepad mappings added from " << source << std::endl;
    if (const auto warning = leftOutLinesWarning(list, source)) {
        std::cerr << *warning << std::endl;
    }
}

}  // namespace

GamepadMappingList readMappingList(std::string_view text) {
    GamepadMappingList list;
    PadLines pads;
    bool anyLine = false;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further newline, find gives npos and min turns it into the text's end, so the
        // last line needs no newline. For "a\nb" the lines start at 0 and 2, then start becomes 4
        // and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        MappingLine line = readMappingLine(text.substr(start, end - start));
        const std::string named = "line " + std::to_string(++number) + ": ";
        start = end + 1;
        anyLine = anyLine || line.kind != MappingLineKind::Comment;
        // Stops at the first malformed line, leaving pads and glfwText at their empty defaults.
        if (line.kind == MappingLineKind::Malformed) {
            list.error = named + line.problem;
            return list;
        }
        // The old count is tested, so only the first unusable line is named while each one is
        // counted.
        if (line.kind == MappingLineKind::Unusable && list.unusableLines++ == 0) {
            list.firstUnusable = named + line.problem;
        }
        if (line.kind == MappingLineKind::Mapping) {
            ++list.mappingLines;
            pads.add(std::move(line));
        }
    }
    list.pads = pads.count();
    list.glfwText = pads.joined();
    // Unusable lines are an error only when no pad is left. Their reason then goes before the
    // platform message, as it points at a line to mend.
    if (!anyLine) {
        list.error = "no mapping in it";
    } else if (list.pads == 0 && list.unusableLines > 0) {
        list.error = list.firstUnusable;
    } else if (list.pads == 0) {
        list.error = "no mapping for " + std::string(mappingPlatform) + " in it";
    }
    return list;
}

std::optional<std::string> mappingTextError(const std::string& text) { return readMappingList(text).error; }

// With 2 unusable and 8 mapping lines it says "2 of 10"; comments are not in the total.
std::optional<std::string> leftOutLinesWarning(const GamepadMappingList& list, const std::string& source) {
    if (list.unusableLines == 0) {
        return std::nullopt;
    }
    return contentWarning(source, "left out " + std::to_string(list.unusableLines) + " of " +
                                      std::to_string(list.unusableLines + list.mappingLines) +
                                      " mapping lines GLFW cannot use, the first at " + list.firstUnusable);
}

FileText readMappingFile(const std::string& path) { return readFileText(path, maxMappingFileBytes); }

void addGamepadMappings(const std::optional<std::string>& file) {
    // A variable set to nothing counts as unset; read as a text it would end the game for having
    // no mapping.
    if (const char* variable = std::getenv("SDL_GAMECONTROLLERCONFIG"); variable != nullptr && *variable != '\0') {
        addMappings(variable, "SDL_GAMECONTROLLERCONFIG");
    }
    if (!file) {
        return;
    }
    const FileText read = readMappingFile(*file);
    if (read.problem) {
        fatalExit(FatalStream::Error, "ERROR: Could not read gamepad mappings " + *file + ": " + *read.problem + ".",
                  true);
    }
    addMappings(read.text, *file);
}

}  // namespace velkor
