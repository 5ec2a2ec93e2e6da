/*
 * Builds the Bullet world and advances it in 1/60 s sub-steps. A frame either calls step, or calls
 * stepTick repeatedly and then finishTicks, so afterStep runs once per frame.
 */
#include "physics/bullet_physics.h"

#include "render/gl_debug_drawer.h"

namespace velkor {

BulletPhysics* physics = nullptr;

namespace {

constexpr int maxSubSteps = 10;
constexpr float fixedSubStep = 1.0f / 60.0f;

}  // namespace

// Members are initialised in declaration order, which matters here: the dispatcher takes the
// configuration's raw pointer, and the world takes all four.
BulletPhysics::BulletPhysics(bool debugDraw)
    : broadphase(std::make_unique<btDbvtBroadphase>()),
      collisionConfiguration(
          std::make_unique<btDefaultCollisionConfiguration>(btDefaultCollisionConstructionInfo())),
      dispatcher(std::make_unique<btCollisionDispatcher>(collisionConfiguration.get())),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamicsWorld(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                              collisionConfiguration.get())),
      debugDrawEnabled(debugDraw) {
    dynamicsWorld->setGravity(btVector3(0.0f, -9.8f, 0.0f));
    if (debugDrawEnabled) {
        debugDrawer = std::make_unique<GLDebugDrawer>();
        debugDrawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);
        dynamicsWorld->setDebugDrawer(debugDrawer.get());
    }
}

// The world goes first: it still points at everything else, the drawer included.
BulletPhysics::~BulletPhysics() {
    dynamicsWorld.reset();
    solver.reset();
    dispatcher.reset();
    collisionConfiguration.reset();
    broadphase.reset();
    debugDrawer.reset();
}

void BulletPhysics::step(float dt) {
    // Bullet drops whole sub-steps beyond the limit: with nothing carried over, 0.255 s is 15
    // sub-steps, of which 10 run and 5 are lost.
    dynamicsWorld->stepSimulation(dt, maxSubSteps, fixedSubStep);
    finishTicks(dt);
}

void BulletPhysics::stepTick() {
    dynamicsWorld->stepSimulation(fixedSubStep, maxSubSteps, fixedSubStep);
}

void BulletPhysics::finishTicks(float dt) {
    // Calling an empty std::function would throw.
    if (afterStep) {
        afterStep(dt);
    }
}

}  // namespace velkor
