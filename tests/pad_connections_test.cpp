/*
 * Checks the decisions about gamepads coming and going and about pausing, as plain functions of
 * their arguments without a window or a real pad. The pad and Start-button cases sit in tables
 * whose name column labels a failure, and loops compare the results with each row. Pausing is
 * tested in two parts: the text shown, and whether a change of button state counts as a press.
 */
#include "app/pad_connections.h"
#include "app/pause.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// joystick and stopPlayer count from 0 while line counts from 1, so joystick 1 is Player 2. An
// empty stopPlayer means nobody is stopped. connected tells which way the pad changed: true for
// arriving, false for leaving.
struct PadCase {
    const char* name;
    int joystick;
    bool connected;
    bool gamepadMode;
    int playerCount;
    std::optional<int> stopPlayer;
    bool recount;
    const char* line;
};

TEST(PadChange, PlayersPadsStopAndComeBackOthersJoinAtTheNextMatch) {
    const std::vector<PadCase> cases = {
        {"a player's pad goes", 1, false, true, 2, 1, false, "Player 2 lost their gamepad"},
        {"the first player's pad goes", 0, false, true, 4, 0, false, "Player 1 lost their gamepad"},
        {"it comes back", 1, true, true, 2, std::nullopt, false, "Player 2 has their gamepad back"},
        {"a third pad arrives", 2, true, true, 2, std::nullopt, true, "Gamepad 3 connected: joins at the next match"},
        {"the third pad goes before it played", 2, false, true, 2, std::nullopt, true, "Gamepad 3 disconnected"},
        {"a pad arrives in a keyboard match", 0, true, false, 1, std::nullopt, true,
         "Gamepad 1 connected: joins at the next match"},
        {"a fifth pad never plays", 4, true, true, 4, std::nullopt, false,
         "Gamepad 5 connected (only gamepads 1-4 play)"},
        {"and its going changes nothing", 4, false, true, 4, std::nullopt, false, "Gamepad 5 disconnected"},
    };
    for (const PadCase& c : cases) {
        const velkor::PadChange change = velkor::padChange(c.joystick, c.connected, c.gamepadMode, c.playerCount);
        EXPECT_EQ(change.stopPlayer, c.stopPlayer) << c.name;
        EXPECT_EQ(change.recountAtNextMatch, c.recount) << c.name;
        EXPECT_EQ(change.line, c.line) << c.name;
    }
}

TEST(Pause, LineShowsTheClockAndStartPausesOnItsPressOnly) {
    // 12.345f is stored as slightly more than 12.345, so two decimals give 12.35.
    EXPECT_EQ(velkor::pauseLine(true, 12.345f), "Game paused at 12.35 s");
    EXPECT_EQ(velkor::pauseLine(false, 0.0f), "Game resumed at 0.00 s");
    EXPECT_TRUE(velkor::startButtonPressed(false, true));
    EXPECT_FALSE(velkor::startButtonPressed(true, true));
    EXPECT_FALSE(velkor::startButtonPressed(true, false));
    EXPECT_FALSE(velkor::startButtonPressed(false, false));
}

TEST(Pause, StartsPressedInOneFrameCountOnce) {
    using Buttons = std::array<bool, 4>;
    struct StartCase {
        const char* name;
        Buttons wasDown;
        Buttons isDown;
        bool toggles;
    };
    const StartCase cases[] = {
        {"nobody presses", {}, {}, false},
        {"one player presses", {}, {false, false, true, false}, true},
        {"all four press in the same frame", {}, {true, true, true, true}, true},
        {"held down from the frame before", {true, true, true, true}, {true, true, true, true}, false},
        {"one more joins those holding theirs", {true, false, false, false}, {true, true, false, false}, true},
        {"all let go", {true, true, true, true}, {}, false},
    };
    for (const StartCase& c : cases) {
        // The answer is one bool for the four pads, so simultaneous presses toggle once; counting
        // them one by one would pause and resume again.
        EXPECT_EQ(velkor::anyStartPressed(c.wasDown, c.isDown), c.toggles) << c.name;
    }
}

}  // namespace
