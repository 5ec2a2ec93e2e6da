#pragma once
// The closest hit of a ray among the bodies things bump into: sensors (the item spheres) have
// no contact response, so shots and the aim pass through them.

#include <btBulletDynamicsCommon.h>

namespace velkor {

class SolidRayResult : public btCollisionWorld::ClosestRayResultCallback {
public:
    SolidRayResult(const btVector3& from, const btVector3& to);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
};

}  // namespace velkor
