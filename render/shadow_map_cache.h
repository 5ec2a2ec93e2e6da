#pragma once
// Draws a directional light's depth map the cheap way: the casters that stand still live in a
// static map drawn once (see render/shadow_cache_plan.h); each frame only the texels that moving
// casters touched the frame before are copied back from it, and only the moving casters are
// drawn. The map comes out the same as a cleared map with every caster drawn.

#include "render/gl_handle.h"
#include "render/shadow_cache_plan.h"
#include "render/shadow_casters.h"

#include <vector>

namespace velkor {

class ShaderProgram;
namespace scene {
class SceneObject;
}

class ShadowMapCache : public ShadowCasterFilter {
public:
    // For the square depth map `map` of `mapSize` texels (GL_DEPTH_COMPONENT16).
    ShadowMapCache(GLuint map, int mapSize);

    GLuint map() const { return map_; }

    // Draws the depth of `root` as seen by `lightSpace` into the map. The caller has bound the
    // map's framebuffer, set the viewport to the map and made the depth program current with
    // its matrix.
    void render(const glm::mat4& lightSpace, scene::SceneObject* root, ShaderProgram* program);

    bool admits(const void* caster, const glm::mat4& worldMatrix, float radius) override;

private:
    enum class Admit { Survey, Everyone, Baked, Moving };

    void drawCasters(Admit admit, scene::SceneObject* root, ShaderProgram* program);
    void bakeStaticMap(scene::SceneObject* root, ShaderProgram* program);
    void copyFromStatic(const TexelRect& rect) const;
    void restoreStaticDepth() const;
    void rememberMovingFootprints();

    GLuint map_;
    int mapSize_;
    ShadowCachePlan plan_;
    Admit admit_ = Admit::Everyone;
    gl::Texture staticMap_;
    gl::Framebuffer staticFramebuffer_;
    // Where the working map differs from the static one: the moving casters of the last frame,
    // or everywhere after a frame that drew everything.
    std::vector<TexelRect> movingFootprints_;
    bool differsEverywhere_ = true;
};

}  // namespace velkor
