/*
 * Runs the match one tick at a time and starts and ends it. A tick first handles cooldowns and the
 * win test, then moves the clock, then updates the scene, so a score reached during the scene
 * update ends the match on the next tick. The global players, matchRunning and gameClock carry the
 * state between calls.
 */
#include "app/match.h"

#include "app/match_rules.h"
#include "core/game_state.h"
#include "game/tank.h"
#include "render/ui_object.h"
#include "scene/scene_object.h"

#include <iostream>

namespace velkor {

namespace {

void setShown(scene::UIObject* overlay, bool shown) {
    if (overlay != nullptr) {
        overlay->setHidden(!shown);
    }
}

// Cuts every drive and shows each player whether they won.
void endMatch() {
    for (int slot = 0; slot < tankSlotCount(); ++slot) {
        PlayerState& player = players[slot];
        if (player.tank != nullptr) {
            player.tank->input.steer = 0.0f;
            player.tank->input.throttle = 0.0f;
        }
        if (isWinningScore(player.score)) {
            setShown(player.winnerSign, true);
            // While a winning score stands, updatePlayers calls endMatch every tick. matchRunning
            // is cleared only after the loop, so the line is printed on the first call alone, once
            // for each winner.
            if (matchRunning) {
                std::cout << matchWinnerLine(slot, playerCount) << std::endl;
            }
        } else {
            setShown(player.loserSign, true);
        }
    }
    matchRunning = false;
}

void updatePlayers(float dt) {
    for (int slot = 0; slot < tankSlotCount(); ++slot) {
        players[slot].invertToggleCooldown -= dt;
        if (isWinningScore(players[slot].score)) {
            endMatch();
        }
    }
}

void resetOverlay(PlayerState& player) {
    for (int digit = 0; digit < scoreDigitCount; ++digit) {
        // A score of zero shows one digit, so only the first stays visible.
        setShown(player.scoreDigits[digit], digit == 0);
    }
    setShown(player.loserSign, false);
    setShown(player.winnerSign, false);
}

}  // namespace

void reportCulledMeshes() {
    if (renderSettings.showCulledCount) {
        std::cout << "FrustumCounter: " << culledMeshCount << std::endl;
    }
    // Cleared even when the report is off, so that switching it on does not print a total piled up
    // over many frames.
    culledMeshCount = 0;
}

void updateFrame(float dt) {
    reportCulledMeshes();
    updateTick(dt);
}

void updateTick(float dt) {
    updatePlayers(dt);
    if (gameClock != nullptr) {
        gameClock->time = advanceClockTime(gameClock->time, gameClock->period, dt);
    }
    if (sceneRoot != nullptr) {
        sceneRoot->update(dt);
    }
}

void restartMatch() {
    for (int slot = 0; slot < tankSlotCount(); ++slot) {
        PlayerState& player = players[slot];
        if (player.tank == nullptr) {
            continue;
        }
        player.tank->explode();
        resetOverlay(player);
        player.killStreak = 0;
        player.score = 0;
    }
    matchRunning = true;
}

}  // namespace velkor
