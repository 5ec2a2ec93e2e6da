#pragma once
// A player's vehicle: hull model, moving parts, lights, particle effects and a raycast vehicle.
// The tank is the motion state of its own chassis body. Whoever drives it fills its `input`
// record; the tank carries the record out in its own update, once per simulation tick.

#include "game/combat_rules.h"
#include "game/kind.h"
#include "game/player_input.h"
#include "scene/object.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <utility>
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

// The shadow programs of the running game (none before the render resources exist).
std::vector<ShaderProgram*> sharedShadowPrograms();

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

    // The shot's ray: from the barrel's pivot `shotRange` along the barrel (the turret's world
    // matrix times the barrel's local matrix, also while the barrel flies off).
    std::pair<glm::vec3, glm::vec3> shotRay() const;
    // Whether the body and the vehicle are in the physics world (false while dead).
    bool inPhysicsWorld() const { return inWorld_; }
    // Switches both headlights off, or on again.
    void toggleHeadlights();

    // What the controls ask of the engine and steering now, in this tank's force and angle.
    DriveRequests requestedDrive() const;
    DriveLimits driveLimits() const;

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
    // The controls for the next update: the devices, the bot's brain or the script write it,
    // the update reads it and does (and clears) its discrete commands.
    PlayerInput input;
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

private:
    void buildParts(ShaderProgram* program, const std::vector<ShaderProgram*>& shadowPrograms,
                    ShaderProgram* particleUpdateProgram, ShaderProgram* particleRenderProgram);
    void buildBody();
    void buildVehicle();
    void enterWorld();
    void leaveWorld();

    // The steps of update, in order.
    void takeInput();
    bool updateDead(float dt);
    void drive();
    void followMotion();
    void updateFiring(float dt);
    void updateDuck(float dt);
    void checkArenaBoundary();

    void fire();
    void scoreKill();
    void applyScoreChange(const ScoreChange& change);
    void setWreckHidden(bool value);
    void playSound(const char* file) const;

    bool inWorld_ = false;
    // A shot asked for and not yet taken by the firing step (a respawning update skips it).
    bool fireRequested_ = false;
};

}  // namespace velkor::scene
