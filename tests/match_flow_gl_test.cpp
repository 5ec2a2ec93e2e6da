// A match from input to win and restart, with the world the game builds.
#include "app/input.h"
#include "app/match.h"
#include "core/game_state.h"
#include "game/tank.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "physics/bullet_physics.h"
#include "render/light.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "render/ui_object.h"
#include "scene/camera.h"
#include "tests/support/game_world.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>

namespace {

using velkor::players;
using velkor::test::GameWorld;
using velkor::test::WorldOptions;

// Calls the key handler directly, without a window. No release follows, so a driving key counts as
// held until a test releases it.
void press(int key) {
    velkor::onKey(nullptr, key, 0, GLFW_PRESS, 0);
}

// Feeds one poll of a pad to the tank and camera of a slot. Axes 0 and 1 steer and drive, axes 3
// and 4 pitch and turn the camera; buttons left out are zero, so not pressed.
void pollPad(int slot, std::array<float, 6> axes, std::array<unsigned char, 15> buttons = {}) {
    velkor::pollGamepad(axes.data(), 6, buttons.data(), 15, players[slot].tank, players[slot].camera);
}

// The reference form of dynamic_cast throws std::bad_cast for another camera type instead of
// giving a null pointer.
velkor::scene::ThirdPersonCam& cameraOf(int slot) {
    return dynamic_cast<velkor::scene::ThirdPersonCam&>(*players[slot].camera);
}

TEST(MatchFlow, TenKillsEndTheMatchAndEnterStartsTheNext) {
    GameWorld world(WorldOptions{2});
    velkor::scene::Tank& winner = *players[0].tank;
    velkor::scene::Tank& loser = *players[1].tank;
    pollPad(1, {0.5f, -1.0f, 0, 0, 0, 0});
    // A stick Y of -1 asks for the full forward force of 30. Half a push on X gives -0.1, half of
    // the 0.2 that the A key steers to the other side.
    EXPECT_FLOAT_EQ(loser.requestedDrive().engineForce, 30.0f);
    EXPECT_FLOAT_EQ(loser.requestedDrive().steering, -0.1f);

    // Enter during a running match does nothing.
    press(GLFW_KEY_ENTER);
    EXPECT_FALSE(loser.dead);

    // The score is set by hand, without a kill, so the next updateFrame alone has to notice the 10
    // and end the match.
    players[0].score = 10;
    players[0].killStreak = 10;
    velkor::updateFrame(0.016f);
    EXPECT_FALSE(velkor::matchRunning);
    EXPECT_FALSE(players[0].winnerSign->hidden);
    EXPECT_TRUE(players[0].loserSign->hidden);
    EXPECT_TRUE(players[1].winnerSign->hidden);
    EXPECT_FALSE(players[1].loserSign->hidden);
    // Ending the match also clears the drive requested before it, 30 and -0.1. Otherwise the
    // request would stay in force while input is shut off.
    EXPECT_FLOAT_EQ(loser.requestedDrive().engineForce, 0.0f);
    EXPECT_FLOAT_EQ(loser.requestedDrive().steering, 0.0f);

    // Input stops: the stick and the fire button change nothing now.
    std::array<unsigned char, 15> fire{};
    fire[5] = GLFW_PRESS;
    pollPad(1, {0.5f, -1.0f, 0, 0, 0, 0}, fire);
    EXPECT_FLOAT_EQ(loser.requestedDrive().engineForce, 0.0f);
    EXPECT_FALSE(loser.input.fire);

    // The tenth kill has just blown the loser up; the restart blows up the wreck again.
    loser.explode();
    press(GLFW_KEY_ENTER);
    EXPECT_TRUE(velkor::matchRunning);
    // The restart blows up the winner as well, not just the tank that is a wreck already.
    EXPECT_TRUE(winner.dead);
    EXPECT_TRUE(loser.dead);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(players[slot].score, 0);
        EXPECT_EQ(players[slot].killStreak, 0);
        // The score signs are indexed by the score, so going from 10 back to 0 hides entry 10 and
        // shows entry 0.
        EXPECT_FALSE(players[slot].scoreDigits[0]->hidden);
        EXPECT_TRUE(players[slot].scoreDigits[10]->hidden);
        EXPECT_TRUE(players[slot].winnerSign->hidden);
        EXPECT_TRUE(players[slot].loserSign->hidden);
    }
    // The next frame finds no winner, and input reaches the tanks again.
    velkor::updateFrame(0.016f);
    EXPECT_TRUE(velkor::matchRunning);
    pollPad(1, {0.0f, 1.0f, 0, 0, 0, 0});
    // Full reverse gives 15, half the forward force.
    EXPECT_FLOAT_EQ(loser.requestedDrive().engineForce, -15.0f);
}

// After the win the tanks roll on; the arena limit still blows up a tank that crosses it but
// takes no point from anyone until Enter starts the next match.
TEST(MatchFlow, TheArenaLimitTakesNoPointsAfterAWin) {
    GameWorld world(WorldOptions{2});
    players[0].score = 10;
    // Writing to score does not move the signs, so they are set here to match a 10. The sign
    // checks after the next frames then show whether a point was taken.
    players[0].scoreDigits[0]->setHidden(true);
    players[0].scoreDigits[10]->setHidden(false);
    players[1].score = 4;
    velkor::updateFrame(0.016f);
    ASSERT_FALSE(velkor::matchRunning);

    const glm::mat4 beyondTheLimit = glm::translate(glm::mat4(1.0f), glm::vec3(160.0f, 5.0f, 0.0f));
    for (int slot = 0; slot < 2; ++slot) {
        // Both tanks go over the limit, so the frame has to leave the winner's 10 and the loser's
        // 4 alone at the same time.
        players[slot].tank->respawn(beyondTheLimit);
    }
    velkor::updateFrame(0.016f);
    EXPECT_TRUE(players[0].tank->dead);
    EXPECT_TRUE(players[1].tank->dead);
    EXPECT_EQ(players[0].score, 10);
    EXPECT_EQ(players[1].score, 4);
    EXPECT_FALSE(players[0].scoreDigits[10]->hidden);
    EXPECT_TRUE(players[0].scoreDigits[9]->hidden);
    EXPECT_FALSE(players[0].winnerSign->hidden);

    // In the next match the limit costs a point again.
    press(GLFW_KEY_ENTER);
    // Score and position are set after this long frame, so nothing the restart still does during
    // it can disturb what the following frame is checked for.
    velkor::updateFrame(2.0f);
    players[1].score = 4;
    players[1].tank->respawn(beyondTheLimit);
    velkor::updateFrame(0.016f);
    EXPECT_TRUE(players[1].tank->dead);
    EXPECT_EQ(players[1].score, 3);
}

TEST(MatchFlow, AScoreThatSkipsTenDoesNotEndTheMatch) {
    GameWorld world(WorldOptions{2});
    // The score jumps past 10 without a frame ever seeing 10. The win is an exact comparison, so
    // 11 ends nothing.
    players[1].score = 11;
    velkor::updateFrame(0.016f);
    EXPECT_TRUE(velkor::matchRunning);
    EXPECT_TRUE(players[1].winnerSign->hidden);
}

TEST(MatchFlow, FrameUpdateCountsDownCooldownsAndAdvancesTheClock) {
    GameWorld world(WorldOptions{2});
    // Any nonzero start would do; it shows that the frame resets the count.
    velkor::culledMeshCount = 42;
    velkor::updateFrame(0.25f);
    EXPECT_EQ(velkor::culledMeshCount, 0);
    // The cooldown is not held at zero: it runs on below it by the frame time.
    EXPECT_FLOAT_EQ(players[0].invertToggleCooldown, -0.25f);
    EXPECT_FLOAT_EQ(players[1].invertToggleCooldown, -0.25f);
    EXPECT_FLOAT_EQ(velkor::gameClock->time, 0.25f);
}

TEST(KeyboardInput, DrivesSwitchesKindsAndLightsPlayerZero) {
    GameWorld world;
    velkor::scene::Tank& tank = *players[0].tank;
    press(GLFW_KEY_W);
    EXPECT_FLOAT_EQ(tank.requestedDrive().engineForce, 30.0f);
    press(GLFW_KEY_A);
    EXPECT_FLOAT_EQ(tank.requestedDrive().steering, 0.2f);
    // The release drops the force at once, with no frame in between.
    velkor::onKey(nullptr, GLFW_KEY_W, 0, GLFW_RELEASE, 0);
    EXPECT_FLOAT_EQ(tank.requestedDrive().engineForce, 0.0f);

    // The kind and light keys reach the tank at its next update, as its controls.
    press(GLFW_KEY_4);
    EXPECT_EQ(tank.input.kind, velkor::scene::Kind::Duck);
    velkor::updateFrame(0.016f);
    EXPECT_EQ(tank.kind, velkor::scene::Kind::Duck);

    // The starting state is read first, so the check holds whether the headlights begin on or off.
    const bool lit = tank.headlights[0]->registered;
    press(GLFW_KEY_L);
    velkor::updateFrame(0.016f);
    EXPECT_NE(tank.headlights[0]->registered, lit);
    EXPECT_NE(tank.headlights[1]->registered, lit);

    press(GLFW_KEY_F6);
    EXPECT_FALSE(velkor::renderSettings.shadows);
    press(GLFW_KEY_F3);
    EXPECT_TRUE(velkor::renderSettings.wireframe);
    press(GLFW_KEY_F3);

    // The right button is tried first, because once the left one has set fire, a right button that
    // also fired would go unnoticed.
    velkor::onMouseButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_FALSE(tank.input.fire);
    velkor::onMouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EXPECT_TRUE(tank.input.fire);

    // Every switch with GL work makes the lit program current first, so its lights are uploaded.
    for (const int key : {GLFW_KEY_F3, GLFW_KEY_F4, GLFW_KEY_F5, GLFW_KEY_F6, GLFW_KEY_F7, GLFW_KEY_F11,
                          GLFW_KEY_F12}) {
        // With no program bound beforehand, the check can pass only if the key handler itself
        // binds mainProgram.
        glUseProgram(0);
        press(key);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(static_cast<GLuint>(current), velkor::mainProgram->id()) << "key " << key;
        // The second press undoes the switch, so each key starts from the settings the loop began
        // with.
        press(key);
    }

    press(GLFW_KEY_K);
    velkor::updateFrame(0.016f);
    EXPECT_TRUE(tank.dead);
}

TEST(KeyboardInput, GamepadModeLeavesTheTankToThePad) {
    GameWorld world(WorldOptions{2});
    // In a world with two players the keys for driving and self-destruct do not reach tank 0,
    // while F9 further down still changes the render settings.
    press(GLFW_KEY_W);
    press(GLFW_KEY_K);
    velkor::updateFrame(0.016f);
    EXPECT_FLOAT_EQ(players[0].tank->requestedDrive().engineForce, 0.0f);
    EXPECT_FALSE(players[0].tank->dead);
    press(GLFW_KEY_F9);
    EXPECT_FALSE(velkor::renderSettings.ssao);
}

TEST(CameraInput, ScrollAndSticksStopAtTheLimits) {
    GameWorld world;
    velkor::scene::ThirdPersonCam& camera = cameraOf(0);
    for (int notch = 0; notch < 10; ++notch) {
        velkor::onScroll(nullptr, 0.0, 1.0);
    }
    EXPECT_FLOAT_EQ(camera.distance, 8.0f);
    // A notch is a third of a unit. The limits lie 8 apart, so 30 notches, worth 10 units, must
    // run into the far one.
    for (int notch = 0; notch < 30; ++notch) {
        velkor::onScroll(nullptr, 0.0, -1.0);
    }
    EXPECT_FLOAT_EQ(camera.distance, 16.0f);
    // One notch back moves the camera at once, so the notches spent against the limit have not
    // piled up.
    velkor::onScroll(nullptr, 0.0, 1.0);
    EXPECT_NEAR(camera.distance, 16.0f - 1.0f / 3.0f, 1e-5f);

    // The right stick pitches (stick Y at index 3) until the limits hold it.
    for (int frame = 0; frame < 40; ++frame) {
        pollPad(0, {0, 0, 0, -1.0f, 0, 0});
    }
    // The pitch range from -0.6 to 0.1 is 0.7 wide, so 40 polls cross it as long as a full push
    // turns at least 0.0175 a poll.
    EXPECT_FLOAT_EQ(camera.pitch, 0.1f);
    for (int frame = 0; frame < 40; ++frame) {
        pollPad(0, {0, 0, 0, 1.0f, 0, 0});
    }
    EXPECT_FLOAT_EQ(camera.pitch, -0.6f);
    // The yaw is read just before the poll, so the test needs no fixed starting angle: half a push
    // turns it by 0.015.
    const float yaw = camera.yaw;
    pollPad(0, {0, 0, 0, 0, 0.5f, 0});
    EXPECT_NEAR(camera.yaw, yaw - 0.015f, 1e-5f);

    // A pad with too few axes is not read.
    const std::array<float, 4> shortAxes{0, -1.0f, 0, 0};
    const std::array<unsigned char, 15> none{};
    // The -1 at index 1 would ask for a force of 30 on a full pad. With an axis count of 4 the
    // request stays at 0.
    velkor::pollGamepad(shortAxes.data(), 4, none.data(), 15, players[0].tank, players[0].camera);
    EXPECT_FLOAT_EQ(players[0].tank->requestedDrive().engineForce, 0.0f);
}

}  // namespace

namespace {

// Runs the frame update and the physics step the way the frame loop does.
void runFrames(int count, float dt) {
    // Each pass updates the game first and then steps the physics by the same dt, so both move on
    // by count times dt.
    for (int frame = 0; frame < count; ++frame) {
        velkor::updateFrame(dt);
        velkor::physics->step(dt);
    }
}

TEST(KeyboardInput, WDrivesTheTankFromItsSpawnTowardsTheCentre) {
    GameWorld world;
    velkor::scene::Tank& tank = *players[0].tank;
    // Two seconds let the tank come to rest after spawning before its start is measured. W then
    // stays held for three seconds, since no release is sent.
    runFrames(60, 1.0f / 30.0f);
    const glm::vec3 settled(tank.worldMatrix[3]);
    press(GLFW_KEY_W);
    runFrames(90, 1.0f / 30.0f);
    const glm::vec3 driven(tank.worldMatrix[3]);
    EXPECT_FALSE(tank.dead);
    // Leaving out y keeps bumps in the ground from counting. The centre is the origin, and the
    // tank must end more than 2 units closer to it.
    EXPECT_LT(glm::length(glm::vec2(driven.x, driven.z)), glm::length(glm::vec2(settled.x, settled.z)) - 2.0f)
        << "settled at " << settled.x << ", " << settled.y << ", " << settled.z << "; driven to " << driven.x << ", "
        << driven.y << ", " << driven.z;
}

}  // namespace

namespace {

// Puts the victim 25 m down the shooter's barrel, level with the muzzle, and lets the physics
// world see it there.
void placeInLineOfFire(velkor::scene::Tank& shooter, velkor::scene::Tank& victim) {
    velkor::updateFrame(0.001f);
    // The barrel's matrix is relative to the turret, so the two are multiplied to reach world
    // space. Column 3 is then the barrel's origin, used as the muzzle, and column 0 its x axis,
    // along which it fires. Normalising that axis keeps the distance at 25 even if the matrix
    // carries a scale.
    const glm::mat4 barrelWorld = shooter.turret->worldMatrix * shooter.barrel->localMatrix;
    const glm::vec3 muzzle(barrelWorld[3]);
    const glm::vec3 along = glm::normalize(glm::vec3(barrelWorld[0]));
    victim.respawn(glm::translate(glm::mat4(1.0f), muzzle + 25.0f * along - glm::vec3(0.0f, 1.0f, 0.0f)));
    velkor::physics->step(1.0f / 60.0f);
}

TEST(MatchFlow, TenRealKillsWinTheMatch) {
    GameWorld world(WorldOptions{2});
    velkor::scene::Tank& shooter = *players[0].tank;
    velkor::scene::Tank& victim = *players[1].tank;
    for (int kill = 1; kill <= 10; ++kill) {
        // Both kinds are set again each round so that a hit by rock on scissors is a kill,
        // whatever the last round left behind.
        shooter.setKind(velkor::scene::Kind::Rock);
        victim.setKind(velkor::scene::Kind::Scissors);
        placeInLineOfFire(shooter, victim);
        // The gun counts as reloaded at once, so the loop need not wait between shots.
        shooter.timeSinceShot = shooter.reloadTime;
        shooter.input.fire = true;
        // The tank is updated directly: shot, kill and score all have to be done when this call
        // returns. A miss stops the test, since later counts would mean nothing.
        shooter.update(0.001f);
        ASSERT_TRUE(victim.dead) << "shot " << kill << " missed";
        EXPECT_EQ(players[0].score, kill);
        EXPECT_EQ(players[0].killStreak, kill);
    }
    // Ten kills in a row pass each of these streak lengths once, so a count of 2 would mean a
    // sound was repeated for a later kill.
    for (const char* streak : {"content/2kill.ogg", "content/3kill.ogg", "content/4kill.ogg", "content/5kill.ogg",
                               "content/6kill.ogg", "content/10kill.ogg"}) {
        EXPECT_EQ(world.sound().count(streak), 1) << streak;
    }
    EXPECT_FALSE(players[0].scoreDigits[10]->hidden);
    EXPECT_TRUE(players[0].scoreDigits[9]->hidden);

    // A win is noticed by updateFrame, not by the kill. The frame inside placeInLineOfFire sees a
    // score of 9 at most, so the match runs through all ten rounds and ends here.
    velkor::updateFrame(0.016f);
    EXPECT_FALSE(velkor::matchRunning);
    EXPECT_FALSE(players[0].winnerSign->hidden);
    EXPECT_FALSE(players[1].loserSign->hidden);
}

}  // namespace
