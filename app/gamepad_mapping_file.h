#pragma once
// Extra gamepad mappings in the community game-controller database format (one pad a line:
// GUID, name, then "field:binding" pairs, '#' lines are comments), from --gamepad-mappings FILE
// and from the SDL_GAMECONTROLLERCONFIG environment variable, as games built on SDL read it.

#include <optional>
#include <string>

namespace velkor {

// Why the text is no mapping list (naming the line), or nothing when every line reads.
// Text without a single mapping does not parse either.
std::optional<std::string> mappingTextError(const std::string& text);

// Hands the file's and the variable's mappings to GLFW (after glfwInit). A file that cannot be
// read or does not parse ends the game through the fatal path.
void addGamepadMappings(const std::optional<std::string>& file);

}  // namespace velkor
