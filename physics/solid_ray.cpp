/*
 * Finds the closest hit among objects with contact response; others are filtered out, so the ray
 * passes through them to whatever lies behind.
 */
#include "physics/solid_ray.h"

namespace velkor {

SolidRayResult::SolidRayResult(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

bool SolidRayResult::needsCollision(btBroadphaseProxy* proxy) const {
    if (!ClosestRayResultCallback::needsCollision(proxy)) {
        return false;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->hasContactResponse();
}

}  // namespace velkor
