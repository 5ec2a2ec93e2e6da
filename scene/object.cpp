#include "scene/object.h"

#include "core/game_state.h"
#include "render/gl_buffers.h"
#include "render/light_manager.h"
#include "render/shader_program.h"
#include "render/shadow_casters.h"
#include "scene/camera.h"
#include "scene/instance_batches.h"
#include "scene/model_cache.h"
#include "scene/texture_filters.h"
#include "scene/view_culling.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>

namespace velkor::scene {

namespace {

const Material noMaterial{};
// Parts narrower than this on screen are left out of the lit pass.
constexpr float smallestDrawnPixels = 1.0f;
// A coarser level of a mesh is drawn where its surface lies within this many pixels of the full one.
constexpr float largestLevelError = 1.0f;
// Only parts narrower than this on screen are drawn coarser: on a larger one the coarse faces'
// light would show, however close they lie to the full surface.
constexpr float coarseLevelsBelowPixels = 10.0f;

MeshLevel fullLevel(const MeshBuffers& buffers) {
    return MeshLevel{0, static_cast<std::uint32_t>(buffers.indexCount), 0.0f};
}

// The coarsest level of a mesh within the cube (centre, half side) whose error stays within a
// pixel at the cube's nearest point seen from `view`, when the mesh looks smaller there than
// `coarseLevelsBelowPixels`; nothing when it does not (or the view's scale is not known).
std::optional<MeshLevel> smallPartLevel(const MeshBuffers& buffers, float scale, glm::vec3 centre, float halfSize,
                                        const ShadowViewer& view) {
    if (buffers.levels.empty() ||
        !smallerThanPixels(centre, halfSize, view.eye, view.pixelsPerUnit, coarseLevelsBelowPixels)) {
        return std::nullopt;
    }
    const float distance = std::max(glm::length(centre - view.eye) - halfSize * std::sqrt(3.0f), 0.0f);
    return meshLevelFor(buffers.levels, scale, distance, view.pixelsPerUnit, largestLevelError);
}

}  // namespace

Object::Object(ShaderProgram* shader, const std::string& model, const glm::mat4& placement)
    : Object(shader, model, placement, 0.1f) {}

Object::Object(ShaderProgram* shader, const std::string& model, const glm::mat4& placement,
               float surfaceShininess)
    : SceneObject(placement), modelPath(model), program(shader), shininess(surfaceShininess) {
    loadModel(model);
}

Object::~Object() = default;

bool Object::loadModel(const std::string& path) {
    model_ = acquireModel(path);
    if (!model_) {
        meshMaterials_.clear();
        materials_.clear();
        return false;
    }
    if (!model_->placeholder) {
        std::cout << "loading: " << modelPath << std::endl;
    }
    meshMaterials_.clear();
    for (const ModelMesh& mesh : model_->meshes) {
        meshMaterials_.push_back(mesh.materialIndex);
    }
    materials_.assign(model_->materials.size(), Material{});
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        const MaterialTextures& textures = model_->materials[i];
        materials_[i] = Material{textures.diffuse.name(), textures.normal.name(), textures.bloom.name(),
                                 textures.bump.name(), shininess, glm::vec3(1.0f)};
    }
    if (!model_->materialsLoaded) {
        return false;
    }
    applyTextureFilters();
    return !model_->placeholder;
}

void Object::setMaterial(int index) {
    // A look the file does not have would leave the meshes without a material.
    if (index < 0 || index >= materialCount()) {
        return;
    }
    for (int& material : meshMaterials_) {
        material = index;
    }
}

int Object::meshCount() const { return static_cast<int>(meshMaterials_.size()); }

int Object::materialCount() const { return static_cast<int>(materials_.size()); }

int Object::meshMaterialIndex(int mesh) const { return meshMaterials_.at(static_cast<std::size_t>(mesh)); }

float Object::meshBoundingRadius(int mesh) const {
    if (!model_ || mesh < 0 || mesh >= meshCount()) {
        return 0.0f;
    }
    return model_->meshes[static_cast<std::size_t>(mesh)].geometry.boundingRadius;
}

const Material& Object::materialAt(int index) const {
    if (index < 0 || index >= materialCount()) {
        return noMaterial;
    }
    return materials_[static_cast<std::size_t>(index)];
}

void Object::drawMesh(std::size_t mesh, const MeshLevel& level) const {
    const Material& material = materialAt(meshMaterials_[mesh]);
    glUniform1f(program->uniform("materialShininess"), material.shininess);
    glUniform3fv(program->uniform("materialSpecularColor"), 1,
                 glm::value_ptr(material.specularColor));
    const MeshBuffers& buffers = model_->meshes[mesh].buffers;
    glBindVertexArray(buffers.vertexArray.get());
    const GLuint textures[] = {material.diffuseTexture, material.normalTexture, material.bloomTexture,
                               material.bumpTexture};
    for (GLenum unit = 0; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(level.indexCount), GL_UNSIGNED_INT,
                   gl::indexOffset(level.firstIndex));
    glBindVertexArray(0);
}

void Object::draw(ShaderProgram* drawProgram, Camera* camera) {
    if (drawProgram == program && program != nullptr && !hidden && model_) {
        InstanceBatches* batches = batched ? currentInstanceBatches : nullptr;
        const glm::mat4 viewProjection =
            camera != nullptr ? camera->getProjection() * camera->getView() : glm::mat4(1.0f);
        const glm::vec3 centre = worldPosition();
        bool uniformsSet = false;
        for (std::size_t mesh = 0; mesh < model_->meshes.size(); ++mesh) {
            const float halfSize = cullingHalfSize(worldMatrix, model_->meshes[mesh].geometry.boundingRadius);
            if (camera != nullptr && renderSettings.frustumCulling &&
                (cubeOutsideView(viewProjection, centre, halfSize) || tooSmallToSee(centre, halfSize, *camera))) {
                ++culledMeshCount;
                continue;
            }
            const ConeMask cones = conesReaching(centre, halfSize);
            const MeshLevel level = levelSeen(model_->meshes[mesh].buffers, centre, halfSize, camera);
            if (batches != nullptr) {
                const MeshBuffers& buffers = model_->meshes[mesh].buffers;
                batches->add(buffers.vertexArray.get(), static_cast<GLsizei>(level.indexCount),
                             &materialAt(meshMaterials_[mesh]), worldMatrix, cones, level.firstIndex);
                continue;
            }
            if (program->lightManager) {
                program->lightManager->useCones(program->id(), cones);
            }
            if (!uniformsSet) {
                glUniformMatrix4fv(program->uniform("model"), 1, GL_FALSE,
                                   glm::value_ptr(worldMatrix));
                glUniform1i(program->uniform("tex"), 0);
                glUniform1i(program->uniform("normalMap"), 1);
                glUniform1i(program->uniform("bloomMap"), 2);
                glUniform1i(program->uniform("bumpMap"), 3);
                uniformsSet = true;
            }
            drawMesh(mesh, level);
        }
    }
    drawChildren(drawProgram, camera);
}

// The cone lights that can light a mesh within the cube (centre, half side), whose corners lie
// sqrt 3 half sides from the centre; every cone when culling is off.
ConeMask Object::conesReaching(glm::vec3 centre, float halfSize) const {
    if (!program->lightManager) {
        return 0;
    }
    const LightManager& lights = *program->lightManager;
    return renderSettings.frustumCulling ? lights.conesReaching(centre, halfSize * std::sqrt(3.0f))
                                         : lights.everyCone();
}

// The coarsest level of the mesh whose error stays within a pixel at the nearest point of the
// mesh's cube (centre, half side) from the camera, for a part small on screen; the full mesh
// for larger parts, and without a camera or culling.
MeshLevel Object::levelSeen(const MeshBuffers& buffers, glm::vec3 centre, float halfSize, const Camera* camera) const {
    const float pixelsPerUnit = currentInstanceBatches != nullptr ? currentInstanceBatches->pixelsPerUnit : 0.0f;
    if (camera == nullptr || !renderSettings.frustumCulling) {
        return fullLevel(buffers);
    }
    return smallPartLevel(buffers, largestScale(worldMatrix), centre, halfSize,
                          ShadowViewer{camera->worldPosition(), pixelsPerUnit})
        .value_or(fullLevel(buffers));
}

// The level a mesh within the cube (centre, half side) casts its shadow from: the coarsest whose
// surface lies within `error` of the full mesh (a bound in world units: error x scale x 1 / 1 <=
// the error), or, when the mesh looks small in every one of `viewers`, the finest of the levels
// those views draw it at, where that is coarser.
MeshLevel Object::levelCasting(const MeshBuffers& buffers, glm::vec3 centre, float halfSize, float error,
                               const std::vector<ShadowViewer>& viewers) const {
    if (buffers.levels.empty()) {
        return fullLevel(buffers);
    }
    const float scale = largestScale(worldMatrix);
    const MeshLevel close = meshLevelFor(buffers.levels, scale, 1.0f, 1.0f, error);
    if (viewers.empty()) {
        return close;
    }
    MeshLevel seen = buffers.levels.back();
    for (const ShadowViewer& viewer : viewers) {
        const std::optional<MeshLevel> level = smallPartLevel(buffers, scale, centre, halfSize, viewer);
        if (!level) {
            return close;
        }
        if (level->indexCount > seen.indexCount) {
            seen = *level;
        }
    }
    return seen.indexCount < close.indexCount ? seen : close;
}

bool Object::tooSmallToSee(glm::vec3 centre, float halfSize, const Camera& camera) const {
    const float pixelsPerUnit = currentInstanceBatches != nullptr ? currentInstanceBatches->pixelsPerUnit : 0.0f;
    return smallerThanPixels(centre, halfSize, camera.worldPosition(), pixelsPerUnit, smallestDrawnPixels);
}

float Object::shadowCasterRadius() const {
    float radius = 0.0f;
    for (const ModelMesh& mesh : model_->meshes) {
        radius = std::max(radius, cullingHalfSize(worldMatrix, mesh.geometry.boundingRadius));
    }
    return radius;
}

std::optional<CasterBox> Object::shadowCasterBox() const {
    std::optional<CasterBox> box;
    for (const ModelMesh& mesh : model_->meshes) {
        if (mesh.geometry.positions.empty()) {
            continue;
        }
        if (!box) {
            box = CasterBox{mesh.geometry.low, mesh.geometry.high};
        }
        box->low = glm::min(box->low, mesh.geometry.low);
        box->high = glm::max(box->high, mesh.geometry.high);
    }
    return box;
}

void Object::drawDepth(ShaderProgram* depthProgram) {
    if (depthProgram == program && !hidden && model_ &&
        drawsShadowCaster(this, worldMatrix, shadowCasterRadius(), shadowCasterBox())) {
        drawMeshesDepth(batched ? currentInstanceBatches : nullptr);
    }
    drawChildrenDepth(depthProgram);
}

void Object::drawMeshesDepth(InstanceBatches* batches) const {
    const glm::vec3 centre = worldPosition();
    const float error = shadowCasterError();
    const std::vector<ShadowViewer>& viewers = shadowViewersFor(this);
    // The depth program declares its model matrix at location 0.
    if (batches == nullptr) {
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(worldMatrix));
    }
    for (const ModelMesh& mesh : model_->meshes) {
        const MeshBuffers& buffers = mesh.buffers;
        const MeshLevel level =
            levelCasting(buffers, centre, cullingHalfSize(worldMatrix, mesh.geometry.boundingRadius), error, viewers);
        if (batches != nullptr) {
            batches->add(buffers.vertexArray.get(), static_cast<GLsizei>(level.indexCount), nullptr, worldMatrix, 0,
                         level.firstIndex);
            continue;
        }
        glBindVertexArray(buffers.vertexArray.get());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(level.indexCount), GL_UNSIGNED_INT,
                       gl::indexOffset(level.firstIndex));
    }
    glBindVertexArray(0);
}

void Object::applyTextureFilters() {
    for (const int index : meshMaterials_) {
        const Material& material = materialAt(index);
        for (const GLuint texture : {material.diffuseTexture, material.normalTexture, material.bloomTexture,
                                     material.bumpTexture}) {
            if (texture != 0) {
                applyTextureFilterSettings(texture);
            }
        }
    }
    SceneObject::applyTextureFilters();
}

}  // namespace velkor::scene
