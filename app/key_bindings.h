#pragma once
// What a key event means for the game, decided from the key, the action and the modes alone.

#include "game/kind.h"
#include "game/player_input.h"

namespace velkor {

// GLFW's key actions.
constexpr int keyRelease = 0;
constexpr int keyPress = 1;
constexpr int keyRepeat = 2;

enum class KeyCommand {
    None,
    Drive,       // W, A, S, D pressed or released
    SetKind,     // 1 to 4 pressed
    Explode,     // K pressed
    Restart,     // Enter pressed after a won match
    Switch,      // a function key pressed
    Headlights,  // L pressed
    Quit,        // Escape pressed
    Fullscreen,  // Alt+Enter pressed
    Screenshot,  // PrintScreen pressed
    VolumeDown,  // - pressed
    VolumeUp,    // = or + pressed
    Mute,        // M pressed
    Pause,       // P pressed
    Radar,       // R pressed
};

struct KeyModes {
    bool gamepadMode = false;
    bool matchRunning = true;
    bool demoMode = false;
    bool paused = false;
};

// GLFW's modifier bit for the Alt keys.
constexpr int altModifier = 0x0004;

// `mods` are GLFW's modifier bits of the event. While paused a keyboard player can still press
// and release the driving keys (they take effect when the match goes on), nothing else of theirs.
KeyCommand keyCommandFor(int key, int action, KeyModes modes, int mods = 0);

// The kind the test keys 1 to 4 select (None for any other key).
scene::Kind kindForKey(int key);

// The keyboard presses and releases the same drive codes a remote-controlled tank's script
// uses: a press sets the key's full throttle or steer; a release clears it only while it still
// points the key's way, so opposite keys do not cancel each other. Repeats change nothing.
scene::PlayerInput applyDriveKey(scene::PlayerInput input, int key, int action);

// A player key's command in the tank's controls: a drive key's press or release, a kind key,
// or K (explode). Other commands leave the controls as they are.
scene::PlayerInput applyPlayerKey(scene::PlayerInput input, KeyCommand command, int key, int action);

}  // namespace velkor
