#pragma once
// The terrain's static collision mesh: its triangles in a bounding-volume hierarchy, as one
// body of the physics world. The body leaves the world when this goes away.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace velkor {

class TerrainCollision {
public:
    // `positions` in the terrain's own coordinates; three indices a triangle. The body takes
    // its place from `motionState` and carries `userPointer` for the contact rules.
    TerrainCollision(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                     btMotionState* motionState, void* userPointer, btDiscreteDynamicsWorld* world);
    ~TerrainCollision();
    TerrainCollision(const TerrainCollision&) = delete;
    TerrainCollision& operator=(const TerrainCollision&) = delete;

    btRigidBody* body() const { return body_.get(); }

private:
    btDiscreteDynamicsWorld* world_;
    std::vector<float> vertices_;
    std::vector<std::int32_t> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
    std::unique_ptr<btRigidBody> body_;
};

}  // namespace velkor
