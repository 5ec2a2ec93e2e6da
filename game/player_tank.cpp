/*
 * Adds aiming to the ordinary tank update: at intervals, while the tank lives, a ray from the
 * owner's camera finds the point looked at. Only the target angles of the turret and barrel are
 * written here, from that point and their present world matrices.
 */
#include "game/player_tank.h"

#include "core/game_state.h"
#include "game/aiming.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "physics/solid_ray.h"
#include "render/render_resources.h"
#include "scene/camera.h"

namespace velkor::scene {
namespace {

constexpr float aimRange = 400.0f;

}  // namespace

PlayerTank::PlayerTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* physicsWorld,
                       const std::string& chassisModelPath, PlayerState* owner)
    : Tank(spawnTransform, mainProgram, sharedShadowPrograms(), particleUpdateProgram, particleRenderProgram,
           physicsWorld, chassisModelPath, owner) {
    // A nudge makes the camera settle its orbit before the first frame.
    if (auto* camera = dynamic_cast<ThirdPersonCam*>(owner != nullptr ? owner->camera : nullptr)) {
        camera->addYaw(0.001f);
        camera->addPitch(0.001f);
    }
}

void PlayerTank::update(float dt) {
    Tank::update(dt);
    // Checked after the base update, because that call can both kill and respawn the tank.
    if (dead) {
        return;
    }
    aimTimer += dt;
    // The timer starts out at the full interval, so the first update with time in it aims at once.
    if (aimTimer > aimInterval) {
        aimTimer = 0.0f;
        aim();
    }
}

void PlayerTank::aim() {
    Camera* camera = player != nullptr ? player->camera : nullptr;
    // Without an owner, a camera or a world the turret and barrel keep their last targets.
    if (camera == nullptr || world == nullptr) {
        return;
    }
    const glm::vec3 cameraPosition = camera->worldPosition();
    const glm::vec3 direction = glm::normalize(camera->getTarget() - cameraPosition);
    const glm::vec3 end = cameraPosition + aimRange * direction;
    const btVector3 from(cameraPosition.x, cameraPosition.y, cameraPosition.z);
    const btVector3 to(end.x, end.y, end.z);
    SolidRayResult hit(from, to);
    world->rayTest(from, to, hit);
    // When the ray hits nothing its far end serves as the aim point, so the turret still follows a
    // view into the sky.
    aimPoint = hit.hasHit() ? glm::vec3(hit.m_hitPointWorld.x(), hit.m_hitPointWorld.y(), hit.m_hitPointWorld.z())
                            : end;

    // An empty result leaves the previous target standing.
    if (const auto angle = turretAngleTowards(worldMatrix, aimPoint)) {
        turret->targetAngle = *angle;
    }
    if (const auto pitch = barrelPitchTowards(turret->worldMatrix, barrel->worldPosition(), aimPoint)) {
        barrel->targetPitch = *pitch;
    }
}

}  // namespace velkor::scene
