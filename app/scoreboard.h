#pragma once
// The scoreboard a player holds Tab or a pad's Back for: every tank of the match with its
// name, kind and score, the best first.

#include "app/match_events.h"

#include <string>
#include <vector>

namespace velkor {

struct ScoreRow {
    std::string name;
    scene::Kind kind = scene::Kind::None;
    int score = 0;
    // The row of the player looking at it.
    bool viewer = false;

    bool operator==(const ScoreRow&) const = default;
};

// The tanks present, by score from high to low and on equal scores in slot order (players
// before bots); `viewer` marks the looking player's row.
std::vector<ScoreRow> scoreboardRows(const TankSnapshots& tanks, int viewer, int humans);

}  // namespace velkor
