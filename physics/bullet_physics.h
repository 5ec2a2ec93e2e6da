#pragma once
// Owns the rigid-body physics world and the objects it needs.

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>

namespace velkor {

class GLDebugDrawer;

class BulletPhysics {
public:
    // `debugDraw` installs a GLDebugDrawer (developer setting, off in normal runs).
    explicit BulletPhysics(bool debugDraw = false);
    virtual ~BulletPhysics();
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    // One step of the frame time: at most 10 sub-steps of 1/60 s, then `afterStep` if set.
    void step(float dt);
    // One simulation tick: one sub-step of 1/60 s. `afterStep` waits for finishTicks.
    void stepTick();
    // Ends a frame's ticks, `dt` seconds of them: `afterStep` if set.
    void finishTicks(float dt);

    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamicsWorld;
    std::unique_ptr<GLDebugDrawer> debugDrawer;
    bool debugDrawEnabled = false;
    // What the game does with the step's outcome (the crash sounds of its contacts).
    std::function<void(float dt)> afterStep;
};

// The physics owner of the running game (created by the scene set-up).
extern BulletPhysics* physics;

}  // namespace velkor
