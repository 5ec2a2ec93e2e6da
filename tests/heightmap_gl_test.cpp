#include "core/game_state.h"
#include "physics/bullet_physics.h"
#include "render/light_list.h"
#include "render/light_manager.h"
#include "render/shader_program.h"
#include "scene/heightmap.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <memory>

using velkor::BulletPhysics;
using velkor::scene::HeightSamples;
using velkor::scene::makeHeightSamples;
using velkor::scene::Heightmap;
using velkor::scene::TerrainSize;

namespace {

// A falling body with its own shape and motion state, taken out of the world at the end.
struct FallingBody {
    FallingBody(btDiscreteDynamicsWorld* physicsWorld, std::unique_ptr<btCollisionShape> bodyShape, btVector3 start)
        : world(physicsWorld), shape(std::move(bodyShape)) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(1.0f, inertia);
        motion = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), start));
        body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, motion.get(), shape.get(), inertia));
        physicsWorld->addRigidBody(body.get());
    }
    ~FallingBody() { world->removeRigidBody(body.get()); }

    btDiscreteDynamicsWorld* world;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
};

class HeightmapTest : public ::testing::Test {
protected:
    // One window for the whole suite: opening and closing the display for every test is slow.
    static void SetUpTestSuite() { context = std::make_unique<velkor::test::GlContext>(); }
    static void TearDownTestSuite() { context.reset(); }

    void runSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            physics.step(1.0f / 60.0f);
        }
    }

    static std::unique_ptr<velkor::test::GlContext> context;
    BulletPhysics physics;
};

std::unique_ptr<velkor::test::GlContext> HeightmapTest::context;

TEST_F(HeightmapTest, BodyDroppedOnRaisedGroundRestsOnItsSurface) {
    // Level ground at grey 128, the whole terrain lowered by 3.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(0, -3, 0));
    Heightmap terrain(placement, nullptr, makeHeightSamples(16, 16, [](int, int) { return 128; }),
                      TerrainSize{10.0f, 64.0f, 20.0f, 64.0f}, physics.dynamicsWorld.get());
    EXPECT_EQ(terrain.indexCount(), 6 * 15 * 15);
    EXPECT_EQ(terrain.body()->getUserPointer(), &terrain);

    FallingBody ball(physics.dynamicsWorld.get(), std::make_unique<btSphereShape>(1.0f), btVector3(4, 30, -7));
    runSeconds(5.0f);
    const btVector3 at = ball.body->getCenterOfMassPosition();
    EXPECT_NEAR(at.y(), -3.0f + 20.0f * 128.0f / 255.0f + 1.0f, 0.05f);
    EXPECT_NEAR(ball.body->getLinearVelocity().length(), 0.0f, 0.05f);
}

TEST_F(HeightmapTest, BodyDroppedOnASlopeRestsOnTheSlopedTriangles) {
    // Ground rising 0.1 along +x: grey value = column, 1 unit a column, height 0.1 a grey step.
    const TerrainSize size{1.0f, 64.0f, 25.5f, 64.0f};
    Heightmap terrain(glm::mat4(1.0f), nullptr, makeHeightSamples(64, 64, [](int, int column) { return column; }), size,
                      physics.dynamicsWorld.get());
    FallingBody box(physics.dynamicsWorld.get(), std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)),
                    btVector3(5.0f, 8.0f, 3.0f));
    runSeconds(6.0f);
    const btVector3 at = box.body->getCenterOfMassPosition();
    // Column at x is x + 32; the box's centre stands half its side off the plane, along its normal.
    const float ground = 0.1f * (at.x() + 32.0f);
    EXPECT_NEAR(at.y(), ground + 0.5f * std::sqrt(1.0f + 0.01f), 0.05f);
    EXPECT_NEAR(at.x(), 5.0f, 0.5f);
}

TEST_F(HeightmapTest, CollisionMeshTakesTheTerrainsPlacement) {
    const glm::mat4 placement =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(7, 2, -5)), 0.7f, glm::vec3(0, 1, 0));
    Heightmap terrain(placement, nullptr, makeHeightSamples(4, 4, [](int, int) { return 0; }), TerrainSize{},
                      physics.dynamicsWorld.get());
    glm::mat4 fromBody(0.0f);
    terrain.body()->getWorldTransform().getOpenGLMatrix(glm::value_ptr(fromBody));
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(fromBody[column][row], placement[column][row], 1e-6f) << column << "," << row;
        }
    }

    // Written back by the physics world, the transform lands in the world matrix only.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    btTransform transform;
    transform.setFromOpenGLMatrix(glm::value_ptr(moved));
    terrain.setWorldTransform(transform);
    EXPECT_EQ(terrain.worldMatrix, moved);
    EXPECT_EQ(terrain.localMatrix, placement);
}

// The lit pass hands each group of ground blocks only the headlights that reach it; drawn
// whole (culling switched off), the ground gets every light again, whatever the draws before
// it were handed. The ground draws with its own build of the lit program and the same lights:
// the draws after it get their cones handed again.
TEST_F(HeightmapTest, GroundDrawnWholeHasEveryHeadlight) {
    velkor::ShaderProgram program("shaders/fragment.frag", "shaders/vertex.vert");
    Heightmap terrain(glm::mat4(1.0f), &program, makeHeightSamples(16, 16, [](int, int) { return 128; }),
                      TerrainSize{10.0f, 64.0f, 20.0f, 64.0f}, physics.dynamicsWorld.get());
    velkor::LightRecord headlight;
    headlight.position = glm::vec3(0.0f, 12.0f, 0.0f);
    headlight.color = glm::vec3(0.25f, 0.2f, 0.125f);
    headlight.attenuation = 0.0002f;
    headlight.coneAngle = 40.0f;
    headlight.direction = glm::vec3(1.0f, -0.2f, 0.0f);
    velkor::appendLight(program.lightManager->lights, headlight);
    velkor::test::FixedCamera camera(glm::vec3(-20.0f, 15.0f, 0.0f), glm::vec3(0.0f),
                                     glm::perspective(1.0f, 4.0f / 3.0f, 0.1f, 500.0f), {&program});
    const auto coneCount = [](const velkor::ShaderProgram& drawn) {
        GLint count = -1;
        glGetUniformiv(drawn.id(), drawn.uniform("coneCount"), &count);
        return count;
    };
    ASSERT_NE(terrain.groundProgram(velkor::scene::GroundSurface::OnGrid), nullptr);
    const velkor::ShaderProgram& ground = *terrain.groundProgram(velkor::scene::GroundSurface::OnGrid);
    velkor::LightManager& lights = *program.lightManager;
    program.use();
    ASSERT_EQ(coneCount(program), 1);
    // As an object out of the light's reach leaves the ground's program and the lit one.
    lights.uploadLights(ground);
    lights.useCones(ground.id(), 0);
    program.use();
    lights.useCones(program.id(), 0);
    ASSERT_EQ(coneCount(ground), 0);
    ASSERT_EQ(coneCount(program), 0);
    velkor::renderSettings.frustumCulling = false;
    terrain.draw(&program, &camera);
    velkor::renderSettings.frustumCulling = true;
    EXPECT_EQ(coneCount(ground), 1);
    // The lit program still holds none; a draw in the light gets it back.
    EXPECT_EQ(coneCount(program), 0);
    lights.useCones(program.id(), lights.everyCone());
    EXPECT_EQ(coneCount(program), 1);
    velkor::removeLight(lights.lights, headlight);
}

// The scene pass leaves out faces turned away from the eye, but the ground's block skirts are
// seen from either side: the ground draws both sides, and the pass's culling stays on after it.
TEST_F(HeightmapTest, GroundDrawsBothSidesWhileTheScenePassCullsFaces) {
    velkor::ShaderProgram program("shaders/fragment.frag", "shaders/vertex.vert");
    Heightmap terrain(glm::mat4(1.0f), &program, makeHeightSamples(16, 16, [](int, int) { return 128; }),
                      TerrainSize{10.0f, 64.0f, 20.0f, 64.0f}, physics.dynamicsWorld.get());
    // From below, only the ground's undersides face the eye.
    velkor::test::FixedCamera camera(glm::vec3(0.0f, -20.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.5f),
                                     glm::perspective(1.0f, 4.0f / 3.0f, 0.1f, 500.0f), {&program});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    program.use();
    glUniformMatrix4fv(program.uniform("view_proj"), 1, GL_FALSE, glm::value_ptr(camera.getViewProjection()));
    terrain.draw(&program, &camera);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    glDisable(GL_CULL_FACE);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    float depth = 1.0f;
    glReadPixels(viewport[2] / 2, viewport[3] / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_LT(depth, 1.0f);
}

TEST(HeightmapLoading, UnreadableHeightImageEndsStartUp) {
    EXPECT_EXIT(velkor::scene::loadHeightSamplesOrExit("content/no_such_heightmap.png"), ::testing::ExitedWithCode(1),
                "ERROR: Could not load height map: content/no_such_heightmap.png");
}

}  // namespace
