#pragma once
// Feeds a program the lights registered with it, as three 1-D float textures, and renders
// the shadow maps of its directional lights.

#include "render/cone_selection.h"
#include "render/gl_handle.h"
#include "render/light_terms.h"
#include "render/shadow_cache_plan.h"
#include "render/shadow_casters.h"
#include "render/sun_shadow_reach.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velkor {

class ShaderProgram;
class ShadowMapCache;
namespace scene {
class SceneObject;
}

struct LightRecord {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
    float attenuation = 0.0f;  // exactly 0 marks a directional light
    float coneAngle = 0.0f;    // degrees
    glm::vec3 direction{0.0f};
    GLuint shadowFramebuffer = 0;
    GLuint shadowMap = 0;
    glm::mat4 lightSpaceMatrix{1.0f};
    std::int32_t index = -1;
};

class LightManager {
public:
    LightManager();
    virtual ~LightManager();

    void uploadLights(const ShaderProgram& program);
    // The cone lights of the last upload that can light a point within `radius` of `centre`.
    ConeMask conesReaching(glm::vec3 centre, float radius) const;
    // Every cone light of the last upload.
    ConeMask everyCone() const { return allCones(terms_); }
    // Hands the program (current, its lights uploaded) only the cones of `cones` for the
    // draws that follow, until the next call or upload.
    void useCones(GLuint program, ConeMask cones);
    // With CasterMotion::AllStill every caster there is now goes into the static depth, so that
    // the frames after it draw only what moves. Parts that move and look small in every one of
    // `viewers` may cast from coarser levels of their meshes.
    void renderShadowMaps(scene::SceneObject* root, ShaderProgram* program, CasterMotion motion = CasterMotion::AsSeen,
                          const std::vector<ShadowViewer>& viewers = {});

    // Where the sun's shadow can fall as its last pass drew its map, apart from the shadow of
    // `ground` (a caster of the map); none before a pass has drawn it.
    std::optional<SunShadowReach> sunShadowReach(const void* ground) const;

    std::vector<LightRecord*> lights;
    gl::Texture lightPositionTexture;
    gl::Texture lightColorTexture;
    gl::Texture lightDirectionTexture;
    std::unique_ptr<ShaderProgram> shadowProgram;

    // True while the manager exists (lights ask before they unregister).
    static bool isAlive(const LightManager* manager);

private:
    // What one light texture holds: room for `capacity` lights, the first of them `texels`.
    struct LightTextureContents {
        GLsizei capacity = 0;
        std::vector<glm::vec4> texels;
    };

    void renderShadowMap(LightRecord& light, scene::SceneObject* root, ShaderProgram* program, CasterMotion motion,
                         const std::vector<ShadowViewer>& viewers);
    void uploadLightTexture(const ShaderProgram& program, const char* sampler, int index, const std::vector<glm::vec4>& texels);
    void uploadLightTerms(const ShaderProgram& program);
    void uploadCones(GLuint program, const LightTerms& terms) const;

    // Position, colour and direction textures, in that order.
    std::array<LightTextureContents, 3> lightTextureContents_;
    // The terms of the last upload, and which of their cones the program that last got cones
    // holds now.
    LightTerms terms_;
    GLuint conesProgram_ = 0;
    ConeMask conesInUse_ = 0;

    // Keeps the depth of what stands still for the map that is drawn (the first directional
    // light's); made again when another map takes that place.
    std::unique_ptr<ShadowMapCache> sunCache_;
};

// Maps clip coordinates in [-1, 1] to texture coordinates in [0, 1].
const glm::mat4& biasMatrix();
// The sun's orthographic shadow projection (y flipped).
const glm::mat4& shadowProjection();

}  // namespace velkor
