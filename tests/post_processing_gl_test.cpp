#include "core/game_state.h"
#include "app/match.h"
#include "render/frame_composition.h"
#include "render/post_processing.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "tests/support/render_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace velkor;
using velkor::test::FlatMesh;
using velkor::test::RenderPipeline;
using velkor::test::RgbaImage;

namespace {

class PostProcessingGl : public ::testing::Test {
protected:
    // Large enough for a few pixels of occlusion and blur, odd so that the dispatch misses a
    // column and a row.
    static constexpr int width = 321;
    static constexpr int height = 241;

    static void SetUpTestSuite() { pipeline = new RenderPipeline(width, height); }
    static void TearDownTestSuite() {
        delete pipeline;
        pipeline = nullptr;
    }

    void SetUp() override { root = &pipeline->beginScene(); }
    void TearDown() override {
        pipeline->resizeWindow(width, height);
        pipeline->endScene();
    }

    test::FixedCamera* addCamera(glm::vec3 eye, glm::vec3 target) {
        auto* camera = pipeline->addCamera(eye, target, static_cast<float>(width) / static_cast<float>(height));
        players[0].camera = camera;
        return camera;
    }
    FlatMesh* addMesh(const std::vector<glm::vec3>& triangles, glm::vec4 color) {
        return pipeline->addMesh(triangles, color);
    }
    void render() { pipeline->render(); }

    // Where a world point lands in the (one-player) window, in pixels from the bottom left.
    glm::ivec2 pixelOf(const scene::Camera& camera, glm::vec3 world) const {
        const glm::vec4 clip = camera.getViewProjection() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(windowWidth, windowHeight));
    }

    // The half-size occlusion (red) after the blur, as the composition reads it.
    std::vector<float> readOcclusion(int& imageWidth) const {
        int imageHeight = 0;
        return pipeline->readTexture(ssaoHalfTexture, GL_RED, 1, imageWidth, imageHeight);
    }

    static void fillOcclusionWithStaleValues() {
        const GLfloat stale[2] = {0.25f, 0.25f};
        glClearTexImage(ssaoHalfTexture, 0, GL_RG, GL_FLOAT, stale);
    }

    static float at(const std::vector<float>& image, int width, glm::ivec2 texel) {
        return image[static_cast<std::size_t>(texel.y * width + texel.x)];
    }

    static RenderPipeline* pipeline;
    scene::RootObject* root = nullptr;
};

RenderPipeline* PostProcessingGl::pipeline = nullptr;

// A floor meets a wall: the inner corner is occluded, the open floor and the wall's middle
// are not. The composed picture is darker in the corner only, and only while the switch is on.
TEST_F(PostProcessingGl, AmbientOcclusionDarkensTheCornerOnly) {
    auto* camera = addCamera(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f, 0.0f, -6.0f));
    addMesh(FlatMesh::floor({-30, -8}, {30, 2}, 0.0f), glm::vec4(0.6f, 0.6f, 0.6f, 0.0f));
    addMesh(FlatMesh::wall({-30, 0}, {30, 30}, -8.0f), glm::vec4(0.6f, 0.6f, 0.6f, 0.0f));
    const glm::ivec2 corner = pixelOf(*camera, {0.0f, 0.05f, -7.9f});
    const glm::ivec2 openFloor = pixelOf(*camera, {0.0f, 0.0f, -3.0f});
    const glm::ivec2 wall = pixelOf(*camera, {0.0f, 2.5f, -8.0f});
    render();
    int halfWidth = 0;
    const std::vector<float> occlusion = readOcclusion(halfWidth);
    EXPECT_GT(at(occlusion, halfWidth, openFloor / 2), 0.9f);
    EXPECT_GT(at(occlusion, halfWidth, wall / 2), 0.9f);
    EXPECT_LT(at(occlusion, halfWidth, corner / 2), at(occlusion, halfWidth, openFloor / 2) - 0.15f);
    // Along the corner each texel takes a quarter of the kernel, turned by its place in a
    // pattern; the blur joins them, so no texel stands out from its neighbours.
    // Unblurred, neighbours there differ by about 0.25.
    for (int x = corner.x / 2 - 20; x < corner.x / 2 + 20; ++x) {
        const glm::ivec2 texel(x, corner.y / 2);
        EXPECT_NEAR(at(occlusion, halfWidth, texel), at(occlusion, halfWidth, texel + glm::ivec2(1, 0)), 0.02f) << x;
    }
    const RgbaImage on = pipeline->readWindow();

    renderSettings.ssao = false;
    render();
    const RgbaImage off = pipeline->readWindow();
    const auto green = [](const RgbaImage& image, glm::ivec2 pixel) {
        return static_cast<float>(image.at(pixel.x, pixel.y)[1]);
    };
    EXPECT_LT(green(on, corner), 0.85f * green(off, corner));
    EXPECT_NEAR(green(on, openFloor), green(off, openFloor), 3.0f);
    EXPECT_NEAR(green(on, wall), green(off, wall), 3.0f);
}

// The passes reach the last column and row of the viewport's half-size part, odd sizes rounded
// up; with four players they work on one quarter of the images only. Nothing but sky is drawn,
// so every texel the passes reach reads "not occluded".
TEST_F(PostProcessingGl, PassesCoverExactlyTheViewportsPartOfTheImages) {
    for (const int count : {1, 4}) {
        SCOPED_TRACE(count);
        pipeline->resetRoot();
        pipeline->addPlayerCameras(count);
        renderSettings.ssao = true;
        fillOcclusionWithStaleValues();
        render();
        int imageWidth = 0;
        const std::vector<float> occlusion = readOcclusion(imageWidth);
        const glm::ivec2 half((viewportWidth + 1) / 2, (viewportHeight + 1) / 2);
        EXPECT_EQ(at(occlusion, imageWidth, {half.x - 1, half.y - 1}), 1.0f);
        EXPECT_EQ(at(occlusion, imageWidth, {half.x - 1, 0}), 1.0f);
        EXPECT_EQ(at(occlusion, imageWidth, {0, half.y - 1}), 1.0f);
        if (count == 4) {
            EXPECT_EQ(at(occlusion, imageWidth, {half.x, 0}), 0.25f);
            EXPECT_EQ(at(occlusion, imageWidth, {0, half.y}), 0.25f);
        }
    }
}

// A small glowing square spreads into its neighbourhood and nowhere far.
TEST_F(PostProcessingGl, BloomSpreadsTheGlowMask) {
    auto* camera = addCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    addMesh(FlatMesh::wall({-1.5f, -1.5f}, {1.5f, 1.5f}, -10.0f), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    addMesh(FlatMesh::wall({-100, -100}, {100, 100}, -20.0f), glm::vec4(0.2f, 0.2f, 0.2f, 0.0f));
    renderSettings.bloom = true;
    render();
    int bloomWidth = 0;
    int bloomHeight = 0;
    const std::vector<float> bloom = pipeline->readTexture(bloomTexture, GL_RED, 1, bloomWidth, bloomHeight);
    const glm::ivec2 centre = pixelOf(*camera, {0.0f, 0.0f, -10.0f}) / 2;
    const float middle = at(bloom, bloomWidth, centre);
    const float aside = at(bloom, bloomWidth, centre + glm::ivec2(8, 0));
    EXPECT_GT(middle, 0.3f);
    EXPECT_GT(aside, 0.01f);
    EXPECT_LT(aside, middle);
    EXPECT_EQ(at(bloom, bloomWidth, {1, 1}), 0.0f);
}

// After the window grew past its start-up size, the occlusion and glow images have grown with
// it and the passes write them up to the new far corner.
TEST_F(PostProcessingGl, AGrownWindowGetsOcclusionAndBloomUpToItsNewCorner) {
    const int grownWidth = width + 96;
    const int grownHeight = height + 64;
    pipeline->resizeWindow(grownWidth, grownHeight);
    addCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    addMesh(FlatMesh::wall({-100, -100}, {100, 100}, -10.0f), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    renderSettings.ssao = true;
    renderSettings.bloom = true;
    fillOcclusionWithStaleValues();
    render();

    int occlusionWidth = 0;
    int occlusionHeight = 0;
    const std::vector<float> occlusion =
        pipeline->readTexture(ssaoHalfTexture, GL_RED, 1, occlusionWidth, occlusionHeight);
    ASSERT_EQ(occlusionWidth, (grownWidth + 1) / 2);
    ASSERT_EQ(occlusionHeight, (grownHeight + 1) / 2);
    EXPECT_EQ(at(occlusion, occlusionWidth, {occlusionWidth - 1, occlusionHeight - 1}), 1.0f);

    int bloomWidth = 0;
    int bloomHeight = 0;
    const std::vector<float> bloom = pipeline->readTexture(bloomTexture, GL_RED, 1, bloomWidth, bloomHeight);
    ASSERT_EQ(bloomWidth, grownWidth / 2);
    ASSERT_EQ(bloomHeight, grownHeight / 2);
    EXPECT_GT(at(bloom, bloomWidth, {bloomWidth - 1, bloomHeight - 1}), 0.3f);
}

// Mean difference of horizontally neighbouring pixels (brightness) in a window patch.
float contrast(const RgbaImage& image, int x0, int x1, int y0, int y1) {
    float sum = 0.0f;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += std::abs(static_cast<float>(image.at(x + 1, y)[1]) - static_cast<float>(image.at(x, y)[1]));
            ++count;
        }
    }
    return sum / static_cast<float>(count) / 255.0f;
}

// A pixel checkerboard near the camera stays sharp; far away it is blurred, unless the lit
// program marks depth of field as switched off.
TEST_F(PostProcessingGl, DepthOfFieldBlursTheDistanceOnly) {
    renderSettings.ssao = false;
    addCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    FlatMesh* nearWall = addMesh(FlatMesh::wall({-100, -100}, {0, 100}, -20.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    FlatMesh* farWall = addMesh(FlatMesh::wall({0, -4000}, {4000, 4000}, -400.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    nearWall->checker = true;
    farWall->checker = true;
    render();
    RgbaImage window = pipeline->readWindow();
    const float sharp = contrast(window, 20, 100, 60, 120);
    const float blurred = contrast(window, 160, 240, 60, 120);
    EXPECT_GT(sharp, 0.8f);
    EXPECT_LT(blurred, 0.4f);

    farWall->drawnMark = 0.75f;
    render();
    window = pipeline->readWindow();
    EXPECT_GT(contrast(window, 160, 240, 60, 120), 0.8f);
}

TEST_F(PostProcessingGl, ComputePassWithoutComputeStageReportsAndGoesOn) {
    ::testing::internal::CaptureStdout();
    runComputePass(pipeline->flatProgram.get(), 4, 4, 1);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "ERROR: No compute shader found for this program!\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
