/*
 * Holds the one pause flag and changes it through applyPause, which sets the sounds and the signs
 * along with it so that the three stay in step. The button helpers are plain comparisons of two
 * frames and leave the flag alone.
 */
#include "app/pause.h"

#include "core/game_state.h"
#include "audio/sound_engine.h"
#include "render/ui_object.h"

#include <cstdio>
#include <iostream>

namespace velkor {

namespace {

bool paused = false;

void applyPause(bool hold) {
    paused = hold;
    if (soundEngine != nullptr) {
        soundEngine->setAllPaused(hold);
    }
    for (PlayerState& player : players) {
        if (player.pausedSign != nullptr) {
            player.pausedSign->setHidden(!hold);
        }
    }
}

}  // namespace

bool gamePaused() {
    return paused;
}

void togglePause() {
    applyPause(!paused);
    // The flag is already flipped here, so the line names the new state.
    std::cout << pauseLine(paused, gameClock != nullptr ? gameClock->time : 0.0f) << std::endl;
}

void endPause() {
    if (paused) {
        applyPause(false);
    }
}

std::string pauseLine(bool isPaused, float clockTime) {
    // Even the largest finite float, with 39 digits before the point, fits; snprintf would cut
    // anything longer.
    char line[64];
    std::snprintf(line, sizeof line, "Game %s at %.2f s", isPaused ? "paused" : "resumed",
                  static_cast<double>(clockTime));
    return line;
}

bool startButtonPressed(bool wasDown, bool isDown) {
    return isDown && !wasDown;
}

bool anyStartPressed(std::span<const bool> wasDown, std::span<const bool> isDown) {
    // Stops at the shorter span, so differing lengths are not read past their end.
    for (std::size_t player = 0; player < wasDown.size() && player < isDown.size(); ++player) {
        if (startButtonPressed(wasDown[player], isDown[player])) {
            return true;
        }
    }
    return false;
}

}  // namespace velkor
