/*
 * Turns physics contacts into pick-ups and crash sounds. A pick-up happens at once in the contact
 * callback, while a crash is only noted there and played later by playCrashSounds(). Both use one
 * crash record shared across the file, so the sounds are asked for after the step that noted them,
 * and forgetCrashes() starts the record afresh.
 */
#include "game/contact_rules.h"

#include "audio/sound_engine.h"
#include "core/game_state.h"
#include "game/contact_effect.h"
#include "game/crash_sounds.h"
#include "game/item.h"
#include "game/tank.h"

#include <btBulletDynamicsCommon.h>

namespace velkor::scene {

namespace {

CrashSounds crashes;

// The user pointer carries no type, so it must have been stored as a SceneObject pointer for this
// cast to hold.
SceneObject* sceneObjectOf(const void* body) {
    return static_cast<SceneObject*>(static_cast<const btCollisionObject*>(body)->getUserPointer());
}

void pickUp(SceneObject* item, SceneObject* tank) {
    // The roles were chosen by name alone; the casts confirm the real types, and a pair that does
    // not match is ignored.
    auto* pickUpItem = dynamic_cast<Item*>(item);
    auto* takingTank = dynamic_cast<Tank*>(tank);
    if (pickUpItem != nullptr && takingTank != nullptr) {
        pickUpItem->pickUp(takingTank);
    }
}

void playCrash(float appliedImpulse) {
    if (soundEngine == nullptr) {
        return;
    }
    audio::Sound* sound = soundEngine->play2D("content/crash.ogg", false, false, true);
    if (sound != nullptr) {
        sound->setVolume(crashVolume(appliedImpulse));
        // Nothing changes the crash once it plays: let it finish and free itself.
        sound->drop();
    }
}

}  // namespace

bool onContactProcessed(btManifoldPoint& point, void* bodyA, void* bodyB) {
    if (bodyA == nullptr || bodyB == nullptr) {
        return true;
    }
    SceneObject* first = sceneObjectOf(bodyA);
    SceneObject* second = sceneObjectOf(bodyB);
    if (first == nullptr || second == nullptr) {
        return true;
    }
    switch (contactEffectFor(first->name, second->name, point.m_appliedImpulse)) {
    case ContactEffect::FirstTakesSecond:
        pickUp(second, first);
        break;
    case ContactEffect::SecondTakesFirst:
        pickUp(first, second);
        break;
    case ContactEffect::Crash:
        // Bullet reports each contact point separately, so one collision can note the same pair
        // several times.
        crashes.note(bodyA, bodyB, point.m_appliedImpulse);
        break;
    case ContactEffect::None:
        break;
    }
    return true;
}

void playCrashSounds(float dt) {
    for (const float impulse : crashes.endStep(dt)) {
        playCrash(impulse);
    }
}

void forgetCrashes() {
    crashes = CrashSounds();
}

}  // namespace velkor::scene
