// A tank's assembly and how it drives: parts, body, raycast vehicle, motion state, engine
// sound, tracks and wheels, and its tear-down, on generated ground.

#include "game/chain_element.h"
#include "game/tank.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "game/wheel.h"
#include "render/light.h"
#include "render/particle_system.h"
#include "tests/support/tank_arena.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace velkor;
using namespace velkor::scene;
using velkor::test::headingOf;
using velkor::test::placeAt;

namespace {

const float pi = glm::pi<float>();

glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The tolerance bounds the distance between the two points, not each component. Failures are
// reported from inside this helper, so `what` has to tell the calls apart.
void expectNear(glm::vec3 got, glm::vec3 want, float tolerance, const char* what) {
    EXPECT_LT(glm::length(got - want), tolerance)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own arena and no
// tanks from another.
class TankVehicle : public ::testing::Test {
protected:
    test::TankArena arena;
    PlayerState player;
};

TEST_F(TankVehicle, PartsHangWhereTheHullNeedsThem) {
    Tank* tank = arena.addTank(placeAt({0, 5, 0}), &player);
    EXPECT_EQ(tank->name, "Tank");
    EXPECT_EQ(tank->turret->parent, tank);
    EXPECT_EQ(tank->turret->localMatrix, glm::mat4(1.0f));
    EXPECT_EQ(tank->barrel->parent, tank->turret);
    EXPECT_EQ(glm::vec3(tank->barrel->localMatrix[3]), glm::vec3(2.0f, 1.5f, 0.0f));
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 25; ++i) {
            const ChainElement* link = tank->trackLinks[side][i];
            EXPECT_EQ(link->parent, tank);
            // 25 links spaced 0.04 apart give phases 0 to 0.96, all below 1, where the loop has no
            // placement. The links of one side share a base matrix, so the phase alone tells them
            // apart.
            EXPECT_FLOAT_EQ(link->phase, i / 25.0f);
            // Track side 0 is +z, while the first four road wheels are on -z; the two arrays count
            // their sides in opposite order.
            EXPECT_EQ(glm::vec3(link->baseMatrix[3]), glm::vec3(-2.0f, 0.25f, side == 0 ? 2.0f : -2.0f));
        }
    }
    // The first four wheels run on the -z side, turned over; the last four on the +z side.
    for (int i = 0; i < 8; ++i) {
        const Wheel* wheel = tank->roadWheels[i];
        EXPECT_EQ(wheel->parent, tank);
        EXPECT_FLOAT_EQ(wheel->localMatrix[3].z, i < 4 ? -2.0f : 2.0f);
        // A y axis of -1 means the wheel is upside down, which is why the two sides need opposite
        // spins to roll the same way.
        EXPECT_NEAR(wheel->localMatrix[1].y, i < 4 ? -1.0f : 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(wheel->localMatrix[3].y, -0.45f);
    }
    EXPECT_EQ(glm::vec3(tank->headlights[0]->localMatrix[3]), glm::vec3(3, 1, -2));
    EXPECT_EQ(glm::vec3(tank->headlights[1]->localMatrix[3]), glm::vec3(3, 1, 2));
    // Hung on the barrel, flash and smoke follow turret and pitch; the effects checked below hang
    // on the hull instead.
    EXPECT_EQ(tank->muzzleFlash->parent, tank->barrel);
    EXPECT_EQ(tank->muzzleSmoke->parent, tank->barrel);
    EXPECT_EQ(glm::vec3(tank->muzzleFlash->localMatrix[3]), glm::vec3(4, 0, 0));
    for (ParticleSystem* effect : {tank->impactEffect, tank->explosionLarge, tank->explosionSmall, tank->boundaryEffect}) {
        EXPECT_EQ(effect->parent, tank);
        EXPECT_FLOAT_EQ(effect->generationAccumulator, 0.8f);
    }
    EXPECT_EQ(tank->boundaryEffect->direction, glm::vec3(0, 1, 0));
    EXPECT_EQ(tank->muzzleSmoke->gravityVector, glm::vec3(-3, 4, 2));
    EXPECT_EQ(tank->muzzleFlash->numToGenerate, 200);
}

TEST_F(TankVehicle, BodyAndVehicleAsTuned) {
    Tank* tank = arena.addTank(placeAt({10, 5, -4}, 0.5f), &player);
    btRigidBody* body = tank->chassisBody.get();
    EXPECT_FLOAT_EQ(body->getInvMass(), 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 0.2f);
    EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.2f);
    EXPECT_FLOAT_EQ(body->getFriction(), 0.6f);
    EXPECT_FLOAT_EQ(body->getRestitution(), 0.6f);
    // Bullet puts resting bodies to sleep, and a sleeping tank would not respond to the throttle.
    EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
    // The user pointer is untyped, so it has to be stored as a SceneObject pointer: with several
    // base classes that address may differ from the Tank's, and a reader has to cast back to the
    // same type.
    EXPECT_EQ(body->getUserPointer(), static_cast<SceneObject*>(tank));
    EXPECT_TRUE(tank->inPhysicsWorld());

    // The body starts 0.5 below the hull along the hull's up axis.
    expectNear(toGlm(body->getWorldTransform().getOrigin()), glm::vec3(10, 4.5f, -4), 1e-5f, "body origin");

    const btRaycastVehicle* vehicle = tank->vehicle.get();
    // An assertion that stops the test, because the loop below indexes six wheels.
    ASSERT_EQ(vehicle->getNumWheels(), 6);
    // Points are relative to the body, not the hull, which sits 0.5 higher. Wheels 0 to 2 run
    // front to back on the +z side, 3 to 5 on the -z side. These six carry the tank; the eight
    // road wheels are separate scene objects.
    const glm::vec3 connections[] = {{2.5f, 0.3f, 1.8f},  {0, 0.3f, 1.8f},  {-2.6f, 0.3f, 1.8f},
                                     {2.5f, 0.3f, -1.8f}, {0, 0.3f, -1.8f}, {-2.6f, 0.3f, -1.8f}};
    for (int i = 0; i < 6; ++i) {
        const btWheelInfo& wheel = vehicle->getWheelInfo(i);
        expectNear(toGlm(wheel.m_chassisConnectionPointCS), connections[i], 1e-6f, "connection");
        // The flag is set by side, not by axle: the whole +z side counts as front.
        EXPECT_EQ(wheel.m_bIsFrontWheel, i < 3);
        // The axles point opposite ways on the two sides, so engine forces of opposite sign push
        // the tank in one direction.
        EXPECT_FLOAT_EQ(wheel.m_wheelAxleCS.z(), i < 3 ? 1.0f : -1.0f);
        EXPECT_FLOAT_EQ(wheel.m_suspensionRestLength1, 0.6f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsRadius, 0.5f);
        EXPECT_FLOAT_EQ(wheel.m_suspensionStiffness, 20.0f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsDampingCompression, 4.4f);
        EXPECT_FLOAT_EQ(wheel.m_wheelsDampingRelaxation, 2.3f);
        EXPECT_FLOAT_EQ(wheel.m_frictionSlip, 1000.0f);
        // With zero roll influence, Bullet's sideways wheel forces do not tip the hull over in
        // turns.
        EXPECT_FLOAT_EQ(wheel.m_rollInfluence, 0.0f);
        EXPECT_FLOAT_EQ(wheel.m_maxSuspensionForce, 6000.0f);
    }

    // Whatever pose the step hands over, the hull sits 0.5 above the body along the body's up axis,
    // and the local matrix follows the world matrix.
    btTransform pose(btQuaternion(btVector3(1, 0, 1).normalized(), 0.4f), btVector3(3, 7, 2));
    // The pose is tilted on purpose: on a level one, an offset along world up would pass as well.
    tank->setWorldTransform(pose);
    const glm::vec3 bodyUp = toGlm(pose.getBasis().getColumn(1));
    expectNear(tank->worldPosition(), glm::vec3(3, 7, 2) + 0.5f * bodyUp, 1e-5f, "hull over body");
    for (int column = 0; column < 4; ++column) {
        expectNear(glm::vec3(tank->localMatrix[column]), glm::vec3(tank->worldMatrix[column]), 1e-5f, "local");
    }
    btTransform back;
    // Reading the pose back has to undo the 0.5 offset exactly once; otherwise the body would
    // shift against the hull at each exchange with Bullet.
    tank->getWorldTransform(back);
    expectNear(toGlm(back.getOrigin()), glm::vec3(3, 7, 2), 1e-5f, "body under hull");
}

TEST_F(TankVehicle, SettlesOnItsSixWheelsWithoutSinkingOrJitter) {
    Tank* tank = arena.addTank(placeAt({0, 3, 0}, 1.0f), &player);
    arena.run(3.0f);
    const float settled = tank->worldPosition().y;
    float lowest = settled;
    float highest = settled;
    for (int i = 0; i < 120; ++i) {
        arena.frame();
        lowest = std::min(lowest, tank->worldPosition().y);
        highest = std::max(highest, tank->worldPosition().y);
    }
    EXPECT_LT(highest - lowest, 0.001f);
    // The hull rides on its suspension: the box stays well clear of the ground.
    EXPECT_GT(settled, 1.0f);
    // On level ground, a wheel at its full rest length holds the hull at 0.6 + 0.5 - 0.3 + 0.5 =
    // 1.3: suspension, wheel radius, connection height, hull offset. The weight presses it
    // somewhat lower, still above 1.0.
    EXPECT_LT(settled, 1.5f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(tank->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) << "wheel " << i;
    }
    EXPECT_NEAR(headingOf(tank->worldMatrix), 1.0f, 1e-3f);
    // The y part of the hull's up axis is 1 only when the tank stands level.
    EXPECT_NEAR(tank->worldMatrix[1].y, 1.0f, 1e-4f);
}

TEST_F(TankVehicle, FullForwardForceDrivesAlongTheHullsXAxis) {
    for (float heading : {0.0f, 2.2f}) {
        Tank* tank = arena.addTank(placeAt({0, 3, heading * 20.0f}, heading), &player);
        arena.run(2.0f);
        const glm::vec3 start = tank->worldPosition();
        // Taken after settling but before the throttle, so the travel is judged against the
        // direction at the start.
        const glm::vec3 forward = glm::normalize(glm::vec3(tank->worldMatrix[0]));
        tank->input.throttle = 1.0f;
        arena.run(3.0f);
        const glm::vec3 travel = tank->worldPosition() - start;
        EXPECT_GT(glm::length(travel), 20.0f) << "heading " << heading;
        EXPECT_GT(glm::dot(glm::normalize(travel), forward), 0.999f) << "heading " << heading;
        EXPECT_NEAR(headingOf(tank->worldMatrix), heading, 0.01f);
        // removeChild hands over ownership and reset destroys the tank, so it is gone before the
        // next heading is tried.
        arena.root->removeChild(tank).reset();
    }
}

TEST_F(TankVehicle, ReverseForceDrivesBackwards) {
    Tank* tank = arena.addTank(placeAt({0, 3, 0}), &player);
    arena.run(2.0f);
    tank->input.throttle = -1.0f;
    arena.run(2.0f);
    EXPECT_LT(tank->worldPosition().x, -5.0f);
    // Equal forces on both sides must not turn the tank, so z stays at its starting value.
    EXPECT_NEAR(tank->worldPosition().z, 0.0f, 0.01f);
}

TEST_F(TankVehicle, PositiveSteeringTurnsLeftWithCornersOppositeAndMiddleStraight) {
    Tank* tank = arena.addTank(placeAt({0, 3, 0}), &player);
    arena.run(2.0f);
    tank->input.throttle = 1.0f;
    tank->input.steer = 1.0f;
    // One frame is enough for the input to reach the vehicle; steering is not eased in, so the
    // full 0.2 shows at once.
    arena.frame();
    const float expected[] = {0.2f, 0.0f, -0.2f, 0.2f, 0.0f, -0.2f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(tank->vehicle->getSteeringValue(i), expected[i]) << "wheel " << i;
        // Full throttle is a force of 30, negated on the -z side to match its reversed axles.
        EXPECT_FLOAT_EQ(tank->vehicle->getWheelInfo(i).m_engineForce, i < 3 ? 30.0f : -30.0f);
    }
    arena.run(1.5f);
    // Facing +x, a left turn swings the nose towards -z: the heading grows.
    const float heading = headingOf(tank->worldMatrix);
    EXPECT_GT(heading, 0.5f);
    EXPECT_LT(tank->worldPosition().z, -1.0f);
    tank->input.steer = -1.0f;
    arena.run(1.5f);
    EXPECT_LT(headingOf(tank->worldMatrix), heading - 0.5f);
}

TEST_F(TankVehicle, EngineSoundTracksAndWheelsFollowTheMotion) {
    Tank* tank = arena.addTank(placeAt({0, 3, 0}), &player);
    const test::RecordedPlay* engine = arena.sounds.lastPlay("content/engine.ogg");
    // Stops the test here, since the recording is dereferenced from now on.
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->looped && engine->track && engine->enableSoundEffects && !engine->startPaused);
    arena.run(3.0f);
    // At rest: idle engine, links and wheels stand still.
    EXPECT_FLOAT_EQ(engine->sound->speed, 0.5f + tank->chassisBody->getLinearVelocity().length() / 20.0f);
    EXPECT_NEAR(engine->sound->speed, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(engine->sound->volume, 0.2f);
    // Exactly zero although the body may still creep a little, because track speeds treat very
    // slow motion as standing still.
    EXPECT_EQ(tank->trackLinks[0][0]->speed, 0.0f);
    EXPECT_EQ(tank->roadWheels[0]->spin, 0.0f);

    tank->input.throttle = 1.0f;
    arena.run(1.0f);
    EXPECT_FLOAT_EQ(engine->sound->volume, 30.0f / 90.0f + 0.2f);
    // Above 0.7 means the tank is faster than 4 units per second: 0.5 + 4 / 20.
    EXPECT_GT(engine->sound->speed, 0.7f);
    // The phase is compared across a single frame. If it passed 1 in that frame it would wrap to
    // near 0 and look smaller, so the run times before this matter.
    const float phase = tank->trackLinks[1][3]->phase;
    arena.frame();
    EXPECT_GT(tank->trackLinks[1][3]->phase, phase);
    EXPECT_GT(tank->trackLinks[0][0]->speed, 0.0f);
    EXPECT_LT(tank->roadWheels[7]->spin, 0.0f);
    EXPECT_GT(tank->roadWheels[0]->spin, 0.0f);
    // Wheel 0 is mounted upside down, so the opposite local spin turns it the same way as wheel 7.
    EXPECT_EQ(tank->roadWheels[0]->spin, -tank->roadWheels[7]->spin);

    // Fast: the links stop at 0.6 while the wheels keep speeding up.
    arena.run(3.0f);
    EXPECT_FLOAT_EQ(tank->trackLinks[0][24]->speed, 0.6f);
    // The wheel value is speed / 20, so this asks for more than 12 units per second, the speed at
    // which the links reach their cap.
    EXPECT_GT(tank->roadWheels[0]->spin, 0.6f);

    // Rolling backwards runs everything backwards.
    tank->input.throttle = -1.0f;
    // Long enough to brake from full forward speed before the tank starts to roll backwards.
    arena.run(8.0f);
    // The signs below follow the real velocity, not the throttle, so they mean something only once
    // the tank is moving backwards.
    ASSERT_LT(glm::dot(toGlm(tank->chassisBody->getLinearVelocity()), glm::vec3(tank->worldMatrix[0])), -1.0f);
    EXPECT_LT(tank->trackLinks[0][0]->speed, 0.0f);
    EXPECT_LT(tank->roadWheels[0]->spin, 0.0f);
    EXPECT_GT(tank->roadWheels[7]->spin, 0.0f);
}

TEST_F(TankVehicle, TearDownDropsTheEngineAndLeavesTheWorld) {
    btDiscreteDynamicsWorld* world = arena.physics->dynamicsWorld.get();
    const int objectsBefore = world->getNumCollisionObjects();
    Tank* tank = arena.addTank(placeAt({0, 3, 0}), &player);
    // A tank adds a single collision object, its chassis; the wheels are rays and do not appear in
    // the count.
    EXPECT_EQ(world->getNumCollisionObjects(), objectsBefore + 1);
    arena.run(0.5f);
    const test::RecordedPlay* engine = arena.sounds.lastPlay("content/engine.ogg");
    // Destroys the tank while the recorded engine sound is still referenced; the recording belongs
    // to the arena's sounds and is read afterwards.
    arena.root->removeChild(tank).reset();
    EXPECT_TRUE(engine->sound->dropped);
    EXPECT_EQ(world->getNumCollisionObjects(), objectsBefore);
    // The world still steps without the tank's vehicle action.
    arena.run(0.1f);

    // A dead tank's body is already out; tearing it down is harmless.
    Tank* wreck = arena.addTank(placeAt({0, 3, 0}), &player);
    // explode takes the body out of the world at once, so the count falls back while the tank
    // object still exists.
    wreck->explode();
    EXPECT_EQ(world->getNumCollisionObjects(), objectsBefore);
    arena.root->removeChild(wreck).reset();
    EXPECT_EQ(world->getNumCollisionObjects(), objectsBefore);
}

TEST_F(TankVehicle, TurretAndBarrelFollowTheirTargets) {
    Tank* tank = arena.addTank(placeAt({0, 3, 0}), &player);
    tank->turret->targetAngle = 0.0f;
    // Beyond the barrel's upper limit, so the pitch ends at 0.4 rather than at the target.
    tank->barrel->targetPitch = 1.0f;
    arena.run(1.0f);
    // The turret starts at 3pi/2, about 4.71, and turns at 1 radian per second the short way up to
    // 2pi, reaching about 5.71 after a second. The tolerance allows for a frame more or less.
    EXPECT_NEAR(tank->turret->currentAngle, 2.0f * pi - pi / 2.0f + 1.0f, 0.02f);
    arena.run(1.0f);
    // From 3pi/2 the whole turn is pi/2, about 1.57 s, so the second run finishes it and the angle
    // wraps to 0.
    EXPECT_FLOAT_EQ(tank->turret->currentAngle, 0.0f);
    // Turret angle 0 points the barrel along the hull's -z axis; the barrel is raised to its limit.
    EXPECT_EQ(tank->barrel->currentPitch, 0.4f);
    const auto [from, to] = tank->shotRay();
    const glm::vec3 direction = glm::normalize(to - from);
    const glm::vec3 hullSide(tank->worldMatrix[2]);
    const glm::vec3 hullUp(tank->worldMatrix[1]);
    // Measured against the hull's own axes, so a slight tilt or turn of the tank does not matter.
    // A pitch of 0.4 splits the direction into cos 0.4 = 0.921 sideways and sin 0.4 = 0.389
    // upwards.
    EXPECT_NEAR(glm::dot(direction, -hullSide), std::cos(0.4f), 1e-3f);
    EXPECT_NEAR(glm::dot(direction, hullUp), std::sin(0.4f), 1e-3f);
}

}  // namespace
