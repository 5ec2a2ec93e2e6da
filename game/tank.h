#pragma once
// A player's vehicle: hull model, moving parts, lights, particle effects and a raycast vehicle.
// The tank is the motion state of its own chassis body.

#include "game/kind.h"
#include "scene/object.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velkor {
struct PlayerState;
namespace audio {
class Sound;
class SoundEngine;
}
}

namespace Util {
class GameMapUtil;
}

namespace velkor::scene {

class ChainElement;
class Light;
class ParticleSystem;
class TankBarrel;
class TankTurret;
class Wheel;

class Tank : public Object, public btMotionState {
public:
    Tank(const glm::mat4& spawnTransform, ShaderProgram* program, std::vector<ShaderProgram*> shadowPrograms,
         ShaderProgram* particleUpdateProgram, ShaderProgram* particleRenderProgram,
         btDiscreteDynamicsWorld* world, const std::string& chassisModelPath, PlayerState* player);
    ~Tank() override;

    void setMapUtil();
    void startEngineSound();

    void update(float dt) override;
    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& in) override;

    void setKind(Kind newKind);
    void applyKindEffects();
    void explode();
    void respawn(const glm::mat4& transform);
    void selfDestruct();

    PlayerState* player;
    std::mt19937 rng;
    bool dead = false;
    TankTurret* turret = nullptr;
    TankBarrel* barrel = nullptr;
    std::array<std::array<ChainElement*, 25>, 2> trackLinks{};
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btBoxShape> hullBox;
    std::unique_ptr<btRigidBody> chassisBody;
    std::unique_ptr<btDefaultVehicleRaycaster> vehicleRaycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btDiscreteDynamicsWorld* world;
    float reloadTime = 1.5f;
    float steeringFactor = 0.2f;
    float maxForwardForce = 30.0f;
    float maxReverseForce = 15.0f;
    float shotRange = 300.0f;
    float engineForce = 0.0f;
    float steering = 0.0f;
    bool fireRequested = false;
    float timeSinceShot = 1.5f;
    std::array<Wheel*, 8> roadWheels{};
    std::array<Light*, 2> headlights{};
    ParticleSystem* muzzleFlash = nullptr;
    ParticleSystem* muzzleSmoke = nullptr;
    ParticleSystem* impactEffect = nullptr;
    ParticleSystem* explosionLarge = nullptr;
    ParticleSystem* explosionSmall = nullptr;
    ParticleSystem* boundaryEffect = nullptr;
    float respawnTime = 0.0f;
    Kind kind = Kind::None;
    Kind kindAfterDuck = Kind::None;
    float duckTime = 0.0f;
    Util::GameMapUtil* mapUtil = nullptr;
    audio::SoundEngine* soundEngine = nullptr;
    audio::Sound* engineSound = nullptr;
};

}  // namespace velkor::scene
