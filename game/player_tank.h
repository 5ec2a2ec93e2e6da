#pragma once
// A tank driven by a person: input writes its requests, and it aims its turret and barrel at
// whatever its owner's camera looks at.

#include "game/tank.h"

namespace velkor::scene {

class PlayerTank : public Tank {
public:
    PlayerTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* world, const std::string& chassisModelPath,
               PlayerState* player);

    void update(float dt) override;

    // Casts the camera's view ray and turns the turret and barrel targets towards what it hits.
    void aim();

    // Seconds between two aiming passes, and since the last one.
    float aimInterval = 0.1f;
    float aimTimer = 0.1f;
    // Where the last aiming pass looked (the hit point, or 400 along the view).
    glm::vec3 aimPoint{0.0f};
};

}  // namespace velkor::scene
