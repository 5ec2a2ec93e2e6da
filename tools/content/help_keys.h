/*
 * Holds the words of the help picture as compile-time tables, one for each block. helpImage hands
 * each table to keyBlock, which draws the rows in the order they stand here, the key in one column
 * and the action in the next.
 */
#pragma once
// The keys and buttons the help picture lists, block by block. The README's key table lists the
// same keys (tests/player_docs_test.cpp holds them to it).

#include <array>
#include <string_view>

namespace velkor::content {

// Both views point at string literals, which live as long as the program; a view of a temporary
// string would dangle.
struct HelpKey {
    std::string_view key;
    std::string_view action;
};

// The array's length is deduced from its rows, so a new row needs no count changed, but it makes
// the drawn block 31 pixels taller.
inline constexpr std::array keyboardHelpKeys = {
    HelpKey{"W / S", "drive forward / reverse"},
    HelpKey{"A / D", "steer left / right"},
    HelpKey{"Mouse", "turn the camera and aim the turret"},
    HelpKey{"Left click", "fire"},
    HelpKey{"Wheel", "camera closer / farther"},
    HelpKey{"L", "headlights on / off"},
    HelpKey{"Enter", "next match, once someone has won"},
    HelpKey{"Esc", "quit"},
    HelpKey{"1 2 3 4", "test: become scissors, rock, paper, duck"},
    HelpKey{"K", "test: blow up your own tank"},
};

inline constexpr std::array anyTimeHelpKeys = {
    HelpKey{"P", "pause / resume the match"},
    HelpKey{"Tab", "scoreboard, while held"},
    HelpKey{"- / +", "volume down / up by 10 %"},
    HelpKey{"M", "mute / unmute"},
    HelpKey{"R", "radar on / off"},
    HelpKey{"Alt+Enter", "full screen / window"},
    HelpKey{"PrintScreen", "screenshot"},
};

// These key names are long, so helpImage gives this block its widest key column.
inline constexpr std::array gamepadHelpKeys = {
    HelpKey{"Left stick", "drive and steer"},
    HelpKey{"Right stick", "camera and aim"},
    HelpKey{"Button 5 (RB)", "fire"},
    HelpKey{"Button 4 (LB)", "self-destruct (costs a point)"},
    HelpKey{"Button 0 (A)", "invert the camera's up / down"},
    HelpKey{"Button 7 (Start)", "pause / resume the match"},
    HelpKey{"Button 6 (Back)", "scoreboard, while held"},
};

inline constexpr std::array functionHelpKeys = {
    HelpKey{"F1", "help"},
    HelpKey{"F2", "frame time"},
    HelpKey{"F3", "wire frame"},
    HelpKey{"F4 / F5", "texture filtering / mip maps"},
    HelpKey{"F6 / F7", "shadows / normal mapping"},
    HelpKey{"F8 / F10", "frustum culling / its counter"},
    HelpKey{"F9 / F11", "SSAO / bloom"},
    HelpKey{"F12", "depth of field"},
};

}  // namespace velkor::content
