#pragma once
// The match's timing and winning rules, as plain values.

#include <string>

namespace velkor {

// The score that ends a match. Compared exactly: a score that skipped it would not end it.
constexpr int winningScore = 10;

inline bool isWinningScore(int score) {
    return score == winningScore;
}

// The name of the tank in `slot`: the players hold the first `humans` slots ("Player 2"),
// the bots the rest ("Bot 1").
inline std::string tankName(int slot, int humans) {
    return slot < humans ? "Player " + std::to_string(slot + 1) : "Bot " + std::to_string(slot - humans + 1);
}

// The console's line for the tank in `slot` winning the match ("Bot 1 wins the match.").
inline std::string matchWinnerLine(int slot, int humans) {
    return tankName(slot, humans) + " wins the match.";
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
