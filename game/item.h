#pragma once
// A spinning pick-up that gives its kind to the tank that touches its sensor sphere.

#include "game/kind.h"
#include "scene/object.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace Util {
class GameMapUtil;
}

namespace velkor::scene {

class Tank;

class Item : public Object {
public:
    Item(const glm::mat4& localMatrix, ShaderProgram* program, btDiscreteDynamicsWorld* world,
         const std::string& modelPath, Util::GameMapUtil* mapUtil);
    ~Item() override;

    void pickUp(Tank* tank);
    void update(float dt) override;

    btDiscreteDynamicsWorld* world;
    Kind kind = Kind::None;
    std::unique_ptr<btSphereShape> shape;
    std::unique_ptr<btRigidBody> body;
    Util::GameMapUtil* mapUtil;
    bool taken = false;
    float respawnDelay = 20.0f;
    float takenTime = 0.0f;

private:
    // Parks this item in the idle pool and puts a random idle item at its spot.
    void replaceFromPool();
};

}  // namespace velkor::scene
