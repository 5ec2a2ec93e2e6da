/*
 * Copies the terrain's triangles into arrays that Bullet reads in place, builds a hierarchy over
 * them and adds the resulting body to the world. Arrays, mesh interface, shape and body each refer
 * to the one before, so they are built in that order and destroyed in reverse.
 */
#include "physics/terrain_collision.h"

namespace velkor {

namespace {

constexpr int floatTripleStride = 3 * sizeof(float);
constexpr int indexTripleStride = 3 * sizeof(std::int32_t);

std::vector<float> flatten(const std::vector<glm::vec3>& positions) {
    std::vector<float> flat;
    flat.reserve(positions.size() * 3);
    for (const glm::vec3& p : positions) {
        flat.insert(flat.end(), {p.x, p.y, p.z});
    }
    return flat;
}

}  // namespace

TerrainCollision::TerrainCollision(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                   btMotionState* motionState, void* userPointer, btDiscreteDynamicsWorld* world)
    : world_(world), vertices_(flatten(positions)), indices_(indices.begin(), indices.end()) {
    // Bullet keeps these raw pointers, so neither vector may be resized while the mesh exists.
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), indexTripleStride, static_cast<int>(positions.size()),
        vertices_.data(), floatTripleStride);
    const bool useQuantizedAabbCompression = true;
    shape_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), useQuantizedAabbCompression);
    // Mass 0 makes the body static, so its inertia is zero too.
    const btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState, shape_.get(), btVector3(0, 0, 0));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(userPointer);
    world_->addRigidBody(body_.get());
}

TerrainCollision::~TerrainCollision() { world_->removeRigidBody(body_.get()); }

}  // namespace velkor
