#pragma once
#include <iosfwd>
#include <string_view>

namespace velkor {

enum class FatalStream { Output, Error };

// The one way a start-up failure ends the game: the message on its stream (flushed),
// GLFW terminated when asked, a key press awaited when a person sits at the console,
// and exit status 1.
[[noreturn]] void fatalExit(FatalStream stream, std::string_view message, bool terminateGlfw = false);

// What the fatal exit releases before the process ends (the top of the program registers the
// closing of the audio device here, so the bottom layer needs no sound code).
void setFatalCleanup(void (*cleanup)());

// Waits for a key press, but only when standard input is an interactive terminal,
// so scripts and CI never hang.
void waitForKeyIfInteractive();

}  // namespace velkor
