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
// those off it, which read the full grid's normals and heights.
enum class GroundSurface { OnGrid, OffGrid };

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
    const ShaderProgram* groundProgram(GroundSurface surface) const {
        return groundPrograms_[static_cast<std::size_t>(surface)].get();
    }
    btRigidBody* body() const { return collision_->body(); }

    ShaderProgram* program;
    btDiscreteDynamicsWorld* world;
    Material material;

private:
    void loadTextures();
    void uploadMesh(const TerrainGrid& grid, int width, int height);
    // The full grid's heights and normals as textures, and where a point of the ground lies in
    // the grid.
    void uploadGridTextures(const TerrainGrid& grid, int width, int height, const TerrainSize& size);
    // The ground's build of the lit program for `surface`, set as `program` is (camera,
    // switches, lights) and made current; the material set, and for the off-grid build the grid.
    ShaderProgram& prepareGroundProgram(GroundSurface surface);
    void drawRanges(const std::vector<IndexRange>& ranges) const;
    // The blocks of the ground the camera can see, each at the detail its distance needs (all of
    // them at full detail without a camera or culling).
    void drawVisibleBlocks(const Camera* camera);
    // The runs with the build for `surface`, each group of them with the cones that reach it
    // (all cones with `everyCone`).
    void drawSurface(GroundSurface surface, const std::vector<IndexRange>& ranges, bool everyCone);
    // The cone lights that can reach the block of each run.
    std::vector<ConeMask> blockCones(const LightManager& lights, const std::vector<IndexRange>& ranges) const;

    gl::VertexArray vertexArray_;
    // Positions, texture coordinates, normals, tangents, bitangents, indices.
    std::array<gl::Buffer, 6> buffers_;
    GLsizei indexCount_ = 0;
    // The blocks and their levels (the index list itself lives in the element buffer).
    TerrainLod lod_;
    std::vector<IndexRange> fullDetail_;
    // Drawn by its own builds of the lit program (see the lit shader), by GroundSurface; none
    // without `program`.
    std::array<std::unique_ptr<ShaderProgram>, 2> groundPrograms_;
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
