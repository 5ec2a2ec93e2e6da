#pragma once
// The match's timing and winning rules, as plain values.

#include <string>

namespace velkor {

// The score that ends a match. Compared exactly: a score that skipped it would not end it.
constexpr int winningScore = 10;

inline bool isWinningScore(int score) {
    return score == winningScore;
}

// The console's line for the tank in `slot` winning the match: the players hold the first
// `playerCount` slots ("Player 2 wins the match."), the bots the rest ("Bot 1 wins the match.").
inline std::string matchWinnerLine(int slot, int playerCount) {
    const std::string name = slot < playerCount ? "Player " + std::to_string(slot + 1)
                                                : "Bot " + std::to_string(slot - playerCount + 1);
    return name + " wins the match.";
}

// The game clock after dt more seconds: it wraps once when it reaches its period.
inline float advanceClockTime(float time, int period, float dt) {
    time += dt;
    if (time >= static_cast<float>(period)) {
        time -= static_cast<float>(period);
    }
    return time;
}

}  // namespace velkor
