#pragma once
// A scene node drawn from a model file, with per-mesh frustum culling.
// The public members below are what the rest of the game uses; how meshes, materials and
// their GL data are stored (and shared between objects of the same file) is this class's own.

#include "render/cone_selection.h"
#include "render/shadow_casters.h"
#include "scene/material.h"
#include "scene/mesh.h"
#include "scene/scene_object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::scene {

struct ModelData;
class InstanceBatches;

class Object : public SceneObject {
public:
    Object(ShaderProgram* program, const std::string& modelPath, const glm::mat4& localMatrix);
    Object(ShaderProgram* program, const std::string& modelPath, const glm::mat4& localMatrix,
           float shininess);
    ~Object() override;

    bool loadModel(const std::string& path);
    // Every mesh uses material `index` (it must be below the model's material count).
    void setMaterial(int index);
    void setHidden(bool value) { hidden = value; }

    void draw(ShaderProgram* program, Camera* camera) override;
    void drawDepth(ShaderProgram* program) override;
    void applyTextureFilters() override;

    int meshCount() const;
    int materialCount() const;
    int meshMaterialIndex(int mesh) const;
    float meshBoundingRadius(int mesh) const;
    // The object's own material (its shininess, the shared textures of the file).
    const Material& materialAt(int index) const;

    std::string modelPath;
    ShaderProgram* program = nullptr;
    bool hidden = false;
    float shininess = 0.1f;
    // Drawn in the batch of the node that collects repeated parts (see scene/instance_batches.h)
    // rather than on its own.
    bool batched = false;

private:
    void drawMesh(std::size_t mesh, const MeshLevel& level) const;
    MeshLevel levelSeen(const MeshBuffers& buffers, glm::vec3 centre, float halfSize, const Camera* camera) const;
    MeshLevel levelCasting(const MeshBuffers& buffers, glm::vec3 centre, float halfSize, float error,
                           const std::vector<ShadowViewer>& viewers) const;
    // Every mesh's depth, into `batches` when given.
    void drawMeshesDepth(InstanceBatches* batches) const;
    // Whether a mesh within `halfSize` of `centre` covers less than a pixel in the viewport
    // being drawn.
    bool tooSmallToSee(glm::vec3 centre, float halfSize, const Camera& camera) const;
    // The cone lights that can reach a mesh within `halfSize` of `centre`.
    ConeMask conesReaching(glm::vec3 centre, float halfSize) const;
    // How far from the object's origin its meshes reach, in world units, whatever its rotation.
    float shadowCasterRadius() const;
    // The box around the model's meshes, in the object's own coordinates; none without meshes.
    std::optional<CasterBox> shadowCasterBox() const;

    // Meshes and textures of the file, shared with every Object that reads it.
    std::shared_ptr<const ModelData> model_;
    // Per object: which material each mesh uses, and the materials with this shininess.
    std::vector<int> meshMaterials_;
    std::vector<Material> materials_;
};

}  // namespace velkor::scene
