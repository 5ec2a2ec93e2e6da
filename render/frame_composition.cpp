#include "render/frame_composition.h"

#include "core/game_state.h"
#include "render/gl_capability.h"
#include "render/light_manager.h"
#include "render/pass_timer.h"
#include "render/post_processing.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "render/split_screen.h"
#include "scene/camera.h"
#include "scene/scene_object.h"

#include <GL/glew.h>

#include <iterator>
#include <vector>

namespace velkor {

namespace {

// Texture units and sampler locations of the composition program.
constexpr GLint compositionSamplerLocations[] = {1, 2, 3, 4, 5, 7};
constexpr GLint viewportSizeLocation = 6;
constexpr GLint depthToDistanceLocation = 8;
constexpr GLint ssaoSwitchLocation = 9;
constexpr GLint ssaoShrinkLocation = 10;

void drawShadowMaps(CasterMotion motion, const std::vector<ShadowViewer>& viewers = {}) {
    if (shadowPrograms == nullptr) {
        return;
    }
    for (ShaderProgram* program : *shadowPrograms) {
        if (program->lightManager) {
            program->lightManager->renderShadowMaps(sceneRoot, program, motion, viewers);
        }
    }
}

// The players' views as the scene pass will draw them (each at the scene targets' size).
std::vector<ShadowViewer> playerViewers() {
    std::vector<ShadowViewer> viewers;
    for (int player = 0; player < playerCount && player < maxPlayers; ++player) {
        if (const scene::Camera* camera = players[player].camera) {
            viewers.push_back({camera->worldPosition(), scene::pixelsPerUnit(*camera, sceneHeight)});
        }
    }
    return viewers;
}

void bindSceneTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    // Clearing each attachment explicitly keeps "nothing drawn" at zero whatever clear
    // colour other code may have set.
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (GLint attachment = 0; attachment < 3; ++attachment) {
        glClearBufferfv(GL_COLOR, attachment, zero);
    }
    // A pass that left depth writes off would otherwise keep the last viewport's depth.
    glDepthMask(GL_TRUE);
    glClearBufferfi(GL_DEPTH_STENCIL, 0, 1.0f, 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
}

void drawScene(scene::Camera* camera) {
    sceneRoot->activeCamera = camera;
    mainProgram->use();
    // The models are closed and wound counter-clockwise seen from outside, so a face turned away
    // from the eye always lies behind another: left out, it costs the rasteriser nothing.
    const gl::ScopedCapability frontFacesOnly(GL_CULL_FACE, true);
    sceneRoot->draw(mainProgram, camera);
}

void runPostProcessing(scene::Camera* camera) {
    {
        const ScopedPass pass(RenderPass::Bloom);
        if (renderSettings.bloom) {
            runBloomPasses();
        } else {
            clearBloomTexture();
        }
    }
    // Switched off, the composition leaves the occlusion out.
    const ScopedPass pass(RenderPass::Ssao);
    if (renderSettings.ssao) {
        runSsaoPasses(camera);
    }
}

void bindCompositionInputs(const scene::Camera& camera) {
    const GLuint textures[] = {sceneColorTexture, sceneNormalTexture, sceneAuxTexture,
                               ssaoHalfTexture,   bloomTexture,       sceneDepthTexture};
    static_assert(std::size(textures) == std::size(compositionSamplerLocations));
    for (GLint unit = 0; unit < static_cast<GLint>(std::size(textures)); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        glUniform1i(compositionSamplerLocations[unit], unit);
    }
    glActiveTexture(GL_TEXTURE0);
    glUniform2i(viewportSizeLocation, sceneWidth, sceneHeight);
    const glm::mat4& projection = camera.getProjection();
    glUniform2f(depthToDistanceLocation, projection[3][2], projection[2][2]);
    glUniform1i(ssaoSwitchLocation, renderSettings.ssao ? 1 : 0);
    glUniform1i(ssaoShrinkLocation, ssaoShrink());
}

void drawForwardPass(ShaderProgram* program, scene::Camera* camera, RenderPass marker) {
    if (program == nullptr) {
        return;
    }
    const ScopedPass pass(marker);
    program->use();
    sceneRoot->draw(program, camera);
}

void drawViewport(int player) {
    scene::Camera* camera = players[player].camera;
    if (camera == nullptr) {
        return;
    }
    const bool offScreen = drawsThroughSceneFramebuffer(renderSettings);
    {
        const ScopedPass pass(RenderPass::Scene);
        if (offScreen) {
            bindSceneTarget();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            setPlayerViewport(player);
        }
        drawScene(camera);
    }
    runPostProcessing(camera);
    if (offScreen) {
        blitSceneDepth(player);
        composeViewport(player);
    }
    drawForwardPass(skyboxProgram, camera, RenderPass::Sky);
    drawForwardPass(particleRenderProgram, camera, RenderPass::Particles);
    drawForwardPass(uiProgram, camera, RenderPass::Overlay);
}

bool drawnBelowRegionSize() { return sceneWidth != viewportWidth || sceneHeight != viewportHeight; }

// Scales the composed picture up to the player's region (bilinear).
void scaleComposedToRegion(int player) {
    const ScreenRect region = playerRegion(player, playerCount, windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, composedFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, region.x, region.y, region.x + region.width,
                      region.y + region.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void composeViewport(int player) {
    const ScopedPass pass(RenderPass::Composition);
    // Below the region's size the composition is drawn at the scene's size and scaled up.
    const bool scaled = drawnBelowRegionSize();
    useCompositionProgram();
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, composedFramebuffer);
        glViewport(0, 0, sceneWidth, sceneHeight);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        setPlayerViewport(player);
    }
    // The quad lies on the far plane and is drawn only in front of the scene's depth, copied
    // before it: where the scene drew nothing the sky comes next, so nothing is composed there.
    // The composed picture has no depth of its own, so when scaled up the quad covers it all.
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glBindVertexArray(screenQuadVao);
    bindCompositionInputs(*players[player].camera);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    if (scaled) {
        scaleComposedToRegion(player);
    }
    setPlayerViewport(player);
}

void setPlayerViewport(int player) {
    const ScreenRect region = playerRegion(player, playerCount, windowWidth, windowHeight);
    glViewport(region.x, region.y, region.width, region.height);
}

void blitSceneDepth(int player) {
    const ScopedPass pass(RenderPass::DepthCopy);
    const BlitRect target = depthBlitDestination(player, playerCount, windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, target.x0, target.y0, target.x1, target.y1,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void bakeShadowMaps() {
    // Also while shadows are still switched off: the set-up switches them on at its end.
    if (sceneRoot == nullptr) {
        return;
    }
    // The shadow pass sets the map's viewport; the set-up's callers keep theirs.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    drawShadowMaps(CasterMotion::AllStill);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void renderFrame() {
    if (sceneRoot == nullptr || mainProgram == nullptr) {
        return;
    }
    if (renderSettings.shadows) {
        drawShadowMaps(CasterMotion::AsSeen, playerViewers());
    }
    for (int player = 0; player < playerCount && player < maxPlayers; ++player) {
        drawViewport(player);
    }
}

}  // namespace velkor
