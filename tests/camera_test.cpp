/*
 * Checks the orbiting cameras: how distance, pitch and yaw are limited, what projection and view
 * they give, and how a queue of timed commands moves them. The first tests build a lone camera and
 * read its values directly, while OrbitScene hangs one under a parent whose update places it
 * before position and target are read. The script cases run the queue with a recording callback,
 * and the last test lets a scripted camera work through its queue during update.
 */
#include "core/game_state.h"
#include "scene/camera.h"
#include "scene/orbit_rules.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

using velkor::GameClock;
using velkor::scene::CameraCommand;
using velkor::scene::RemoteControlledCam;
using velkor::scene::SceneObject;
using velkor::scene::ThirdPersonCam;

namespace {

constexpr float tolerance = 1e-4f;

// The target lies 8 above the parent, the source of the y of 8 in the orbit tests. Pitch, distance
// and yaw are all plain floats, so a swapped pair still compiles.
std::unique_ptr<ThirdPersonCam> makeCamera(float pitch, float distance, float yaw) {
    return std::make_unique<ThirdPersonCam>(glm::mat4(1.0f), pitch, glm::vec3(0.0f, 8.0f, 0.0f),
                                            std::vector<velkor::ShaderProgram*>{}, distance, yaw);
}

// Distance 6 rises to 8 and 40 falls to 16, but yaw 9.0 is kept although it exceeds a full turn:
// wrapping belongs to addYaw, not to construction.
TEST(ThirdPersonCam, ConstructorLimitsDistanceAndPitchButKeepsYaw) {
    const auto player = makeCamera(-0.62831855f, 6.0f, -1.5707964f);
    EXPECT_FLOAT_EQ(player->distance, 8.0f);
    EXPECT_FLOAT_EQ(player->pitch, -0.6f);
    EXPECT_FLOAT_EQ(player->yaw, -1.5707964f);
    const auto far = makeCamera(0.5f, 40.0f, 9.0f);
    EXPECT_FLOAT_EQ(far->distance, 16.0f);
    EXPECT_FLOAT_EQ(far->pitch, 0.1f);
    EXPECT_FLOAT_EQ(far->yaw, 9.0f);
}

struct OrbitStepCase {
    const char* what;
    float start;
    float delta;
    float expected;
};

class YawWrap : public ::testing::TestWithParam<OrbitStepCase> {};

TEST_P(YawWrap, WrapsOnceIntoOneTurn) {
    const auto camera = makeCamera(0.0f, 10.0f, GetParam().start);
    camera->addYaw(GetParam().delta);
    EXPECT_NEAR(camera->yaw, GetParam().expected, tolerance) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YawWrap,
    ::testing::Values(OrbitStepCase{"past a full turn", 6.0f, 0.5f, 0.21681469f},
                      OrbitStepCase{"below zero", 0.2f, -0.5f, 5.9831853f},
                      OrbitStepCase{"inside the turn", 1.0f, 0.5f, 1.5f},
                      OrbitStepCase{"the float nearest 2pi lies above it and wraps", 6.0f, 0.28318531f, 0.0f},
                      OrbitStepCase{"only one turn is taken off", 1.0f, 20.0f, 14.716815f}));

class PitchAndDistanceLimits : public ::testing::TestWithParam<OrbitStepCase> {};

TEST_P(PitchAndDistanceLimits, StayInside) {
    const OrbitStepCase& c = GetParam();
    // One start value serves as both pitch and distance. The constructor limits the one that is
    // not under test: a pitch row starting at 0.0 gets distance 8.
    const auto camera = makeCamera(c.start, c.start, 0.0f);
    // The label picks the setter, so a pitch row must begin with the word pitch; any other label
    // is tested as a distance.
    if (std::string(c.what).starts_with("pitch")) {
        camera->addPitch(c.delta);
        EXPECT_NEAR(camera->pitch, c.expected, tolerance) << c.what;
    } else {
        camera->addDistance(c.delta);
        EXPECT_NEAR(camera->distance, c.expected, tolerance) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PitchAndDistanceLimits,
    ::testing::Values(OrbitStepCase{"pitch up to the top", 0.0f, 1.0f, 0.1f},
                      OrbitStepCase{"pitch down to the bottom", 0.0f, -1.0f, -0.6f},
                      OrbitStepCase{"pitch inside", -0.3f, 0.2f, -0.1f},
                      OrbitStepCase{"distance to the nearest", 10.0f, -100.0f, 8.0f},
                      OrbitStepCase{"distance to the farthest", 10.0f, 100.0f, 16.0f},
                      OrbitStepCase{"distance inside", 10.0f, 2.5f, 12.5f}));

// The depth terms fit a near plane at 0.5 and a far plane at 500: their sum is 500.5, their
// difference 499.5 and twice their product 500. glm indexes the column first, so p[2][3] is the -1
// that puts negated view depth into w.
TEST(CameraProjection, ElementsOfTheMatchCameras) {
    const float aspect = 1024.0f / 768.0f;
    const glm::mat4 p = velkor::scene::makeCameraProjection(aspect);
    const float tanHalf = 1.1172149f;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float expected = 0.0f;
            if (column == 0 && row == 0) expected = 1.0f / (aspect * tanHalf);
            if (column == 1 && row == 1) expected = 1.0f / tanHalf;
            if (column == 2 && row == 2) expected = -500.5f / 499.5f;
            if (column == 2 && row == 3) expected = -1.0f;
            if (column == 3 && row == 2) expected = -500.0f / 499.5f;
            EXPECT_NEAR(p[column][row], expected, 1e-5f) << "[" << column << "][" << row << "]";
        }
    }
}

// A parent turned a quarter turn about +y, at (10, 0, 5), with the camera below it.
struct OrbitScene {
    explicit OrbitScene(glm::mat4 parentMatrix) : parent(parentMatrix) {
        // Without release() the temporary unique_ptr would delete the camera at the end of this
        // statement, leaving both the parent and the camera member with a dangling pointer.
        camera = makeCamera(0.0f, 8.0f, 0.0f).release();
        parent.addChild(camera);
    }
    SceneObject parent;
    ThirdPersonCam* camera;
};

// A quarter turn about +y takes +z to +x, so at yaw 0 and pitch 0 the camera stands 8 along world
// +x from the target (10, 8, 5), at (18, 8, 5). If the scale of 2 leaked in, the orbit distance
// would double.
TEST(ThirdPersonCam, OrbitsTheTargetWithTheParentsHeadingOnly) {
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 5)),
                                         glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Pitch, roll and scale of the parent must not move the camera.
    const glm::mat4 tilted = glm::scale(glm::rotate(turned, 0.4f, glm::vec3(0, 0, 1)), glm::vec3(2.0f));
    for (const glm::mat4& parentMatrix : {turned, tilted}) {
        OrbitScene scene(parentMatrix);
        scene.parent.update(0.016f);
        EXPECT_NEAR(glm::distance(scene.camera->worldPosition(), glm::vec3(18, 8, 5)), 0.0f, tolerance);
        EXPECT_NEAR(glm::distance(scene.camera->getTarget(), glm::vec3(10, 8, 5)), 0.0f, tolerance);
    }
}

// View space looks along -z, so a target 8 away must land at (0, 0, -8). The pitch of -0.5 is
// within the limits and tips the line of sight, so a level camera is not the only one tested.
TEST(ThirdPersonCam, ViewLooksAtTheTargetAndViewProjectionIsTheProduct) {
    OrbitScene scene(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)));
    scene.camera->setProjection(velkor::scene::makeCameraProjection(1.0f));
    scene.camera->addPitch(-0.5f);
    scene.parent.update(0.016f);
    const glm::vec4 target = scene.camera->getView() * glm::vec4(scene.camera->getTarget(), 1.0f);
    EXPECT_NEAR(target.x, 0.0f, tolerance);
    EXPECT_NEAR(target.y, 0.0f, tolerance);
    EXPECT_NEAR(target.z, -8.0f, tolerance);
    const glm::mat4 expected = scene.camera->getProjection() * scene.camera->getView();
    const glm::mat4 product = scene.camera->getViewProjection();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(product[i / 4][i % 4], expected[i / 4][i % 4]);
    }
}

// The steps a script applies in one frame, as (kind, step) pairs.
using Steps = std::vector<std::pair<float, float>>;

Steps runScript(std::deque<CameraCommand>& commands, float clockTime, float dt) {
    Steps steps;
    velkor::scene::runDueCameraCommands(commands, clockTime, dt,
                                        [&](float kind, float step) { steps.emplace_back(kind, step); });
    return steps;
}

struct ScriptCase {
    const char* what;
    // Entries are start time, kind, amount left and step.
    std::vector<CameraCommand> commands;
    float clockTime;
    float dt;
    Steps steps;
    std::vector<CameraCommand> left;
};

class CameraScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(CameraScript, AppliesTheDueSteps) {
    const ScriptCase& c = GetParam();
    std::deque<CameraCommand> commands(c.commands.begin(), c.commands.end());
    const Steps steps = runScript(commands, c.clockTime, c.dt);
    ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, c.steps[i].first) << c.what;
        EXPECT_FLOAT_EQ(steps[i].second, c.steps[i].second) << c.what;
    }
    ASSERT_EQ(commands.size(), c.left.size()) << c.what;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        for (std::size_t entry = 0; entry < 4; ++entry) {
            EXPECT_NEAR(commands[i][entry], c.left[i][entry], 1e-5f) << c.what << " command " << i << " entry " << entry;
        }
    }
}

// In the first row the clock 10.01 is past start 10, so one step of 0.01 runs, the amount falls
// from 0.03 to 0.02 and the start moves to 10.03. At clock 11.0 the same command stays overdue
// after each move and runs until its amount is gone. A start equal to the clock is not yet due,
// and a waiting front command holds back the one behind it, even with start 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraScript,
    ::testing::Values(
        ScriptCase{"a due command runs once and waits", {{10, 1, 0.03f, 0.01f}}, 10.01f, 0.02f,
                   {{1, 0.01f}}, {{10.03f, 1, 0.02f, 0.01f}}},
        ScriptCase{"a command far behind the clock runs out", {{10, 1, 0.03f, 0.01f}}, 11.0f, 0.02f,
                   {{1, 0.01f}, {1, 0.01f}, {1, 0.01f}}, {}},
        ScriptCase{"a single step uses the amount up", {{57, 1, 3.14f, 3.14f}, {80, 0, 1, 1}}, 57.5f, 0.02f,
                   {{1, 3.14f}}, {{80, 0, 1, 1}}},
        ScriptCase{"a negative step counts by its size", {{0, 2, 0.2f, -0.1f}}, 5.0f, 0.01f,
                   {{2, -0.1f}, {2, -0.1f}}, {}},
        ScriptCase{"a long frame runs nothing", {{10, 1, 0.03f, 0.01f}}, 11.0f, 1.2f, {},
                   {{10, 1, 0.03f, 0.01f}}},
        ScriptCase{"nothing runs before the first start", {{20, 1, 1, 0.1f}, {5, 0, 1, 0.1f}}, 20.0f, 0.02f, {},
                   {{20, 1, 1, 0.1f}, {5, 0, 1, 0.1f}}},
        ScriptCase{"close commands take turns", {{10, 0, 1, 0.1f}, {10.01f, 1, 1, 0.1f}}, 10.02f, 0.02f,
                   {{0, 0.1f}, {1, 0.1f}}, {{10.03f, 0, 0.9f, 0.1f}, {10.04f, 1, 0.9f, 0.1f}}},
        ScriptCase{"an unknown kind still uses its amount", {{0, 7, 0.1f, 0.1f}}, 1.0f, 0.02f, {{7, 0.1f}}, {}},
        ScriptCase{"a command too short to run is dropped", {{0, 1}, {0, 1, 0.1f, 0.1f}}, 1.0f, 0.02f,
                   {{1, 0.1f}}, {}}));

// Kind 0 changes distance, 1 yaw and 2 pitch. Each amount equals the size of its step, so one run
// uses it up: yaw 6.0 + 0.5 wraps to 0.2168, distance 10 + 20 stops at 16 and pitch 0 - 2 stops at
// -0.6.
TEST(RemoteControlledCam, ScriptStepsGoThroughTheLimitsAndTheWrap) {
    GameClock clock;
    clock.time = 5.0f;
    SceneObject parent(glm::mat4(1.0f));
    auto* camera = new RemoteControlledCam(glm::mat4(1.0f), 0.0f, glm::vec3(0.0f), {}, 10.0f, 6.0f, &clock,
                                           {{0, 1, 0.5f, 0.5f}, {0, 0, 20, 20}, {0, 2, 2, -2}});
    parent.addChild(camera);
    parent.update(0.02f);
    EXPECT_NEAR(camera->yaw, 0.21681469f, tolerance);
    EXPECT_FLOAT_EQ(camera->distance, 16.0f);
    EXPECT_FLOAT_EQ(camera->pitch, -0.6f);
    EXPECT_TRUE(camera->commands.empty());
    // The orbit is refreshed in the same update.
    EXPECT_NEAR(glm::distance(camera->worldPosition(), camera->getTarget()), 16.0f, tolerance);
}

}  // namespace
