/*
 * Carries a manager's lights to a shader program and draws the depth map of the first directional
 * light. uploadLights sends the list in two forms, as texels in three 1-D textures and as terms
 * worked out by lightTerms, and the kept terms then serve conesReaching and useCones.
 * renderShadowMaps stores the light space matrix in the record, where uploadLights picks it up, so
 * the shadow pass has to come first for both to describe the same view. Uniforms go to the current
 * program, so a program must be in use before its uploads.
 */
#include "render/light_manager.h"

#include "core/fatal.h"
#include "core/game_state.h"
#include "render/light_list.h"
#include "render/light_terms.h"
#include "render/pass_timer.h"
#include "render/shader_program.h"
#include "render/shadow_map_cache.h"
#include "render/shadow_view.h"
#include "scene/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <unordered_set>
#include <vector>

namespace velkor {

namespace {

constexpr GLsizei shadowMapSize = 8192;
constexpr GLint positionUnit = 4;
constexpr GLint colorUnit = 5;
constexpr GLint directionUnit = 6;
constexpr GLint shadowMapUnit = 7;

// Managers alive right now: a light that outlives its programs (the scene goes after the
// programs at shutdown) must not reach into a manager that is gone.
std::unordered_set<const LightManager*>& liveManagers() {
    static std::unordered_set<const LightManager*> managers;
    return managers;
}

// Room for this many lights is made with the texture (the arena has at most ten); more lights
// make room for twice their number.
constexpr GLsizei initialLightCapacity = 16;
constexpr GLint lightTextureUnits[3] = {positionUnit, colorUnit, directionUnit};

void specifyLightStorage(GLsizei capacity) {
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA32F, capacity, 0, GL_RGBA, GL_FLOAT, nullptr);
}

gl::Texture makeLightTexture() {
    gl::Texture texture = gl::genTexture();
    glBindTexture(GL_TEXTURE_1D, texture.get());
    gl::filterAndClamp(texture.get(), GL_NEAREST);
    specifyLightStorage(initialLightCapacity);
    return texture;
}

// Gives a shadow map its depth storage and attaches it to its framebuffer, once per map.
void prepareShadowTarget(const LightRecord& light) {
    glBindFramebuffer(GL_FRAMEBUFFER, light.shadowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, light.shadowMap);
    // Immutability doubles as the mark of a prepared map: glTexStorage2D sets it and may not run
    // twice on one texture. Later calls therefore stop here, with framebuffer and map already
    // bound.
    GLint immutable = GL_FALSE;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable == GL_TRUE) {
        return;
    }
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, shadowMapSize, shadowMapSize);
    gl::filterAndClamp(light.shadowMap, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, light.shadowMap, 0);
    // The framebuffer has no colour attachment, so colour output is turned off; the setting
    // belongs to the framebuffer and lasts.
    glDrawBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Framebuffer.", true);
    }
}

}  // namespace

const glm::mat4& biasMatrix() {
    // glm takes columns first, so the last line here is the translation: -1 becomes 0.5 * -1 + 0.5
    // = 0 and 1 stays 1, for depth as well as x and y.
    static const glm::mat4 matrix(0.5f, 0.0f, 0.0f, 0.0f,
                                  0.0f, 0.5f, 0.0f, 0.0f,
                                  0.0f, 0.0f, 0.5f, 0.0f,
                                  0.5f, 0.5f, 0.5f, 1.0f);
    return matrix;
}

const glm::mat4& shadowProjection() {
    // Bottom (200) is greater than top (-300), which flips y: 200 lands on clip -1 and -300 on 1.
    // The mirroring also reverses the winding of triangles, so it bears on the face that
    // renderShadowMaps culls.
    static const glm::mat4 matrix = glm::ortho(-300.0f, 300.0f, 200.0f, -300.0f, 0.1f, 500.0f);
    return matrix;
}

LightManager::LightManager()
    : lightPositionTexture(makeLightTexture()),
      lightColorTexture(makeLightTexture()),
      lightDirectionTexture(makeLightTexture()) {
    // makeLightTexture has already given the textures this much storage; the recorded capacity has
    // to match it, or uploadLightTexture would write past the storage or enlarge it needlessly.
    for (LightTextureContents& contents : lightTextureContents_) {
        contents.capacity = initialLightCapacity;
    }
    liveManagers().insert(this);
}

LightManager::~LightManager() { liveManagers().erase(this); }

bool LightManager::isAlive(const LightManager* manager) { return liveManagers().contains(manager); }

void LightManager::uploadLights(const ShaderProgram& program) {
    const LightTexels texels = lightTexels(lights);
    glUniform1i(program.uniform("numLights"), static_cast<GLint>(lights.size()));
    uploadLightTexture(program, "lightPositions", 0, texels.positions);
    uploadLightTexture(program, "lightColors", 1, texels.colors);
    uploadLightTexture(program, "lightDirections", 2, texels.directions);
    uploadLightTerms(program);

    const LightRecord* sun = firstDirectionalLight(lights);
    if (sun == nullptr || !renderSettings.shadows) {
        return;
    }
    const glm::mat4 depthVP = biasMatrix() * sun->lightSpaceMatrix;
    glUniformMatrix4fv(program.uniform("depthVP"), 1, GL_FALSE, glm::value_ptr(depthVP));
    glActiveTexture(GL_TEXTURE0 + shadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, sun->shadowMap);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.uniform("shadowMap"), shadowMapUnit);
}

// Binds light texture `index` to its unit for the program, and writes the texels into it
// only when they changed: lights move in the frame update only, so of a frame's many uses of a
// program only the first finds new texels. The storage grows, never shrinks; the shaders read
// the first "numLights" texels.
void LightManager::uploadLightTexture(const ShaderProgram& program, const char* sampler, int index,
                                      const std::vector<glm::vec4>& texels) {
    const GLuint textures[3] = {lightPositionTexture.get(), lightColorTexture.get(), lightDirectionTexture.get()};
    const GLint unit = lightTextureUnits[index];
    glUniform1i(program.uniform(sampler), unit);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_1D, textures[index]);
    LightTextureContents& contents = lightTextureContents_[static_cast<std::size_t>(index)];
    // The unit and texture are bound before this test because a draw needs them even when the
    // texels are unchanged.
    if (contents.texels == texels) {
        return;
    }
    const auto count = static_cast<GLsizei>(texels.size());
    // A seventeenth light outgrows 16 and makes room for 34. Respecifying the storage drops its
    // contents, which does no harm because the full list is written next.
    if (count > contents.capacity) {
        contents.capacity = 2 * count;
        specifyLightStorage(contents.capacity);
    }
    if (count > 0) {
        glTexSubImage1D(GL_TEXTURE_1D, 0, 0, count, GL_RGBA, GL_FLOAT, texels.data());
    }
    contents.texels = texels;
}

// The lights as the lit shader reads them (see light_terms.h).
void LightManager::uploadLightTerms(const ShaderProgram& program) {
    terms_ = lightTerms(lights);
    // Marks the program as holding every cone, so a following useCones with the full mask sends
    // nothing.
    conesProgram_ = program.id();
    conesInUse_ = allCones(terms_);
    glUniform3fv(program.uniform("ambientLight"), 1, glm::value_ptr(terms_.ambient));
    glUniform1i(program.uniform("directionalCount"), terms_.directionalCount);
    glUniform4fv(program.uniform("directionalToLight"), maxDirectionalTerms,
                 glm::value_ptr(terms_.directionalToLight[0]));
    glUniform3fv(program.uniform("directionalColors"), maxDirectionalTerms,
                 glm::value_ptr(terms_.directionalColors[0]));
    uploadCones(program.id(), terms_);
}

void LightManager::uploadCones(GLuint program, const LightTerms& terms) const {
    glUniform1i(uniformLocation(program, "coneCount"), terms.coneCount);
    if (terms.coneCount == 0) {
        return;
    }
    glUniform4fv(uniformLocation(program, "conePositions"), terms.coneCount, glm::value_ptr(terms.conePositions[0]));
    glUniform4fv(uniformLocation(program, "coneColors"), terms.coneCount, glm::value_ptr(terms.coneColors[0]));
    glUniform4fv(uniformLocation(program, "coneAxes"), terms.coneCount, glm::value_ptr(terms.coneAxes[0]));
}

ConeMask LightManager::conesReaching(glm::vec3 centre, float radius) const {
    return velkor::conesReaching(terms_, centre, radius);
}

void LightManager::useCones(GLuint program, ConeMask cones) {
    // Only the last program and mask are remembered, so alternating between two programs uploads
    // each time. The selection is cut from the full terms_, not from the previous selection, so a
    // cone left out for one draw can return for the next.
    if (program == conesProgram_ && cones == conesInUse_) {
        return;
    }
    conesProgram_ = program;
    conesInUse_ = cones;
    uploadCones(program, withCones(terms_, cones));
}

std::optional<SunShadowReach> LightManager::sunShadowReach(const void* ground) const {
    // The cache exists once a sun with a usable aim has been drawn; before that there is no matrix
    // or caster to report.
    if (!sunCache_) {
        return std::nullopt;
    }
    return SunShadowReach{sunCache_->lightSpace(), shadowMapSize, sunCache_->casterFootprints(ground)};
}

void LightManager::renderShadowMaps(scene::SceneObject* root, ShaderProgram* program, CasterMotion motion,
                                    const std::vector<ShadowViewer>& viewers) {
    const ScopedPass pass(RenderPass::ShadowMaps);
    if (!shadowProgram) {
        shadowProgram = std::make_unique<ShaderProgram>("shaders/shadowMappingFrag.frag",
                                                        "shaders/shadowMappingVert.vert");
    }
    shadowProgram->use();
    glCullFace(GL_FRONT);
    // Only the first directional light's map is ever sampled, so only that one is drawn.
    LightRecord* sun = firstDirectionalLight(lights);
    if (sun != nullptr) {
        renderShadowMap(*sun, root, program, motion, viewers);
    }
    // Leaves the default framebuffer bound, back faces culled and the screen cleared, with or
    // without a sun. Whatever was drawn there earlier is lost, so this pass belongs before the
    // frame's visible drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glCullFace(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void LightManager::renderShadowMap(LightRecord& light, scene::SceneObject* root, ShaderProgram* program,
                                   CasterMotion motion, const std::vector<ShadowViewer>& viewers) {
    // A unit apart from those the light uploads use, so binding the shadow map here does not
    // displace their textures.
    glActiveTexture(GL_TEXTURE30);
    prepareShadowTarget(light);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const std::optional<glm::mat4> view = shadowView(light.position, light.direction);
    // A light without a usable aim (it stands where it looks) keeps its last matrix and map.
    if (!view) {
        return;
    }
    light.lightSpaceMatrix = shadowProjection() * *view;
    glUniformMatrix4fv(shadowProgram->uniform("depthVP"), 1, GL_FALSE,
                       glm::value_ptr(light.lightSpaceMatrix));
    // A cache serves one map only. Switching a sun off and on keeps its texture and so the cache,
    // unless another sun was drawn in between.
    if (!sunCache_ || sunCache_->map() != light.shadowMap) {
        sunCache_ = std::make_unique<ShadowMapCache>(light.shadowMap, shadowMapSize);
    }
    sunCache_->render(light.lightSpaceMatrix, root, program, motion, viewers);
}

}  // namespace velkor
