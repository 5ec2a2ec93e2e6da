/*
 * Builds a tank from scene nodes and a Bullet raycast vehicle and takes it through driving,
 * firing, dying and respawning. An update first performs the one-shot commands, then drives the
 * wheels, moves the parts, fires and checks the arena limit, unless a finished death countdown has
 * just respawned the tank. Bullet and the scene exchange the pose through getWorldTransform and
 * setWorldTransform. explode takes the body out of the physics world and the barrel off the
 * turret, and respawn puts both back; `dead` tells which state holds.
 */
#include "game/tank.h"

#include "audio/sound_engine.h"
#include "core/game_state.h"
#include "game/chain_element.h"
#include "game/drive_rules.h"
#include "game/tank_barrel.h"
#include "game/tank_effects.h"
#include "game/tank_turret.h"
#include "game/wheel.h"
#include "physics/game_map_util.h"
#include "physics/solid_ray.h"
#include "render/light.h"
#include "render/particle_system.h"
#include "render/render_resources.h"
#include "render/ui_object.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace velkor::scene {
namespace {

const glm::vec3 up{0.0f, 1.0f, 0.0f};
// The hull model sits this far above the chassis body's origin.
constexpr float hullOffset = 0.5f;
constexpr float turretStartAngle = -glm::half_pi<float>();
constexpr int linksPerTrack = 25;

glm::mat4 translation(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}

// Where the barrel hangs on the turret.
glm::mat4 barrelPivot() {
    // respawn writes out these same coordinates to put the barrel back, so the two must change
    // together.
    return translation(2.0f, 1.5f, 0.0f);
}

// Road wheel positions along each track, front to back.
constexpr float roadWheelX[] = {2.3f, 0.7f, -0.9f, -2.5f};
constexpr float roadWheelY = -0.45f;

// One wheel's mount in the chassis frame. The table below must keep the order that
// wheelEngineForces and wheelSteeringValues use, with 0 to 2 on the +z side and 3 to 5 on the -z
// side, because drive matches them by index.
struct PhysicsWheel {
    btVector3 connection;
    btVector3 axle;
    bool front;
};

// The +z side carries the "front" wheels; its axles point the other way from the -z side's.
const PhysicsWheel physicsWheels[vehicleWheelCount] = {
    {{2.5f, 0.3f, 1.8f}, {0.0f, 0.0f, 1.0f}, true},    {{0.0f, 0.3f, 1.8f}, {0.0f, 0.0f, 1.0f}, true},
    {{-2.6f, 0.3f, 1.8f}, {0.0f, 0.0f, 1.0f}, true},   {{2.5f, 0.3f, -1.8f}, {0.0f, 0.0f, -1.0f}, false},
    {{0.0f, 0.3f, -1.8f}, {0.0f, 0.0f, -1.0f}, false}, {{-2.6f, 0.3f, -1.8f}, {0.0f, 0.0f, -1.0f}, false},
};

btRaycastVehicle::btVehicleTuning vehicleTuning() {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 500.0f;
    tuning.m_frictionSlip = 1000.0f;
    tuning.m_maxSuspensionForce = 6000.0f;
    return tuning;
}

constexpr float recoilImpulse = 50.0f;

void setMaterialIfPresent(Object& object, Kind kind) {
    const int index = static_cast<int>(kind);
    // A tank without a kind keeps its look: there is no material for it.
    if (index >= 0 && index < object.materialCount()) {
        object.setMaterial(index);
    }
}

btVector3 toBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

std::vector<ShaderProgram*> sharedShadowPrograms() {
    // Returns a copy, and an empty list while the shared one does not exist yet.
    return velkor::shadowPrograms != nullptr ? *velkor::shadowPrograms : std::vector<ShaderProgram*>{};
}

Tank::Tank(const glm::mat4& spawnTransform, ShaderProgram* shader, std::vector<ShaderProgram*> shadowPrograms,
           ShaderProgram* particleUpdateProgram, ShaderProgram* particleRenderProgram,
           btDiscreteDynamicsWorld* physicsWorld, const std::string& chassisModelPath, PlayerState* owner)
    : Object(shader, chassisModelPath, spawnTransform), player(owner), world(physicsWorld) {
    // Must be set before buildBody: Bullet asks getWorldTransform for the starting pose while the
    // body is constructed, and that reads this matrix.
    worldMatrix = spawnTransform;
    name = "Tank";
    buildParts(shader, shadowPrograms, particleUpdateProgram, particleRenderProgram);
    buildBody();
    buildVehicle();
}

Tank::~Tank() {
    if (engineSound != nullptr) {
        engineSound->drop();
        engineSound = nullptr;
    }
    // The world holds plain pointers to the body and the vehicle, so both must leave it before the
    // members free them.
    leaveWorld();
    // The Bullet objects go with the members (vehicle first, compound shape last), then the
    // Object part deletes the children.
}

void Tank::buildParts(ShaderProgram* shader, const std::vector<ShaderProgram*>& depthPrograms,
                      ShaderProgram* particleUpdateProgram, ShaderProgram* particleRenderProgram) {
    turret = adopt(std::make_unique<TankTurret>(turretStartAngle, 1.0f, shader));
    barrel = turret->adopt(std::make_unique<TankBarrel>(shader, barrelPivot()));

    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? 2.0f : -2.0f;
        for (int i = 0; i < linksPerTrack; ++i) {
            // The links start evenly spread over the loop, at 0, 0.04, 0.08 and so on up to 0.96.
            // The cast to float keeps the division from giving 0 throughout.
            trackLinks[side][i] = adopt(std::make_unique<ChainElement>(
                translation(-2.0f, 0.25f, z), static_cast<float>(i) / linksPerTrack, shader));
        }
    }

    // The +z wheels are the last four; the -z wheels are turned over to face outwards.
    for (int i = 0; i < 4; ++i) {
        roadWheels[4 + i] = adopt(std::make_unique<Wheel>(shader, translation(roadWheelX[i], roadWheelY, 2.0f)));
    }
    for (int i = 0; i < 4; ++i) {
        const glm::mat4 mirrored =
            glm::rotate(translation(roadWheelX[i], roadWheelY, -2.0f), glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
        roadWheels[i] = adopt(std::make_unique<Wheel>(shader, mirrored));
    }

    const glm::vec3 headlightColor(0.25f, 0.2f, 0.125f);
    const glm::vec3 headlightDirection(1.0f, -0.2f, 0.0f);
    const float headlightZ[] = {-2.0f, 2.0f};
    for (int i = 0; i < 2; ++i) {
        headlights[i] = adopt(std::make_unique<Light>(translation(3.0f, 1.0f, headlightZ[i]), headlightColor, 40.0f,
                                                      0.0002f, headlightDirection, depthPrograms));
    }

    const auto makeEffect = [&](SceneObject* parentNode, const glm::mat4& local) {
        // The parent decides what an effect moves with: the muzzle effects ride on the barrel,
        // while those on the tank are put in place with placeAt just before they burst.
        return parentNode->adopt(std::make_unique<ParticleSystem>(particleUpdateProgram, particleRenderProgram, local));
    };
    const glm::mat4 muzzle = translation(4.0f, 0.0f, 0.0f);
    muzzleFlash = makeEffect(barrel, muzzle);
    muzzleSmoke = makeEffect(barrel, muzzle);
    applyParticleSettings(*muzzleSmoke, muzzleSmokeSettings(renderSettings.detail.smokePuffs));
    impactEffect = makeEffect(this, glm::mat4(1.0f));
    applyKindEffects();
    explosionLarge = makeEffect(this, glm::mat4(1.0f));
    applyParticleSettings(*explosionLarge, largeExplosionSettings());
    explosionSmall = makeEffect(this, glm::mat4(1.0f));
    applyParticleSettings(*explosionSmall, smallExplosionSettings());
    boundaryEffect = makeEffect(this, glm::mat4(1.0f));
    applyParticleSettings(*boundaryEffect, boundarySettings());
}

void Tank::buildBody() {
    // Bullet takes half sizes, so the hull is 6 long, 2.2 high and 4 wide. Raised by 1, it reaches
    // from 0.1 below the body's origin to 2.1 above it. The origin is the centre of mass, and
    // keeping it low makes the tank harder to tip over.
    hullBox = std::make_unique<btBoxShape>(btVector3(3.0f, 1.1f, 2.0f));
    chassisShape = std::make_unique<btCompoundShape>(true, 0);
    btTransform hullPlace;
    hullPlace.setIdentity();
    hullPlace.setOrigin(btVector3(0.0f, 1.0f, 0.0f));
    chassisShape->addChildShape(hullPlace, hullBox.get());

    const btScalar mass = 20.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    hullBox->calculateLocalInertia(mass, inertia);
    // The tank is its own motion state: Bullet reads the first pose from it here and reports later
    // ones through setWorldTransform.
    btRigidBody::btRigidBodyConstructionInfo info(mass, this, chassisShape.get(), inertia);
    info.m_linearDamping = 0.2f;
    info.m_angularDamping = 0.2f;
    info.m_friction = 0.6f;
    info.m_restitution = 0.6f;
    chassisBody = std::make_unique<btRigidBody>(info);
    // A resting body would fall asleep, and engine force set on the wheels does not wake it.
    chassisBody->setActivationState(DISABLE_DEACTIVATION);
    // fire reads this back as a SceneObject pointer. The cast matters because the tank has several
    // base classes, and a void pointer made from another one could hold a different address.
    chassisBody->setUserPointer(static_cast<SceneObject*>(this));
}

void Tank::buildVehicle() {
    btRaycastVehicle::btVehicleTuning tuning = vehicleTuning();
    vehicleRaycaster = std::make_unique<btDefaultVehicleRaycaster>(world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassisBody.get(), vehicleRaycaster.get());
    // Registers the body and the vehicle together, so both have to exist by now.
    enterWorld();
    vehicle->setCoordinateSystem(0, 1, 2);

    const btVector3 wheelDirection(0.0f, -1.0f, 0.0f);
    for (const PhysicsWheel& wheel : physicsWheels) {
        // 0.6 is the suspension's rest length and 0.5 the wheel radius.
        vehicle->addWheel(wheel.connection, wheelDirection, wheel.axle, 0.6f, 0.5f, tuning, wheel.front);
    }
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle->getWheelInfo(i);
        info.m_suspensionStiffness = 20.0f;
        info.m_wheelsDampingCompression = 4.4f;
        info.m_wheelsDampingRelaxation = 2.3f;
        info.m_frictionSlip = 1000.0f;
        // Zero keeps the sideways grip of the wheels from rolling the tank over in turns.
        info.m_rollInfluence = 0.0f;
    }
}

void Tank::enterWorld() {
    // A body must not be added twice. The flag makes repeated calls of this and leaveWorld
    // harmless, which explode and respawn rely on.
    if (inWorld_ || world == nullptr) {
        return;
    }
    world->addRigidBody(chassisBody.get());
    world->addAction(vehicle.get());
    inWorld_ = true;
}

void Tank::leaveWorld() {
    if (!inWorld_ || world == nullptr) {
        return;
    }
    world->removeAction(vehicle.get());
    world->removeRigidBody(chassisBody.get());
    inWorld_ = false;
}

void Tank::setMapUtil() {
    mapUtil = Util::gameMapUtil;
}

void Tank::startEngineSound() {
    soundEngine = velkor::soundEngine;
    // A second call keeps the sound that is already running. It starts silent, and followMotion
    // sets its level from the next update on.
    if (soundEngine == nullptr || engineSound != nullptr) {
        return;
    }
    engineSound = soundEngine->play2D("content/engine.ogg", true, false, true, true);
    if (engineSound != nullptr) {
        engineSound->setVolume(0.0f);
    }
}

void Tank::getWorldTransform(btTransform& out) const {
    // The body sits half a unit below the hull model along the tank's own up axis: a level hull at
    // height 2 has its body at 1.5. setWorldTransform adds the same offset back.
    const glm::mat4 body = worldMatrix * translation(0.0f, -hullOffset, 0.0f);
    out.setFromOpenGLMatrix(glm::value_ptr(body));
}

void Tank::setWorldTransform(const btTransform& in) {
    glm::mat4 body;
    in.getOpenGLMatrix(glm::value_ptr(body));
    const glm::mat4 newWorld = body * translation(0.0f, hullOffset, 0.0f);
    // The local matrix moves by what the world matrix moves (they are equal below the root).
    for (int column = 0; column < 4; ++column) {
        localMatrix[column] += newWorld[column] - worldMatrix[column];
    }
    worldMatrix = newWorld;
}

void Tank::update(float dt) {
    takeInput();
    // True means the tank has just respawned and is already up to date. A tank still waiting goes
    // on, so its child nodes keep being updated.
    if (dead && updateDead(dt)) {
        return;
    }
    drive();
    // The order counts: the links and wheels need their new speeds before updateChildren moves
    // them, and the shot is cast from matrices refreshed by then.
    followMotion();
    updateWorldMatrix();
    updateChildren(dt);
    updateFiring(dt);
    updateDuck(dt);
    checkArenaBoundary();
}

DriveLimits Tank::driveLimits() const {
    return {maxForwardForce, maxReverseForce, steeringFactor};
}

DriveRequests Tank::requestedDrive() const {
    return driveRequests(input, driveLimits());
}

// The discrete commands happen now, in the order the controls would have done them; the drive
// and the aim stay in the record for the steps that follow.
void Tank::takeInput() {
    // The commands are copied and cleared from the record before they run, so none is done twice.
    const PlayerInput commands = input;
    input = withoutDiscreteCommands(input);
    // An update that ends in a respawn never reaches updateFiring, so an earlier request may still
    // be waiting and must not be overwritten.
    fireRequested_ = fireRequested_ || commands.fire;
    if (commands.aim) {
        turret->targetAngle = commands.turretAngle;
        barrel->targetPitch = commands.barrelPitch;
    }
    if (commands.kind != Kind::None) {
        setKind(commands.kind);
    }
    if (commands.toggleHeadlights) {
        toggleHeadlights();
    }
    // This costs score, so a wreck is spared it, while explode below only restarts a wreck's
    // countdown.
    if (commands.selfDestruct && !dead) {
        selfDestruct();
    }
    if (commands.explode) {
        explode();
    }
}

void Tank::drive() {
    const DriveRequests requests = requestedDrive();
    const auto steer = wheelSteeringValues(requests.steering);
    const auto forces = wheelEngineForces(requests.engineForce);
    for (int i = 0; i < vehicleWheelCount; ++i) {
        // Bullet keeps the last steering and force of a wheel, so zero has to be written too or
        // the tank would drive on.
        vehicle->setSteeringValue(steer[i], i);
        vehicle->applyEngineForce(forces[i], i);
    }
}

void Tank::followMotion() {
    const btVector3& v = chassisBody->getLinearVelocity();
    const glm::vec3 velocity(v.x(), v.y(), v.z());
    if (engineSound != nullptr) {
        const EngineSoundLevel level =
            engineSoundLevel(glm::length(velocity), requestedDrive().engineForce, maxForwardForce);
        engineSound->setPlaybackSpeed(level.playbackSpeed);
        engineSound->setVolume(level.volume);
    }
    // The fourth component 0 leaves the tank's position out and keeps just its rotation.
    const glm::vec3 forward(worldMatrix * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const TrackSpeeds speeds = trackSpeeds(velocity, forward);
    for (auto& track : trackLinks) {
        for (ChainElement* link : track) {
            link->speed = speeds.linkSpeed;
        }
    }
    // The mirrored -z wheels turn the other way round their own axle.
    for (int i = 0; i < 4; ++i) {
        roadWheels[i]->spin = speeds.wheelSpeed;
        roadWheels[4 + i]->spin = -speeds.wheelSpeed;
    }
}

void Tank::playSound(const char* file) const {
    // The global engine stands in until startEngineSound has run, and a null file plays nothing.
    audio::SoundEngine* engine = soundEngine != nullptr ? soundEngine : velkor::soundEngine;
    if (file != nullptr && engine != nullptr) {
        engine->play2D(file);
    }
}

void Tank::setKind(Kind newKind) {
    const KindChange change = changeKind({kind, kindAfterDuck, duckTime}, newKind);
    playSound(change.sound);
    // The new state is stored before the look changes, because applyKindEffects reads `kind`.
    kind = change.state.kind;
    kindAfterDuck = change.state.kindAfterDuck;
    duckTime = change.state.duckTime;
    if (change.changesLook) {
        setMaterialIfPresent(*this, kind);
        setMaterialIfPresent(*turret, kind);
        setMaterialIfPresent(*barrel, kind);
        applyKindEffects();
    }
}

void Tank::applyKindEffects() {
    if (muzzleFlash != nullptr) {
        applyParticleSettings(*muzzleFlash, muzzleFlashSettings(kind));
    }
    if (impactEffect != nullptr) {
        applyParticleSettings(*impactEffect, impactSettings(kind));
    }
}

std::pair<glm::vec3, glm::vec3> Tank::shotRay() const {
    const glm::mat4 barrelWorld = turret->worldMatrix * barrel->localMatrix;
    // Column 3 of a matrix is its position. The ray starts at the barrel's pivot and ends
    // shotRange further along the barrel's own x axis.
    const glm::vec3 from(barrelWorld[3]);
    const glm::vec3 to(glm::translate(barrelWorld, glm::vec3(shotRange, 0.0f, 0.0f))[3]);
    return {from, to};
}

void Tank::updateFiring(float dt) {
    const FireStep step = stepFiring(timeSinceShot, fireRequested_, dt, reloadTime);
    // Cleared whether or not a shot follows, so a request that does not fire is not saved up.
    fireRequested_ = false;
    timeSinceShot = step.timeSinceShot;
    if (step.fires) {
        fire();
    }
}

void Tank::fire() {
    playSound("content/shoot.ogg");
    muzzleFlash->burst(0.15f);
    muzzleSmoke->burst(0.3f);

    const auto [from, to] = shotRay();
    SolidRayResult hit(toBullet(from), toBullet(to));
    if (world != nullptr) {
        world->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
    }
    // The impulse points backwards along the barrel. With the body's mass of 20, 50 changes its
    // speed by 2.5 m/s, whether or not the shot hits anything.
    chassisBody->applyCentralImpulse(toBullet(glm::normalize(from - to) * recoilImpulse));
    if (!hit.hasHit()) {
        return;
    }
    const btVector3& point = hit.m_hitPointWorld;
    impactEffect->placeAt({point.x(), point.y(), point.z()});
    impactEffect->burst(0.25f);

    // A body without a scene object gives null here, and the dynamic_cast then gives null as well,
    // so only tanks get past the check below.
    auto* node = static_cast<SceneObject*>(hit.m_collisionObject->getUserPointer());
    auto* victim = dynamic_cast<Tank*>(node);
    if (victim != nullptr && shotDestroys(victim->name, kind, victim->kind)) {
        victim->explode();
        scoreKill();
    }
}

void Tank::scoreKill() {
    if (player == nullptr) {
        return;
    }
    applyScoreChange(scoreAfterKill(player->score));
    // Counted before the sound is chosen, so the first kill after a death asks for the sound of
    // streak 1.
    player->killStreak += 1;
    playSound(killStreakSound(player->killStreak));
}

void Tank::applyScoreChange(const ScoreChange& change) {
    const auto setDigitHidden = [this](int digit, bool hide) {
        // An index out of range changes no digit, and a missing digit object is skipped, so the
        // score counts without a display. Callers must have checked `player`.
        if (digit >= 0 && digit < scoreDigitCount && player->scoreDigits[digit] != nullptr) {
            player->scoreDigits[digit]->setHidden(hide);
        }
    };
    setDigitHidden(change.hideDigit, true);
    setDigitHidden(change.showDigit, false);
    player->score = change.score;
}

void Tank::selfDestruct() {
    if (player != nullptr) {
        applyScoreChange(scoreAfterSelfDestruct(player->score));
    }
    explode();
}

void Tank::explode() {
    if (player != nullptr) {
        player->killStreak = 0;
    }
    const bool wasAlive = !dead;
    // Out of the world the wreck blocks nobody, stops no shots and gets no more poses from Bullet.
    leaveWorld();
    dead = true;
    respawnTime = respawnDelay;

    const glm::vec3 blast = worldPosition() + glm::vec3(0.0f, 1.0f, 0.0f);
    explosionLarge->placeAt(blast);
    explosionSmall->placeAt(blast);
    explosionLarge->burst(0.15f);
    explosionSmall->burst(0.25f);
    playSound("content/explosion.ogg");

    // A wreck that explodes again (a match restart right after a kill) only restarts its
    // countdown: its lights are already out and its barrel already flies.
    if (wasAlive) {
        setWreckHidden(true);
        toggleHeadlights();
        // Hung on the tank instead of the turret, the barrel no longer moves with the turret and
        // can fly on its own.
        addChild(turret->removeChild(barrel));
        barrel->flying = true;
        turret->flying = true;
    }
    if (engineSound != nullptr) {
        engineSound->setIsPaused(true);
    }
}

bool Tank::updateDead(float dt) {
    const DeadStep step = stepDeadCountdown(respawnTime, dt);
    respawnTime = step.respawnTime;
    if (step.hideParts) {
        turret->setHidden(true);
        barrel->setHidden(true);
    }
    if (!step.respawnNow) {
        return false;
    }
    setKind(drawRespawnKind(rng));
    // The dead tank counts as standing at the origin while it picks its spawn point.
    worldMatrix = glm::mat4(1.0f);
    glm::mat4 spawn(1.0f);
    if (mapUtil != nullptr) {
        // Fills in the spawn transform; without a map it stays the identity and the tank returns
        // at the origin.
        mapUtil->farthestSpawnPoint(spawn);
    }
    respawn(spawn);
    // update returns straight after this, so the matrices and the child nodes must be brought to
    // the new place here.
    updateWorldMatrix();
    updateChildren(dt);
    return true;
}

void Tank::respawn(const glm::mat4& transform) {
    localMatrix = transform;
    // Living tanks can be moved through here too, and their headlights must not be flipped.
    const bool wasDead = dead;
    dead = false;
    setWreckHidden(false);

    turret->setHidden(false);
    turret->reset(-glm::half_pi<float>());
    barrel->setHidden(false);
    barrel->reset(glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 1.5f, 0.0f)));
    if (barrel->parent != turret) {
        turret->addChild(removeChild(barrel));
    }
    if (wasDead) {
        toggleHeadlights();
    }

    // The body takes the spawn transform itself; the hull then sits above it after the next step.
    // Taking it out first also refreshes its place in the broadphase when a living tank is moved.
    leaveWorld();
    btTransform start;
    start.setFromOpenGLMatrix(glm::value_ptr(transform));
    chassisBody->setWorldTransform(start);
    // Bullet works out the pose it reports from the interpolation transform and velocities, so old
    // values would show the tank near its former place for a moment.
    chassisBody->setInterpolationWorldTransform(start);
    chassisBody->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        vehicle->setSteeringValue(0.0f, i);
        vehicle->applyEngineForce(0.0f, i);
    }
    // Done once the new pose is set, because Bullet enters the body in its broadphase at the pose
    // it has when added.
    enterWorld();
    if (engineSound != nullptr) {
        engineSound->setIsPaused(false);
    }
}

void Tank::updateDuck(float dt) {
    const DuckStep step = stepDuckTimer(duckTime, dt);
    // Stored before setKind, which passes duckTime on to changeKind.
    duckTime = step.duckTime;
    if (step.ends) {
        setKind(kindAfterDuck);
    }
}

void Tank::checkArenaBoundary() {
    // Without the check for `dead`, a wreck outside the arena would explode again on each update,
    // restart its countdown and never respawn.
    if (dead || !outsideArena(worldPosition())) {
        return;
    }
    // Once a match is won the scores stand until the next one starts: the limit still blows
    // the tank up, but takes no point.
    if (matchRunning) {
        selfDestruct();
    } else {
        explode();
    }
    boundaryEffect->placeAt(worldPosition());
    boundaryEffect->burst(0.15f);
}

void Tank::setWreckHidden(bool value) {
    // The turret and barrel are left out because they fly on after the blast; updateDead hides
    // them later.
    setHidden(value);
    for (auto& track : trackLinks) {
        for (ChainElement* link : track) {
            link->setHidden(value);
        }
    }
    for (Wheel* wheel : roadWheels) {
        wheel->setHidden(value);
    }
}

void Tank::toggleHeadlights() {
    for (Light* light : headlights) {
        light->toggle();
    }
}

}  // namespace velkor::scene
