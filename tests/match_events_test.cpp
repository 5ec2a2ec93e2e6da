/*
 * Checks that eventsBetween reads kills and kind changes out of two snapshots of the tank slots,
 * one before and one after a frame. Small helpers build a snapshot slot by slot, and each test
 * walks a table of before and after pairs with the events expected from them. Nothing but the two
 * snapshots is passed in, so a kill has to be inferred from one score going up while another tank
 * goes down.
 */
#include "app/match_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using velkor::eventsBetween;
using velkor::KillEvent;
using velkor::KindChangeEvent;
using velkor::TankSnapshot;
using velkor::TankSnapshots;
using velkor::scene::Kind;

constexpr Kind scissors = Kind::Scissors;
constexpr Kind rock = Kind::Rock;
constexpr Kind paper = Kind::Paper;

// Aggregate initialisation goes by position: the first flag marks a filled slot, the second, false
// here, a tank that is down. Swapping the two flags in TankSnapshot would still compile and turn
// these helpers wrong.
TankSnapshot alive(Kind kind, int score = 0) {
    return {true, false, kind, score};
}

TankSnapshot down(Kind kind, int score = 0) {
    return {true, true, kind, score};
}

const TankSnapshot empty{};

// The slots in order; those not given are empty.
TankSnapshots slots(std::initializer_list<TankSnapshot> tanks) {
    // The braces value-initialise the whole array, so slots past the list equal empty. The list
    // must not be longer than the array, because std::copy does not check.
    TankSnapshots all{};
    std::copy(tanks.begin(), tanks.end(), all.begin());
    return all;
}

TEST(MatchEvents, KillsPairTheScorerWithTheTankThatWentDown) {
    struct Case {
        const char* what;
        TankSnapshots before;
        TankSnapshots after;
        std::vector<KillEvent> kills;
    };
    // A kill lists scorer slot, scorer kind, victim slot, victim kind. In the case with two kills,
    // slots 1 and 3 gain a point while 0 and 2 go down. Pairing by slot order would give scissors
    // the rock, so scissors gets the paper and slot 3 is left with slot 0.
    const std::vector<Case> cases = {
        {"nothing happens", slots({alive(rock), alive(paper)}), slots({alive(rock), alive(paper)}), {}},
        {"paper destroys rock", slots({alive(rock, 2), alive(paper, 4)}), slots({down(rock, 2), alive(paper, 5)}), {{1, paper, 0, rock}}},
        {"a bot in slot 3 destroys the player",
         slots({alive(scissors), alive(paper), empty, alive(rock, 9)}),
         slots({down(scissors), alive(paper), empty, alive(rock, 10)}),
         {{3, rock, 0, scissors}}},
        {"self-destruct: down with a point less, nobody scores", slots({alive(rock, 3), alive(paper)}), slots({down(rock, 2), alive(paper)}), {}},
        {"a new match: all down, scores back to 0", slots({alive(rock, 10), alive(paper, 4)}), slots({down(rock), down(paper)}), {}},
        {"a score without anyone going down (a tank already down) is no kill",
         slots({down(rock), alive(paper, 1)}), slots({down(rock), alive(paper, 2)}), {}},
        {"two kills in one frame go to the kinds they beat",
         slots({alive(rock, 1), alive(scissors, 1), alive(paper, 1), alive(rock, 1)}),
         slots({down(rock, 1), alive(scissors, 2), down(paper, 1), alive(rock, 2)}),
         {{1, scissors, 2, paper}, {3, rock, 0, rock}}},
        {"an empty slot never takes part", slots({alive(rock), empty}), slots({down(rock), empty}), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eventsBetween(c.before, c.after).kills, c.kills) << c.what;
    }
}

TEST(MatchEvents, KindChangesAreNewKindsOfPresentTanks) {
    struct Case {
        const char* what;
        TankSnapshots before;
        TankSnapshots after;
        std::vector<KindChangeEvent> changes;
    };
    // A change lists the slot and its new kind. The tank must be present in both snapshots and the
    // new kind must not be None; having been down before does not matter.
    const std::vector<Case> cases = {
        {"same kinds", slots({alive(rock), alive(paper)}), slots({alive(rock), alive(paper)}), {}},
        {"an item makes the second tank scissors", slots({alive(rock), alive(paper)}), slots({alive(rock), alive(scissors)}), {{1, scissors}}},
        {"respawned with a new kind", slots({down(rock), alive(paper)}), slots({alive(paper), alive(paper)}), {{0, paper}}},
        {"the duck", slots({alive(rock)}), slots({alive(Kind::Duck)}), {{0, Kind::Duck}}},
        {"a tank that appears has no change", slots({empty, alive(paper)}), slots({alive(rock), alive(paper)}), {}},
        {"no kind is no change", slots({alive(rock)}), slots({alive(Kind::None)}), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eventsBetween(c.before, c.after).kindChanges, c.changes) << c.what;
    }
}

}  // namespace
