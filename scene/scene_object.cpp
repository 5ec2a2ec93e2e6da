/*
 * Runs a tree of owned nodes: an update works out each node's world matrix from its parent's
 * before the children read it, and the draw passes walk the same lists. The root opens an instance
 * batch scope around each pass and closes it with the storage it owns. In a colour pass it first
 * uploads the camera's matrices, then draws the ordinary children, closes the batches and draws
 * the children marked for last. Adding and removing children moves ownership and keeps the parent
 * pointers in step with the lists.
 */
#include "scene/scene_object.h"

#include "render/light_manager.h"
#include "render/shader_program.h"
#include "scene/camera.h"
#include "scene/instance_batches.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace velkor::scene {

// The world matrix starts as the local one, which is right for a node without a parent; below a
// parent it holds only after the next update.
SceneObject::SceneObject(const glm::mat4& placement) : localMatrix(placement), worldMatrix(placement) {}

SceneObject::~SceneObject() {
    // Children go in list order; each takes its own subtree with it.
    for (auto& child : children) {
        // Resetting entry by entry fixes the order, which a vector's own clearing does not
        // promise.
        child.reset();
    }
    children.clear();
    parent = nullptr;
}

void SceneObject::update(float dt) {
    // This has to come first: the children multiply by this matrix and would otherwise lag one
    // update behind.
    updateWorldMatrix();
    updateChildren(dt);
}

void SceneObject::drawDepth(ShaderProgram* program) { drawChildrenDepth(program); }

void SceneObject::draw(ShaderProgram* program, Camera* camera) { drawChildren(program, camera); }

// The visits below take the child count once and stop early should a child leave the list
// on the way (a tank moving its barrel, for instance), so no visit reads past the end.
void SceneObject::applyTextureFilters() {
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count && i < children.size(); ++i) {
        children[i]->applyTextureFilters();
    }
}

void SceneObject::updateWorldMatrix() {
    // Only the parent's stored matrix is read, so a moved ancestor shows here once it has been
    // refreshed itself. With the parent on the left, the local placement is applied first.
    worldMatrix = parent != nullptr ? parent->worldMatrix * localMatrix : localMatrix;
}

// The child must not be null. Its local matrix is kept as it is, so it now counts from this node.
void SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    child->parent = this;
    children.push_back(std::move(child));
}

// From here on the tree deletes the child, so it must come from new and have no other owner.
void SceneObject::addChild(SceneObject* child) {
    addChild(std::unique_ptr<SceneObject>(child));
}

std::unique_ptr<SceneObject> SceneObject::removeChild(SceneObject* child) {
    const auto found = std::find_if(children.begin(), children.end(),
                                    [child](const auto& entry) { return entry.get() == child; });
    if (found == children.end()) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise destroy the child; the plain
    // pointer therefore stays valid for the line that clears its parent.
    std::unique_ptr<SceneObject> unhooked = std::move(*found);
    children.erase(found);
    child->parent = nullptr;
    return unhooked;
}

void SceneObject::updateChildren(float dt) {
    // With three children at the start, a fourth appended by the second one's update waits for the
    // next call.
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count && i < children.size(); ++i) {
        children[i]->update(dt);
    }
}

void SceneObject::drawChildrenDepth(ShaderProgram* program) {
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count && i < children.size(); ++i) {
        children[i]->drawDepth(program);
    }
}

void SceneObject::drawChildren(ShaderProgram* program, Camera* camera) {
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count && i < children.size(); ++i) {
        children[i]->draw(program, camera);
    }
}

RootObject::RootObject(std::vector<ShaderProgram*> depthPrograms)
    : SceneObject(glm::mat4(1.0f)),
      shadowPrograms(std::move(depthPrograms)),
      instances_(std::make_unique<InstanceStorage>()) {}

// Defined here, where InstanceStorage is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
RootObject::~RootObject() = default;

float pixelsPerUnit(const Camera& camera, int viewportHeight) {
    // The projection's [1][1] scales height to a range two units high, hence the half. With 1080
    // rows and an entry of 1.732 (a 60 degree view), one unit covers about 935 pixels.
    return 0.5f * static_cast<float>(viewportHeight) * std::abs(camera.getProjection()[1][1]);
}

float viewportPixelsPerUnit(const Camera& camera) {
    GLint viewport[4] = {0, 0, 0, 0};
    // Needs a current GL context and the pass's viewport already set.
    glGetIntegerv(GL_VIEWPORT, viewport);
    return pixelsPerUnit(camera, viewport[3]);
}

namespace {

// The glUniform calls write to the program in use, so `program` must be bound before.
void setCameraUniforms(const ShaderProgram& program, const Camera& camera) {
    const glm::vec3 position = camera.worldPosition();
    const glm::mat4 viewProjection = camera.getViewProjection();
    const glm::mat4 view = camera.getView();
    glUniform3f(program.uniform("cameraPosition"), position.x, position.y, position.z);
    glUniformMatrix4fv(program.uniform("view_proj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program.uniform("view"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(program.uniform("projection"), 1, GL_FALSE,
                       glm::value_ptr(camera.getProjection()));
}

}  // namespace

void RootObject::draw(ShaderProgram* program, Camera* camera) {
    // Only the viewport's own camera feeds its matrices, and only to the programs it serves.
    if (camera != nullptr && program != nullptr && camera == activeCamera &&
        std::find(camera->programs.begin(), camera->programs.end(), program) != camera->programs.end()) {
        setCameraUniforms(*program, *camera);
    }
    InstanceBatchScope batches(camera != nullptr ? viewportPixelsPerUnit(*camera) : 0.0f);
    const auto drawChildrenWhere = [&](bool last) {
        const std::size_t count = children.size();
        for (std::size_t i = 0; i < count && i < children.size(); ++i) {
            if (children[i]->drawnLast == last) {
                children[i]->draw(program, camera);
            }
        }
    };
    // The batches must close between the two groups, or the repeated parts would be drawn after
    // the children that are meant to come last.
    drawChildrenWhere(false);
    batches.close(*instances_, program != nullptr ? program->lightManager.get() : nullptr);
    drawChildrenWhere(true);
}

// A depth pass has no camera to give a pixel scale, so it passes zero, and it keeps plain list
// order without looking at drawnLast.
void RootObject::drawDepth(ShaderProgram* program) {
    InstanceBatchScope batches(0.0f);
    drawChildrenDepth(program);
    batches.close(*instances_, nullptr);
}

}  // namespace velkor::scene
