// A small GLFW program that checks the harness itself: it opens a window titled
// "Velkor Pad Probe" cleared to pure red, prints what GLFW reports about joysticks 0-3 whenever
// that changes, prints key and mouse-button events, optionally plays a generated tone through
// the game's sound engine, and ends with status 0 when Escape is pressed.
//   pad_probe [--tone file.ogg]

#include "audio/sound_engine.h"
#include "tests/audio/ogg_tone.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <array>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Prints " label=v0,v1,..."; three buttons 0, 1, 0 come out as " buttons=0,1,0". The unary plus
// promotes unsigned char to int, so bytes print as numbers and not as raw characters. With a count
// of 0 the pointer is never read.
template <typename T>
void printList(std::ostream& out, const char* label, const T* values, int count) {
    out << ' ' << label << '=';
    for (int i = 0; i < count; ++i) {
        out << (i > 0 ? "," : "") << +values[i];
    }
}

// The returned text is also the key for spotting changes: main prints it only when it differs from
// the last one for the same joystick, so anything added here also decides when a new line appears.
std::string describeJoystick(int jid) {
    std::ostringstream out;
    out << "pad " << jid << " present=" << glfwJoystickPresent(jid);
    if (glfwJoystickPresent(jid) == GLFW_FALSE) {
        return out.str();
    }
    int count = 0;
    const float* axes = glfwGetJoystickAxes(jid, &count);
    printList(out, "axes", axes, count);
    const unsigned char* buttons = glfwGetJoystickButtons(jid, &count);
    printList(out, "buttons", buttons, count);
    const unsigned char* hats = glfwGetJoystickHats(jid, &count);
    printList(out, "hats", hats, count);
    out << " gamepad=" << glfwJoystickIsGamepad(jid) << " name=" << glfwGetJoystickName(jid);
    // The lists above are in the device's own order. This state goes through GLFW's gamepad
    // mapping and is printed only when the device has one; 6 and 15 are the array sizes of
    // GLFWgamepadstate.
    GLFWgamepadstate state{};
    if (glfwGetGamepadState(jid, &state) == GLFW_TRUE) {
        printList(out, "state_axes", state.axes, 6);
        printList(out, "state_buttons", state.buttons, 15);
        out << " gamepad_name=" << glfwGetGamepadName(jid);
    }
    return out.str();
}

void onKey(GLFWwindow* window, int key, int, int action, int) {
    // The scancode counts only for GLFW_KEY_UNKNOWN, so 0 will do here. Keys without printable
    // text have no name and show as "-": Escape prints "key 256 - press".
    const char* name = glfwGetKeyName(key, 0);
    std::cout << "key " << key << ' ' << (name != nullptr ? name : "-") << ' '
              << (action == GLFW_PRESS ? "press" : action == GLFW_RELEASE ? "release" : "repeat") << std::endl;
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
        // This only raises a flag; the loop in main sees it at its next check, so the normal
        // clean-up still runs.
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

void onMouseButton(GLFWwindow* window, int button, int action, int) {
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    std::cout << "mouse " << button << ' ' << (action == GLFW_PRESS ? "press" : "release") << " at "
              << static_cast<int>(x) << ',' << static_cast<int>(y) << std::endl;
}

// Ends the engine through its own drop() instead of delete. A unique_ptr skips its deleter when
// empty, so no null check is needed.
struct EngineDropper {
    void operator()(velkor::audio::SoundEngine* engine) const { engine->drop(); }
};

void playTone(velkor::audio::SoundEngine* engine, const std::string& path) {
    // A null engine is caught first, before any file is written. Ownership stays with the caller.
    if (engine == nullptr || !velkor::test::writeToneOgg(path, velkor::test::Tone{0.5, 440.0, 0.5, 1, 44100})) {
        std::cout << "tone failed" << std::endl;
        return;
    }
    engine->play2D(path);
    std::cout << "tone playing" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (glfwInit() == GLFW_FALSE) {
        std::cerr << "probe: no glfw" << std::endl;
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(320, 240, "Velkor Pad Probe", nullptr, nullptr);
    if (window == nullptr) {
        std::cerr << "probe: no window" << std::endl;
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);

    std::unique_ptr<velkor::audio::SoundEngine, EngineDropper> engine;
    if (argc == 3 && std::string(argv[1]) == "--tone") {
        engine.reset(velkor::audio::createSoundEngine());
        playTone(engine.get(), argv[2]);
    }
    std::cout << "probe ready" << std::endl;

    // No description is empty, so the first pass prints a line for all four joysticks, absent ones
    // included.
    std::array<std::string, 4> reported;
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
        for (int jid = 0; jid < 4; ++jid) {
            const std::string line = describeJoystick(jid);
            if (line != reported[static_cast<std::size_t>(jid)]) {
                std::cout << line << std::endl;
                reported[static_cast<std::size_t>(jid)] = line;
            }
        }
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        // The key and mouse callbacks run inside this call, on this thread.
        glfwPollEvents();
    }
    // Dropped by hand, as the unique_ptr would otherwise hold the engine until main returns, after
    // GLFW has ended.
    engine.reset();
    glfwDestroyWindow(window);
    glfwTerminate();
    std::cout << "probe done" << std::endl;
    return 0;
}
