// The computer opponents' decisions, as plain functions of a snapshot: where they go, how they
// steer, where they aim and when they fire.

#include "game/bot_aim.h"
#include "game/bot_brain.h"
#include "game/bot_skill.h"
#include "game/difficulty.h"
#include "game/bot_goal.h"
#include "game/bot_steering.h"
#include "game/bot_terrain.h"
#include "scene/height_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace velkor::scene;

namespace {

// A bot that never strays and reacts at once, so each test sees one rule at work.
constexpr BotSkill sharpSkill{0.2f, 0.1f, 0.0f, 0.0f, 150.0f};

// The kinds that the firing test pairs with one another, sixteen pairs in all.
const std::vector<Kind> realKinds = {Kind::Scissors, Kind::Rock, Kind::Paper, Kind::Duck};

// Names a kind for the trace messages, so a failing pair can be told from the output.
std::string nameOf(Kind kind) {
    switch (kind) {
    case Kind::Scissors: return "scissors";
    case Kind::Rock: return "rock";
    case Kind::Paper: return "paper";
    case Kind::Duck: return "duck";
    default: return "none";
    }
}

// The smallest scene the tests need: one living rival that stands still, at index 0, and a bot
// with default values apart from its kind. Tests change the returned copy, and a barrelHit of 0
// refers to this rival.
BotSnapshot duel(Kind own, Kind rival, glm::vec3 rivalPosition = {40.0f, 0.0f, 0.0f}) {
    BotSnapshot snapshot;
    snapshot.self.kind = own;
    snapshot.rivals.push_back({rivalPosition, glm::vec3(0.0f), rival, true});
    return snapshot;
}

// A tank on flat ground as the brain sees it: it rolls at 8 m/s times the throttle and turns
// at 1 rad/s times the steering (positive to the left), in steps of 1/30 s.
float distanceAfterDriving(BotBrain& brain, BotSnapshot snapshot, float seconds) {
    // The snapshot is a copy, so the caller's scene stays as it was, but the brain is the caller's
    // own and keeps what it learns between steps. The rival does not move, so the distance
    // returned depends only on the bot's driving.
    const float dt = 1.0f / 30.0f;
    for (float t = 0.0f; t < seconds; t += dt) {
        const BotCommands commands = brain.think(snapshot, dt);
        // In reverse the same steering swings the nose the other way, as with a car.
        const float turn = commands.steer * dt * (commands.throttle < 0.0f ? -1.0f : 1.0f);
        snapshot.self.forward = glm::normalize(turnedBy(snapshot.self.forward, turn));
        // The new heading is used at once for velocity and position, and both go back into the
        // snapshot, so the next think sees the result of its last command.
        snapshot.self.velocity = snapshot.self.forward * 8.0f * commands.throttle;
        snapshot.self.position += snapshot.self.velocity * dt;
    }
    return glm::distance(snapshot.self.position, snapshot.rivals[0].position);
}

TEST(BotGoals, KeepsAwayFromARivalThatBeatsItAndHuntsOneItBeats) {
    struct Case {
        Kind own;
        Kind rival;
        bool approaches;
    };
    const Case cases[] = {
        {Kind::Rock, Kind::Scissors, true},   {Kind::Scissors, Kind::Paper, true},
        {Kind::Paper, Kind::Rock, true},      {Kind::Duck, Kind::Paper, true},
        {Kind::Rock, Kind::Paper, false},     {Kind::Scissors, Kind::Rock, false},
        {Kind::Paper, Kind::Scissors, false}, {Kind::Rock, Kind::Duck, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.own) + " against " + nameOf(c.rival));
        // The rival stands 40 m ahead, to the side of the bot's nose.
        const BotSnapshot snapshot = duel(c.own, c.rival, {30.0f, 0.0f, 26.0f});
        // About 39.7 m. At 8 m/s the bot can cover 48 m in six seconds, so a change of 20 m leaves
        // room for turning round first.
        const float start = glm::distance(snapshot.self.position, snapshot.rivals[0].position);
        BotBrain brain(sharpSkill, 7);
        // A step of no length makes the brain choose its goal while the bot is still at its
        // starting place.
        brain.think(snapshot, 0.0f);
        EXPECT_EQ(brain.goal().kind, c.approaches ? BotGoalKind::Hunt : BotGoalKind::Flee);
        const float end = distanceAfterDriving(brain, snapshot, 6.0f);
        if (c.approaches) {
            EXPECT_LT(end, start - 20.0f);
        } else {
            EXPECT_GT(end, start + 20.0f);
        }
    }
}

TEST(BotGoals, FetchesAnItemThatBeatsTheNearestRivalOrTheDuck) {
    struct Case {
        const char* what;
        Kind item;
        BotGoalKind expected;
    };
    // A rock bot against a distant paper tank: scissors would beat it, the duck beats all.
    const Case cases[] = {
        {"scissors beat the rival's paper", Kind::Scissors, BotGoalKind::TakeItem},
        {"the duck beats every kind", Kind::Duck, BotGoalKind::TakeItem},
        {"rock loses to paper", Kind::Rock, BotGoalKind::Roam},
        {"paper only ties with paper", Kind::Paper, BotGoalKind::Roam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rival is about 156 m away. Its paper beats the bot's rock, yet the cases without a
        // useful item expect Roam and not Flee, so a threat this distant must not count.
        BotSnapshot snapshot = duel(Kind::Rock, Kind::Paper, {120.0f, 0.0f, 100.0f});
        snapshot.items.push_back({{-30.0f, 9.0f, 20.0f}, c.item});
        const BotGoal goal = chooseGoal(snapshot, {5.0f, 0.0f, 5.0f});
        EXPECT_EQ(goal.kind, c.expected);
        if (c.expected == BotGoalKind::TakeItem) {
            // The whole position must match, including the item's height of 9.
            EXPECT_EQ(goal.destination, snapshot.items[0].position);
        }
    }
}

TEST(BotGoals, FleesAlongTheLimitRatherThanOverIt) {
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 threat;
    };
    // In the second case the threat is 25 m away, so the flee point must be more than 40 m from
    // it. Straight away from the threat that would lie beyond x = 140, so the bot has to turn
    // aside along the limit.
    const Case cases[] = {
        {"in the open", {0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}},
        {"at the +x limit, chased from inside", {125.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}},
        {"at the -z limit, chased from inside", {30.0f, 0.0f, -125.0f}, {30.0f, 0.0f, -95.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 away = fleePoint(c.position, c.threat);
        // Both axes are checked in every case, since sliding along one limit must not carry the
        // point over another.
        EXPECT_LT(std::abs(away.x), botSafeHalfSize);
        EXPECT_LT(std::abs(away.z), botSafeHalfSize);
        EXPECT_GT(glm::distance(away, c.threat), glm::distance(c.position, c.threat) + 15.0f);
    }
}

TEST(BotFiring, FiresOnlyWhenItsKindBeatsTheRivalInLine) {
    for (const Kind own : realKinds) {
        for (const Kind rival : realKinds) {
            SCOPED_TRACE(nameOf(own) + " against " + nameOf(rival));
            BotSnapshot snapshot = duel(own, rival);
            // Says that a shot fired now would hit rival 0, so the kinds alone decide the outcome.
            snapshot.barrelHit = 0;
            // The rule is tested by itself first, then through the brain, which adds the reaction
            // time. A failure in only the second check points to the brain.
            EXPECT_EQ(shouldFire(snapshot, 150.0f), beats(own, rival));
            // Through the brain, over two seconds of holding the rival in line.
            BotBrain brain(BotSkill{0.2f, 0.1f, 0.5f, 0.0f, 150.0f}, 3);
            bool fired = false;
            for (int frame = 0; frame < 60; ++frame) {
                // think stands on the left of the || so that it runs in every frame, even after a
                // shot; fired then remembers whether any frame fired.
                fired = brain.think(snapshot, 1.0f / 30.0f).fire || fired;
            }
            EXPECT_EQ(fired, beats(own, rival));
        }
    }
}

TEST(BotFiring, HoldsFireWithoutALoadedGunALivingTargetOrTheReactionTime) {
    struct Case {
        const char* what;
        float reloadLeft;
        std::optional<int> barrelHit;
        bool alive;
        float heldFor;
        float distance;
        bool fires;
    };
    // Each later case changes a single value of the first, so a wrong result points to one
    // condition. The distances of 149 and 160 lie on either side of the range of 150, and the held
    // times of 0.3 and 1 on either side of the 0.5 in the skill.
    const Case cases[] = {
        {"loaded, in line, reacted", 0.0f, 0, true, 1.0f, 40.0f, true},
        {"at the edge of its range", 0.0f, 0, true, 1.0f, 149.0f, true},
        {"still reloading", 0.3f, 0, true, 1.0f, 40.0f, false},
        {"the shot would miss", 0.0f, std::nullopt, true, 1.0f, 40.0f, false},
        {"the rival is a wreck", 0.0f, 0, false, 1.0f, 40.0f, false},
        {"not reacted yet", 0.0f, 0, true, 0.3f, 40.0f, false},
        {"out of its range", 0.0f, 0, true, 1.0f, 160.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotSnapshot snapshot = duel(Kind::Rock, Kind::Scissors, {c.distance, 0.0f, 0.0f});
        snapshot.self.reloadLeft = c.reloadLeft;
        snapshot.barrelHit = c.barrelHit;
        snapshot.rivals[0].alive = c.alive;
        BotBrain brain(BotSkill{10.0f, 10.0f, 0.5f, 0.0f, 150.0f}, 5);
        bool fired = false;
        for (float t = 0.0f; t < c.heldFor; t += 0.05f) {
            // Only the last step counts here, unlike in the test above: the question is whether
            // the bot fires after holding the rival for this long.
            fired = brain.think(snapshot, 0.05f).fire;
        }
        EXPECT_EQ(fired, c.fires);
    }
}

TEST(BotFiring, TrustsItsOwnAimOnceTheGunHasComeRoundToIt) {
    struct Case {
        const char* what;
        Kind rival;
        float gunOffAim;  // radians between the barrel and the aim point
        float heldFor;
        bool fires;
    };
    // The offsets of 0 and 0.1 radians lie on either side of the 0.01 that ends the skill below.
    // At 40 m, 0.1 radians is about 4 m to the side and 0.01 about 0.4 m.
    const Case cases[] = {
        {"gun on its aim point, the shot would miss", Kind::Scissors, 0.0f, 1.0f, true},
        {"gun still coming round", Kind::Scissors, 0.1f, 1.0f, false},
        {"gun on aim but its kind loses", Kind::Paper, 0.0f, 1.0f, false},
        {"gun on aim, not reacted yet", Kind::Scissors, 0.0f, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // barrelHit is not set, so a shot has to come from the gun agreeing with the bot's own aim
        // point, not from a predicted hit.
        BotSnapshot snapshot = duel(Kind::Rock, c.rival);
        // The aim of a bot that never strays: the standing rival's hull middle.
        const glm::vec3 aim = snapshot.rivals[0].position + glm::vec3(0.0f, botAimHeight, 0.0f);
        // Measured from the muzzle, not from the tank's position, because the barrel points along
        // that line. It is made unit length before the turn, as befits a direction.
        snapshot.barrelDirection = turnedBy(glm::normalize(aim - snapshot.muzzle), c.gunOffAim);
        BotBrain brain(BotSkill{10.0f, 10.0f, 0.5f, 0.0f, 150.0f, 0.0f, 0.0f, 0.01f}, 5);
        bool fired = false;
        for (float t = 0.0f; t < c.heldFor; t += 0.05f) {
            fired = brain.think(snapshot, 0.05f).fire;
        }
        EXPECT_EQ(fired, c.fires);
    }
}

TEST(BotSkills, EasierBotsAimWorseReactLaterAndRethinkLessOften) {
    const velkor::Difficulty order[] = {velkor::Difficulty::Easy, velkor::Difficulty::Normal, velkor::Difficulty::Hard};
    // Compares neighbours only. Every comparison is strict, so Easy against Normal and Normal
    // against Hard together settle Easy against Hard, and two levels with equal values fail.
    for (int i = 0; i + 1 < 3; ++i) {
        const BotSkill easier = botSkillFor(order[i]);
        const BotSkill harder = botSkillFor(order[i + 1]);
        SCOPED_TRACE("difficulty " + std::to_string(i) + " against " + std::to_string(i + 1));
        // Spread is compared at six pairs of distance and speed, so an easier bot cannot be worse
        // at long range yet better at short range or against a standing target.
        for (const float distance : {5.0f, 40.0f, 120.0f}) {
            for (const float speed : {0.0f, 10.0f}) {
                EXPECT_GT(aimSpreadAt(easier, distance, speed), aimSpreadAt(harder, distance, speed))
                    << distance << " m, " << speed << " m/s";
            }
        }
        EXPECT_GT(easier.reactionTime, harder.reactionTime);
        EXPECT_GT(easier.decisionInterval, harder.decisionInterval);
        EXPECT_GT(easier.aimInterval, harder.aimInterval);
        EXPECT_GT(easier.leadError, harder.leadError);
        EXPECT_LT(easier.fireRange, harder.fireRange);
        // Trusted aim is the angle within which a bot relies on its own aim, so a larger value
        // means an earlier and less certain shot.
        EXPECT_GT(easier.trustedAim, harder.trustedAim) << "the better bot waits for a surer shot";
    }
}

TEST(BotSkills, AimErrorGrowsWithDistanceAndTheTargetsSpeed) {
    for (const velkor::Difficulty d : {velkor::Difficulty::Easy, velkor::Difficulty::Normal, velkor::Difficulty::Hard}) {
        const BotSkill skill = botSkillFor(d);
        // Each of these two checks changes one input and holds the other: first distance with a
        // standing target, then speed at 50 m.
        EXPECT_GT(aimSpreadAt(skill, 100.0f, 0.0f), aimSpreadAt(skill, 20.0f, 0.0f));
        EXPECT_GT(aimSpreadAt(skill, 50.0f, 10.0f), aimSpreadAt(skill, 50.0f, 0.0f));
        EXPECT_GT(aimSpreadAt(skill, 0.0f, 0.0f), 0.0f) << "every bot errs a little";
    }
}

// The share of aims that would miss a tank's hull (1.5 m either side of its middle) standing
// 80 m away: an easy bot misses often, a hard one seldom.
TEST(BotAiming, AnEasyBotsAimMissesAStandingTankFarMoreOftenThanAHardOnes) {
    // Returns the share of misses for one difficulty. The brain is built anew with the same
    // arguments in each call, so asking for Easy twice gives the same share.
    const auto missShare = [](velkor::Difficulty difficulty) {
        const BotSkill skill = botSkillFor(difficulty);
        BotBrain brain(skill, 17);
        const BotSnapshot snapshot = duel(Kind::Rock, Kind::Scissors, {80.0f, 0.0f, 0.0f});
        int misses = 0;
        const int aims = 400;
        for (int i = 0; i < aims; ++i) {
            // A step of one aim interval draws a fresh aim.
            const glm::vec3 aim = *brain.think(snapshot, skill.aimInterval).aimPoint;
            // The rival stands on the x axis, so z is the sideways error. At 80 m, 1.5 m is an
            // angle of about 0.019 radians.
            misses += std::abs(aim.z) > 1.5f ? 1 : 0;
        }
        return static_cast<float>(misses) / aims;
    };
    // Out of 400 aims, Easy must miss more than 160 times and Hard fewer than 20.
    EXPECT_GT(missShare(velkor::Difficulty::Easy), 0.4f);
    EXPECT_LT(missShare(velkor::Difficulty::Hard), 0.05f);
    EXPECT_GT(missShare(velkor::Difficulty::Easy), missShare(velkor::Difficulty::Normal));
}

TEST(BotAiming, LeadsACrossingTargetAndNotOneComingStraightOn) {
    struct Case {
        const char* what;
        glm::vec3 velocity;
        float sideways;  // expected aim offset along x, metres
    };
    // The expected aim point is the rival's position plus its velocity times one aim interval.
    // Taking the interval from the skill keeps the expected values right if sharpSkill changes.
    const float lead = sharpSkill.aimInterval;
    const Case cases[] = {
        {"crossing to +x", {12.0f, 0.0f, 0.0f}, 12.0f * lead},
        {"crossing to -x", {-8.0f, 0.0f, 0.0f}, -8.0f * lead},
        {"coming straight on", {0.0f, 0.0f, -10.0f}, 0.0f},
        {"standing", {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rival is on the z axis here, so crossing shows up in x and coming closer shows up in
        // z.
        BotSnapshot snapshot = duel(Kind::Rock, Kind::Scissors, {0.0f, 0.0f, 60.0f});
        snapshot.rivals[0].velocity = c.velocity;
        BotBrain brain(sharpSkill, 11);
        const BotCommands commands = brain.think(snapshot, 1.0f / 30.0f);
        // Stops the test when there is no aim point, because the checks below read through the
        // optional.
        ASSERT_TRUE(commands.aimPoint.has_value());
        EXPECT_NEAR(commands.aimPoint->x, c.sideways, 1e-3f);
        EXPECT_NEAR(commands.aimPoint->z, 60.0f + c.velocity.z * lead, 1e-3f);
        EXPECT_NEAR(commands.aimPoint->y, botAimHeight, 1e-3f);
    }
}

TEST(BotAiming, AimErrorTurnsTheAimByTheDrawnAngle) {
    // Turning keeps the distance of 100 m and moves the point to the left, to z = -100 *
    // sin(0.02), about -2. The minus sign in atan2 makes a left turn positive, as with steering.
    const glm::vec3 point = aimWithError(glm::vec3(0.0f), {100.0f, 0.0f, 0.0f}, 0.02f, 0.0f);
    EXPECT_NEAR(glm::length(point), 100.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(-point.z, point.x), 0.02f, 1e-5f);
    // A fixed seed gives the same hundred draws on every run; each has to stay within the spread
    // in both directions.
    std::mt19937 rng(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_LE(std::abs(drawAimError(rng, 0.05f)), 0.05f);
    }
}

TEST(BotSteering, TurnsTowardsItsDestinationOnEitherSide) {
    struct Case {
        glm::vec3 destination;
        float steerSign;
    };
    // Facing +x, the left is -z.
    const Case cases[] = {
        {{50.0f, 0.0f, -30.0f}, 1.0f}, {{50.0f, 0.0f, 30.0f}, -1.0f}, {{-20.0f, 0.0f, -5.0f}, 1.0f},
        {{60.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.z);
        // A null terrain leaves slopes out of the decision, so only the direction of the
        // destination counts. The third destination lies behind the bot, which still has to drive
        // forwards and turn, not reverse.
        const DriveCommand drive = driveTowards(BotSelf{}, c.destination, nullptr);
        EXPECT_GT(drive.throttle, 0.0f);
        if (c.steerSign == 0.0f) {
            EXPECT_NEAR(drive.steer, 0.0f, 1e-4f);
        } else {
            // Multiplying by the expected sign lets one check serve both sides: a steer of -0.3
            // with sign -1 gives 0.3.
            EXPECT_GT(drive.steer * c.steerSign, 0.1f);
        }
    }
}

TEST(BotSteering, DrivesAroundASteepSlope) {
    // A steep wall rises across the way ahead, at x from 10 to 14 and z from -20 to 20.
    const HeightSamples samples = makeHeightSamples(200, 200, [](int row, int column) -> std::uint8_t {
        // Maps the 200 samples to -100..100 m, one metre per sample, with the middle of the field
        // at 0: column 112 lies at x = 12, inside the wall.
        const float x = (static_cast<float>(column) / 200.0f - 0.5f) * 200.0f;
        const float z = (static_cast<float>(row) / 200.0f - 0.5f) * 200.0f;
        return x > 10.0f && x < 14.0f && std::abs(z) < 20.0f ? 255 : 0;
    });
    const BotTerrain wall = botTerrainFrom(samples, 200.0f, 20.0f, 200.0f);
    // These three checks make sure that the wall is where the test means it to be, 20 m high and
    // too steep, before the steering is judged by it.
    EXPECT_NEAR(wall.heightAt(12.0f, 0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR(wall.heightAt(-30.0f, 0.0f), 0.0f, 1e-3f);
    EXPECT_GT(steepestSlope(&wall, glm::vec3(0.0f), {30.0f, 0.0f, 0.0f}), botSteepestSlope);

    const glm::vec3 destination(60.0f, 0.0f, 0.0f);
    // Without terrain the bot goes straight ahead, so the turn found below can only come from the
    // wall.
    EXPECT_NEAR(driveTowards(BotSelf{}, destination, nullptr).steer, 0.0f, 1e-4f);
    const DriveCommand around = driveTowards(BotSelf{}, destination, &wall);
    // The wall reaches equally far to both sides of the path, so either way round is accepted.
    EXPECT_GT(std::abs(around.steer), 0.5f);
}

TEST(BotSteering, NeverHeadsOverTheLimit) {
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 forward;
        glm::vec3 velocity;
        bool overridden;
    };
    const Case cases[] = {
        {"rushing at the +x limit", {140.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, true},
        {"backing at the -z limit", {0.0f, 0.0f, -140.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f}, true},
        {"near the limit, driving back in", {140.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, false},
        {"in the middle", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotSelf self{c.position, c.forward, c.velocity, Kind::Rock, 0.0f};
        // The wish is to drive on ahead without turning. Where nothing needs overriding, this
        // throttle has to come back unchanged.
        const DriveCommand wanted{0.7f, 0.0f};
        const DriveCommand drive = keepInsideArena(self, wanted);
        if (!c.overridden) {
            EXPECT_EQ(drive.throttle, wanted.throttle);
            continue;
        }
        // The next moments' motion points back inside.
        const glm::vec3 motion = c.forward * drive.throttle;
        // A negative product means moving towards the centre. In the first case the nose points
        // outwards, so the throttle must be negative: the bot has to back away from the limit.
        EXPECT_LT(glm::dot(motion, c.position), 0.0f);
    }
    // A destination beyond the limit is approached only up to it.
    EXPECT_FALSE(headingClear({140.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, nullptr));
    // The same spot is clear when facing inwards, so it is the heading that is refused and not the
    // position.
    EXPECT_TRUE(headingClear({140.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, nullptr));
    const DriveCommand edge = driveTowards(BotSelf{{140.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, {200.0f, 0.0f, 0.0f}, nullptr);
    // The destination is dead ahead, so steering this hard can only come from the limit.
    EXPECT_GT(std::abs(edge.steer), 0.5f);
}

TEST(BotSteering, BacksOutAfterTwoSecondsWithoutProgress) {
    struct Case {
        const char* what;
        float metresPerSecond;
        bool escapes;
    };
    // Crawling covers about 1 m in two seconds and still counts as stuck, while driving covers 10
    // m. The limit for progress must lie between the two.
    const Case cases[] = {{"stuck", 0.0f, true}, {"crawling", 0.5f, true}, {"driving", 5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StuckWatch watch;
        glm::vec3 position(0.0f);
        float escapedAt = -1.0f;
        for (float t = 0.0f; t < 3.0f && escapedAt < 0.0f; t += 0.1f) {
            position.x += c.metresPerSecond * 0.1f;
            // The watch carries its own history: each call takes the last state and returns the
            // next, so the result has to be fed back in.
            watch = watchProgress(watch, position, true, 0.1f);
            // Keeps the time of the first step with an escape running, which also ends the loop
            // before the escape can run out.
            escapedAt = watch.escapeLeft > 0.0f ? t : -1.0f;
        }
        EXPECT_EQ(escapedAt >= 0.0f, c.escapes);
        if (c.escapes) {
            // Time moves in steps of 0.1 s, so the moment found can be a step off; 0.15 allows for
            // one step and rounding.
            EXPECT_NEAR(escapedAt, botStuckSeconds, 0.15f);
            const DriveCommand out = escapeDrive(watch, BotSelf{});
            EXPECT_LT(out.throttle, 0.0f);
            // Backing out in a straight line would bring the bot back to the same obstacle, so a
            // turn is required as well, to either side.
            EXPECT_NE(out.steer, 0.0f);
        }
    }
    // With the limit right behind it, a stuck bot goes ahead instead.
    StuckWatch escaping;
    escaping.escapeLeft = 1.0f;
    // Both bots face inwards with the limit behind them. At -146 there is no room left to reverse,
    // while at -140 there still is, so the change must happen within these 6 m.
    EXPECT_GT(escapeDrive(escaping, BotSelf{{-146.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}).throttle, 0.0f);
    EXPECT_LT(escapeDrive(escaping, BotSelf{{-140.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}).throttle, 0.0f);
}

}  // namespace

namespace {

TEST(BotSteering, GivesUpATankLyingOnItsSideOrRoofAfterThreeSeconds) {
    struct Case {
        const char* what;
        float upright;
        bool givesUp;
    };
    // The values run from 1 for upright through 0 on the side to -1 on the roof. A slope of 0.6
    // must not count as tipped over, so the limit lies between 0 and 0.6.
    const Case cases[] = {
        {"upright", 1.0f, false}, {"on a slope", 0.6f, false}, {"on its side", 0.0f, true}, {"on its roof", -1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rock against rock is a tie, so neither tank beats the other while the bot waits.
        BotSnapshot snapshot = duel(Kind::Rock, Kind::Rock);
        snapshot.self.upright = c.upright;
        BotBrain brain(sharpSkill, 13);
        float gaveUpAt = -1.0f;
        // Starts at 0.1 so that t is the time the brain has seen, including the current step.
        // Running to 5 s leaves time to notice a bot that gives up late.
        for (float t = 0.1f; t < 5.0f && gaveUpAt < 0.0f; t += 0.1f) {
            gaveUpAt = brain.think(snapshot, 0.1f).selfDestruct ? t : -1.0f;
        }
        EXPECT_EQ(gaveUpAt >= 0.0f, c.givesUp);
        if (c.givesUp) {
            EXPECT_NEAR(gaveUpAt, botTippedSeconds, 0.15f);
        }
    }
}

TEST(BotSteering, TakesADestinationBeyondTheLimitAsTheNearestPointInside) {
    // A rival parked in a spawn corner lies beyond the free area: the bot heads for the
    // corner of the free area (a slight turn) rather than straight at the rival (a sharp one).
    const BotSelf self{{100.0f, 0.0f, 120.0f}, {1.0f, 0.0f, 0.0f}};
    // Headed straight at the rival, the bot would have to turn by about 0.51 radians (45 m ahead,
    // 25 m to the side). For the corner at 125 it is about 0.2 (25 m ahead, 5 m to the side).
    const DriveCommand drive = driveTowards(self, {145.0f, 0.0f, 145.0f}, nullptr);
    const DriveCommand inside = driveTowards(self, {125.0f, 0.0f, 125.0f}, nullptr);
    // Equal commands for both destinations show that the far one was first moved to the corner of
    // the free area.
    EXPECT_NEAR(drive.steer, inside.steer, 1e-4f);
    EXPECT_NEAR(drive.throttle, inside.throttle, 1e-4f);
    // Facing +x, the corner lies towards +z, which is to the right, so the steering is negative;
    // the lower bound keeps the turn slight.
    EXPECT_LT(drive.steer, 0.0f);
    EXPECT_GT(drive.steer, -0.6f);
}

}  // namespace
