#include "core/game_state.h"
#include "physics/bullet_physics.h"
#include "render/light.h"
#include "scene/heightmap.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using velkor::scene::Heightmap;
using velkor::scene::TerrainSize;
using velkor::test::GlContext;
using velkor::test::LitScene;
using velkor::test::RgbaImage;

namespace {

float brightness(const RgbaImage& image, glm::ivec2 pixel) {
    const auto rgba = image.at(pixel.x, pixel.y);
    return (static_cast<float>(rgba[0]) + static_cast<float>(rgba[1]) + static_cast<float>(rgba[2])) / 3.0f;
}

// Set VELKOR_SAVE_RENDERS to a folder to look at the pictures.
void saveForLooking(const std::string& name, const RgbaImage& image) {
    if (const char* folder = std::getenv("VELKOR_SAVE_RENDERS")) {
        velkor::test::savePng(std::string(folder) + "/" + name, image);
    }
}

class ShadowRender : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::resetGameState();
        velkor::renderSettings.shadows = true;
    }
    void TearDown() override { velkor::resetGameState(); }

    GlContext context{LitScene::size, LitScene::size};
    LitScene scene;
};

TEST_F(ShadowRender, TheBoxShadowsTheGroundUnderTheSun) {
    scene.renderShadowMaps();
    scene.renderView(true, true);
    const RgbaImage shadowed = scene.readTarget(0);
    saveForLooking("shadow_on.png", shadowed);
    scene.renderView(false, true);
    const RgbaImage unshadowed = scene.readTarget(0);
    saveForLooking("shadow_off.png", unshadowed);

    const glm::ivec2 inShadow = scene.pixelOf(scene.shadowOfBoxCentre());
    const glm::ivec2 inSun = scene.pixelOf(glm::vec3(8.0f, 0.0f, 4.0f));
    // Ambient fill only where the box stands between ground and sun.
    EXPECT_LT(brightness(shadowed, inShadow), 0.5f * brightness(shadowed, inSun));
    EXPECT_GT(brightness(shadowed, inShadow), 10.0f);
    // Without the switch the same ground is as bright as the ground in the sun.
    EXPECT_NEAR(brightness(unshadowed, inShadow), brightness(unshadowed, inSun), 4.0f);
    // The lit ground is not shadowed by itself.
    EXPECT_NEAR(brightness(shadowed, inSun), brightness(unshadowed, inSun), 2.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadowRender, NormalAndThirdTargetsCarryTheSurfaceAndItsDepth) {
    scene.renderShadowMaps();
    scene.renderView(true, true);
    const RgbaImage normals = scene.readTarget(1);
    const RgbaImage aux = scene.readTarget(2);
    saveForLooking("normals.png", normals);

    const glm::vec3 groundPoint(8.0f, 0.0f, 4.0f);
    const glm::ivec2 pixel = scene.pixelOf(groundPoint);
    const glm::vec3 expectedNormal = glm::normalize(glm::mat3(scene.camera->getView()) * glm::vec3(0, 1, 0));
    const auto encoded = normals.at(pixel.x, pixel.y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(encoded[static_cast<std::size_t>(i)] / 255.0f, expectedNormal[i] * 0.5f + 0.5f, 0.02f);
    }
    const auto packed = aux.at(pixel.x, pixel.y);
    EXPECT_EQ(packed[0], 255);
    const float depth = (packed[1] / 255.0f + packed[2] / 255.0f / 255.0f) * 500.0f;
    const float expectedDepth = -(scene.camera->getView() * glm::vec4(groundPoint, 1.0f)).z;
    EXPECT_NEAR(depth, expectedDepth, 0.2f);
    // Nothing drawn in the top corner (above the horizon): cleared.
    const auto sky = aux.at(LitScene::size - 1, LitScene::size - 1);
    EXPECT_EQ(sky[0], 0);
}

TEST_F(ShadowRender, WithShadowsOffThePassLeavesTheShadowUniformsAlone) {
    velkor::renderSettings.shadows = false;
    scene.program->use();
    GLint unit = -1;
    glGetUniformiv(scene.program->id(), scene.program->uniform("shadowMap"), &unit);
    // The shader's own binding, untouched by the upload.
    EXPECT_EQ(unit, 7);
    GLint activeUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE6);
    velkor::renderSettings.shadows = true;
    scene.renderShadowMaps();
    scene.program->use();
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
}

// A bumpy ground over the scene's slab. Its distant blocks are drawn from coarser grids, whose
// surface lies below the full grid the sun's shadow map holds.
class GroundShadow : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::resetGameState();
        velkor::renderSettings.shadows = true;
        // Bumps of up to 0.48 units on cells 2 units wide: too gentle to shadow each other in
        // this sun, too rough for a coarse grid to follow within the shadow lookup's offset.
        const auto bumps = [](int row, int column) { return (row * 7 + column * 13) % 5; };
        scene.root->addChild(new Heightmap(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.1f, 0.0f)),
                                           scene.program.get(), velkor::scene::makeHeightSamples(61, 61, bumps),
                                           TerrainSize{8.0f, 120.0f, 30.6f, 120.0f}, physics.dynamicsWorld.get()));
        scene.renderShadowMaps();
    }
    void TearDown() override { velkor::resetGameState(); }

    // The lit view with the ground's blocks at the detail their distance needs (culling on) or
    // all at full detail (culling off); without normal mapping, whose frame follows the vertices.
    RgbaImage render(bool coarseFarAway, bool shadowing) {
        velkor::renderSettings.frustumCulling = coarseFarAway;
        scene.renderView(shadowing, false);
        return scene.readTarget(0);
    }

    // Pixels of the lit view that the sun's shadow darkens.
    int shadowedPixels(bool coarseFarAway) {
        const RgbaImage shadowed = render(coarseFarAway, true);
        const RgbaImage unshadowed = render(coarseFarAway, false);
        saveForLooking(coarseFarAway ? "ground_coarse.png" : "ground_full.png", shadowed);
        int count = 0;
        for (int y = 0; y < LitScene::size; ++y) {
            for (int x = 0; x < LitScene::size; ++x) {
                count += brightness(shadowed, {x, y}) < brightness(unshadowed, {x, y}) - 8.0f ? 1 : 0;
            }
        }
        return count;
    }

    velkor::BulletPhysics physics;
    GlContext context{LitScene::size, LitScene::size};
    LitScene scene;
};

TEST_F(GroundShadow, CoarseBlocksAreShadowedOnlyWhereTheFullGroundIs) {
    const int full = shadowedPixels(false);
    const int coarse = shadowedPixels(true);
    // The floating box's shadow, and nothing else.
    EXPECT_GT(full, 200);
    EXPECT_NEAR(coarse, full, 0.05 * full);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GroundShadow, CoarseBlocksAreLitAsTheFullGround) {
    const RgbaImage full = render(false, false);
    const RgbaImage coarse = render(true, false);
    float largest = 0.0f;
    float sum = 0.0f;
    for (int y = 0; y < LitScene::size; ++y) {
        for (int x = 0; x < LitScene::size; ++x) {
            const float difference = std::abs(brightness(coarse, {x, y}) - brightness(full, {x, y}));
            largest = std::max(largest, difference);
            sum += difference;
        }
    }
    // Far pixels show the ground's picture a little shifted (the coarse surface lies elsewhere:
    // 1.3 levels on average), but not the light of the coarse blocks' own normals (3.9).
    EXPECT_GT(largest, 0.0f) << "the far blocks are drawn coarse";
    EXPECT_LT(sum / (LitScene::size * LitScene::size), 2.5f);
}

// Flat ground with a ridge across it and the floating box over it (the scene's slab taken
// away): the ridge shades the ground behind it, the box a patch before the camera. The parts of
// the ground no shadow can reach are drawn without the lookup.
class GroundShadowLookups : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::resetGameState();
        velkor::renderSettings.shadows = true;
        // The slab, the first child, would reach every part of the ground.
        scene.root->children.erase(scene.root->children.begin());
        // Rows 25 to 27 lie about 8 units behind the box; the ridge on them stands 6 units high.
        // The bumps elsewhere (up to half a unit) keep the near blocks at full detail.
        const auto ridge = [](int row, int column) {
            return row >= 25 && row <= 27 ? 50 : (row * 7 + column * 13) % 5;
        };
        ground = new Heightmap(glm::mat4(1.0f), scene.program.get(), velkor::scene::makeHeightSamples(61, 61, ridge),
                               TerrainSize{8.0f, 120.0f, 30.6f, 120.0f}, physics.dynamicsWorld.get());
        scene.root->addChild(ground);
        scene.renderShadowMaps();
    }
    void TearDown() override { velkor::resetGameState(); }

    RgbaImage render(bool skipping, bool shadowing = true) {
        ground->skipsUnreachedShadow = skipping;
        scene.renderView(shadowing, false);
        return scene.readTarget(0);
    }

    // A sun's map that reads "in shadow" everywhere.
    void darkenShadowMap() {
        glBindFramebuffer(GL_FRAMEBUFFER, scene.sun->record.shadowFramebuffer);
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
    }

    velkor::BulletPhysics physics;
    GlContext context{LitScene::size, LitScene::size};
    LitScene scene;
    Heightmap* ground = nullptr;
};

TEST_F(GroundShadowLookups, SkippedLookupsLeaveThePictureAsItWas) {
    const RgbaImage everywhere = render(false);
    const RgbaImage skipping = render(true);
    const RgbaImage unshadowed = render(true, false);
    saveForLooking("lookups_everywhere.png", everywhere);
    saveForLooking("lookups_skipped.png", skipping);
    int shadowed = 0;
    float largest = 0.0f;
    for (int y = 0; y < LitScene::size; ++y) {
        for (int x = 0; x < LitScene::size; ++x) {
            largest = std::max(largest, std::abs(brightness(skipping, {x, y}) - brightness(everywhere, {x, y})));
            shadowed += brightness(everywhere, {x, y}) < brightness(unshadowed, {x, y}) - 8.0f ? 1 : 0;
        }
    }
    EXPECT_LE(largest, 1.0f);
    // The ridge's shadow and the box's are both in the picture.
    EXPECT_GT(shadowed, 3000);
    const glm::ivec2 behindRidge = scene.pixelOf(glm::vec3(8.0f, 0.0f, -2.0f));
    const glm::ivec2 underBox = scene.pixelOf(scene.shadowOfBoxCentre());
    EXPECT_LT(brightness(everywhere, behindRidge), brightness(unshadowed, behindRidge) - 20.0f);
    EXPECT_LT(brightness(everywhere, underBox), brightness(unshadowed, underBox) - 20.0f);
}

TEST_F(GroundShadowLookups, OnlyGroundNoShadowCanReachSkipsTheLookup) {
    const RgbaImage lit = render(true);
    darkenShadowMap();
    const RgbaImage dark = render(true);
    saveForLooking("lookups_dark_map.png", dark);
    // Open ground away from the box and the ridge keeps the sun; where their shadows fall, the
    // lookups read the darkened map.
    const glm::ivec2 open = scene.pixelOf(glm::vec3(8.0f, 0.0f, 14.0f));
    EXPECT_EQ(brightness(dark, open), brightness(lit, open));
    const glm::ivec2 besideBox = scene.pixelOf(scene.shadowOfBoxCentre() + glm::vec3(3.5f, 0.0f, 0.0f));
    EXPECT_GT(brightness(lit, besideBox), brightness(dark, besideBox) + 20.0f);
    // Drawn whole (no culling), every part looks the shadow up.
    velkor::renderSettings.frustumCulling = false;
    EXPECT_GT(brightness(lit, open), brightness(render(true), open) + 20.0f);
}

}  // namespace
