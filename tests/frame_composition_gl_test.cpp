#include "core/game_state.h"
#include "app/match.h"
#include "render/frame_composition.h"
#include "render/overlay_font.h"
#include "render/post_processing.h"
#include "render/render_resources.h"
#include "render/skybox.h"
#include "render/split_screen.h"
#include "render/text_overlay.h"
#include "render/ui_object.h"
#include "tests/support/render_pipeline.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace velkor;
using velkor::test::FlatMesh;
using velkor::test::RenderPipeline;
using velkor::test::RgbaImage;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

bool near(const Rgba& pixel, int red, int green, int blue, int tolerance = 12) {
    return std::abs(pixel[0] - red) <= tolerance && std::abs(pixel[1] - green) <= tolerance &&
           std::abs(pixel[2] - blue) <= tolerance;
}

// The sky's colour on screen: the face colour (sRGB) goes through linear light and back.
Rgba skyColor(int face, bool topHalf) {
    const auto& color = test::skyFaceColors[static_cast<std::size_t>(face)];
    const int divisor = topHalf ? 1 : 2;
    return {static_cast<std::uint8_t>(color[0] / divisor), static_cast<std::uint8_t>(color[1] / divisor),
            static_cast<std::uint8_t>(color[2] / divisor), 255};
}

ScreenRect regionOf(int player) { return playerRegion(player, playerCount, windowWidth, windowHeight); }

Rgba centreOf(const RgbaImage& image, int player) {
    const ScreenRect region = regionOf(player);
    return image.at(region.x + region.width / 2, region.y + region.height / 2);
}

class FrameCompositionGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pipeline = new RenderPipeline(); }
    static void TearDownTestSuite() {
        delete pipeline;
        pipeline = nullptr;
    }

    void SetUp() override { root = &pipeline->beginScene(); }
    void TearDown() override { pipeline->endScene(); }

    void addPlayerCameras(int count) { pipeline->addPlayerCameras(count); }
    FlatMesh* addMesh(const std::vector<glm::vec3>& triangles, glm::vec4 color) {
        return pipeline->addMesh(triangles, color);
    }
    void renderClearedFrame(glm::vec4 clearColor = glm::vec4(0.0f), float clearDepth = 1.0f) {
        pipeline->render(clearColor, clearDepth);
    }

    // The game's lit program (the flat one stands in for it while a test runs).
    static ShaderProgram* litProgram() { return shadowPrograms->front(); }

    static RenderPipeline* pipeline;
    scene::RootObject* root = nullptr;
};

RenderPipeline* FrameCompositionGl::pipeline = nullptr;

struct TextureSize {
    GLuint* texture;
    int width;
    int height;
};

void expectSize(GLuint texture, int width, int height) {
    int actualWidth = 0;
    int actualHeight = 0;
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &actualWidth);
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_HEIGHT, &actualHeight);
    EXPECT_EQ(actualWidth, width);
    EXPECT_EQ(actualHeight, height);
}

GLint intUniform(const ShaderProgram& program, const char* name) {
    GLint value = -1;
    glGetUniformiv(program.id(), program.uniform(name), &value);
    return value;
}

TEST_F(FrameCompositionGl, SetUpFillsTheProgramListsAndStartingUniforms) {
    ASSERT_NE(litProgram(), nullptr);
    EXPECT_EQ(*shadowPrograms, std::vector<ShaderProgram*>{litProgram()});
    EXPECT_EQ(*cameraPrograms, (std::vector<ShaderProgram*>{litProgram(), uiProgram, skyboxProgram, edgeDetectionProgram}));
    EXPECT_EQ(intUniform(*edgeDetectionProgram, "edgeDetection"), 0);
    EXPECT_EQ(intUniform(*edgeDetectionProgram, "depthOfField"), 1);
    // Depth of field starts on, so the lit program must mark its pixels for it from the start.
    EXPECT_EQ(intUniform(*litProgram(), "depthOfField"), 1);
}

// The scene targets follow the viewport; the bloom and occlusion images cover the window,
// whose size a change of player count leaves alone, so they stay as they are.
TEST_F(FrameCompositionGl, ResizeRespecifiesOnlyTheSceneTargets) {
    for (const int count : {4, 2, 1}) {
        SCOPED_TRACE(count);
        pipeline->setPlayers(count);
        for (GLuint texture : {sceneColorTexture, sceneNormalTexture, sceneAuxTexture, sceneDepthTexture}) {
            expectSize(texture, viewportWidth, viewportHeight);
        }
        expectSize(bloomTexture, 129 / 2, 97 / 2);
        // The occlusion is computed and blurred at half size; the composition brings it to the pixel.
        expectSize(ssaoHalfTexture, (129 + 1) / 2, (97 + 1) / 2);
        expectSize(ssaoBlurTexture, (129 + 1) / 2, (97 + 1) / 2);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A wall fills every view at a known depth: the depth copy must succeed (matching formats)
// and reach every region, including the odd last column and row.
TEST_F(FrameCompositionGl, DepthCopyFillsEveryPlayersRegion) {
    for (const int count : {1, 2, 3, 4}) {
        SCOPED_TRACE(count);
        root = &pipeline->resetRoot();
        addPlayerCameras(count);
        addMesh(FlatMesh::wall({-100, -100}, {100, 100}, -10.0f), {0.5f, 0.5f, 0.5f, 0.0f});
        renderClearedFrame(glm::vec4(0.0f), 0.25f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const float wallDepth = pipeline->readWindowDepth(regionOf(0).x + 3, regionOf(0).y + 3);
        EXPECT_GT(wallDepth, 0.9f);
        EXPECT_LT(wallDepth, 1.0f);
        for (int player = 0; player < count; ++player) {
            const ScreenRect region = regionOf(player);
            EXPECT_FLOAT_EQ(pipeline->readWindowDepth(region.x + region.width / 2, region.y + region.height / 2),
                            wallDepth)
                << "player " << player;
        }
        const float cornerDepth = pipeline->readWindowDepth(windowWidth - 1, windowHeight - 1);
        EXPECT_FLOAT_EQ(cornerDepth, wallDepth);
        if (count == 3) {
            EXPECT_FLOAT_EQ(pipeline->readWindowDepth(windowWidth - 5, 5), 0.25f) << "bottom-right quarter";
        }
    }
}

TEST_F(FrameCompositionGl, ThreePlayersLeaveTheBottomRightQuarterAtTheClearColour) {
    addPlayerCameras(3);
    addMesh(FlatMesh::wall({-100, -100}, {100, 100}, -10.0f), {0.0f, 1.0f, 0.0f, 0.0f});
    renderClearedFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    const RgbaImage window = pipeline->readWindow();
    for (int player = 0; player < 3; ++player) {
        EXPECT_TRUE(near(centreOf(window, player), 0, 255, 0, 40)) << "player " << player;
    }
    const ScreenRect empty{windowWidth / 2, 0, windowWidth / 2, windowHeight / 2};
    for (const auto& [x, y] : {std::pair{empty.x, empty.y}, std::pair{empty.x + empty.width / 2, empty.height / 2},
                               std::pair{empty.x + empty.width - 1, empty.height - 1}}) {
        EXPECT_TRUE(near(window.at(x, y), 51, 102, 153, 2)) << x << "," << y;
    }
}

// Camera at the origin looking down -z: a wall covers the left half, the sky shows on the
// right, with the top of each side face up. Looking towards +x shows the +x face.
TEST_F(FrameCompositionGl, SkyFillsOnlyWhatTheSceneLeftEmpty) {
    root->addChild(new scene::Skybox(glm::mat4(1.0f), skyboxProgram));
    addPlayerCameras(1);
    addMesh(FlatMesh::wall({-100, -100}, {0, 100}, -10.0f), {1.0f, 1.0f, 1.0f, 0.0f});
    glDepthFunc(GL_LEQUAL);
    renderClearedFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LESS);

    const RgbaImage window = pipeline->readWindow();
    const int right = windowWidth * 3 / 4;
    const int left = windowWidth / 4;
    EXPECT_TRUE(near(window.at(left, windowHeight * 3 / 4), 255, 255, 255, 40));
    EXPECT_TRUE(near(window.at(left, windowHeight / 4), 255, 255, 255, 40));
    // -z face (cyan): bright on top, dimmer below.
    const Rgba top = skyColor(5, true);
    const Rgba bottom = skyColor(5, false);
    EXPECT_TRUE(near(window.at(right, windowHeight * 3 / 4), top[0], top[1], top[2], 30));
    EXPECT_TRUE(near(window.at(right, windowHeight / 4), bottom[0], bottom[1], bottom[2], 45));

    players[0].camera = pipeline->addCamera(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 129.0f / 97.0f);
    renderClearedFrame();
    const RgbaImage towardsX = pipeline->readWindow();
    const Rgba redTop = skyColor(0, true);
    EXPECT_TRUE(near(towardsX.at(windowWidth / 2, windowHeight * 3 / 4), redTop[0], redTop[1], redTop[2], 30));
}

// Faces turned away from the eye are left out of the scene pass (the models are closed), and
// face culling is off again for what the frame draws after it.
TEST_F(FrameCompositionGl, ScenePassDrawsOnlyFacesTurnedTowardsTheEye) {
    addPlayerCameras(1);
    std::vector<glm::vec3> turnedAway = FlatMesh::wall({-100, -100}, {0, 100}, -10.0f);
    std::reverse(turnedAway.begin(), turnedAway.end());
    addMesh(turnedAway, {1.0f, 1.0f, 1.0f, 0.0f});
    addMesh(FlatMesh::wall({0, -100}, {100, 100}, -10.0f), {1.0f, 1.0f, 1.0f, 0.0f});
    renderClearedFrame();
    const RgbaImage window = pipeline->readWindow();
    EXPECT_TRUE(near(window.at(windowWidth / 4, windowHeight / 2), 0, 0, 0));
    EXPECT_TRUE(near(window.at(windowWidth * 3 / 4, windowHeight / 2), 255, 255, 255, 40));
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
}

// The composition is drawn only where the scene drew something; the rest of the window keeps
// what it held for the sky to fill (here no sky: the window's clear colour).
TEST_F(FrameCompositionGl, CompositionLeavesWhatTheSceneLeftEmpty) {
    addPlayerCameras(1);
    addMesh(FlatMesh::wall({-100, -100}, {0, 100}, -10.0f), {1.0f, 1.0f, 1.0f, 0.0f});
    renderClearedFrame(glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    const RgbaImage window = pipeline->readWindow();
    EXPECT_TRUE(near(window.at(windowWidth / 4, windowHeight / 2), 255, 255, 255, 40));
    EXPECT_TRUE(near(window.at(windowWidth * 3 / 4, windowHeight / 2), 255, 0, 255));
}

TEST_F(FrameCompositionGl, SkyboxDrawsOnlyForItsOwnProgram) {
    auto* sky = new scene::Skybox(glm::mat4(1.0f), skyboxProgram);
    root->addChild(sky);
    auto* child = new FlatMesh(pipeline->flatProgram.get(), FlatMesh::wall({-1, -1}, {1, 1}, 0.0f), glm::vec4(1.0f));
    sky->addChild(child);
    pipeline->clearWindow(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    uiProgram->use();
    sky->draw(uiProgram, nullptr);
    EXPECT_TRUE(near(pipeline->readWindow().at(64, 48), 0, 0, 0, 0));
    EXPECT_NE(sky->cubeMapName(), 0u);
}

// Wireframe draws straight into the window: no composition (the clear colour stays where
// nothing is drawn) and no depth copy (the window keeps its depth there).
TEST_F(FrameCompositionGl, WireframeSkipsCompositionAndDepthCopy) {
    root->addChild(new scene::Skybox(glm::mat4(1.0f), skyboxProgram));
    addPlayerCameras(1);
    addMesh(FlatMesh::wall({-100, -100}, {0, 100}, -10.0f), {1.0f, 1.0f, 1.0f, 0.0f});
    const int x = windowWidth * 3 / 4;
    const int y = windowHeight / 2;

    // The wall lies in front of the cleared depth, the sky behind it.
    renderSettings.wireframe = true;
    renderClearedFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), 0.999f);
    EXPECT_TRUE(near(pipeline->readWindow().at(x, y), 51, 102, 153, 2));
    EXPECT_NEAR(pipeline->readWindowDepth(x, y), 0.999f, 1e-6f);
    EXPECT_TRUE(near(pipeline->readWindow().at(windowWidth / 4, y), 255, 255, 255, 2));

    renderSettings.wireframe = false;
    renderClearedFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), 0.999f);
    EXPECT_FALSE(near(pipeline->readWindow().at(x, y), 51, 102, 153, 10));
    EXPECT_FLOAT_EQ(pipeline->readWindowDepth(x, y), 1.0f);
}

// Edge outlines are switched by the composition program's uniform: while they are off, a build
// without their code composes the viewport with the program's depth-of-field switch; switched
// on, the program itself darkens the wall's pixels along its edge.
TEST_F(FrameCompositionGl, EdgeOutlinesFollowTheCompositionProgramsSwitch) {
    addPlayerCameras(1);
    addMesh(FlatMesh::wall({-100, -100}, {0, 100}, -10.0f), {1.0f, 1.0f, 1.0f, 0.0f});
    ShaderProgram& full = *edgeDetectionProgram;
    ASSERT_EQ(intUniform(full, "edgeDetection"), 0);
    full.use();
    glUniform1i(full.uniform("depthOfField"), 0);
    ShaderProgram& withoutOutlines = useCompositionProgram();
    EXPECT_NE(&withoutOutlines, &full);
    EXPECT_EQ(intUniform(withoutOutlines, "depthOfField"), 0);
    EXPECT_EQ(withoutOutlines.uniform("edgeDetection"), -1);
    full.use();
    glUniform1i(full.uniform("depthOfField"), 1);
    EXPECT_EQ(&useCompositionProgram(), &withoutOutlines);
    EXPECT_EQ(intUniform(withoutOutlines, "depthOfField"), 1);

    const int y = windowHeight / 2;
    // The wall's last column on screen, and one well inside it.
    int edge = windowWidth / 2 - 1;
    renderClearedFrame();
    const RgbaImage plain = pipeline->readWindow();
    while (edge > 0 && plain.at(edge, y)[0] < 128) {
        --edge;
    }
    ASSERT_GT(edge, windowWidth / 4);
    full.use();
    glUniform1i(full.uniform("edgeDetection"), 1);
    EXPECT_EQ(&useCompositionProgram(), &full);
    renderClearedFrame();
    const RgbaImage outlined = pipeline->readWindow();
    full.use();
    glUniform1i(full.uniform("edgeDetection"), 0);
    EXPECT_LT(outlined.at(edge, y)[0] + 40, plain.at(edge, y)[0]);
    EXPECT_TRUE(near(outlined.at(windowWidth / 4, y), plain.at(windowWidth / 4, y)[0], plain.at(windowWidth / 4, y)[1],
                     plain.at(windowWidth / 4, y)[2], 2));
}

// A minimised window: the resize callback leaves the targets alone at 0 x 0; a frame drawn
// then raises no GL error, and the restored window draws again.
TEST_F(FrameCompositionGl, MinimisedWindowDrawsNothingAndRestoresCleanly) {
    addPlayerCameras(2);
    addMesh(FlatMesh::wall({-100, -100}, {100, 100}, -10.0f), {0.0f, 1.0f, 0.0f, 0.0f});
    renderSettings.bloom = true;
    windowWidth = 0;
    windowHeight = 0;
    updateViewportSize();
    renderClearedFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    windowWidth = pipeline->width;
    windowHeight = pipeline->height;
    pipeline->setPlayers(2);
    renderClearedFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const RgbaImage window = pipeline->readWindow();
    EXPECT_TRUE(near(centreOf(window, 0), 0, 255, 0, 40));
    EXPECT_TRUE(near(centreOf(window, 1), 0, 255, 0, 40));
}

TEST_F(FrameCompositionGl, BloomOffClearsTheBloomImage) {
    addPlayerCameras(1);
    addMesh(FlatMesh::wall({-2, -2}, {2, 2}, -10.0f), {1.0f, 1.0f, 1.0f, 1.0f});
    int width = 0;
    int height = 0;
    const auto maximum = [&] {
        const std::vector<float> texels = pipeline->readTexture(bloomTexture, GL_RGBA, 4, width, height);
        return *std::max_element(texels.begin(), texels.end());
    };
    renderSettings.bloom = true;
    renderClearedFrame();
    EXPECT_GT(maximum(), 0.5f);

    renderSettings.bloom = false;
    const GLfloat junk[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glClearTexImage(bloomTexture, 0, GL_RGBA, GL_FLOAT, junk);
    renderClearedFrame();
    EXPECT_EQ(maximum(), 0.0f);
}

// Player 0's overlay shows only in the top half; after the cameras of the two slots are
// exchanged it still shows in slot 0's viewport (it follows the slot, not the camera).
TEST_F(FrameCompositionGl, OverlayDrawsOnlyInItsSlotsViewport) {
    addPlayerCameras(2);
    scene::Camera* first = players[0].camera;
    const glm::mat4 inFront = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -0.51f));
    auto* overlay = new scene::UIObject(inFront, uiProgram, &players[0].camera, pipeline->contentPath("red.png"),
                                        0.4f, 0.4f, 0.0f, 0.0f);
    first->addChild(overlay);

    renderClearedFrame();
    EXPECT_FALSE(near(centreOf(pipeline->readWindow(), 0), 255, 0, 0)) << "new overlays start hidden";

    overlay->setHidden(false);
    renderClearedFrame();
    RgbaImage window = pipeline->readWindow();
    EXPECT_TRUE(near(centreOf(window, 0), 255, 0, 0));
    EXPECT_FALSE(near(centreOf(window, 1), 255, 0, 0));

    std::swap(players[0].camera, players[1].camera);
    renderClearedFrame();
    window = pipeline->readWindow();
    EXPECT_TRUE(near(centreOf(window, 0), 255, 0, 0));
    EXPECT_FALSE(near(centreOf(window, 1), 255, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameCompositionGl, CrosshairWidensItsImageAndMissingImagesDrawNothing) {
    addPlayerCameras(1);
    const glm::mat4 inFront = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -0.51f));
    auto* crosshair = new scene::Crosshair(inFront, uiProgram, &players[0].camera);
    crosshair->setHidden(false);
    players[0].camera->addChild(crosshair);
    auto* broken = new scene::UIObject(inFront, uiProgram, &players[0].camera, pipeline->contentPath("none.png"),
                                       2.0f, 2.0f, 0.0f, 0.0f);
    broken->setHidden(false);
    players[0].camera->addChild(broken);
    EXPECT_EQ(broken->textureName(), static_cast<GLuint>(-1));
    // Overlays showing the same image (each player's crosshair) share its texture.
    auto* secondCrosshair = new scene::Crosshair(inFront, uiProgram, &players[0].camera);
    players[0].camera->addChild(secondCrosshair);
    EXPECT_EQ(secondCrosshair->textureName(), crosshair->textureName());
    EXPECT_NE(crosshair->textureName(), static_cast<GLuint>(-1));

    renderClearedFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const RgbaImage window = pipeline->readWindow();
    EXPECT_TRUE(near(window.at(windowWidth / 2, windowHeight / 2), 255, 255, 255, 2));
    // The broken overlay would cover the corner; there the sky-less scene stays black.
    EXPECT_TRUE(near(window.at(3, 3), 0, 0, 0, 2));
}

// A font of one opaque white 4 x 4 picture: only panels can be drawn with it.
std::shared_ptr<const OverlayFont> whiteFont() {
    const std::array<std::uint8_t, 64> white = [] {
        std::array<std::uint8_t, 64> bytes{};
        bytes.fill(255);
        return bytes;
    }();
    gl::Texture texture = gl::genTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    GlyphMetrics metrics;
    metrics.pictureWidth = metrics.pictureHeight = 4;
    metrics.lineHeight = metrics.ascent = 4;
    metrics.solid = {0, 0, 4, 4};
    return std::make_shared<const OverlayFont>(OverlayFont{std::move(texture), metrics});
}

// The region's text draws in its colour in its own player's viewport only, and the overlay
// images drawn after it keep their own colours.
TEST_F(FrameCompositionGl, TextShowsInItsColourInItsRegionAndImagesAfterItKeepTheirs) {
    addPlayerCameras(2);
    scene::Camera* camera = players[0].camera;
    auto* text = new scene::TextOverlay(uiProgram, &players[0].camera, whiteFont());
    camera->addChild(text);
    // A red square in the middle, drawn after the text.
    auto* image = new scene::UIObject(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -0.51f)), uiProgram,
                                      &players[0].camera, pipeline->contentPath("red.png"), 0.1f, 0.1f, 0.0f, 0.0f);
    image->setHidden(false);
    camera->addChild(image);
    // A green panel over the left fifth of the region.
    OverlayText words;
    words.panels.push_back({RegionEdge::Left, {0.2f, 0.0f}, {0.2f, 0.5f}, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)});

    const auto leftAndCentre = [&](int player) {
        const RgbaImage window = pipeline->readWindow();
        const ScreenRect region = playerRegion(player, playerCount, windowWidth, windowHeight);
        const int y = region.y + region.height / 2;
        return std::array<Rgba, 2>{window.at(region.x + region.width / 20, y), window.at(region.x + region.width / 2, y)};
    };
    renderClearedFrame();
    EXPECT_FALSE(near(leftAndCentre(0)[0], 0, 255, 0)) << "no text before it is shown";

    text->show(words);
    renderClearedFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::array<Rgba, 2> own = leftAndCentre(0);
    EXPECT_TRUE(near(own[0], 0, 255, 0));
    EXPECT_TRUE(near(own[1], 255, 0, 0)) << "the image after the text is drawn untinted";
    EXPECT_FALSE(near(leftAndCentre(1)[0], 0, 255, 0)) << "the other player's region has no text";

    text->show({});
    renderClearedFrame();
    EXPECT_FALSE(near(leftAndCentre(0)[0], 0, 255, 0)) << "empty text clears the region";
}

// Counts the shadow passes that reach it.
class DepthProbe : public scene::SceneObject {
public:
    DepthProbe() : SceneObject(glm::mat4(1.0f)) {}
    void drawDepth(ShaderProgram*) override { ++depthPasses; }
    int depthPasses = 0;
};

TEST_F(FrameCompositionGl, OverlaysKeepThemselvesAndTheirChildrenOutOfTheShadowPass) {
    auto* overlay = new scene::UIObject(glm::mat4(1.0f), uiProgram, &players[0].camera,
                                        pipeline->contentPath("red.png"), 1.0f, 1.0f, 0.0f, 0.0f);
    root->addChild(overlay);
    auto* below = new DepthProbe;
    overlay->addChild(below);
    auto* beside = new DepthProbe;
    root->addChild(beside);
    root->drawDepth(pipeline->flatProgram.get());
    EXPECT_EQ(below->depthPasses, 0);
    EXPECT_EQ(beside->depthPasses, 1);
}

}  // namespace
