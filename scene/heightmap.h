#pragma once
// The ground of the arena: a grid of triangles raised by a grey-scale height image, drawn with
// a tiled ground texture, normal and bump maps, and the same triangles as a static collision mesh.
// The terrain is the motion state of its own body.

#include "physics/terrain_collision.h"
#include "render/cone_selection.h"
#include "render/gl_handle.h"
#include "scene/material.h"
#include "scene/scene_object.h"
#include "scene/terrain_grid.h"
#include "scene/terrain_lod.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor {
class LightManager;
}

namespace velkor::scene {

// The ground's pictures: colour, normal map and bump map, in the order they are loaded.
std::vector<std::string> groundImageFiles();

// The ground's builds of the lit program: for the triangles on the full grid's surface, and for
// those off it, which read the full grid's normals and heights; each with the sun's shadow looked
// up, and without it for the parts no shadow can reach.
enum class GroundSurface { OnGrid, OffGrid };
enum class GroundShadow { LookedUp, Skipped };

class Heightmap : public SceneObject, public btMotionState {
public:
    // Reads the height image; a height image that cannot be read ends start-up.
    Heightmap(const glm::mat4& localMatrix, ShaderProgram* program, const std::string& heightImagePath,
              float textureRepeat, float sizeX, float maxHeight, float sizeZ, btDiscreteDynamicsWorld* world);
    // Builds the terrain from heights at hand (at least 2 x 2 samples).
    Heightmap(const glm::mat4& localMatrix, ShaderProgram* program, const HeightSamples& heights,
              const TerrainSize& size, btDiscreteDynamicsWorld* world);
    ~Heightmap() override;

    void draw(ShaderProgram* program, Camera* camera) override;
    void drawDepth(ShaderProgram* program) override;
    void applyTextureFilters() override;

    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& in) override;

    GLsizei indexCount() const { return indexCount_; }
    // The build of the lit program the ground's `surface` is drawn by; none without a lit program.
    const ShaderProgram* groundProgram(GroundSurface surface, GroundShadow shadow = GroundShadow::LookedUp) const {
        return groundPrograms_[buildIndex(surface, shadow)].get();
    }
    btRigidBody* body() const { return collision_->body(); }

    ShaderProgram* program;
    btDiscreteDynamicsWorld* world;
    Material material;
    // Off, every part of the ground looks the sun's shadow up (to compare pictures with).
    bool skipsUnreachedShadow = true;

private:
    void loadTextures();
    void uploadMesh(const TerrainGrid& grid, int width, int height);
    // The full grid's heights and normals as textures, and where a point of the ground lies in
    // the grid.
    void uploadGridTextures(const TerrainGrid& grid, int width, int height, const TerrainSize& size);
    static std::size_t buildIndex(GroundSurface surface, GroundShadow shadow) {
        return 2 * static_cast<std::size_t>(surface) + static_cast<std::size_t>(shadow);
    }
    // The ground's build of the lit program for `surface` and `shadow`, set as `program` is
    // (camera, switches, lights) and made current; the material set, and for the off-grid
    // builds the grid.
    ShaderProgram& prepareGroundProgram(GroundSurface surface, GroundShadow shadow);
    void drawRanges(const std::vector<IndexRange>& ranges) const;
    // The blocks of the ground the camera can see, each at the detail its distance needs (all of
    // them at full detail without a camera or culling).
    void drawVisibleBlocks(const Camera* camera);
    // The runs with the builds for `surface`, each group of them with the cones that reach it
    // and the shadow lookup where it needs one (keyed by keyedRuns in the source).
    void drawSurface(GroundSurface surface, const std::vector<KeyedRange>& runs);
    // Every block at full detail, looking the shadow up, with every cone.
    void drawWhole();
    // Which cells and blocks the ground's own hills cannot shade from a sun towards `toSun`
    // (in world space), worked out again when the sun has turned.
    void updateOpenCells(glm::vec3 toSun);

    gl::VertexArray vertexArray_;
    // Positions, texture coordinates, normals, tangents, bitangents, indices.
    std::array<gl::Buffer, 6> buffers_;
    GLsizei indexCount_ = 0;
    // The blocks and their levels (the index list itself lives in the element buffer).
    TerrainLod lod_;
    std::vector<IndexRange> fullDetail_;
    // Drawn by its own builds of the lit program (see the lit shader), by buildIndex; none
    // without `program`.
    std::array<std::unique_ptr<ShaderProgram>, 4> groundPrograms_;
    // The full grid's positions and normals in the ground's own coordinates, for the cells
    // open to the sun: one flag a cell (see sun_exposure.h) and one a block (all its cells), for
    // the sun of `openCellsSun_`.
    std::vector<glm::vec3> gridPositions_;
    std::vector<glm::vec3> gridNormals_;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::vector<std::uint8_t> openCells_;
    std::vector<std::uint8_t> openBlocks_;
    glm::vec3 openCellsSun_{0.0f};
    gl::Texture diffuseTexture_;
    // The normal map with the bump map's detail added (see relief_map.h).
    gl::Texture reliefTexture_;
    gl::Texture heightTexture_;
    gl::Texture gridNormalTexture_;
    // The ground's own coordinates to (column, height, row) in its grid.
    glm::mat4 gridFromLocal_{1.0f};
    std::unique_ptr<TerrainCollision> collision_;
};

// The height image of a terrain, or the end of start-up with an "ERROR: " line when it cannot
// be read or its size is outside the limits (a larger one refused from its header).
HeightSamples loadHeightSamplesOrExit(const std::string& path);

}  // namespace velkor::scene
