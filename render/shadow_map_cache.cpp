#include "render/shadow_map_cache.h"

#include "scene/scene_object.h"

#include <algorithm>

namespace velkor {

namespace {

// A part may cast from a coarser level of its mesh whose surface lies within this share of a
// map texel of the full one.
constexpr float casterErrorInTexels = 0.66f;

// Clearing the texture itself is several times faster than clearing through the framebuffer on
// a software rasteriser, and it ignores depth mask and scissor left over from other passes.
void clearDepth(GLuint map) {
    const float farthest = 1.0f;
    glClearTexImage(map, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farthest);
}

// The filter stays installed for one pass only, also when passes nest (they do not, today).
class InstalledFilter {
public:
    explicit InstalledFilter(ShadowCasterFilter* filter) : previous_(shadowCasterFilter) { shadowCasterFilter = filter; }
    ~InstalledFilter() { shadowCasterFilter = previous_; }
    InstalledFilter(const InstalledFilter&) = delete;
    InstalledFilter& operator=(const InstalledFilter&) = delete;

private:
    ShadowCasterFilter* previous_;
};

}  // namespace

ShadowMapCache::ShadowMapCache(GLuint map, int mapSize)
    : map_(map), mapSize_(mapSize), tilesPerRow_((mapSize + tileSize - 1) / tileSize),
      tiles_(static_cast<std::size_t>(tilesPerRow_) * static_cast<std::size_t>(tilesPerRow_)) {}

bool ShadowMapCache::admits(const void* caster, const glm::mat4& worldMatrix, float radius,
                            const std::optional<CasterBox>& box) {
    switch (admit_) {
    case Admit::Survey:
        plan_.report(caster, CasterPose{worldMatrix, radius, box});
        return false;
    case Admit::Everyone:
        return true;
    case Admit::Baked:
        return plan_.isBaked(caster);
    case Admit::Moving:
        return !plan_.isBaked(caster);
    }
    return true;
}

// Never for what goes into the static depth: a caster kept there stays while the views come
// closer. Nor for a caster at rest, so that it looks the same when it is kept some frames later.
const std::vector<ShadowViewer>& ShadowMapCache::viewersFor(const void* caster) const {
    static const std::vector<ShadowViewer> none;
    const bool drawnAgain = admit_ == Admit::Moving || admit_ == Admit::Everyone;
    return drawnAgain && plan_.moved(caster) ? viewers_ : none;
}

int ShadowMapCache::savedTileCount() const {
    return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& tile) { return tile.saved; }));
}

void ShadowMapCache::render(const glm::mat4& lightSpace, scene::SceneObject* root, ShaderProgram* program,
                            CasterMotion motion, const std::vector<ShadowViewer>& viewers) {
    casterError_ = casterErrorInTexels * texelWorldSize(lightSpace, mapSize_);
    viewers_ = viewers;
    if (root == nullptr) {
        clearDepth(map_);
        differsEverywhere_ = true;
        return;
    }
    const InstalledFilter installed(this);
    plan_.beginSurvey(lightSpace);
    drawCasters(Admit::Survey, root, program);
    const ShadowPassKind kind = motion == CasterMotion::AllStill ? plan_.bakeEverything() : plan_.decide();
    if (kind == ShadowPassKind::DrawAll) {
        clearDepth(map_);
        drawCasters(Admit::Everyone, root, program);
        differsEverywhere_ = true;
        return;
    }
    // After a bake, or when a frame that drew everything left moving casters all over the map,
    // the map starts again from the static casters alone.
    if (kind == ShadowPassKind::Bake || differsEverywhere_) {
        drawStaticCasters(root, program);
    } else {
        restoreStaticDepth();
    }
    const std::vector<TexelRect> footprints = movingFootprints();
    saveTilesUnder(footprints);
    drawCasters(Admit::Moving, root, program);
    movingFootprints_ = footprints;
    differsEverywhere_ = false;
}

void ShadowMapCache::drawCasters(Admit admit, scene::SceneObject* root, ShaderProgram* program) {
    admit_ = admit;
    root->drawDepth(program);
    admit_ = Admit::Everyone;
}

// The saved tiles hold the depth of the last static set; a new one is saved afresh.
void ShadowMapCache::drawStaticCasters(scene::SceneObject* root, ShaderProgram* program) {
    clearDepth(map_);
    drawCasters(Admit::Baked, root, program);
    for (Tile& tile : tiles_) {
        tile.saved = false;
    }
    movingFootprints_.clear();
}

TexelRect ShadowMapCache::tileRect(int tile) const {
    const TexelRect whole{(tile % tilesPerRow_) * tileSize, (tile / tilesPerRow_) * tileSize, tileSize, tileSize};
    return intersection(whole, TexelRect{0, 0, mapSize_, mapSize_});
}

// Every texel a moving caster drew lies in a tile saved before it drew.
void ShadowMapCache::restoreStaticDepth() {
    for (const TexelRect& footprint : movingFootprints_) {
        for (const int index : tilesOverlapping(footprint, tileSize, tilesPerRow_)) {
            const TexelRect tile = tileRect(index);
            const TexelRect part = intersection(footprint, tile);
            glCopyImageSubData(tiles_[static_cast<std::size_t>(index)].depth.get(), GL_TEXTURE_2D, 0, part.x - tile.x,
                               part.y - tile.y, 0, map_, GL_TEXTURE_2D, 0, part.x, part.y, 0, part.width, part.height, 1);
        }
    }
}

std::vector<TexelRect> ShadowMapCache::footprintsOf(const std::vector<CasterPose>& poses) const {
    std::vector<TexelRect> footprints;
    for (const CasterPose& pose : poses) {
        if (const std::optional<TexelRect> rect = poseFootprint(plan_.lightSpace(), pose, mapSize_)) {
            footprints.push_back(*rect);
        }
    }
    return footprints;
}

std::vector<TexelRect> ShadowMapCache::movingFootprints() const { return footprintsOf(plan_.movingPoses()); }

std::vector<TexelRect> ShadowMapCache::casterFootprints(const void* except) const {
    return footprintsOf(plan_.posesExcept(except));
}

// Called while the map holds static depth only: the tiles still to be saved are copied out of
// it before the moving casters draw over them.
void ShadowMapCache::saveTilesUnder(const std::vector<TexelRect>& footprints) {
    for (const TexelRect& footprint : footprints) {
        for (const int index : tilesOverlapping(footprint, tileSize, tilesPerRow_)) {
            Tile& tile = tiles_[static_cast<std::size_t>(index)];
            if (tile.saved) {
                continue;
            }
            if (!tile.depth) {
                GLuint texture = 0;
                glCreateTextures(GL_TEXTURE_2D, 1, &texture);
                tile.depth = gl::Texture(texture);
                glTextureStorage2D(texture, 1, GL_DEPTH_COMPONENT16, tileSize, tileSize);
            }
            const TexelRect rect = tileRect(index);
            glCopyImageSubData(map_, GL_TEXTURE_2D, 0, rect.x, rect.y, 0, tile.depth.get(), GL_TEXTURE_2D, 0, 0, 0, 0,
                               rect.width, rect.height, 1);
            tile.saved = true;
        }
    }
}

}  // namespace velkor
