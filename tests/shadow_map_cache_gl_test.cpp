// The cached shadow map against the same map drawn from scratch, frame by frame, while casters
// rest, move, come to rest and leave.

#include "core/game_state.h"
#include "render/light.h"
#include "render/light_manager.h"
#include "render/shader_program.h"
#include "render/shadow_map_cache.h"
#include "render/shadow_view.h"
#include "scene/object.h"
#include "scene/scene_object.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using velkor::ShadowCachePlan;
using velkor::test::GlContext;
using velkor::test::LitScene;

namespace {

constexpr int mapSize = 1024;

// A depth map with its framebuffer, as the light manager makes them.
struct DepthTarget {
    DepthTarget() {
        GLuint texture = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        map = velkor::gl::Texture(texture);
        glTextureStorage2D(texture, 1, GL_DEPTH_COMPONENT16, mapSize, mapSize);
        GLuint fbo = 0;
        glCreateFramebuffers(1, &fbo);
        framebuffer = velkor::gl::Framebuffer(fbo);
        glNamedFramebufferTexture(fbo, GL_DEPTH_ATTACHMENT, texture, 0);
        glNamedFramebufferDrawBuffer(fbo, GL_NONE);
    }

    std::vector<std::uint16_t> read() const {
        std::vector<std::uint16_t> depth(static_cast<std::size_t>(mapSize) * mapSize);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTextureImage(map.get(), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                          static_cast<GLsizei>(depth.size() * sizeof(std::uint16_t)), depth.data());
        return depth;
    }

    velkor::gl::Texture map;
    velkor::gl::Framebuffer framebuffer;
};

class ShadowMapCacheTest : public ::testing::Test {
protected:
    ShadowMapCacheTest() {
        velkor::resetGameState();
        depthProgram = std::make_unique<velkor::ShaderProgram>("shaders/shadowMappingFrag.frag",
                                                               "shaders/shadowMappingVert.vert");
        const auto view = velkor::shadowView(scene.sun->worldPosition(), glm::vec3(0.0f));
        lightSpace = velkor::shadowProjection() * *view;
        box = scene.root->children[1].get();
        // A second crate that stands beside the first one.
        second = new velkor::scene::Object(scene.program.get(), scene.folder.path() + "/crate.obj",
                                           glm::translate(glm::mat4(1.0f), glm::vec3(-8.0f, 2.0f, 6.0f)));
        scene.root->addChild(second);
    }

    void beginPass(const DepthTarget& target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
        glViewport(0, 0, mapSize, mapSize);
        depthProgram->use();
        glUniformMatrix4fv(depthProgram->uniform("depthVP"), 1, GL_FALSE,
                           glm::value_ptr(lightSpace));
        glCullFace(GL_FRONT);
    }

    // Draws one frame through the cache and from scratch; the number of texels that differ.
    std::size_t differingTexels() {
        scene.root->update(0.0f);
        beginPass(cached);
        cache.render(lightSpace, scene.root.get(), scene.program.get());
        beginPass(reference);
        const float farthest = 1.0f;
        glClearTexImage(reference.map.get(), 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farthest);
        scene.root->drawDepth(scene.program.get());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glCullFace(GL_BACK);
        const std::vector<std::uint16_t> a = cached.read();
        const std::vector<std::uint16_t> b = reference.read();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            differing += a[i] != b[i] ? 1 : 0;
        }
        return differing;
    }

    static void place(velkor::scene::SceneObject* node, glm::vec3 position) {
        node->localMatrix = glm::translate(glm::mat4(1.0f), position);
    }

    GlContext context{64, 64};
    LitScene scene;
    std::unique_ptr<velkor::ShaderProgram> depthProgram;
    glm::mat4 lightSpace{1.0f};
    velkor::scene::SceneObject* box = nullptr;
    velkor::scene::SceneObject* second = nullptr;
    DepthTarget cached;
    DepthTarget reference;
    velkor::ShadowMapCache cache{cached.map.get(), mapSize};
};

TEST_F(ShadowMapCacheTest, MatchesAMapDrawnFromScratchThroughEveryChange) {
    int frame = 0;
    const auto step = [&](const char* phase) {
        EXPECT_EQ(differingTexels(), 0u) << phase << ", frame " << frame;
        ++frame;
    };
    // The box drives in a circle while ground and second crate rest: they are baked, and the
    // box is drawn over the restored static depth every frame.
    for (int i = 0; i < ShadowCachePlan::stillFramesToBake + 8; ++i) {
        const float angle = 0.15f * static_cast<float>(frame);
        place(box, glm::vec3(6.0f * std::cos(angle), LitScene::boxHeight, 6.0f * std::sin(angle)));
        step("box moving");
    }
    // A baked crate moves: its old shadow must go and its new one appear.
    place(second, glm::vec3(-4.0f, 2.0f, 9.0f));
    step("baked crate moved");
    step("baked crate moved, next frame");
    // The light turns for a frame and turns back: the frame in between draws everything, and
    // the frames after it build on the static casters again.
    const glm::mat4 still = lightSpace;
    lightSpace = glm::rotate(still, 0.05f, glm::vec3(0.0f, 1.0f, 0.0f));
    step("light turned");
    lightSpace = still;
    step("light back");
    step("light back, next frame");
    // A baked crate goes away altogether.
    std::unique_ptr<velkor::scene::SceneObject> removed = scene.root->removeChild(second);
    step("crate removed");
    step("crate removed, next frame");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The set-up bakes the world it has just built, box included; then the box drives off.
TEST_F(ShadowMapCacheTest, AWorldBakedAtOnceMatchesAMapDrawnFromScratchOnceItsCastersMove) {
    scene.root->update(0.0f);
    beginPass(cached);
    cache.render(lightSpace, scene.root.get(), scene.program.get(), velkor::CasterMotion::AllStill);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glCullFace(GL_BACK);
    for (int frame = 0; frame < 6; ++frame) {
        place(box, glm::vec3(1.5f * static_cast<float>(frame), LitScene::boxHeight, 0.0f));
        EXPECT_EQ(differingTexels(), 0u) << "frame " << frame;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Only the tiles under the moving box keep their static depth, not a copy of the whole map.
TEST_F(ShadowMapCacheTest, KeepsTheStaticDepthOfTheTilesUnderMovingCastersOnly) {
    constexpr int tilesInMap = (mapSize / velkor::ShadowMapCache::tileSize) * (mapSize / velkor::ShadowMapCache::tileSize);
    for (int frame = 0; frame < ShadowCachePlan::stillFramesToBake + 4; ++frame) {
        place(box, glm::vec3(0.1f * static_cast<float>(frame), LitScene::boxHeight, 0.0f));
        ASSERT_EQ(differingTexels(), 0u) << "frame " << frame;
    }
    EXPECT_GE(cache.savedTileCount(), 1);
    EXPECT_LT(cache.savedTileCount(), tilesInMap / 2);
}

// Notes the error and the views the cache allows it each time it draws its depth.
class DetailProbe : public velkor::scene::SceneObject {
public:
    using SceneObject::SceneObject;
    void drawDepth(velkor::ShaderProgram* program) override {
        if (velkor::drawsShadowCaster(this, worldMatrix, 1.0f)) {
            errors.push_back(velkor::shadowCasterError());
            viewCounts.push_back(velkor::shadowViewersFor(this).size());
        }
        drawChildrenDepth(program);
    }
    std::vector<float> errors;
    std::vector<std::size_t> viewCounts;
};

// A caster kept in the map and one drawn again every frame may cast from coarser levels within
// the same error, under a texel of the map; only one that moved since the last frame may also
// take its detail from the views: what the map keeps stays while the views come closer, and a
// caster at rest must look as it will when kept (the picture stands still when the game pauses).
TEST_F(ShadowMapCacheTest, CastersMayCastCoarserWithinATexelAndByTheViewsOnlyWhileMoving) {
    auto* resting = new DetailProbe(glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 1.0f, 5.0f)));
    auto* driving = new DetailProbe(glm::mat4(1.0f));
    scene.root->addChild(resting);
    scene.root->addChild(driving);
    const std::vector<velkor::ShadowViewer> viewers = {{glm::vec3(0.0f, 5.0f, 30.0f), 400.0f}};
    for (int frame = 0; frame < ShadowCachePlan::stillFramesToBake + 4; ++frame) {
        place(driving, glm::vec3(0.5f * static_cast<float>(frame), 1.0f, 0.0f));
        scene.root->update(0.0f);
        beginPass(cached);
        cache.render(lightSpace, scene.root.get(), scene.program.get(), velkor::CasterMotion::AsSeen, viewers);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ASSERT_FALSE(resting->errors.empty());
    ASSERT_FALSE(driving->errors.empty());
    const float error = driving->errors.back();
    EXPECT_GT(error, 0.0f);
    EXPECT_LT(error, velkor::texelWorldSize(lightSpace, mapSize));
    for (const std::vector<float>* seen : {&resting->errors, &driving->errors}) {
        for (const float each : *seen) {
            EXPECT_EQ(each, error);
        }
    }
    // The resting probe was drawn into the kept map (after a first frame that drew everything).
    EXPECT_EQ(resting->viewCounts.back(), 0u);
    EXPECT_EQ(driving->viewCounts.back(), 1u);
    // The driving probe stops: from the next frame on it casts as the resting one.
    scene.root->update(0.0f);
    beginPass(cached);
    cache.render(lightSpace, scene.root.get(), scene.program.get(), velkor::CasterMotion::AsSeen, viewers);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(driving->viewCounts.back(), 0u);
    // Outside a shadow pass every caster is whole.
    EXPECT_EQ(velkor::shadowCasterError(), 0.0f);
    EXPECT_TRUE(velkor::shadowViewersFor(driving).empty());
}

TEST_F(ShadowMapCacheTest, AnEmptyTreeLeavesACleanMap) {
    cache.render(lightSpace, nullptr, scene.program.get());
    for (const std::uint16_t depth : cached.read()) {
        ASSERT_EQ(depth, 0xffff);
    }
}

}  // namespace
