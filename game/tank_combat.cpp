/*
 * Carries a tank through shooting, scoring, death and return. A shot casts a ray along the barrel;
 * if it meets a tank that the combat rules let it destroy, that tank explodes and the shooter
 * scores. Exploding takes the body out of the physics world and starts a countdown, which
 * updateDead runs down before it respawns the tank with a newly drawn kind. The rules come back as
 * small result records, and the methods here apply them to the tank's fields, materials and
 * effects. explode and respawn undo each other's work, with `dead` guarding the steps that toggle
 * instead of set.
 */
#include "game/tank.h"

#include "audio/sound_engine.h"
#include "core/game_state.h"
#include "game/chain_element.h"
#include "game/tank_barrel.h"
#include "game/tank_effects.h"
#include "game/tank_turret.h"
#include "game/wheel.h"
#include "physics/game_map_util.h"
#include "physics/solid_ray.h"
#include "render/light.h"
#include "render/particle_system.h"
#include "render/ui_object.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace velkor::scene {
namespace {

constexpr float recoilImpulse = 50.0f;

void setMaterialIfPresent(Object& object, Kind kind) {
    // The kind's number doubles as the material index, so the order of a model's materials has to
    // match the enum.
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

void Tank::playSound(const char* file) const {
    // The tank's own engine goes before the global one. A null file or no engine at all makes this
    // a silent no-op, so setKind can pass on a rule's sound unchecked.
    audio::SoundEngine* engine = soundEngine != nullptr ? soundEngine : velkor::soundEngine;
    if (file != nullptr && engine != nullptr) {
        engine->play2D(file);
    }
}

void Tank::setKind(Kind newKind) {
    const KindChange change = changeKind({kind, kindAfterDuck, duckTime}, newKind);
    playSound(change.sound);
    kind = change.state.kind;
    kindAfterDuck = change.state.kindAfterDuck;
    duckTime = change.state.duckTime;
    if (change.changesLook) {
        setMaterialIfPresent(*this, kind);
        setMaterialIfPresent(*turret, kind);
        setMaterialIfPresent(*barrel, kind);
        // Runs after `kind` is stored, since the effect colours are read from that field.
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
    const glm::vec3 from(barrelWorld[3]);
    // The offset is in the barrel's own frame. With an identity turret matrix and the barrel at
    // its rest pivot (2, 1.5, 0), a range of 300 ends the ray at (302, 1.5, 0).
    const glm::vec3 to(glm::translate(barrelWorld, glm::vec3(shotRange, 0.0f, 0.0f))[3]);
    return {from, to};
}

void Tank::updateFiring(float dt) {
    const FireStep step = stepFiring(timeSinceShot, fireRequested, dt, reloadTime);
    // The request is dropped whether or not the gun fires, so pressing during a reload does not
    // queue a shot.
    fireRequested = false;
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
    // Pushes the hull backwards, opposite to the shot: a barrel facing +x gives (-50, 0, 0).
    // Normalizing makes the kick independent of shotRange, which must not be 0. It comes before
    // the hit test, so a miss recoils as well.
    chassisBody->applyCentralImpulse(toBullet(glm::normalize(from - to) * recoilImpulse));
    if (!hit.hasHit()) {
        return;
    }
    const btVector3& point = hit.m_hitPointWorld;
    impactEffect->placeAt({point.x(), point.y(), point.z()});
    impactEffect->burst(0.25f);

    // The user pointer is untyped, so whoever sets it has to store a SceneObject pointer. A null
    // pointer, or a node that is no tank, leaves `victim` null and the shot ends with the impact
    // effect.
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
    // Counted before the sound is chosen: explode zeroes the streak, so the first kill after a
    // death asks for the sound of streak 1.
    player->killStreak += 1;
    playSound(killStreakSound(player->killStreak));
}

// Needs a player; the callers check for one. A digit index outside the range means no digit to
// change. Hiding comes before showing, so a digit named by both ends up visible.
void Tank::applyScoreChange(const ScoreChange& change) {
    const auto setDigitHidden = [this](int digit, bool hidden) {
        if (digit >= 0 && digit < scoreDigitCount && player->scoreDigits[digit] != nullptr) {
            player->scoreDigits[digit]->setHidden(hidden);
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
    // Read before `dead` is set, because the one-time steps below depend on the old state.
    const bool wasAlive = !dead;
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
        // Hung on the hull instead of the turret, the barrel tumbles along its own path and does
        // not inherit the turret's tumble. respawn hangs it back.
        turret->removeChild(barrel);
        addChild(barrel);
        barrel->flying = true;
        turret->flying = true;
    }
    if (engineSound != nullptr) {
        engineSound->setIsPaused(true);
    }
}

// Returns true only on the update that respawns the tank.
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
    // Stays the identity without a map helper, which puts the tank at the origin.
    glm::mat4 spawn(1.0f);
    if (mapUtil != nullptr) {
        mapUtil->farthestSpawnPoint(spawn);
    }
    respawn(spawn);
    updateWorldMatrix();
    updateChildren(dt);
    return true;
}

void Tank::respawn(const glm::mat4& transform) {
    localMatrix = transform;
    // Living tanks can be respawned too. The headlights are toggled, not set, so doing it for a
    // tank that was not dead would switch them off.
    const bool wasDead = dead;
    dead = false;
    setWreckHidden(false);

    turret->setHidden(false);
    turret->reset(-glm::half_pi<float>());
    barrel->setHidden(false);
    barrel->reset(glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 1.5f, 0.0f)));
    if (barrel->parent != turret) {
        removeChild(barrel);
        turret->addChild(barrel);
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
    // Bullet feeds motion states from the interpolation transform and velocities, so stale ones
    // could show the tank at its old place or still moving.
    chassisBody->setInterpolationWorldTransform(start);
    chassisBody->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    chassisBody->setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Wheels keep their last steering and engine force until new values arrive; left alone, they
    // would drive the fresh tank off with its old controls.
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        vehicle->setSteeringValue(0.0f, i);
        vehicle->applyEngineForce(0.0f, i);
    }
    enterWorld();
    if (engineSound != nullptr) {
        engineSound->setIsPaused(false);
    }
}

void Tank::updateDuck(float dt) {
    const DuckStep step = stepDuckTimer(duckTime, dt);
    // Stored before setKind, which hands the current timer on to changeKind.
    duckTime = step.duckTime;
    if (step.ends) {
        setKind(kindAfterDuck);
    }
}

void Tank::checkArenaBoundary() {
    // Without the `dead` check, a wreck lying beyond the limit would explode on each call and keep
    // restarting its respawn countdown.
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

// Leaves turret and barrel out: they stay in view as flying debris until updateDead hides them.
void Tank::setWreckHidden(bool value) {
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
