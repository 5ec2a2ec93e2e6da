/*
 * Prints a failure message, runs the registered cleanup, optionally shuts GLFW down, and ends the
 * process with status 1.
 */
#include "core/fatal.h"

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace velkor {

namespace {
// Holds one callback: registering again replaces the earlier one, and null means there is nothing
// to run.
void (*fatalCleanup)() = nullptr;
}

void setFatalCleanup(void (*cleanup)()) {
    fatalCleanup = cleanup;
}

void waitForKeyIfInteractive() {
    if (isatty(STDIN_FILENO) == 0) {
        return;
    }
    std::cout << "Press Enter to continue . . ." << std::endl;
    std::getchar();
}

void fatalExit(FatalStream stream, std::string_view message, bool terminateGlfw) {
    std::ostream& out = stream == FatalStream::Error ? std::cerr : std::cout;
    out << message << std::endl;
    // Close the audio device cleanly; the rest goes with the process.
    if (fatalCleanup != nullptr) {
        fatalCleanup();
    }
    if (terminateGlfw) {
        glfwTerminate();
    }
    // The wait comes last, so the cleanup is already done while the console waits.
    waitForKeyIfInteractive();
    std::exit(1);
}

}  // namespace velkor
