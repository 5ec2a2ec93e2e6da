#include "render/post_processing.h"

#include "core/game_state.h"
#include "render/gl_buffers.h"
#include "render/gl_handle.h"
#include "render/post_processing_math.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "scene/camera.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <span>

namespace velkor {

ShaderProgram* ssaoProgram = nullptr;
GLuint ssaoKernelBuffer = 0;
GLuint ssaoBlurTexture = 0;
GLuint ssaoHalfTexture = 0;

namespace {

constexpr GLuint ssaoKernelBinding = 4;
constexpr int ssaoSampleCount = 32;
constexpr float ssaoRadius = 0.02f;
// An occlusion texel no pass has written: not occluded, and (second channel) seen as sky.
constexpr GLfloat unoccluded[2] = {1.0f, -1.0f};
// The passes that work on one viewport's part of an image: groups of 8 x 8 invocations, each
// walking 4 x 4 texels of the region in strides. A software rasteriser pays for every group it
// starts, so fewer, longer groups cost less than one invocation per texel.
constexpr int regionTile = 8 * 4;

struct PostProcessingResources {
    std::unique_ptr<ShaderProgram> ssao;
    std::unique_ptr<ShaderProgram> bloomUpsample;
    gl::Buffer kernel;
    gl::Texture ssaoHalfImage;
    gl::Texture ssaoBlurImage;
    gl::Texture bloomQuarterImage;
    gl::Texture bloomQuarterBlurImage;
    // The shrink the occlusion images were made for (see PictureDetail).
    int ssaoShrink = 0;
};

std::unique_ptr<PostProcessingResources> resources;

gl::Buffer createKernelBuffer() {
    const std::array<glm::vec4, 32> kernel = makeSsaoKernel();
    gl::Buffer buffer = gl::staticBuffer(GL_UNIFORM_BUFFER, kernel);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, ssaoKernelBinding, buffer.get());
    return buffer;
}

// Size of the part of the half-size post-processing images that belongs to the current viewport's scene.
glm::ivec2 halfRegion() { return {(sceneWidth + 1) / 2, (sceneHeight + 1) / 2}; }
// The part of the occlusion images that belongs to it: one texel for every shrink x shrink pixels.
glm::ivec2 occlusionRegion(int shrink) { return {(sceneWidth + shrink - 1) / shrink, (sceneHeight + shrink - 1) / shrink}; }
glm::ivec2 quarterRegion() { return {(sceneWidth + 3) / 4, (sceneHeight + 3) / 4}; }

struct BlurStep {
    int passNr;
    GLuint source;
    GLuint target;
};

// `rounds` times a horizontal and a vertical pass, which leave the result in `image`.
void runBlur(ShaderProgram* program, GLuint image, GLuint scratch, GLenum format, glm::ivec2 region, int rounds) {
    const BlurStep steps[] = {{1, image, scratch}, {2, scratch, image}, {1, image, scratch}, {2, scratch, image}};
    const GroupCounts groups = groupsCovering(region, regionTile);
    program->use();
    glUniform2i(program->uniform("regionSize"), region.x, region.y);
    for (const BlurStep& step : std::span(steps).first(static_cast<std::size_t>(2 * rounds))) {
        glUniform1i(program->uniform("passNr"), step.passNr);
        glBindImageTexture(0, step.source, 0, GL_FALSE, 0, GL_READ_ONLY, format);
        glBindImageTexture(1, step.target, 0, GL_FALSE, 0, GL_WRITE_ONLY, format);
        runComputePass(program, groups.x, groups.y, 1);
    }
}

// The occlusion images at the window's size, shrunk as the picture's detail asks: the one it
// is computed and blurred in, and the blur's scratch image.
void createSsaoImages() {
    const int shrink = std::max(renderSettings.detail.ssaoShrink, 1);
    const int width = (windowWidth + shrink - 1) / shrink;
    const int height = (windowHeight + shrink - 1) / shrink;
    resources->ssaoShrink = shrink;
    resources->ssaoHalfImage = createPostProcessingImage(GL_RG32F, width, height, GL_NEAREST);
    resources->ssaoBlurImage = createPostProcessingImage(GL_RG32F, width, height, GL_NEAREST);
    glClearTexImage(resources->ssaoHalfImage.get(), 0, GL_RG, GL_FLOAT, unoccluded);
    glClearTexImage(resources->ssaoBlurImage.get(), 0, GL_RG, GL_FLOAT, unoccluded);
    ssaoHalfTexture = resources->ssaoHalfImage.get();
    ssaoBlurTexture = resources->ssaoBlurImage.get();
}

// The quarter-size glow and the blur's scratch image.
void createGlowImages() {
    const int quarterWidth = (windowWidth + 3) / 4;
    const int quarterHeight = (windowHeight + 3) / 4;
    resources->bloomQuarterImage = createPostProcessingImage(GL_RGBA32F, quarterWidth, quarterHeight, GL_NEAREST);
    resources->bloomQuarterBlurImage = createPostProcessingImage(GL_RGBA32F, quarterWidth, quarterHeight, GL_NEAREST);
}

// Uses `program` with the parts of the half- and quarter-size glow that belong to the viewport.
void useGlowProgram(ShaderProgram& program) {
    program.use();
    const glm::ivec2 half = halfRegion();
    const glm::ivec2 quarter = quarterRegion();
    glUniform2i(program.uniform("halfRegion"), half.x, half.y);
    glUniform2i(program.uniform("quarterRegion"), quarter.x, quarter.y);
}

// The bright pass, from the scene's colour straight to the quarter-size glow.
void brightPass(GLuint quarter) {
    useGlowProgram(*bloomProgram);
    GLint halfImageSize[2] = {0, 0};
    glGetTextureLevelParameteriv(bloomTexture, 0, GL_TEXTURE_WIDTH, &halfImageSize[0]);
    glGetTextureLevelParameteriv(bloomTexture, 0, GL_TEXTURE_HEIGHT, &halfImageSize[1]);
    glUniform2i(bloomProgram->uniform("halfImageSize"), halfImageSize[0], halfImageSize[1]);
    glUniform1i(bloomProgram->uniform("colorTex"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneColorTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindImageTexture(1, quarter, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA32F);
    const GroupCounts groups = groupsCovering(quarterRegion(), regionTile);
    runComputePass(bloomProgram, groups.x, groups.y, 1);
}

// The blurred quarter-size glow brought back to the half-size bloom image.
void upsampleGlow(GLuint quarter) {
    ShaderProgram& program = *resources->bloomUpsample;
    useGlowProgram(program);
    glBindImageTexture(0, quarter, 0, GL_FALSE, 0, GL_READ_ONLY, GL_RGBA32F);
    glBindImageTexture(1, bloomTexture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    const GroupCounts groups = groupsCovering(halfRegion(), regionTile);
    runComputePass(&program, groups.x, groups.y, 1);
}

}  // namespace

gl::Texture createPostProcessingImage(GLenum format, int width, int height, GLint filter) {
    GLuint id = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &id);
    // A window that starts smaller than a pixel still gets a valid image.
    glTextureStorage2D(id, 1, format, std::max(width, 1), std::max(height, 1));
    gl::filterAndClamp(id, filter);
    return gl::Texture(id);
}

void setupPostProcessing() {
    resources = std::make_unique<PostProcessingResources>();
    resources->ssao = std::make_unique<ShaderProgram>("shaders/ssao.comp");
    ssaoProgram = resources->ssao.get();
    resources->kernel = createKernelBuffer();
    ssaoKernelBuffer = resources->kernel.get();
    // The glow is blurred at a quarter of the window size.
    resources->bloomUpsample = std::make_unique<ShaderProgram>("shaders/bloomUpsample.comp");
    createSsaoImages();
    createGlowImages();
}

void resizePostProcessing() {
    if (resources) {
        createSsaoImages();
        createGlowImages();
    }
}

void releasePostProcessing() {
    resources.reset();
    ssaoProgram = nullptr;
    ssaoKernelBuffer = 0;
    ssaoHalfTexture = 0;
    ssaoBlurTexture = 0;
}

std::vector<GLuint> postProcessingImages() {
    if (!resources) {
        return {};
    }
    return {resources->ssaoHalfImage.get(), resources->ssaoBlurImage.get(), resources->bloomQuarterImage.get(),
            resources->bloomQuarterBlurImage.get()};
}

int ssaoShrink() { return resources ? resources->ssaoShrink : 1; }

void runSsaoPasses(scene::Camera* camera) {
    const PictureDetail& detail = renderSettings.detail;
    if (detail.ssaoShrink != resources->ssaoShrink) {
        createSsaoImages();
    }
    const glm::ivec2 region = occlusionRegion(resources->ssaoShrink);
    ssaoProgram->use();
    glUniform1i(ssaoProgram->uniform("normalTex"), 0);
    glUniform1i(ssaoProgram->uniform("depthTex"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneNormalTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneDepthTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindImageTexture(2, ssaoHalfTexture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RG32F);
    const GLfloat* projection = glm::value_ptr(camera->getProjection());
    glUniformMatrix4fv(ssaoProgram->uniform("projection"), 1, GL_FALSE, projection);
    glUniform1f(ssaoProgram->uniform("radius"), ssaoRadius);
    glUniform1i(ssaoProgram->uniform("nrSamples"), ssaoSampleCount);
    glUniform1i(ssaoProgram->uniform("shrink"), resources->ssaoShrink);
    glUniform1i(ssaoProgram->uniform("kernelShare"), std::clamp(detail.ssaoKernelShare, 1, 4) == 4 ? 4 : 1);
    // Switched off, the passes do not run at all and the composition leaves the occlusion out.
    glUniform1i(ssaoProgram->uniform("doSSAO"), 1);
    const GroupCounts groups = groupsCovering(region, regionTile);
    runComputePass(ssaoProgram, groups.x, groups.y, 1);
    // One round at half size spreads about as far on screen as two at full size, and already
    // cancels the rotation pattern.
    runBlur(blurProgram, ssaoHalfTexture, ssaoBlurTexture, GL_RG32F, region, std::clamp(detail.ssaoBlurRounds, 1, 2));
}

void runBloomPasses() {
    // The half-size image is cleared first: outside the viewport's part it holds no glow.
    clearBloomTexture();
    const GLuint quarter = resources->bloomQuarterImage.get();
    brightPass(quarter);
    runBlur(blurRgbProgram, quarter, resources->bloomQuarterBlurImage.get(), GL_RGBA32F, quarterRegion(), 2);
    upsampleGlow(quarter);
}

void clearBloomTexture() {
    glClearTexImage(bloomTexture, 0, GL_RGBA, GL_FLOAT, nullptr);
}

void runComputePass(ShaderProgram* program, int groupsX, int groupsY, int groupsZ) {
    if (program->hasComputeShader) {
        glDispatchCompute(static_cast<GLuint>(std::max(groupsX, 0)), static_cast<GLuint>(std::max(groupsY, 0)),
                          static_cast<GLuint>(std::max(groupsZ, 0)));
    } else {
        std::cout << "ERROR: No compute shader found for this program!" << std::endl;
    }
    // The composition samples the results through texture units, so texture fetches must
    // see the image writes as well.
    glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT);
}

}  // namespace velkor
