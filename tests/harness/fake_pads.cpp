// Virtual gamepads for the unchanged game binary. Preloaded with LD_PRELOAD, this library
// answers GLFW's joystick queries from a text file named by VELKOR_FAKE_PADS, which a test may
// rewrite while the game runs (it is read again whenever it changes). Without the variable
// every call goes on to the real GLFW. A missing file means no joystick at all.
//
// One line per connected joystick; joysticks without a line are absent. '#' starts a comment.
//   <index> [gamepad=0|1] [axes=a,b,...] [buttons=0,1,...] [hats=h,...] [name=Some_Name]
// Axes are floats (-1..1), buttons 0 or 1, hats GLFW hat bits; '_' in a name reads as a space.
// The gamepad state uses the first 6 axes and the first 15 buttons.
//
// Pads that appear or disappear while the game runs are announced the way GLFW does: the
// callback set with glfwSetJoystickCallback hears GLFW_CONNECTED or GLFW_DISCONNECTED for each
// change, from within glfwPollEvents (or glfwWaitEvents).

#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int joystickCount = GLFW_JOYSTICK_LAST + 1;
constexpr std::size_t maxAxes = 32;
constexpr std::size_t maxButtons = 64;
constexpr std::size_t maxHats = 8;

// Fixed arrays, so the pointers GLFW's callers keep stay valid across re-reads.
struct Pad {
    bool present = false;
    bool gamepad = true;
    std::array<float, maxAxes> axes{};
    std::array<unsigned char, maxButtons> buttons{};
    std::array<unsigned char, maxHats> hats{};
    int axisCount = 0;
    int buttonCount = 0;
    int hatCount = 0;
    std::string name = "Velkor Virtual Pad";
};

struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

std::array<Pad, joystickCount> pads;
FileStamp lastStamp;
bool everRead = false;
GLFWjoystickfun joystickCallback = nullptr;
// The pads the game has been told about (GLFW's own list at start-up: the pads present then).
std::array<bool, joystickCount> announced{};
bool announcedKnown = false;

// The state file, or nullptr when the fake pads are off (variable unset or empty).
const char* stateFile() {
    const char* path = std::getenv("VELKOR_FAKE_PADS");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

FileStamp stampOf(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        return {};
    }
    return {true, info.st_ino, info.st_size, static_cast<long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec};
}

template <typename T, std::size_t N>
int parseList(const std::string& text, std::array<T, N>& into) {
    std::istringstream in(text);
    std::string item;
    std::size_t count = 0;
    while (count < N && std::getline(in, item, ',')) {
        if (!item.empty()) {
            into[count++] = static_cast<T>(std::strtof(item.c_str(), nullptr));
        }
    }
    return static_cast<int>(count);
}

void parseField(Pad& pad, const std::string& key, const std::string& value) {
    if (key == "gamepad") {
        pad.gamepad = value != "0";
    } else if (key == "axes") {
        pad.axisCount = parseList(value, pad.axes);
    } else if (key == "buttons") {
        pad.buttonCount = parseList(value, pad.buttons);
    } else if (key == "hats") {
        pad.hatCount = parseList(value, pad.hats);
    } else if (key == "name") {
        pad.name = value;
        for (char& c : pad.name) {
            c = c == '_' ? ' ' : c;
        }
    }
}

void parseLine(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    int index = -1;
    if (!(in >> index) || index < 0 || index >= joystickCount) {
        return;
    }
    Pad& pad = pads[static_cast<std::size_t>(index)];
    pad = Pad{};
    pad.present = true;
    std::string field;
    while (in >> field) {
        const auto equals = field.find('=');
        if (equals != std::string::npos) {
            parseField(pad, field.substr(0, equals), field.substr(equals + 1));
        }
    }
}

// Reads the state file again when it changed since the last look.
void refresh(const char* path) {
    const FileStamp stamp = stampOf(path);
    if (everRead && stamp == lastStamp) {
        return;
    }
    everRead = true;
    lastStamp = stamp;
    for (Pad& pad : pads) {
        pad.present = false;
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        parseLine(line);
    }
}

// The pad for a query, or nullptr when it is absent or the index is out of range.
const Pad* padAt(int jid) {
    if (jid < 0 || jid >= joystickCount) {
        return nullptr;
    }
    refresh(stateFile());
    const Pad& pad = pads[static_cast<std::size_t>(jid)];
    return pad.present ? &pad : nullptr;
}

template <typename Function>
Function realGlfw(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void setCount(int* count, int value) {
    if (count != nullptr) {
        *count = value;
    }
}

// Tells the callback about every pad that came or went since the last call.
void announceChanges() {
    const char* path = stateFile();
    if (path == nullptr) {
        return;
    }
    refresh(path);
    if (!announcedKnown) {
        for (std::size_t jid = 0; jid < pads.size(); ++jid) {
            announced[jid] = pads[jid].present;
        }
        announcedKnown = true;
        return;
    }
    for (std::size_t jid = 0; jid < pads.size(); ++jid) {
        if (announced[jid] == pads[jid].present) {
            continue;
        }
        announced[jid] = pads[jid].present;
        if (joystickCallback != nullptr) {
            joystickCallback(static_cast<int>(jid), pads[jid].present ? GLFW_CONNECTED : GLFW_DISCONNECTED);
        }
    }
}

}  // namespace

extern "C" {

GLFWjoystickfun glfwSetJoystickCallback(GLFWjoystickfun callback) {
    if (stateFile() == nullptr) {
        return realGlfw<GLFWjoystickfun (*)(GLFWjoystickfun)>("glfwSetJoystickCallback")(callback);
    }
    // What is present when the game starts listening counts as known, as with GLFW.
    announceChanges();
    const GLFWjoystickfun previous = joystickCallback;
    joystickCallback = callback;
    return previous;
}

void glfwPollEvents() {
    realGlfw<void (*)()>("glfwPollEvents")();
    announceChanges();
}

void glfwWaitEvents() {
    realGlfw<void (*)()>("glfwWaitEvents")();
    announceChanges();
}

int glfwJoystickPresent(int jid) {
    if (stateFile() == nullptr) {
        return realGlfw<int (*)(int)>("glfwJoystickPresent")(jid);
    }
    return padAt(jid) != nullptr ? GLFW_TRUE : GLFW_FALSE;
}

const float* glfwGetJoystickAxes(int jid, int* count) {
    if (stateFile() == nullptr) {
        return realGlfw<const float* (*)(int, int*)>("glfwGetJoystickAxes")(jid, count);
    }
    const Pad* pad = padAt(jid);
    setCount(count, pad != nullptr ? pad->axisCount : 0);
    return pad != nullptr ? pad->axes.data() : nullptr;
}

const unsigned char* glfwGetJoystickButtons(int jid, int* count) {
    if (stateFile() == nullptr) {
        return realGlfw<const unsigned char* (*)(int, int*)>("glfwGetJoystickButtons")(jid, count);
    }
    const Pad* pad = padAt(jid);
    setCount(count, pad != nullptr ? pad->buttonCount : 0);
    return pad != nullptr ? pad->buttons.data() : nullptr;
}

const unsigned char* glfwGetJoystickHats(int jid, int* count) {
    if (stateFile() == nullptr) {
        return realGlfw<const unsigned char* (*)(int, int*)>("glfwGetJoystickHats")(jid, count);
    }
    const Pad* pad = padAt(jid);
    setCount(count, pad != nullptr ? pad->hatCount : 0);
    return pad != nullptr ? pad->hats.data() : nullptr;
}

const char* glfwGetJoystickName(int jid) {
    if (stateFile() == nullptr) {
        return realGlfw<const char* (*)(int)>("glfwGetJoystickName")(jid);
    }
    const Pad* pad = padAt(jid);
    return pad != nullptr ? pad->name.c_str() : nullptr;
}

const char* glfwGetJoystickGUID(int jid) {
    if (stateFile() == nullptr) {
        return realGlfw<const char* (*)(int)>("glfwGetJoystickGUID")(jid);
    }
    return padAt(jid) != nullptr ? "0300000076656c6b6f72706164000000" : nullptr;
}

int glfwJoystickIsGamepad(int jid) {
    if (stateFile() == nullptr) {
        return realGlfw<int (*)(int)>("glfwJoystickIsGamepad")(jid);
    }
    const Pad* pad = padAt(jid);
    return pad != nullptr && pad->gamepad ? GLFW_TRUE : GLFW_FALSE;
}

const char* glfwGetGamepadName(int jid) {
    if (stateFile() == nullptr) {
        return realGlfw<const char* (*)(int)>("glfwGetGamepadName")(jid);
    }
    const Pad* pad = padAt(jid);
    return pad != nullptr && pad->gamepad ? pad->name.c_str() : nullptr;
}

int glfwGetGamepadState(int jid, GLFWgamepadstate* state) {
    if (stateFile() == nullptr) {
        return realGlfw<int (*)(int, GLFWgamepadstate*)>("glfwGetGamepadState")(jid, state);
    }
    const Pad* pad = padAt(jid);
    if (pad == nullptr || !pad->gamepad || state == nullptr) {
        return GLFW_FALSE;
    }
    *state = GLFWgamepadstate{};
    for (int i = 0; i <= GLFW_GAMEPAD_BUTTON_LAST && i < pad->buttonCount; ++i) {
        state->buttons[i] = pad->buttons[static_cast<std::size_t>(i)] != 0 ? GLFW_PRESS : GLFW_RELEASE;
    }
    for (int i = 0; i <= GLFW_GAMEPAD_AXIS_LAST && i < pad->axisCount; ++i) {
        state->axes[i] = pad->axes[static_cast<std::size_t>(i)];
    }
    return GLFW_TRUE;
}

}  // extern "C"
