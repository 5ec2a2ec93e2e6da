/*
 * Checks three match rules that need no game world: which score wins, how the winner is named, and
 * how the clock wraps.
 */
#include "app/match_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchRules, OnlyExactlyTenWins) {
    EXPECT_TRUE(velkor::isWinningScore(10));
    EXPECT_FALSE(velkor::isWinningScore(9));
    EXPECT_FALSE(velkor::isWinningScore(11));
}

TEST(MatchRules, TheWinnerIsNamedAsThePlayersAndBotsAreNamed) {
    struct Case {
        int slot;
        int playerCount;
        const char* line;
    };
    // Bots count from the first slot after the players: slot 3 with 2 players is bot 3 - 2 + 1 =
    // 2.
    const Case cases[] = {
        {0, 1, "Player 1 wins the match."},
        {2, 4, "Player 3 wins the match."},
        {1, 1, "Bot 1 wins the match."},
        {3, 2, "Bot 2 wins the match."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::matchWinnerLine(c.slot, c.playerCount), c.line) << c.slot << " of " << c.playerCount;
    }
}

TEST(MatchRules, ClockWrapsOnceAtItsPeriod) {
    EXPECT_FLOAT_EQ(velkor::advanceClockTime(10.0f, 200, 0.5f), 10.5f);
    EXPECT_NEAR(velkor::advanceClockTime(199.99f, 200, 0.02f), 0.01f, 1e-4f);
    // Reaching the period exactly counts as wrapping: 199.5 + 0.5 gives 0, not 200.
    EXPECT_FLOAT_EQ(velkor::advanceClockTime(199.5f, 200, 0.5f), 0.0f);
    // A huge frame still wraps only once.
    EXPECT_FLOAT_EQ(velkor::advanceClockTime(100.0f, 200, 350.0f), 250.0f);
}

}  // namespace
