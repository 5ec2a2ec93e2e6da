// The world as the scene set-up builds it, for one, two and three players and for the demo.
#include "app/game_loop.h"
#include "app/input.h"
#include "app/match.h"
#include "app/view_shape.h"
#include "app/world_setup.h"
#include "core/game_state.h"
#include "game/item.h"
#include "game/remote_controlled_tank.h"
#include "game/tank.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "render/radar_overlay.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "render/text_overlay.h"
#include "render/ui_object.h"
#include "scene/camera.h"
#include "tests/support/game_world.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using velkor::players;
using velkor::test::GameWorld;
using velkor::test::WorldOptions;

// GLM stores matrices by column, and the fourth column holds the translation. Given a localMatrix,
// the result is the position relative to the parent, not to the world.
glm::vec3 translationOf(const glm::mat4& matrix) {
    return glm::vec3(matrix[3]);
}

int mainProgramInt(const char* uniform) {
    // Starts at -1 so that a query which writes nothing, as OpenGL does for an unknown uniform,
    // matches neither the 0 nor the 1 the tests expect.
    GLint value = -1;
    glGetUniformiv(velkor::mainProgram->id(), velkor::mainProgram->uniform(uniform), &value);
    return value;
}

// Finds the radar by its type among the camera's direct children and returns null if there is
// none. The camera must exist, and the pointer is only borrowed from the child list.
velkor::scene::RadarOverlay* radarOf(const velkor::PlayerState& player) {
    for (const auto& child : player.camera->children) {
        if (auto* radar = dynamic_cast<velkor::scene::RadarOverlay*>(child.get())) {
            return radar;
        }
    }
    return nullptr;
}

// Hands the key handler a press and then a release, with a null window, so a test can strike a key
// without any real window event.
void pressKey(int key) {
    velkor::onKey(nullptr, key, 0, GLFW_PRESS, 0);
    velkor::onKey(nullptr, key, 0, GLFW_RELEASE, 0);
}

// The player has to be passed by reference: the checks below compare the address of its camera
// member, which a copy would not share. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void expectOverlayOfNewMatch(const velkor::PlayerState& player) {
    ASSERT_NE(player.scoreDigits[0], nullptr);
    EXPECT_FALSE(player.scoreDigits[0]->hidden);
    for (int digit = 1; digit < velkor::scoreDigitCount; ++digit) {
        ASSERT_NE(player.scoreDigits[digit], nullptr);
        EXPECT_TRUE(player.scoreDigits[digit]->hidden) << "digit " << digit;
        EXPECT_EQ(player.scoreDigits[digit]->parent, player.camera);
    }
    ASSERT_NE(player.winnerSign, nullptr);
    ASSERT_NE(player.loserSign, nullptr);
    ASSERT_NE(player.pausedSign, nullptr);
    EXPECT_TRUE(player.winnerSign->hidden);
    EXPECT_TRUE(player.loserSign->hidden);
    EXPECT_TRUE(player.pausedSign->hidden);
    EXPECT_EQ(player.pausedSign->parent, player.camera);
    // Crosshair, eleven digits, three signs, the region's text and the radar below the camera.
    EXPECT_EQ(player.camera->children.size(), 17u);
    ASSERT_NE(player.textOverlay, nullptr);
    EXPECT_EQ(player.textOverlay->parent, player.camera);
    const velkor::scene::RadarOverlay* radar = radarOf(player);
    ASSERT_NE(radar, nullptr);
    // The radar holds the address of the slot's camera pointer, not the camera itself, so it still
    // follows the slot when another camera is put there.
    EXPECT_EQ(radar->cameraSlot, &player.camera);
    // Without computer tanks the overlay stays as it always was until R shows the radar.
    EXPECT_EQ(radar->hidden, velkor::botCount == 0);
}

// The pool is fixed at 20 items, split into 13 on the field and 7 idle, so an item that is lost or
// counted on both sides upsets one of the numbers.
void expectItemPool(const GameWorld& world) {
    EXPECT_EQ(world.allItems().size(), 20u);
    EXPECT_EQ(world.fieldItems().size(), 13u);
    ASSERT_EQ(Util::gameMapUtil->idleItems.size(), 7u);
    for (velkor::scene::Item* item : Util::gameMapUtil->idleItems) {
        EXPECT_TRUE(item->hidden);
        // Idle items are parked at -100 on all three axes, far below the height of 8 at which the
        // tanks spawn.
        EXPECT_EQ(translationOf(item->localMatrix), glm::vec3(-100.0f));
    }
}

TEST(WorldSetup, OnePlayerGetsOneTankAtTheFirstSpawnAndAFreshOverlay) {
    GameWorld world;
    const velkor::PlayerState& player = players[0];
    ASSERT_NE(player.tank, nullptr);
    ASSERT_NE(player.camera, nullptr);
    EXPECT_EQ(player.tank->name, "Tank");
    EXPECT_EQ(translationOf(player.tank->localMatrix), glm::vec3(145.0f, 8.0f, 145.0f));
    EXPECT_EQ(player.camera->parent, player.tank);
    // Any of the three kinds numbered 1 to 3 passes, so the test does not depend on which one the
    // new tank is given.
    EXPECT_GE(static_cast<int>(player.tank->kind), 1);
    EXPECT_LE(static_cast<int>(player.tank->kind), 3);
    EXPECT_EQ(players[1].tank, nullptr);
    EXPECT_EQ(players[1].camera, nullptr);
    ASSERT_EQ(Util::gameMapUtil->tanks.size(), 1u);
    EXPECT_EQ(Util::gameMapUtil->spawnPoints.size(), 4u);
    expectOverlayOfNewMatch(player);
    expectItemPool(world);

    // The camera starts clamped to distance 8 and pitch -0.6, which the new tank nudges by 0.001.
    auto* camera = dynamic_cast<velkor::scene::ThirdPersonCam*>(player.camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->distance, 8.0f);
    // The nudge gives -0.6 + 0.001 = -0.599. The tolerance is a thousandth of the nudge, so a
    // pitch left at -0.6 would fail.
    EXPECT_NEAR(camera->pitch, -0.599f, 1e-6f);

    // Shadows, bloom and normal mapping end switched on, uniforms included.
    EXPECT_TRUE(velkor::renderSettings.shadows);
    EXPECT_TRUE(velkor::renderSettings.bloom);
    EXPECT_TRUE(velkor::renderSettings.normalMapping);
    velkor::mainProgram->use();
    EXPECT_EQ(mainProgramInt("doShadowing"), 1);
    EXPECT_EQ(mainProgramInt("doNormalMapping"), 1);
    EXPECT_EQ(velkor::gameClock->period, 200);
    EXPECT_FLOAT_EQ(velkor::gameClock->time, 0.0f);
    // A new tank's first kind makes no sound.
    EXPECT_EQ(world.sound().count("content/rock.ogg") + world.sound().count("content/paper.ogg") +
                  world.sound().count("content/scissors.ogg"),
              0);
    // R shows the radar that a match without computer tanks starts without.
    pressKey(GLFW_KEY_R);
    EXPECT_FALSE(radarOf(player)->hidden);
}

TEST(WorldSetup, TwoPlayersDoubleTheAspectAndTheSecondTankTakesTheFarthestSpawn) {
    GameWorld world(WorldOptions{2});
    ASSERT_NE(players[1].tank, nullptr);
    EXPECT_EQ(translationOf(players[0].tank->localMatrix), glm::vec3(145.0f, 8.0f, 145.0f));
    // The opposite corner lies 290 units away on both x and z, about 410 in a straight line.
    EXPECT_EQ(translationOf(players[1].tank->localMatrix), glm::vec3(-145.0f, 8.0f, -145.0f));
    const float aspect = 2.0f * 1024.0f / 768.0f;
    for (int slot = 0; slot < 2; ++slot) {
        // The first entry of a perspective matrix shrinks as the aspect grows. Here the aspect is
        // 2 * 1024 / 768 = 2.667 and the entry about 0.336; the plain window aspect of 1.333 would
        // give about 0.671.
        EXPECT_NEAR(players[slot].camera->getProjection()[0][0], 1.0f / (aspect * 1.1172149f), 1e-5f);
        expectOverlayOfNewMatch(players[slot]);
    }
    // Each overlay draws for its own slot.
    EXPECT_EQ(players[1].scoreDigits[0]->cameraSlot, &players[1].camera);
    expectItemPool(world);
}

TEST(WorldSetup, WithBotsEveryRegionShowsItsRadarAndRHidesAndShowsThemAll) {
    GameWorld world(WorldOptions{.playerCount = 2, .bots = 2});
    for (int slot = 0; slot < 2; ++slot) {
        expectOverlayOfNewMatch(players[slot]);
    }
    // With bots the radars start shown, so the first press must hide them and the second show them
    // again. Each press is made once and then checked in both regions, which proves that one key
    // acts on all of them.
    for (const bool shown : {false, true}) {
        pressKey(GLFW_KEY_R);
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(radarOf(players[slot])->hidden, !shown) << "slot " << slot;
        }
    }
}

TEST(WorldSetup, RebuiltForMorePlayersTheWorldHasTheirTanksRegionsAndFreshOverlays) {
    GameWorld world;
    // The score of 7, and the stopped match below, are stale on purpose: without them the checks
    // for a score of 0 and a running match could pass even if the rebuild reset nothing.
    velkor::players[0].score = 7;
    velkor::playerCount = 2;
    velkor::gamepadMode = true;
    velkor::matchRunning = false;
    // The viewport is worked out again once the player count has changed and before the rebuild,
    // whose cameras are checked against the aspect for two players.
    velkor::updateViewportSize();
    velkor::rebuildWorld();
    EXPECT_TRUE(velkor::matchRunning);
    ASSERT_EQ(Util::gameMapUtil->tanks.size(), 2u);
    const float aspect = 2.0f * 1024.0f / 768.0f;
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_NE(players[slot].tank, nullptr) << slot;
        EXPECT_EQ(players[slot].score, 0);
        // The new tank must point back at its slot in the global array, not at a copy of the
        // player.
        EXPECT_EQ(players[slot].tank->player, &players[slot]);
        EXPECT_NEAR(players[slot].camera->getProjection()[0][0], 1.0f / (aspect * 1.1172149f), 1e-5f);
        expectOverlayOfNewMatch(players[slot]);
    }
    EXPECT_EQ(players[2].tank, nullptr);
    expectItemPool(world);
}

// Each next match keeps the render switches as the player left them, uniforms included.
TEST(WorldSetup, RebuiltWorldKeepsTheRenderSwitches) {
    struct Rebuild {
        const char* name;
        std::vector<int> keysBefore;
        bool shadows;
        bool normalMapping;
        bool bloom;
    };
    // The rows build on each other, because the keys flip switches and one world lives through all
    // the rounds. Normal mapping goes off in the second row, stays off in the third and comes back
    // in the fourth, while shadows and bloom stay off from the third on. Moving a row changes what
    // the later ones must expect.
    const std::vector<Rebuild> rebuilds = {
        {"as the set-up left them", {}, true, true, true},
        {"normal mapping switched off", {GLFW_KEY_F7}, true, false, true},
        {"shadows and bloom off too", {GLFW_KEY_F6, GLFW_KEY_F11}, false, false, false},
        {"normal mapping on again", {GLFW_KEY_F7}, false, true, false},
    };
    GameWorld world;
    velkor::playerCount = 2;
    velkor::gamepadMode = true;
    velkor::updateViewportSize();
    for (const Rebuild& rebuild : rebuilds) {
        for (const int key : rebuild.keysBefore) {
            velkor::flipRenderSwitch(key);
        }
        velkor::rebuildWorld();
        EXPECT_EQ(velkor::renderSettings.shadows, rebuild.shadows) << rebuild.name;
        EXPECT_EQ(velkor::renderSettings.normalMapping, rebuild.normalMapping) << rebuild.name;
        EXPECT_EQ(velkor::renderSettings.bloom, rebuild.bloom) << rebuild.name;
        velkor::mainProgram->use();
        EXPECT_EQ(mainProgramInt("doShadowing"), rebuild.shadows ? 1 : 0) << rebuild.name;
        EXPECT_EQ(mainProgramInt("doNormalMapping"), rebuild.normalMapping ? 1 : 0) << rebuild.name;
        // Depth of field is not among the switches flipped here, so its uniform must be 1 after
        // every rebuild.
        EXPECT_EQ(mainProgramInt("depthOfField"), 1) << rebuild.name;
    }
}

TEST(WorldSetup, ThreePlayersKeepTheWindowAspect) {
    GameWorld world(WorldOptions{3});
    EXPECT_NEAR(players[2].camera->getProjection()[0][0], 1.0f / ((1024.0f / 768.0f) * 1.1172149f), 1e-5f);
    // A set keeps equal pairs only once, so three entries prove that no two tanks share a spawn.
    std::set<std::pair<float, float>> spawns;
    for (int slot = 0; slot < 3; ++slot) {
        const glm::vec3 at = translationOf(players[slot].tank->localMatrix);
        spawns.insert({at.x, at.z});
    }
    EXPECT_EQ(spawns.size(), 3u);
}

TEST(WorldSetup, ViewsRefittedToAnotherWindowMatchAWorldBuiltForIt) {
    // The matrices are copied out by value, and the inner block ends the first world before the
    // second is made, since both fill the same global player slots.
    std::array<glm::mat4, 2> built{};
    {
        GameWorld world(WorldOptions{.playerCount = 2, .windowWidth = 1200, .windowHeight = 300});
        for (int slot = 0; slot < 2; ++slot) {
            built[slot] = players[slot].camera->getProjection();
        }
    }
    GameWorld world(WorldOptions{.playerCount = 2, .windowWidth = 640, .windowHeight = 480});
    // The shapes differ clearly, 4 to 3 before and 4 to 1 after, so a refit that did nothing would
    // fail. The matrices are compared exactly, without a tolerance.
    velkor::fitViewsToWindow(1200, 300);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(players[slot].camera->getProjection(), built[slot]) << slot;
    }
    // A minimised window has no shape to follow: the views keep theirs.
    velkor::fitViewsToWindow(0, 0);
    EXPECT_EQ(players[1].camera->getProjection(), built[1]);
}

TEST(WorldSetup, DemoBuildsScriptedCamerasAndTanksAndADuckAtTheCentre) {
    GameWorld world(WorldOptions{.playerCount = 1, .demo = true});
    // All four slots get a camera although the player count is 1, while only the first two get a
    // tank.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_NE(dynamic_cast<velkor::scene::RemoteControlledCam*>(players[slot].camera), nullptr) << slot;
    }
    ASSERT_NE(players[0].tank, nullptr);
    ASSERT_NE(players[1].tank, nullptr);
    EXPECT_EQ(players[2].tank, nullptr);
    EXPECT_EQ(players[0].tank->name, "RCTank");
    EXPECT_EQ(players[0].tank->kind, velkor::scene::Kind::Paper);
    EXPECT_EQ(players[1].tank->kind, velkor::scene::Kind::Scissors);
    EXPECT_EQ(players[0].camera->parent, players[0].tank);
    EXPECT_EQ(players[1].camera->parent, players[1].tank);
    EXPECT_EQ(players[2].camera->parent, velkor::sceneRoot);
    // The fourth camera hangs from a node of its own below the root, one level deeper than the
    // third.
    EXPECT_EQ(players[3].camera->parent->parent, velkor::sceneRoot);
    // All eight events are still waiting, as no frame has run yet.
    EXPECT_EQ(velkor::eventQueue.size(), 8u);
    // Only digit 0 of slot 0 exists, below camera A, and hidden.
    ASSERT_NE(players[0].scoreDigits[0], nullptr);
    EXPECT_TRUE(players[0].scoreDigits[0]->hidden);
    EXPECT_EQ(players[0].scoreDigits[0]->parent, players[0].camera);
    // The demo has no full overlay, so expectOverlayOfNewMatch does not hold for its slots.
    EXPECT_EQ(players[0].winnerSign, nullptr);

    expectItemPool(world);
    int ducksAtCentre = 0;
    for (velkor::scene::Item* item : world.fieldItems()) {
        if (translationOf(item->localMatrix) == glm::vec3(0.0f, 9.0f, 0.0f)) {
            // Another kind of item at the same spot is not counted, so the total is the number of
            // ducks there.
            ducksAtCentre += item->kind == velkor::scene::Kind::Duck ? 1 : 0;
        }
    }
    EXPECT_EQ(ducksAtCentre, 1);
}

}  // namespace

namespace {

// Frames as the loop runs them in the demo: script events, frame update, physics step.
void runDemoUntil(float clockTime, float dt) {
    // Stops at the first frame that reaches or passes clockTime, and a later call goes on from
    // there. The clock has to advance inside the loop, or it would not end.
    while (velkor::gameClock->time < clockTime) {
        // Events run before the frame and see the clock as the last frame left it. One that falls
        // due in the final frame waits for the next call, so the tests stop a little after what
        // they check, such as 83 for an event at 82.
        velkor::runDueEvents(velkor::gameClock->time);
        velkor::updateFrame(dt);
        velkor::physics->step(dt);
    }
}

TEST(DemoRun, ScriptedTanksAndCamerasPlayToTheEnd) {
    GameWorld world(WorldOptions{.playerCount = 1, .demo = true});
    auto* first = dynamic_cast<velkor::scene::RemoteControlledTank*>(players[0].tank);
    auto* second = dynamic_cast<velkor::scene::RemoteControlledTank*>(players[1].tank);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Kept before the run so that the end can show slot 0 switched to this very camera, not merely
    // to one like it.
    velkor::scene::Camera* cameraD = players[3].camera;
    // Copied by value, because the tank's matrix changes as it drives.
    const glm::vec3 firstStart(first->worldMatrix[3]);

    runDemoUntil(45.0f, 0.05f);
    // Both tanks have driven off their spawn points.
    EXPECT_GT(glm::distance(glm::vec3(first->worldMatrix[3]), firstStart), 5.0f);

    runDemoUntil(83.0f, 0.05f);
    // The second tank's script ends with it blowing itself up at 82.
    EXPECT_TRUE(second->dead);
    // The sounds are checked by lower bounds, so a few more shots or explosions do not break the
    // test.
    EXPECT_GE(world.sound().count("content/explosion.ogg"), 1);
    EXPECT_GE(world.sound().count("content/shoot.ogg"), 10);

    runDemoUntil(111.0f, 0.05f);
    EXPECT_EQ(players[0].camera, cameraD);
    // By the end all the queued events have been used up and the first tank has no commands left.
    // The match still counts as running, even though the second tank was destroyed on the way.
    EXPECT_TRUE(velkor::eventQueue.empty());
    EXPECT_TRUE(first->commands.empty());
    EXPECT_TRUE(velkor::matchRunning);
}

}  // namespace
