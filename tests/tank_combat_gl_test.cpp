// Kinds and combat on real tanks: shots along the barrel, kills, scores and streaks with their
// sounds, explosion and respawn, the duck and the arena's edge.

#include "game/chain_element.h"
#include "game/item.h"
#include "game/remote_controlled_tank.h"
#include "game/tank.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "game/tumbling.h"
#include "game/wheel.h"
#include "render/light.h"
#include "render/particle_system.h"
#include "render/ui_object.h"
#include "tests/support/tank_arena.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cstdlib>

using namespace velkor;
using namespace velkor::scene;
using velkor::test::placeAt;

namespace {

const float pi = glm::pi<float>();

// A shooter at the origin facing +x and a target 25 m ahead, both settled on flat ground.
class TankCombat : public ::testing::Test {
protected:
    // Gives both players their score images, spawns and settles the tanks, then empties the sound
    // log so that tests count from zero. The target is added last, so the latest engine sound is
    // its own, and that pointer is fetched before the log is cleared.
    void SetUp() override {
        for (PlayerState* p : {&shooterPlayer, &targetPlayer}) {
            for (int digit = 0; digit < scoreDigitCount; ++digit) {
                auto* image = new UIObject(glm::mat4(1.0f), nullptr, &p->camera, "", 0.1f, 0.1f, 0, 0);
                // Both scores start at 0, so image 0 is the one shown.
                image->setHidden(digit != 0);
                p->scoreDigits[digit] = image;
                // The player state holds plain pointers; this vector owns the images.
                digits.emplace_back(image);
            }
        }
        shooter = arena.addTank(placeAt({0, 2, 0}), &shooterPlayer);
        target = arena.addTank(targetSpawn, &targetPlayer);
        shooter->setKind(Kind::Scissors);
        target->setKind(Kind::Paper);
        engine = arena.sounds.lastPlay("content/engine.ogg")->sound;
        arena.run(2.0f);
        arena.sounds.clear();
    }

    // Marks the reload as finished, so a test can shoot again at once, and runs the one frame that
    // handles the request.
    void fire() {
        shooter->timeSinceShot = shooter->reloadTime;
        shooter->input.fire = true;
        arena.frame();
    }

    // Brings the target back in front of the shooter, alive and of the given kind.
    void reviveTarget(Kind kind) {
        target->respawn(targetSpawn);
        // Written after the respawn, so the test's choice replaces whatever kind the tank had by
        // then.
        target->kind = kind;
        arena.frame();
    }

    // Lists the visible score images in ascending order. Comparing the result with a one-element
    // list checks both that this image is shown and that the others are hidden.
    std::vector<int> shownDigits(const PlayerState& p) const {
        std::vector<int> shown;
        for (int digit = 0; digit < scoreDigitCount; ++digit) {
            if (!p.scoreDigits[digit]->hidden) {
                shown.push_back(digit);
            }
        }
        return shown;
    }

    // The quarter turn points the hull along -z, so the shooter, firing along +x, sees its side.
    const glm::mat4 targetSpawn = placeAt({25, 2, 0}, pi / 2.0f);
    test::TankArena arena;
    PlayerState shooterPlayer;
    PlayerState targetPlayer;
    std::vector<std::unique_ptr<UIObject>> digits;
    Tank* shooter = nullptr;
    Tank* target = nullptr;
    // The target's engine loop.
    const test::RecordedSoundState* engine = nullptr;
};

TEST_F(TankCombat, AShotAlongTheBarrelKillsABeatenKind) {
    // Recoil acts against the shot, along -x, so x is the component that matters.
    const glm::vec3 shooterVelocityBefore(shooter->chassisBody->getLinearVelocity().x(), 0, 0);
    fire();
    EXPECT_TRUE(target->dead);
    // A dead tank's body leaves the physics world until the respawn.
    EXPECT_FALSE(target->inPhysicsWorld());
    EXPECT_FALSE(shooter->dead);
    EXPECT_EQ(shooterPlayer.score, 1);
    EXPECT_EQ(shooterPlayer.killStreak, 1);
    EXPECT_EQ(shownDigits(shooterPlayer), std::vector<int>{1});
    EXPECT_EQ(arena.sounds.count("content/shoot.ogg"), 1);
    EXPECT_EQ(arena.sounds.count("content/explosion.ogg"), 1);
    EXPECT_FALSE(arena.sounds.lastPlay("content/shoot.ogg")->track);
    // The sparks fly where the ray met the target's hull, a few metres short of its centre.
    EXPECT_FALSE(shooter->impactEffect->following);
    // The target stands at x = 25 and its side is about 2 m nearer, hence 23 with a metre of
    // tolerance.
    EXPECT_NEAR(shooter->impactEffect->position.x, 23.0f, 1.0f);
    EXPECT_TRUE(shooter->impactEffect->active);
    EXPECT_TRUE(shooter->muzzleFlash->active);
    EXPECT_TRUE(shooter->muzzleSmoke->active);
    // Recoil pushes the shooter backwards.
    EXPECT_LT(shooter->chassisBody->getLinearVelocity().x(), shooterVelocityBefore.x - 1.0f);
}

// One row of the table: who shoots whom, whether the target passes for a remote-controlled tank,
// and whether it should die.
struct ShotCase {
    Kind shooter;
    Kind target;
    bool remoteTarget;
    bool kills;
};

class TankShotTable : public TankCombat, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(TankShotTable, KillsOnlyWhatTheShootersKindBeats) {
    const ShotCase& c = GetParam();
    if (c.remoteTarget) {
        // The target stays an ordinary Tank; the name alone has to spare it. RemoteControlledTank
        // objects carry the same name.
        target->name = "RCTank";
    }
    // The fields are written directly, which avoids the sounds and the duck countdown that setKind
    // starts.
    shooter->kind = c.shooter;
    target->kind = c.target;
    fire();
    EXPECT_EQ(target->dead, c.kills);
    EXPECT_EQ(shooterPlayer.score, c.kills ? 1 : 0);
    EXPECT_EQ(arena.sounds.count("content/explosion.ogg"), c.kills ? 1 : 0);
    // Hit or not, the ray reached the target and the shooter recoiled.
    EXPECT_NEAR(shooter->impactEffect->position.x, 23.0f, 1.0f);
    EXPECT_TRUE(shooter->impactEffect->active);
}

// The rows cover the cycle (scissors beat paper, rock beats scissors, paper beats rock), one
// reversed pair and one equal pair. The duck beats other kinds but not another duck, and no kind
// here beats it. The last two rows repeat winning pairs against a remote-controlled target, which
// survives.
INSTANTIATE_TEST_SUITE_P(Kinds, TankShotTable,
                         ::testing::Values(ShotCase{Kind::Scissors, Kind::Paper, false, true},
                                           ShotCase{Kind::Paper, Kind::Scissors, false, false},
                                           ShotCase{Kind::Rock, Kind::Scissors, false, true},
                                           ShotCase{Kind::Paper, Kind::Rock, false, true},
                                           ShotCase{Kind::Rock, Kind::Rock, false, false},
                                           ShotCase{Kind::Duck, Kind::Rock, false, true},
                                           ShotCase{Kind::Duck, Kind::None, false, true},
                                           ShotCase{Kind::Duck, Kind::Duck, false, false},
                                           ShotCase{Kind::Scissors, Kind::Duck, false, false},
                                           ShotCase{Kind::None, Kind::Paper, false, false},
                                           ShotCase{Kind::Scissors, Kind::Paper, true, false},
                                           ShotCase{Kind::Duck, Kind::Rock, true, false}));

// Item spheres are sensors: a shot passes through the sphere of a shown item, and of a taken
// one waiting hidden at its spot, and reaches the tank behind it.
class ShotThroughAnItem : public TankCombat, public ::testing::WithParamInterface<bool> {};

TEST_P(ShotThroughAnItem, ReachesTheTankBehind) {
    // Placing the item at the barrel's height, between the tanks, sends the ray through its sphere
    // instead of over or under it.
    const float barrelHeight = shooter->barrel->worldPosition().y;
    auto* item = arena.add<Item>(placeAt({12, barrelHeight, 0}), nullptr, arena.physics->dynamicsWorld.get(),
                                 "content/rock.obj", arena.mapUtil.get());
    if (GetParam()) {
        // Sets up by hand the state of a picked-up item that waits, hidden, to come back.
        item->taken = true;
        item->setHidden(true);
    }
    arena.frame();
    fire();
    EXPECT_TRUE(target->dead);
    EXPECT_EQ(shooterPlayer.score, 1);
    // The impact lies on the tank's hull at 23, not on the item near 12.
    EXPECT_NEAR(shooter->impactEffect->position.x, 23.0f, 1.0f);
}

// The parameter says whether the item is taken; the lambda turns it into a readable test name.
INSTANTIATE_TEST_SUITE_P(Items, ShotThroughAnItem, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "Taken" : "Shown"; });

TEST_F(TankCombat, RequestsDuringTheReloadAreDropped) {
    fire();
    reviveTarget(Kind::Paper);
    // Frames of 0.25 s: a request 1.0 s after the shot is dropped, one at 1.5 s fires.
    const float dt = 0.25f;
    // Three frames pass here and the request goes into the fourth: 4 x 0.25 = 1.0 s, plus the
    // short frame of reviveTarget.
    arena.run(0.75f, dt);
    shooter->input.fire = true;
    arena.frame(dt);
    // The request is used up although no shot left. If it stayed set, the tank would fire by
    // itself as soon as the reload ended.
    EXPECT_FALSE(shooter->input.fire);
    EXPECT_EQ(arena.sounds.count("content/shoot.ogg"), 1);
    EXPECT_FALSE(target->dead);
    // One more frame, so the next request falls in the sixth: 6 x 0.25 = 1.5 s.
    arena.run(0.25f, dt);
    shooter->input.fire = true;
    arena.frame(dt);
    EXPECT_EQ(arena.sounds.count("content/shoot.ogg"), 2);
    EXPECT_TRUE(target->dead);
}

// Checks the shot of a wreck whose turret and barrel are tumbling. The test works out the barrel's
// next pose itself, puts the target on that line and compares the impact with it.
TEST_F(TankCombat, ADeadTankStillFiresAlongWhereItsBarrelWas) {
    shooter->explode();
    // Exploding hangs the barrel on the hull, yet the line of fire still includes the turret's
    // matrix.
    EXPECT_EQ(shooter->barrel->parent, shooter);
    // The shot leaves along the turret's world matrix times the barrel's local matrix, after
    // their next tumble (turret first, then barrel): predict it and put the target in the line
    // of fire.
    const unsigned seed = 7;
    // The tumble axes come from rand(). Seeding here and again after the prediction makes the
    // frame draw the same numbers, provided the turret draws before the barrel in both places.
    std::srand(seed);
    const glm::mat4 turretLocal =
        tumble(shooter->turret->localMatrix, drawTumbleAxis(), 0.1f, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 barrelLocal =
        tumble(shooter->barrel->localMatrix, drawTumbleAxis(), 0.05f, glm::vec3(0.3f, 0.4f, 0.0f));
    std::srand(seed);
    const glm::mat4 barrelWorld = shooter->worldMatrix * turretLocal * barrelLocal;
    // A point 15 m out along the barrel's own +x axis.
    const glm::vec3 lineOfFire = glm::vec3(barrelWorld * glm::vec4(15.0f, 0.0f, 0.0f, 1.0f));
    target->explode();
    // The tank's origin goes 1 m below that point, so the line crosses the hull above it.
    target->respawn(placeAt(lineOfFire - glm::vec3(0.0f, 1.0f, 0.0f)));
    fire();
    EXPECT_EQ(arena.sounds.count("content/shoot.ogg"), 1);
    EXPECT_TRUE(target->dead);
    EXPECT_EQ(shooterPlayer.score, 1);
    // The sparks lie on the predicted line, where it enters the target's box.
    const glm::vec3 from(barrelWorld[3]);
    const glm::vec3 direction = glm::normalize(lineOfFire - from);
    const glm::vec3 offset = shooter->impactEffect->position - from;
    // Subtracting the part of the offset along the line leaves its distance from the line. With
    // direction (1, 0, 0), an offset of (12, 0.03, 0) leaves 0.03, which is within the 5 cm
    // allowed.
    EXPECT_LT(glm::length(offset - direction * glm::dot(offset, direction)), 0.05f);
    EXPECT_LT(glm::length(shooter->impactEffect->position - lineOfFire), 3.7f);
}

// Scores eleven kills in a row without dying. The streak sounds belong to 2, 3, 4, 5, 6 and 10
// kills, so the eleventh adds none.
TEST_F(TankCombat, KillStreakSoundsOnceEachAndResetOnExplode) {
    for (int kill = 1; kill <= 11; ++kill) {
        fire();
        // Stops at the first miss, since the totals below depend on each kill.
        ASSERT_TRUE(target->dead) << "kill " << kill;
        reviveTarget(Kind::Paper);
    }
    EXPECT_EQ(shooterPlayer.killStreak, 11);
    EXPECT_EQ(shooterPlayer.score, 11);
    for (const char* sound : {"content/2kill.ogg", "content/3kill.ogg", "content/4kill.ogg", "content/5kill.ogg",
                              "content/6kill.ogg", "content/10kill.ogg"}) {
        EXPECT_EQ(arena.sounds.count(sound), 1) << sound;
    }
    // A first and a seventh kill have no streak sound.
    EXPECT_EQ(arena.sounds.count("content/7kill.ogg") + arena.sounds.count("content/1kill.ogg"), 0);
    // Image 10 stays shown past the last image.
    EXPECT_EQ(shownDigits(shooterPlayer), std::vector<int>{10});
    // Dying ends the streak but leaves the score alone.
    shooter->explode();
    EXPECT_EQ(shooterPlayer.killStreak, 0);
    EXPECT_EQ(shooterPlayer.score, 11);
}

// Follows one death from the hit through the flying parts to the respawn. The spawn points lie
// about 28 m and 72 m from the shooter, so the second should be chosen.
TEST_F(TankCombat, ExplodeHidesTheWreckAndRespawnsAtTheFarthestSpawnPoint) {
    arena.mapUtil->addSpawnPoint(placeAt({20, 3, 20}));
    arena.mapUtil->addSpawnPoint(placeAt({-60, 3, 40}, 1.0f));
    arena.mapUtil->addTank(shooter);
    arena.mapUtil->addTank(target);
    // The target looks for its spawn point through this pointer, so it is set before the tank
    // dies.
    target->mapUtil = arena.mapUtil.get();

    // A streak above zero makes the reset at death visible.
    targetPlayer.killStreak = 2;
    fire();
    ASSERT_TRUE(target->dead);
    EXPECT_EQ(targetPlayer.killStreak, 0);
    EXPECT_TRUE(target->hidden);
    // One link and one wheel, away from the first of each, stand for the whole running gear.
    EXPECT_TRUE(target->trackLinks[1][7]->hidden);
    EXPECT_TRUE(target->roadWheels[5]->hidden);
    // The turret stays visible because it is still to fly off.
    EXPECT_FALSE(target->turret->hidden);
    EXPECT_FALSE(target->headlights[0]->registered);
    EXPECT_FALSE(target->headlights[1]->registered);
    EXPECT_EQ(target->barrel->parent, target);
    EXPECT_TRUE(target->turret->flying);
    EXPECT_TRUE(target->barrel->flying);
    EXPECT_TRUE(engine->paused);
    EXPECT_NEAR(target->explosionLarge->position.y, target->worldPosition().y + 1.0f, 1e-4f);
    EXPECT_TRUE(target->explosionSmall->active);

    // The turret and barrel tumble away, then vanish after 0.2 s.
    const glm::mat4 turretBefore = target->turret->localMatrix;
    // After 0.15 s the parts have moved but are still shown; after 0.25 s they are past the 0.2 s
    // limit and hidden.
    arena.run(0.15f);
    EXPECT_NE(target->turret->localMatrix, turretBefore);
    EXPECT_FALSE(target->turret->hidden);
    arena.run(0.1f);
    EXPECT_TRUE(target->turret->hidden);
    EXPECT_TRUE(target->barrel->hidden);
    EXPECT_TRUE(target->dead);

    // Together with the runs above this makes 1.55 s, just past the 1.5 s a wreck waits.
    arena.run(1.3f);
    ASSERT_FALSE(target->dead);
    EXPECT_TRUE(target->inPhysicsWorld());
    EXPECT_FALSE(target->hidden || target->turret->hidden || target->barrel->hidden);
    EXPECT_FALSE(target->trackLinks[0][0]->hidden);
    EXPECT_TRUE(target->headlights[0]->registered);
    // The respawn undoes the explosion: the barrel returns to the turret and its pitch to zero.
    EXPECT_EQ(target->barrel->parent, target->turret);
    EXPECT_FALSE(target->turret->flying || target->barrel->flying);
    EXPECT_EQ(target->barrel->currentPitch, 0.0f);
    EXPECT_FALSE(engine->paused);
    // The kind after a respawn is not fixed here, so its range is checked instead of a value.
    EXPECT_GE(static_cast<int>(target->kind), 1);
    EXPECT_LE(static_cast<int>(target->kind), 3);
    // The spawn far from the shooter at the origin wins.
    EXPECT_NEAR(target->worldPosition().x, -60.0f, 0.5f);
    EXPECT_NEAR(target->worldPosition().z, 40.0f, 0.5f);
    // Two more seconds show that the new body rests on the ground there and neither slides off nor
    // sinks.
    arena.run(2.0f);
    EXPECT_NEAR(target->worldPosition().x, -60.0f, 0.5f);
    EXPECT_GT(target->worldPosition().y, 1.0f);
}

// A second explosion 1 s into the wait sets the countdown back to 1.5 s but must not take the tank
// apart twice.
TEST_F(TankCombat, ExplodingAWreckAgainRestartsOnlyItsCountdown) {
    fire();
    arena.run(1.0f);
    target->explode();
    EXPECT_FLOAT_EQ(target->respawnTime, 1.5f);
    EXPECT_FALSE(target->headlights[0]->registered);
    // The barrel already hangs on the hull, so a repeated move could list it twice among the
    // children.
    std::size_t barrels = 0;
    for (const auto& child : target->children) {
        barrels += child.get() == target->barrel ? 1 : 0;
    }
    EXPECT_EQ(barrels, 1u);
    // Slightly longer than the restarted 1.5 s.
    arena.run(1.6f);
    ASSERT_FALSE(target->dead);
    EXPECT_TRUE(target->headlights[0]->registered);
    EXPECT_EQ(target->barrel->parent, target->turret);
}

TEST_F(TankCombat, SelfDestructCostsAPointButNeverBelowZero) {
    // Setting the score directly does not touch the images, so image 9 is shown by hand to match.
    shooterPlayer.score = 9;
    shooterPlayer.scoreDigits[0]->setHidden(true);
    shooterPlayer.scoreDigits[9]->setHidden(false);
    shooter->selfDestruct();
    EXPECT_TRUE(shooter->dead);
    EXPECT_EQ(shooterPlayer.score, 8);
    EXPECT_EQ(shownDigits(shooterPlayer), std::vector<int>{8});

    targetPlayer.killStreak = 3;
    // With a score of 0 there is no point to take, but the streak still ends.
    target->selfDestruct();
    EXPECT_EQ(targetPlayer.score, 0);
    EXPECT_EQ(targetPlayer.killStreak, 0);
    EXPECT_EQ(shownDigits(targetPlayer), std::vector<int>{0});
}

TEST_F(TankCombat, LeavingTheArenaExplodesOnceUntilRespawned) {
    targetPlayer.score = 2;
    // Puts the target beyond the arena's edge; the next frame notices and destroys it, at the cost
    // of one point.
    target->respawn(placeAt({160, 2, 0}));
    arena.frame();
    EXPECT_TRUE(target->dead);
    EXPECT_EQ(targetPlayer.score, 1);
    // The effect stops following the tank and stays where it crossed the edge.
    EXPECT_FALSE(target->boundaryEffect->following);
    EXPECT_NEAR(target->boundaryEffect->position.x, 160.0f, 0.5f);
    // One second is less than the 1.5 s wait, so the wreck still lies outside. Another penalty
    // would bring the score to 0 and add a second explosion sound.
    arena.run(1.0f);
    EXPECT_EQ(targetPlayer.score, 1);
    EXPECT_EQ(arena.sounds.count("content/explosion.ogg"), 1);
}

// Follows a tank through its time as a duck: which kind it goes back to, when it changes and which
// sounds play.
TEST_F(TankCombat, DuckTimeKindChangesAndSounds) {
    target->setKind(Kind::Duck);
    EXPECT_EQ(arena.sounds.count("content/duck.ogg"), 1);
    // SetUp made the target paper, and that kind is kept for later.
    EXPECT_EQ(target->kindAfterDuck, Kind::Paper);
    EXPECT_FLOAT_EQ(target->duckTime, 13.5f);
    EXPECT_EQ(target->muzzleFlash->startColor, kindColor(Kind::Duck));
    // A new kind given to a duck waits until the duck time is over. Making it a duck again neither
    // repeats the sound nor replaces the waiting rock.
    target->setKind(Kind::Rock);
    target->setKind(Kind::Duck);
    EXPECT_EQ(arena.sounds.plays().size(), 1u);
    EXPECT_EQ(target->kind, Kind::Duck);
    EXPECT_EQ(target->kindAfterDuck, Kind::Rock);

    // The duck survives a shot from anything.
    shooter->kind = Kind::Rock;
    fire();
    EXPECT_FALSE(target->dead);

    // With the frame of the shot, about 13.02 s have passed, still short of 13.5 s; the next half
    // second goes beyond it and the waiting kind takes over.
    arena.run(13.0f, 0.5f);
    EXPECT_EQ(target->kind, Kind::Duck);
    arena.run(0.5f, 0.5f);
    EXPECT_EQ(target->kind, Kind::Rock);
    // The rock sound comes with the actual change, not with the earlier request.
    EXPECT_EQ(arena.sounds.count("content/rock.ogg"), 1);
    EXPECT_EQ(target->impactEffect->startColor, kindColor(Kind::Rock));
}

TEST_F(TankCombat, KindsPickTheModelsMaterial) {
    // The check needs a material for each kind in the three parts, so models with fewer skip the
    // test instead of failing it.
    if (shooter->materialCount() < 5 || shooter->turret->materialCount() < 5 || shooter->barrel->materialCount() < 5) {
        GTEST_SKIP() << "tank models with five materials are not in content/";
    }
    shooter->setKind(Kind::Rock);
    for (const Object* part : {static_cast<const Object*>(shooter), static_cast<const Object*>(shooter->turret),
                               static_cast<const Object*>(shooter->barrel)}) {
        for (int mesh = 0; mesh < part->meshCount(); ++mesh) {
            // Rock stands for material 2 on each mesh of hull, turret and barrel.
            EXPECT_EQ(part->meshMaterialIndex(mesh), 2);
        }
    }
}

// Runs a timed script against a clock the test sets by hand, so frames move the physics while
// clock.time alone decides which commands are due.
TEST_F(TankCombat, RemoteControlledTankPlaysItsScript) {
    GameClock clock;
    RemoteControlledTank* remote = arena.add<RemoteControlledTank>(
        placeAt({0, 2, 40}), arena.physics->dynamicsWorld.get(), "content/tank_chasis.obj", &targetPlayer, &clock,
        std::vector<RemoteCommand>{{1, 1}, {1, 5, 0.5f}, {2, 9}, {2, 2}, {3, 3}, {3, 2}, {4, 11}});
    EXPECT_EQ(remote->name, "RCTank");
    // At exactly 1.0 the commands for second 1 are not due yet; the clock has to be past their
    // time.
    clock.time = 1.0f;
    arena.frame();
    EXPECT_EQ(remote->requestedDrive().engineForce, 0.0f);
    clock.time = 1.01f;
    arena.frame();
    // Both commands for second 1 take effect in this one frame.
    EXPECT_FLOAT_EQ(remote->requestedDrive().engineForce, 30.0f);
    EXPECT_FLOAT_EQ(remote->requestedDrive().steering, 0.1f);
    // The requested force also has to reach the physics vehicle's wheels.
    EXPECT_FLOAT_EQ(remote->vehicle->getWheelInfo(0).m_engineForce, 30.0f);
    clock.time = 2.5f;
    arena.frame();
    EXPECT_EQ(remote->requestedDrive().engineForce, 0.0f);
    EXPECT_FALSE(remote->headlights[1]->registered);
    clock.time = 3.5f;
    arena.frame();
    EXPECT_FLOAT_EQ(remote->requestedDrive().engineForce, -15.0f);
    clock.time = 4.5f;
    arena.frame();
    EXPECT_TRUE(remote->dead);
    // Commands leave the list as they are carried out, so an empty list means the script was
    // played to its end.
    EXPECT_TRUE(remote->commands.empty());
}

}  // namespace
