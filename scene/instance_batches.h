#pragma once
// Repeated parts (track links, road wheels, signs) drawn with one instanced call per mesh and
// material instead of one call each. A node that opens a batch scope (the scene's root, a tank)
// collects the draws of its subtree's batchable objects and draws them when its subtree is done;
// outside any scope, objects draw themselves one by one as before. The picture is the same:
// the batched parts are opaque and depth-tested, so the order they are drawn in does not matter.

#include "render/cone_selection.h"
#include "render/gl_handle.h"
#include "scene/material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace velkor {
class LightManager;
}

namespace velkor::scene {

// The per-instance matrices of the batches, in GL storage that grows and is reused.
class InstanceStorage {
public:
    // Writes `matrices` from the start of the storage and returns the buffer.
    GLuint upload(const std::vector<glm::mat4>& matrices);

private:
    gl::Buffer buffer_;
    GLsizeiptr capacity_ = 0;
};

class InstanceBatches {
public:
    // One draw of a mesh (its vertex array, and the run of its index list from `firstIndex`) with
    // `material` at `worldMatrix`, lit by the cone lights `cones`; a depth pass passes no
    // material and no cones. Draws with other cones go into batches of their own.
    void add(GLuint vertexArray, GLsizei indexCount, const Material* material, const glm::mat4& worldMatrix,
             ConeMask cones = 0, std::uint32_t firstIndex = 0);
    // Draws every batch with the current program (the lit program, or a depth program when the
    // batches have no material), handing each lit batch its cones through `lights` when given,
    // and empties the batches.
    void draw(InstanceStorage& storage, LightManager* lights);
    bool empty() const { return batches_.empty(); }

    // How many pixels one unit covers at unit distance in the viewport being drawn (0 when not
    // known); parts smaller than a pixel at their distance are left out.
    float pixelsPerUnit = 0.0f;

private:
    struct Batch {
        GLuint vertexArray = 0;
        std::uint32_t firstIndex = 0;
        GLsizei indexCount = 0;
        bool hasMaterial = false;
        Material material;
        ConeMask cones = 0;
        std::vector<glm::mat4> worldMatrices;
    };

    std::vector<Batch> batches_;
};

// The batches objects add their draws to now (none outside a scope).
extern InstanceBatches* currentInstanceBatches;

// Opens a batch scope: the draws of batchable objects go into it until `close` draws them.
// Leaving the scope without closing drops them.
class InstanceBatchScope {
public:
    explicit InstanceBatchScope(float pixelsPerUnit);
    ~InstanceBatchScope();
    InstanceBatchScope(const InstanceBatchScope&) = delete;
    InstanceBatchScope& operator=(const InstanceBatchScope&) = delete;

    // Draws the batches; `lights` hands the lit ones their cones (none in a depth pass).
    void close(InstanceStorage& storage, LightManager* lights);

private:
    InstanceBatches batches_;
    InstanceBatches* previous_;
    bool open_ = true;
};

// True when a part within `halfSize` of `centre` spans less than `pixels` pixels seen from
// `eye` in a viewport with `pixelsPerUnit` (nothing is left out when that is 0).
bool smallerThanPixels(glm::vec3 centre, float halfSize, glm::vec3 eye, float pixelsPerUnit, float pixels);

}  // namespace velkor::scene
