// A player's tank aims where its camera looks, and its shot hits what the crosshair shows.

#include "game/player_tank.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "render/particle_system.h"
#include "scene/camera.h"
#include "tests/support/tank_arena.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace velkor;
using namespace velkor::scene;
using velkor::test::placeAt;

namespace {

const float pi = glm::pi<float>();

// Takes away the part of the offset that runs along the line and measures what is left. With from
// (0,0,0), to (0,0,10) and point (3,0,4), the part along the line is 4 and the distance 3. The
// line has no ends, so a point behind from counts as well. The two ends must differ, or normalize
// divides by zero.
float distanceToLine(glm::vec3 point, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 direction = glm::normalize(to - from);
    const glm::vec3 offset = point - from;
    return glm::length(offset - direction * glm::dot(direction, offset));
}

// A camera hanging straight above its parent, looking straight down.
class TopCamera : public Camera {
public:
    TopCamera() : Camera(glm::translate(glm::mat4(1.0f), glm::vec3(0, 30, 0)), glm::mat4(1.0f), {}) {}
    glm::mat4 getViewProjection() const override { return glm::mat4(1.0f); }
    glm::mat4 getView() const override { return glm::mat4(1.0f); }
    const glm::mat4& getProjection() const override { return projection; }
    // Column 3 of a matrix holds its translation, so the target is the parent's own position. The
    // camera must therefore be attached to a tank before anything asks for its target.
    glm::vec3 getTarget() const override { return glm::vec3(parent->worldMatrix[3]); }
};

class PlayerTankAim : public ::testing::Test {
protected:
    // The camera is linked twice: the owner's state points to it, and the tank becomes its parent,
    // so that it moves along with the tank.
    PlayerTank* addPlayerTank(const glm::mat4& spawn, PlayerState& owner, Camera* camera) {
        owner.camera = camera;
        auto* tank = arena.add<PlayerTank>(spawn, arena.physics->dynamicsWorld.get(), "content/tank_chasis.obj", &owner);
        tank->addChild(camera);
        return tank;
    }

    ThirdPersonCam* makeMatchCamera() {
        return new ThirdPersonCam(makeCameraProjection(4.0f / 3.0f), -0.62831855f, glm::vec3(0, 8, 0), {}, 6.0f,
                                  -pi / 2.0f);
    }

    test::TankArena arena;
    PlayerState player;
    PlayerState enemy;
};

TEST_F(PlayerTankAim, AimsTenTimesASecond) {
    PlayerTank* tank = addPlayerTank(placeAt({0, 2, 0}), player, makeMatchCamera());
    // The timer reads 0 after a frame that aims, and would read 0.02 had this frame only counted.
    // So a new tank aims in its first frame without waiting out an interval.
    arena.frame(0.02f);
    EXPECT_EQ(tank->aimTimer, 0.0f);
    // Five steps of 0.02 bring the timer to about 0.1 without an aim; the next frame goes past the
    // interval, aims and starts again from 0. The sum of the steps is not exact, hence the
    // tolerance.
    arena.run(0.1f, 0.02f);
    EXPECT_NEAR(tank->aimTimer, 0.1f, 1e-5f);
    arena.frame(0.02f);
    EXPECT_EQ(tank->aimTimer, 0.0f);
}

class PlayerTankShot : public PlayerTankAim, public ::testing::WithParamInterface<float> {};

// Runs in three stages: the tank settles and finds its aim point on the ground, a target is put
// there and the turret is given time to follow, then one shot is fired. Each stage uses the aim
// point the one before it left.
TEST_P(PlayerTankShot, TheShotHitsWhatTheCrosshairShows) {
    ThirdPersonCam* camera = makeMatchCamera();
    PlayerTank* tank = addPlayerTank(placeAt({0, 2, 0}, 0.3f), player, camera);
    // Scissors against the Paper target below is a pairing in which the shot is expected to
    // destroy the tank it hits.
    tank->setKind(Kind::Scissors);
    camera->addYaw(GetParam());
    arena.run(1.0f);
    ASSERT_FALSE(tank->dead);

    // Put a paper tank where the crosshair meets the ground; the view ray then meets its hull.
    const glm::vec3 ground = tank->aimPoint;
    // Only x and z of this point are used to place the target, so it has to lie on the ground.
    // Otherwise the target would stand away from the view ray and the later checks would mean
    // nothing.
    ASSERT_LT(std::abs(ground.y), 0.5f);
    Tank* target = arena.addTank(placeAt({ground.x, 2, ground.z}, 1.0f), &enemy);
    target->setKind(Kind::Paper);
    arena.run(3.5f);
    EXPECT_GT(tank->aimPoint.y, 0.3f) << "the view ray meets the target's hull";
    // Height is left out because it is meant to change: the ray now stops at the hull, above and
    // somewhat before the old ground point.
    EXPECT_LT(glm::length(glm::vec2(tank->aimPoint.x - ground.x, tank->aimPoint.z - ground.z)), 4.0f);

    // The turret and barrel caught up: the shot ray passes through the aim point.
    const auto [from, to] = tank->shotRay();
    EXPECT_LT(distanceToLine(tank->aimPoint, from, to), 0.2f);
    // The distance above is also small for a point behind the barrel; the positive dot product
    // makes sure the aim point lies ahead of it.
    EXPECT_GT(glm::dot(tank->aimPoint - from, to - from), 0.0f);

    tank->input.fire = true;
    arena.frame();
    EXPECT_TRUE(target->dead);
    EXPECT_EQ(player.score, 1);
    EXPECT_LT(glm::length(tank->impactEffect->position - tank->aimPoint), 1.5f);
}

// No turn, a quarter turn, a half turn and an uneven turn the other way, each with a new arena.
INSTANTIATE_TEST_SUITE_P(CameraYaws, PlayerTankShot, ::testing::Values(0.0f, pi / 2.0f, pi, -2.0f));

TEST_F(PlayerTankAim, ADeadTankDoesNotAim) {
    ThirdPersonCam* camera = makeMatchCamera();
    PlayerTank* tank = addPlayerTank(placeAt({0, 2, 0}), player, camera);
    arena.run(1.0f);
    tank->explode();
    // Both values are taken after the explosion and before the camera turns. A living tank would
    // aim several times in the second that follows, so exact equality shows that nothing wrote to
    // them.
    const float angle = tank->turret->targetAngle;
    const glm::vec3 aim = tank->aimPoint;
    camera->addYaw(1.5f);
    arena.run(1.0f);
    EXPECT_EQ(tank->turret->targetAngle, angle);
    EXPECT_EQ(tank->aimPoint, aim);
}

TEST_F(PlayerTankAim, LookingStraightDownTheHullsUpAxisKeepsTheTurretTarget) {
    PlayerTank* tank = addPlayerTank(placeAt({0, 2, 0}, 0.7f), player, new TopCamera());
    // A view along the up axis has no sideways part from which to work out a turret angle. The
    // value 1.25 is neither 0 nor the 0.7 given at the spawn, so a reset to either would show.
    tank->turret->targetAngle = 1.25f;
    arena.run(1.0f);
    EXPECT_EQ(tank->turret->targetAngle, 1.25f);
    EXPECT_NEAR(tank->aimPoint.x, 0.0f, 0.01f);
    EXPECT_NEAR(tank->aimPoint.z, 0.0f, 0.01f);
}

}  // namespace
