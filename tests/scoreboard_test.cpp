/*
 * Checks the order, names and viewer mark of the rows that scoreboardRows makes from the tank
 * slots, a viewer index and a player count. Slots below the player count are named as players and
 * the later ones as bots, each group numbered from one.
 */
#include "app/scoreboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velkor::ScoreRow;
using velkor::TankSnapshot;
using velkor::scene::Kind;

TEST(Scoreboard, RowsGoFromTheBestScoreDownAndTiesKeepSlotOrder) {
    // One keyboard player and three bots.
    const velkor::TankSnapshots tanks = {TankSnapshot{true, false, Kind::Rock, 3}, TankSnapshot{true, true, Kind::Paper, 7},
                                         TankSnapshot{true, false, Kind::Scissors, 3},
                                         TankSnapshot{true, false, Kind::Duck, 9}};
    // Slots 0 and 2 tie at 3, so slot 0 comes first. With one player, slots 1 to 3 become Bot 1 to
    // Bot 3.
    const std::vector<ScoreRow> expected = {
        {"Bot 3", Kind::Duck, 9, false},
        {"Bot 1", Kind::Paper, 7, false},
        {"Player 1", Kind::Rock, 3, true},
        {"Bot 2", Kind::Scissors, 3, false},
    };
    EXPECT_EQ(velkor::scoreboardRows(tanks, 0, 1), expected);
}

TEST(Scoreboard, EmptySlotsHaveNoRowAndTheViewerIsMarked) {
    struct Case {
        int viewer;
        int playerCount;
        std::vector<ScoreRow> rows;
    };
    const velkor::TankSnapshots tanks = {TankSnapshot{true, false, Kind::Rock, 0}, TankSnapshot{true, false, Kind::Paper, 2},
                                         TankSnapshot{}, TankSnapshot{}};
    // The same slot 1 is Player 2 when two play and Bot 1 when one does.
    const std::vector<Case> cases = {
        {0, 2, {{"Player 2", Kind::Paper, 2, false}, {"Player 1", Kind::Rock, 0, true}}},
        {1, 2, {{"Player 2", Kind::Paper, 2, true}, {"Player 1", Kind::Rock, 0, false}}},
        {0, 1, {{"Bot 1", Kind::Paper, 2, false}, {"Player 1", Kind::Rock, 0, true}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::scoreboardRows(tanks, c.viewer, c.playerCount), c.rows) << c.viewer << " of " << c.playerCount;
    }
}

}  // namespace
