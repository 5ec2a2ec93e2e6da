/*
 * Pairs a spinning model with a sensor sphere in the physics world that reports contacts without
 * blocking anyone. A pick-up hides the item and gives its kind to the tank; update then counts the
 * time and, after the respawn delay, lets an item from the idle pool take over the spot.
 */
#include "game/item.h"

#include "game/contact_rules.h"
#include "game/item_kind.h"
#include "game/tank.h"
#include "physics/game_map_util.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace velkor::scene {

namespace {

constexpr float sensorRadius = 2.5f;
constexpr float itemShininess = 0.01f;
// Items spin by a fixed angle per drawn frame.
constexpr float spinPerFrame = 0.04f;
// Where idle items wait, out of sight below the arena.
const glm::vec3 idlePosition(-100.0f, -100.0f, -100.0f);

}  // namespace

Item::Item(const glm::mat4& placement, ShaderProgram* shader, btDiscreteDynamicsWorld* physicsWorld,
           const std::string& model, Util::GameMapUtil* arena)
    : Object(shader, model, placement, itemShininess),
      world(physicsWorld),
      kind(itemKindForModel(model)),
      shape(std::make_unique<btSphereShape>(sensorRadius)),
      mapUtil(arena) {
    name = "Item";
    batched = true;
    // Zero mass makes the body static, so Bullet does not move it and update has to place it.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get(), btVector3(0.0f, 0.0f, 0.0f));
    body = std::make_unique<btRigidBody>(info);
    // The contact rule recognises the item through its scene node.
    body->setUserPointer(static_cast<SceneObject*>(this));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    physicsWorld->addRigidBody(body.get());
    gContactProcessedCallback = onContactProcessed;
}

Item::~Item() {
    // The world holds a plain pointer to the body, which is freed right after this.
    world->removeRigidBody(body.get());
}

void Item::pickUp(Tank* tank) {
    // One touch can report several contact points, so repeats must do nothing.
    if (taken) {
        return;
    }
    taken = true;
    setHidden(true);
    tank->setKind(kind);
}

void Item::update(float dt) {
    if (taken) {
        takenTime += dt;
        if (takenTime > respawnDelay) {
            replaceFromPool();
        }
    }
    // The rotation is multiplied on the right, so the item turns in place.
    localMatrix = glm::rotate(localMatrix, spinPerFrame, glm::vec3(0.0f, 1.0f, 0.0f));
    updateWorldMatrix();
    updateChildren(dt);
    btTransform transform;
    transform.setFromOpenGLMatrix(glm::value_ptr(worldMatrix));
    body->setWorldTransform(transform);
}

void Item::replaceFromPool() {
    // This item joins the pool only after the draw. It stays hidden from its pick-up, and its body
    // follows to the idle place at the end of the running update.
    Item* replacement = mapUtil->takeRandomIdleItem();
    replacement->localMatrix = localMatrix;
    replacement->setHidden(false);
    localMatrix = glm::translate(glm::mat4(1.0f), idlePosition);
    takenTime = 0.0f;
    taken = false;
    mapUtil->addIdleItem(this);
}

}  // namespace velkor::scene
