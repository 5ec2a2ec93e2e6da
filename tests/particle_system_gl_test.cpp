/*
 * Runs particle systems on a real GL context and checks them by particle count, by records read
 * back from the buffer and by pixels drawn. A test writes the sprite, makes a system, starts it
 * with burst and steps it with frameOf. update passes the time step on, and the simulation runs in
 * the first draw with the render program. Record 0 is the generator throughout, so a system with
 * no particles has a count of 1. The tests share one GL context, while programs and the scratch
 * folder are made anew for each.
 */
#include "render/particle_emission.h"
#include "render/particle_system.h"
#include "render/shader_program.h"
#include "scene/camera.h"
#include "tests/support/color_target.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using velkor::ShaderProgram;
using velkor::scene::Camera;
using velkor::scene::ParticleRecord;
using velkor::scene::ParticleSystem;
using velkor::test::ColorTarget;
using velkor::test::FixedCamera;

namespace fs = std::filesystem;

namespace {

constexpr float frame = 1.0f / 60.0f;
constexpr int targetSize = 64;

glm::mat4 projection() { return glm::perspective(1.0f, 1.0f, 0.5f, 500.0f); }

// Transform feedback writes these outputs in this order, and readBack copies the bytes straight
// into ParticleRecord, so the list, the shader and the struct must change together. The count 6 is
// passed separately in SetUp.
const char* const feedbackVaryings[] = {"positionOut", "velocityOut", "colorOut", "lifeTimeOut", "sizeOut", "typeOut"};

// Runs in a scratch folder holding a round sprite in content/ and the game's shaders.
class ParticleTest : public ::testing::Test {
protected:
    // One window for the whole suite: opening and closing the display for every test is slow.
    static void SetUpTestSuite() { context = std::make_unique<velkor::test::GlContext>(); }
    // Programs are released in TearDown and systems with the test body, so they are gone before
    // the context is.
    static void TearDownTestSuite() { context.reset(); }

    void SetUp() override {
        home = fs::current_path();
        scratch = fs::temp_directory_path() /
                  ("velkor_particles_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "content");
        // The link target must be absolute: a relative one would be resolved from inside the
        // scratch folder.
        fs::create_directory_symlink(fs::absolute(home / "shaders"), scratch / "shaders");
        fs::current_path(scratch);
        updateProgram = std::make_unique<ShaderProgram>("", "shaders/particleUpdateVertex.vert",
                                                        "shaders/particleUpdateGeometrie.geom", feedbackVaryings, 6);
        renderProgram = std::make_unique<ShaderProgram>("shaders/particleFragment.frag", "shaders/particleVertex.vert",
                                                        "shaders/particleGeometrie.geom", nullptr, -1);
    }
    void TearDown() override {
        updateProgram.reset();
        renderProgram.reset();
        fs::current_path(home);
        fs::remove_all(scratch);
    }

    // Draws a round spot fading from the centre. With 32 bits the fade is in alpha over white;
    // with 24 bits there is no alpha, so it goes into the colour. Must run before makeSystem, as a
    // system made without the image has no GPU state.
    static void writeSprite(int bitsPerPixel) {
        ASSERT_TRUE(velkor::test::writeImage("content/particle_hard.png", 32, 32, bitsPerPixel,
                                             [bitsPerPixel](int row, int column, std::uint8_t* p) {
                                                 const float dx = (static_cast<float>(column) - 15.5f) / 16.0f;
                                                 const float dy = (static_cast<float>(row) - 15.5f) / 16.0f;
                                                 // 15.5 is the middle of columns 0 to 31. Pixel 15,
                                                 // 15 lies 0.044 from it and gives 243, while a
                                                 // corner lies 1.37 away; the clamp keeps its
                                                 // negative value out of the unsigned cast.
                                                 const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                                                 const auto value = static_cast<std::uint8_t>(255.0f * a);
                                                 p[0] = p[1] = p[2] = bitsPerPixel == 32 ? 255 : value;
                                                 if (bitsPerPixel == 32) {
                                                     p[3] = value;
                                                 }
                                             }));
    }

    // A system emitting from `at` with settings that keep every particle alive for a while.
    std::unique_ptr<ParticleSystem> makeSystem(glm::vec3 at = glm::vec3(0.0f)) {
        auto system = std::make_unique<ParticleSystem>(updateProgram.get(), renderProgram.get(), glm::mat4(1.0f));
        system->placeAt(at);
        system->direction = glm::vec3(0, 1, 0);
        system->angleOpen = 0.3f;
        system->minVelocity = 2.0f;
        system->maxVelocity = 4.0f;
        system->startColor = glm::vec3(1.0f, 0.35f, 0.35f);
        system->lifeMin = 0.3f;
        system->lifeRange = 0.2f;
        system->size = 1.5f;
        system->numToGenerate = 10;
        system->generationInterval = 0.001f;
        // This head start lets the very first pass generate, and the 1 ms interval is shorter than
        // a frame, so later passes generate too while emission lasts.
        system->generationAccumulator = 0.8f;
        return system;
    }

    void frameOf(ParticleSystem& system, Camera& viewer, float dt = frame) {
        system.update(dt);
        renderProgram->use();
        system.draw(renderProgram.get(), &viewer);
    }

    // Runs 60 frames a second until the system switches itself off.
    float secondsUntilOff(ParticleSystem& system) {
        int frames = 0;
        while (system.active && frames < 600) {
            frameOf(system, camera);
            ++frames;
        }
        return static_cast<float>(frames) * frame;
    }

    // Takes particleCount records from the buffer the system currently reads, without binding it.
    // The generator comes along as element 0, so loops over the particles start at 1.
    static std::vector<ParticleRecord> readBack(const ParticleSystem& system) {
        std::vector<ParticleRecord> records(static_cast<std::size_t>(system.particleCount));
        glGetNamedBufferSubData(system.currentBuffer(), 0,
                                static_cast<GLsizeiptr>(records.size() * sizeof(ParticleRecord)), records.data());
        return records;
    }

    fs::path home;
    fs::path scratch;
    static std::unique_ptr<velkor::test::GlContext> context;
    std::unique_ptr<ShaderProgram> updateProgram;
    std::unique_ptr<ShaderProgram> renderProgram;
    FixedCamera camera{{0, 0, 12}, {0, 0, 0}, projection(), {}};
};

std::unique_ptr<velkor::test::GlContext> ParticleTest::context;

TEST_F(ParticleTest, WithoutABurstNothingIsSimulatedOrDrawn) {
    writeSprite(32);
    auto system = makeSystem();
    ColorTarget target(targetSize);
    for (int i = 0; i < 5; ++i) {
        frameOf(*system, camera);
    }
    EXPECT_FALSE(system->active);
    EXPECT_EQ(system->particleCount, 1);
    EXPECT_EQ(system->readIndex, 0);
    EXPECT_EQ(target.pixel(targetSize / 2, targetSize / 2), glm::vec3(0.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleTest, EachPassSpawnsOneGenerationStepAtMost) {
    writeSprite(32);
    auto system = makeSystem();
    system->burst(0.15f);
    // 16 ms frames against a 1 ms interval: one step of 10 a pass while emitting (9 passes).
    for (int pass = 1; pass <= 12; ++pass) {
        frameOf(*system, camera, 0.016f);
        // 0.15 s holds nine full passes of 0.016 s, so the count rises to 91 and stays there: pass
        // 12 is at 0.192 s, before the shortest life of 0.3 s ends.
        EXPECT_EQ(system->particleCount, 1 + 10 * std::min(pass, 9)) << "pass " << pass;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleTest, NewParticlesFollowTheEmissionSettings) {
    writeSprite(32);
    auto system = makeSystem({3.0f, -1.0f, 2.0f});
    // Spawned in shares: the last one only partly filled.
    system->numToGenerate = 200;
    system->burst(0.1f);
    frameOf(*system, camera);
    const std::vector<ParticleRecord> records = readBack(*system);
    ASSERT_EQ(records.size(), 201u);
    EXPECT_EQ(records[0].type, 0);
    for (std::size_t i = 1; i < records.size(); ++i) {
        const ParticleRecord& p = records[i];
        ASSERT_EQ(p.type, 1);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-3f);
        EXPECT_LE(speed, 4.0f + 1e-3f);
        // The emission direction is straight up, so y over speed is the cosine of the angle off
        // it. Rounding can push it above 1, where acos gives NaN, hence the min.
        EXPECT_LE(std::acos(std::min(1.0f, p.velocity.y / speed)), 0.3f + 1e-3f);
        EXPECT_GT(p.lifeTime, 0.0f);
        EXPECT_LE(p.lifeTime, 0.5f + 1e-4f);
        EXPECT_LE(glm::distance(p.position, glm::vec3(3.0f, -1.0f, 2.0f)), 4.0f * frame + 1e-3f);
        EXPECT_EQ(p.color, glm::vec3(1.0f, 0.35f, 0.35f));
    }

    // The second step's newcomers join the first's survivors; the generator stays first.
    frameOf(*system, camera);
    ASSERT_EQ(system->particleCount, 401);
    EXPECT_EQ(readBack(*system)[0].type, 0);
}

// The buffers start small and grow with the bursts: nothing spawned is lost on the way, and a
// system never holds more than the most a system may.
TEST_F(ParticleTest, StorageGrowsWithTheParticlesUpToItsLimit) {
    writeSprite(32);
    auto system = makeSystem();
    // Long lives keep deaths out of the count, so six passes must give exactly 1 + 5400 records,
    // and a particle lost while a buffer grows would show.
    system->lifeMin = 100.0f;
    system->numToGenerate = 900;
    system->burst(10.0f);
    for (int pass = 1; pass <= 6; ++pass) {
        frameOf(*system, camera);
        ASSERT_EQ(system->particleCount, 1 + 900 * pass) << "pass " << pass;
        EXPECT_GE(system->currentCapacity(), system->particleCount);
    }
    const std::vector<ParticleRecord> records = readBack(*system);
    EXPECT_EQ(records[0].type, 0);
    EXPECT_EQ(std::count_if(records.begin() + 1, records.end(), [](const ParticleRecord& p) { return p.type == 1; }),
              5400);

    system->numToGenerate = 40000;
    // Three passes ask for 120000 more particles on top of 5401 records. The surplus is dropped,
    // and the generator must not be part of it or the system could not spawn again.
    for (int pass = 0; pass < 3; ++pass) {
        frameOf(*system, camera);
    }
    EXPECT_EQ(system->particleCount, velkor::maxParticles);
    EXPECT_EQ(system->currentCapacity(), velkor::maxParticles);
    EXPECT_EQ(readBack(*system)[0].type, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleTest, ParticlesAgeFallAndDie) {
    writeSprite(32);
    auto system = makeSystem();
    system->minVelocity = system->maxVelocity = 0.0f;
    system->gravityVector = glm::vec3(0.0f, -10.0f, 0.0f);
    system->colorChange = glm::vec3(-1.0f, 0.0f, 0.0f);
    system->burst(0.02f);
    frameOf(*system, camera);
    // Emission has about 0.0033 s left here, so this pass spawns nothing and ages the first ten by
    // 0.1 s. Gravity takes velocity to -1; a drop of about 0.1 means the position moves with that
    // new velocity, not the old one. Red falls from 1 to 0.9.
    frameOf(*system, camera, 0.1f);
    const std::vector<ParticleRecord> records = readBack(*system);
    ASSERT_EQ(records.size(), 11u);
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_LT(records[i].velocity.y, -0.9f);
        EXPECT_LT(records[i].position.y, -0.09f);
        EXPECT_NEAR(records[i].color.r, 0.9f, 1e-4f);
    }
    // Every particle lives at most 0.5 s: after that only the generator is left.
    for (int i = 0; i < 4; ++i) {
        frameOf(*system, camera, 0.1f);
    }
    EXPECT_EQ(system->particleCount, 1);
}

TEST_F(ParticleTest, BurstSwitchesOffAboutSixHundredFiftyMillisecondsLater) {
    writeSprite(32);
    auto system = makeSystem();
    system->burst(0.15f);
    // 0.15 s of burst plus the longest life, 0.3 + 0.2 s, is 0.65 s; the switch falls on a whole
    // frame, hence the tolerance.
    EXPECT_NEAR(secondsUntilOff(*system), 0.65f, frame + 1e-3f);
    // Nothing visible is cut short: whatever the last pass left would have died in the next.
    const std::vector<ParticleRecord> left = readBack(*system);
    for (std::size_t i = 1; i < left.size(); ++i) {
        EXPECT_LE(left[i].lifeTime, frame + 1e-4f);
    }
}

TEST_F(ParticleTest, OnlyTheFirstViewportSimulates) {
    writeSprite(32);
    auto system = makeSystem();
    FixedCamera second{{12, 3, 0}, {0, 0, 0}, projection(), {}};
    system->burst(1.0f);
    for (int i = 0; i < 3; ++i) {
        // One update and two draws make a split-screen frame. If the second draw simulated as
        // well, particles would age and spawn twice as fast with two viewports.
        system->update(frame);
        renderProgram->use();
        system->draw(renderProgram.get(), &camera);
        const int afterFirst = system->particleCount;
        const int readAfterFirst = system->readIndex;
        renderProgram->use();
        system->draw(renderProgram.get(), &second);
        EXPECT_EQ(system->particleCount, afterFirst);
        EXPECT_EQ(system->readIndex, readAfterFirst);
        EXPECT_EQ(afterFirst, 1 + 10 * (i + 1));
    }
}

TEST_F(ParticleTest, OtherProgramsOnlyReachTheChildren) {
    writeSprite(32);
    auto system = makeSystem();
    system->burst(1.0f);
    system->update(frame);
    // The burst is running and time has been handed over, yet a draw with a program other than the
    // render program must leave the simulation alone: the count stays at the generator.
    system->draw(updateProgram.get(), &camera);
    EXPECT_FALSE(system->updatedThisFrame);
    EXPECT_EQ(system->particleCount, 1);
}

TEST_F(ParticleTest, DrawsCameraFacingQuadsTintedByTheParticleColour) {
    writeSprite(32);
    auto red = makeSystem();
    red->minVelocity = red->maxVelocity = 0.0f;
    red->size = 3.0f;
    red->numToGenerate = 50;
    auto blue = makeSystem({0.0f, 0.0f, -50.0f});
    blue->minVelocity = blue->maxVelocity = 0.0f;
    blue->startColor = glm::vec3(0.35f, 0.35f, 1.0f);
    blue->size = 40.0f;
    blue->numToGenerate = 50;
    red->burst(1.0f);
    blue->burst(1.0f);
    ColorTarget target(targetSize);
    frameOf(*blue, camera);
    frameOf(*red, camera);

    const glm::vec3 centre = target.pixel(targetSize / 2, targetSize / 2);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.r, centre.b + 0.05f);
    // Farther out, the big blue system shows around the small red one.
    const glm::vec3 aside = target.pixel(targetSize / 2 + 12, targetSize / 2);
    // Twelve pixels aside is about 2.5 units off the axis at the red system's distance of 12, but
    // about 13 units at the blue one's 62, still well inside its size of 40.
    EXPECT_GT(aside.b, aside.r + 0.05f);
    EXPECT_EQ(target.pixel(0, 0), glm::vec3(0.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleTest, SpriteWithoutAlphaIsConvertedAndDrawn) {
    writeSprite(24);
    auto system = makeSystem();
    ASSERT_TRUE(system->hasGpuState());
    system->minVelocity = system->maxVelocity = 0.0f;
    system->size = 3.0f;
    system->burst(1.0f);
    ColorTarget target(targetSize);
    frameOf(*system, camera);
    EXPECT_GT(target.pixel(targetSize / 2, targetSize / 2).r, 0.5f);
}

TEST_F(ParticleTest, WithoutItsImageASystemCountsDownButTouchesNoGL) {
    // No sprite was written, so the system has no GPU state. The countdown must not depend on it:
    // the effect still ends after the same 0.65 s.
    auto system = makeSystem();
    EXPECT_FALSE(system->hasGpuState());
    system->burst(0.15f);
    EXPECT_NEAR(secondsUntilOff(*system), 0.65f, frame + 1e-3f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
