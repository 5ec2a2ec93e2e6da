/*
 * Checks the drawer that gathers Bullet's debug lines and paints them in one go. drawLine appends
 * to two parallel lists, positions and colors, and drawCollectedLines paints and empties them once
 * a frame. The tests inspect the lists directly, then read pixels back from an offscreen target,
 * and finally let a real physics world fill the lists. All of them share one GL context, while
 * each gets its own drawer and camera.
 */
#include "physics/bullet_physics.h"
#include "render/gl_debug_drawer.h"
#include "tests/support/color_target.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>
#include <vector>

using velkor::BulletPhysics;
using velkor::GLDebugDrawer;
using velkor::test::ColorTarget;
using velkor::test::FixedCamera;

namespace {

// Bullet's default wireframe colour for sleeping bodies. The drawer compares it exactly, so a
// green of 0.9 is still drawn.
const btVector3 sleepingGreen(0, 1, 0);
const btVector3 red(1, 0, 0);

class DebugDrawerTest : public ::testing::Test {
protected:
    // One window for the whole suite: opening and closing the display for every test is slow.
    static void SetUpTestSuite() { context = std::make_unique<velkor::test::GlContext>(); }
    // Released here, after the last test's drawer is gone and before static objects are destroyed.
    static void TearDownTestSuite() { context.reset(); }

    static std::unique_ptr<velkor::test::GlContext> context;
    // Built anew for each test, when the suite's context already exists, so the lists start empty.
    GLDebugDrawer drawer;
    FixedCamera camera{{0, 0, 10}, {0, 0, 0}, glm::perspective(1.0f, 1.0f, 0.5f, 100.0f), {}};
};

std::unique_ptr<velkor::test::GlContext> DebugDrawerTest::context;

TEST_F(DebugDrawerTest, LinesStartingInSleepingGreenAreDropped) {
    drawer.drawLine({0, 0, 0}, {1, 0, 0}, sleepingGreen);
    drawer.drawLine({0, 0, 0}, {1, 0, 0}, sleepingGreen, red);
    EXPECT_TRUE(drawer.positions.empty());
    EXPECT_TRUE(drawer.colors.empty());

    // Green only at the end is an ordinary line.
    drawer.drawLine({1, 2, 3}, {4, 5, 6}, red, sleepingGreen);
    drawer.drawLine({0, 0, 0}, {0, 1, 0}, btVector3(0, 0.9f, 0));
    // Each line takes six floats in either list, three for each end. The call with a single colour
    // stores it twice, so both lists stay equally long and a vertex has the same offset in each.
    EXPECT_EQ(drawer.positions, (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(drawer.colors, (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0.9f, 0, 0, 0.9f, 0}));
}

TEST_F(DebugDrawerTest, UnimplementedOperationsSayWhatTheyDoNotDo) {
    struct Case {
        std::function<void()> call;
        std::string output;
        // Floats added to each list: a triangle still leaves its outline, 3 lines of 6 floats,
        // which makes 18. The other calls add nothing.
        std::size_t floatsAdded;
    };
    const btTransform identity = btTransform::getIdentity();
    const std::vector<Case> cases{
        {[&] { drawer.drawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, red, 0.5f); }, "drawTriangle is not implemented!\n", 18},
        {[&] { drawer.drawSphere(1.0f, identity, red); }, "drawSphere is not implemented!\n", 0},
        {[&] { drawer.drawContactPoint({0, 0, 0}, {0, 1, 0}, 0.1f, 1, red); }, "drawContactPoint is not implemented!\n", 0},
        {[&] { drawer.draw3dText({0, 0, 0}, "hello"); }, "draw3dText is not implemented!\n", 0},
        {[&] { drawer.reportErrorWarning("something odd"); }, "something odd\n", 0},
    };
    for (const Case& c : cases) {
        // The cases share one drawer, so without clearing, the triangle's 18 floats would be
        // counted again in the cases after it.
        drawer.positions.clear();
        drawer.colors.clear();
        ::testing::internal::CaptureStdout();
        c.call();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(drawer.positions.size(), c.floatsAdded) << c.output;
        EXPECT_EQ(drawer.colors.size(), c.floatsAdded) << c.output;
    }
}

TEST_F(DebugDrawerTest, TriangleOutlineRunsAroundItsCorners) {
    ::testing::internal::CaptureStdout();
    drawer.drawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, red, 1.0f);
    ::testing::internal::GetCapturedStdout();
    // Three separate lines, from corner 0 to 1, 1 to 2 and 2 back to 0, so each corner appears
    // twice.
    EXPECT_EQ(drawer.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(DebugDrawerTest, DrawOutShowsTheLinesAndEmptiesTheLists) {
    ColorTarget target(64);
    // Switched on beforehand so that the check after drawing can tell whether the drawer put it
    // back.
    glEnable(GL_DEPTH_TEST);
    drawer.setCamera(&camera);
    // From a distance of 10 with a field of view of 1 radian, about 5.5 units are visible to each
    // side, so 20 reaches past both edges. The offset of 0.1 is about 0.6 of a pixel on this
    // target, which puts the line inside row 32 instead of on the border between rows 31 and 32.
    drawer.drawLine({-20, 0.1f, 0}, {20, 0.1f, 0}, red);
    drawer.drawLine({0.1f, -20, 0}, {0.1f, 20, 0}, btVector3(0, 0, 1));
    drawer.drawCollectedLines();
    EXPECT_TRUE(drawer.positions.empty());
    EXPECT_TRUE(drawer.colors.empty());
    // The lines go over everything, and the depth test is back on for the next frame.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // The horizontal red line crosses the left half; the vertical blue one the top half.
    EXPECT_EQ(target.pixel(10, 32), glm::vec3(1, 0, 0));
    EXPECT_EQ(target.pixel(32, 54), glm::vec3(0, 0, 1));
    // Away from both lines the target keeps its black background.
    EXPECT_EQ(target.pixel(10, 10), glm::vec3(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With both lists empty the call must neither paint anything nor raise a GL error.
TEST_F(DebugDrawerTest, EmptyFrameDrawsNothing) {
    ColorTarget target(64);
    drawer.setCamera(&camera);
    drawer.drawCollectedLines();
    EXPECT_EQ(target.pixel(32, 32), glm::vec3(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugDrawerTest, OnlyTheSwitchedOnPhysicsOwnerHasADrawerInItsWorld) {
    BulletPhysics plain;
    EXPECT_EQ(plain.debugDrawer, nullptr);
    EXPECT_EQ(plain.dynamicsWorld->getDebugDrawer(), nullptr);
    EXPECT_EQ(plain.dynamicsWorld->getGravity(), btVector3(0.0f, -9.8f, 0.0f));

    BulletPhysics debug(true);
    ASSERT_NE(debug.debugDrawer, nullptr);
    // The world gets a plain pointer to the drawer that BulletPhysics owns.
    EXPECT_EQ(debug.dynamicsWorld->getDebugDrawer(), debug.debugDrawer.get());
    EXPECT_EQ(debug.debugDrawer->getDebugMode(), btIDebugDraw::DBG_DrawWireframe);

    // A moving box is drawn in wireframe; nothing it reports starts in sleeping green.
    btBoxShape box(btVector3(1, 1, 1));
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &box, btVector3(1, 1, 1)));
    debug.dynamicsWorld->addRigidBody(&body);
    debug.step(1.0f / 60.0f);
    debug.dynamicsWorld->debugDrawWorld();
    // A box has 12 edges, each one line of 6 floats, which makes 72. Fewer would mean edges were
    // dropped as sleeping green, more that something besides the box was drawn.
    EXPECT_EQ(debug.debugDrawer->positions.size(), 12u * 6u);
    // The body, its shape and its motion state are locals that die before debug does, so the world
    // must let go of the body first or it would keep a dangling pointer.
    debug.dynamicsWorld->removeRigidBody(&body);
}

}  // namespace
