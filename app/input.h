#pragma once
// Keyboard, mouse and gamepad input, and the render switches the function keys flip.

struct GLFWwindow;

namespace velkor {

namespace scene {
class Camera;
class Tank;
}

void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
void onScroll(GLFWwindow* window, double xoffset, double yoffset);
void onMouseButton(GLFWwindow* window, int button, int action, int mods);

// Maps one joystick's axes and buttons (in the layout described in input.cpp) onto a tank and camera.
void pollGamepad(const float* axes, int axisCount, const unsigned char* buttons, int buttonCount,
                 scene::Tank* tank, scene::Camera* camera);
// Reads joystick `joystick` (standard gamepad mapping where GLFW knows the pad, raw arrays
// otherwise) and polls it for player slot `joystick`.
void pollJoystick(int joystick);

// Whether button `button` of joystick `joystick` is down, in the game's layout (standard
// mapping where GLFW knows the pad, the raw button of that number otherwise).
bool gamepadButtonDown(int joystick, int button);

// Turns player 0's camera by the cursor's offset from the reference point and re-centres it.
void mouseLook(GLFWwindow* window, double referenceX, double referenceY);

// Flips a render switch the way its function key does, without the console line.
void flipRenderSwitch(int key);

// Hands every render switch as it stands to the lit program and the GL state (for programs
// built anew, whose uniforms start at their defaults).
void applyRenderSwitches();

}  // namespace velkor
