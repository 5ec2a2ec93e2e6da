#pragma once
// Draws a directional light's depth map the cheap way: the casters that stand still are drawn
// once (see render/shadow_cache_plan.h), and each frame only the moving casters are drawn again.
// Before a moving caster first covers a tile of the map, the tile's static depth is saved; each
// frame the texels that moving casters touched the frame before are copied back from the saved
// tiles. Only tiles where something has moved are kept, a small part of the map. The map comes
// out the same as a cleared map with every caster drawn.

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
    // With CasterMotion::AllStill every caster there is now makes the static depth at once.
    // The casters may take their detail from `viewers` as well (see ShadowCasterFilter).
    void render(const glm::mat4& lightSpace, scene::SceneObject* root, ShaderProgram* program,
                CasterMotion motion = CasterMotion::AsSeen, const std::vector<ShadowViewer>& viewers = {});

    bool admits(const void* caster, const glm::mat4& worldMatrix, float radius,
                const std::optional<CasterBox>& box) override;
    const std::vector<ShadowViewer>& viewersFor(const void* caster) const override;
    // Two thirds of a texel of the map: the map cannot tell, and the lit pass's shadow offsets
    // are larger.
    float largestCasterError() const override { return casterError_; }

    // The texels the last pass's casters, all but `except`, can touch (see casterFootprint),
    // and the light-space matrix it drew with.
    std::vector<TexelRect> casterFootprints(const void* except) const;
    const glm::mat4& lightSpace() const { return plan_.lightSpace(); }

    // Tiles whose static depth is kept now.
    int savedTileCount() const;
    // Texels a side of a saved tile.
    static constexpr int tileSize = 256;

private:
    enum class Admit { Survey, Everyone, Baked, Moving };

    struct Tile {
        gl::Texture depth;
        // Holds the static depth of its part of the map since the last bake.
        bool saved = false;
    };

    void drawCasters(Admit admit, scene::SceneObject* root, ShaderProgram* program);
    void drawStaticCasters(scene::SceneObject* root, ShaderProgram* program);
    void restoreStaticDepth();
    std::vector<TexelRect> footprintsOf(const std::vector<CasterPose>& poses) const;
    std::vector<TexelRect> movingFootprints() const;
    void saveTilesUnder(const std::vector<TexelRect>& footprints);
    TexelRect tileRect(int tile) const;

    float casterError_ = 0.0f;
    std::vector<ShadowViewer> viewers_;
    GLuint map_;
    int mapSize_;
    int tilesPerRow_;
    ShadowCachePlan plan_;
    Admit admit_ = Admit::Everyone;
    std::vector<Tile> tiles_;
    // Where the map differs from the static depth: the moving casters of the last frame, or
    // everywhere after a frame that drew everything.
    std::vector<TexelRect> movingFootprints_;
    bool differsEverywhere_ = true;
};

}  // namespace velkor
