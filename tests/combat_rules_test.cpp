/*
 * Checks the rules of play as plain functions: reloading, kind changes and the duck, which shots
 * destroy, scores, kill sounds, death and the arena's edge. The timed rules keep no state of their
 * own. Each step takes the previous time and returns the new one, so the tests feed every result
 * into the next call, as a caller must. Kind and score changes likewise return the new state
 * together with the sound or images that go with it.
 */
#include "game/combat_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace velkor::scene;

namespace {

// Turns a silent result, which is null, into an empty string. Comparisons then look at the text
// and not at pointers, and no std::string is built from null, which is undefined.
std::string soundOf(const char* file) {
    return file == nullptr ? std::string() : std::string(file);
}

// The clock goes 0, 0.5, 1.0, 1.5 with a reload time of 1.5. The request at 1.0 neither fires nor
// resets the clock, otherwise the one at 1.5 would fail too.
TEST(Firing, RequestDuringReloadIsDroppedAndAfterReloadFires) {
    // A shot at t = 0, then requests 1.0 s and 1.5 s later (frames of 0.5 s).
    FireStep step = stepFiring(1.5f, true, 0.0f, 1.5f);
    ASSERT_TRUE(step.fires);
    EXPECT_EQ(step.timeSinceShot, 0.0f);
    step = stepFiring(step.timeSinceShot, false, 0.5f, 1.5f);
    step = stepFiring(step.timeSinceShot, true, 0.5f, 1.5f);
    EXPECT_FALSE(step.fires);
    EXPECT_FLOAT_EQ(step.timeSinceShot, 1.0f);
    step = stepFiring(step.timeSinceShot, true, 0.5f, 1.5f);
    EXPECT_TRUE(step.fires);
}

TEST(Firing, ClockRunsWithoutRequestAndAtLeastReloadTimeFires) {
    FireStep step = stepFiring(0.0f, false, 2.0f, 1.5f);
    EXPECT_FALSE(step.fires);
    EXPECT_EQ(step.timeSinceShot, 2.0f);
    EXPECT_TRUE(stepFiring(1.25f, true, 0.25f, 1.5f).fires);
    EXPECT_FALSE(stepFiring(1.25f, true, 0.2f, 1.5f).fires);
}

struct KindChangeCase {
    const char* what;
    KindState before;
    Kind newKind;
    KindState after;
    const char* sound;
    bool changesLook;
};

class KindChangeTable : public ::testing::TestWithParam<KindChangeCase> {};

TEST_P(KindChangeTable, StateSoundAndLook) {
    const KindChangeCase& c = GetParam();
    const KindChange change = changeKind(c.before, c.newKind);
    EXPECT_EQ(change.state.kind, c.after.kind) << c.what;
    EXPECT_EQ(change.state.kindAfterDuck, c.after.kindAfterDuck) << c.what;
    EXPECT_EQ(change.state.duckTime, c.after.duckTime) << c.what;
    EXPECT_EQ(soundOf(change.sound), soundOf(c.sound)) << c.what;
    EXPECT_EQ(change.changesLook, c.changesLook) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindChangeTable,
    ::testing::Values(
        KindChangeCase{"first kind is silent", {Kind::None, Kind::None, 0}, Kind::Rock,
                       {Kind::Rock, Kind::None, 0}, nullptr, true},
        KindChangeCase{"duck from none gets no duck time", {Kind::None, Kind::None, 0}, Kind::Duck,
                       {Kind::Duck, Kind::None, 0}, nullptr, true},
        KindChangeCase{"rock to paper", {Kind::Rock, Kind::None, 0}, Kind::Paper,
                       {Kind::Paper, Kind::None, 0}, "content/paper.ogg", true},
        KindChangeCase{"own kind again plays its sound", {Kind::Scissors, Kind::None, 0}, Kind::Scissors,
                       {Kind::Scissors, Kind::None, 0}, "content/scissors.ogg", true},
        KindChangeCase{"paper to rock", {Kind::Paper, Kind::None, 0}, Kind::Rock,
                       {Kind::Rock, Kind::None, 0}, "content/rock.ogg", true},
        KindChangeCase{"duck starts", {Kind::Paper, Kind::None, 0}, Kind::Duck,
                       {Kind::Duck, Kind::Paper, duckDuration}, "content/duck.ogg", true},
        KindChangeCase{"rock during a duck waits silently", {Kind::Duck, Kind::Paper, 5.0f}, Kind::Rock,
                       {Kind::Duck, Kind::Rock, 5.0f}, nullptr, false},
        KindChangeCase{"second duck changes nothing", {Kind::Duck, Kind::Paper, 5.0f}, Kind::Duck,
                       {Kind::Duck, Kind::Paper, 5.0f}, nullptr, false},
        KindChangeCase{"end of the duck restores with sound", {Kind::Duck, Kind::Rock, -0.01f}, Kind::Rock,
                       {Kind::Rock, Kind::Rock, -0.01f}, "content/rock.ogg", true},
        KindChangeCase{"back to no kind is silent", {Kind::Rock, Kind::None, 0}, Kind::None,
                       {Kind::None, Kind::None, 0}, nullptr, true}));

TEST(Duck, RockPickedUpDuringDuckBecomesRockWhenItEnds) {
    KindState state = changeKind({Kind::Scissors, Kind::None, 0.0f}, Kind::Duck).state;
    state = changeKind(state, Kind::Rock).state;
    // 13.5 s of 0.5 s frames: the 27th frame ends the duck.
    int frames = 0;
    DuckStep step{state.duckTime, false};
    while (!step.ends) {
        step = stepDuckTimer(step.duckTime, 0.5f);
        ++frames;
    }
    EXPECT_EQ(frames, 27);
    // The expired time must go back into the state first. With time still left, changeKind would
    // treat the rock as a pickup during the duck and keep the duck.
    state.duckTime = step.duckTime;
    const KindChange end = changeKind(state, state.kindAfterDuck);
    EXPECT_EQ(end.state.kind, Kind::Rock);
    EXPECT_EQ(soundOf(end.sound), "content/rock.ogg");
    // The spent time stays below zero in the state, and the timer must not report a second end
    // from it.
    EXPECT_FALSE(stepDuckTimer(end.state.duckTime, 0.5f).ends);
}

TEST(Duck, TimerIdleWithoutDuckTime) {
    const DuckStep step = stepDuckTimer(0.0f, 0.5f);
    EXPECT_FALSE(step.ends);
    EXPECT_EQ(step.duckTime, 0.0f);
}

// The second argument is the shooter's kind and the third the target's. The name must match "Tank"
// as a whole, so neither "RCTank" nor "Tanks" counts. A duck beats even a tank without a kind, but
// not another duck.
TEST(Shot, OnlyPlayerTanksOfABeatenKindAreDestroyed) {
    EXPECT_TRUE(shotDestroys("Tank", Kind::Scissors, Kind::Paper));
    EXPECT_FALSE(shotDestroys("Tank", Kind::Paper, Kind::Scissors));
    EXPECT_TRUE(shotDestroys("Tank", Kind::Duck, Kind::Rock));
    EXPECT_TRUE(shotDestroys("Tank", Kind::Duck, Kind::None));
    EXPECT_FALSE(shotDestroys("Tank", Kind::Duck, Kind::Duck));
    EXPECT_FALSE(shotDestroys("Tank", Kind::None, Kind::Rock));
    EXPECT_FALSE(shotDestroys("RCTank", Kind::Scissors, Kind::Paper));
    EXPECT_FALSE(shotDestroys("Item", Kind::Duck, Kind::Paper));
    EXPECT_FALSE(shotDestroys("Tanks", Kind::Scissors, Kind::Paper));
}

TEST(Score, KillsFromZeroToThreeLeaveOnlyImageThreeShown) {
    // Only image 0 starts as shown; the remaining elements are false. Using the digits as indexes
    // works here because scores 0 to 3 never give -1.
    bool shown[highestScoreDigit + 1] = {true};
    int score = 0;
    for (int kill = 0; kill < 3; ++kill) {
        const ScoreChange change = scoreAfterKill(score);
        shown[change.hideDigit] = false;
        shown[change.showDigit] = true;
        score = change.score;
    }
    EXPECT_EQ(score, 3);
    for (int digit = 0; digit <= highestScoreDigit; ++digit) {
        EXPECT_EQ(shown[digit], digit == 3) << digit;
    }
}

TEST(Score, DigitSwapsAtTheEdges) {
    struct Case {
        ScoreChange got;
        ScoreChange want;
    };
    // Values are the score, the image to hide and the image to show, with -1 for no swap. Image 10
    // is the last one: going from 10 to 11 or back leaves it in place. A self-destruct at 0 stays
    // at 0.
    const Case cases[] = {
        {scoreAfterKill(9), {10, 9, 10}},
        {scoreAfterKill(10), {11, -1, -1}},
        {scoreAfterSelfDestruct(9), {8, 9, 8}},
        {scoreAfterSelfDestruct(1), {0, 1, 0}},
        {scoreAfterSelfDestruct(0), {0, -1, -1}},
        {scoreAfterSelfDestruct(10), {9, 10, 9}},
        {scoreAfterSelfDestruct(11), {10, -1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.score, c.want.score);
        EXPECT_EQ(c.got.hideDigit, c.want.hideDigit) << "score " << c.want.score;
        EXPECT_EQ(c.got.showDigit, c.want.showDigit) << "score " << c.want.score;
    }
}

TEST(KillStreak, SoundsForTwoToSixAndTen) {
    for (int streak = 0; streak <= 12; ++streak) {
        const std::string sound = soundOf(killStreakSound(streak));
        if ((streak >= 2 && streak <= 6) || streak == 10) {
            EXPECT_EQ(sound, "content/" + std::to_string(streak) + "kill.ogg");
        } else {
            EXPECT_EQ(sound, "") << streak;
        }
    }
}

// From 1.5 the countdown goes to 1.4, where the parts still show, then to 1.25, where they are
// hidden, then to 0 and -0.01. Only a time below zero respawns, and that step no longer asks for
// hiding.
TEST(Death, RespawnAfterOnePointFiveSecondsPartsVanishAfterPointTwo) {
    DeadStep step{respawnDelay, false, false};
    step = stepDeadCountdown(step.respawnTime, 0.1f);
    EXPECT_FALSE(step.hideParts);
    step = stepDeadCountdown(step.respawnTime, 0.15f);
    EXPECT_TRUE(step.hideParts);
    EXPECT_FALSE(step.respawnNow);
    step = stepDeadCountdown(step.respawnTime, 1.25f);
    EXPECT_FALSE(step.respawnNow);  // exactly 0 is not yet below 0
    step = stepDeadCountdown(step.respawnTime, 0.01f);
    EXPECT_TRUE(step.respawnNow);
    EXPECT_FALSE(step.hideParts);
}

TEST(Death, RespawnKindIsNeverDuckOrNone) {
    // A default-constructed mt19937 has a fixed seed, so the 300 draws are the same on every run
    // and the check that all three kinds appear cannot fail by chance.
    std::mt19937 rng;
    bool seen[5] = {};
    for (int i = 0; i < 300; ++i) {
        const int kind = static_cast<int>(drawRespawnKind(rng));
        // Both bounds are asserted before the value is used as an index into seen.
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 3);
        seen[kind] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

// The limit itself still counts as inside, in both directions, and height is ignored: y of -500 is
// not outside.
TEST(Arena, OutsideBeyond155InXOrZ) {
    EXPECT_FALSE(outsideArena({155.0f, 50.0f, -155.0f}));
    EXPECT_FALSE(outsideArena({0.0f, -500.0f, 0.0f}));
    EXPECT_TRUE(outsideArena({155.01f, 0.0f, 0.0f}));
    EXPECT_TRUE(outsideArena({-155.01f, 0.0f, 0.0f}));
    EXPECT_TRUE(outsideArena({0.0f, 0.0f, 155.01f}));
    EXPECT_TRUE(outsideArena({0.0f, 0.0f, -155.01f}));
}

}  // namespace
