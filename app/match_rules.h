#pragma once
// The match's timing and winning rules, as plain values.

namespace velkor {

// The score that ends a match. Compared exactly: a score that skipped it would not end it.
constexpr int winningScore = 10;

inline bool isWinningScore(int score) {
    return score == winningScore;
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
