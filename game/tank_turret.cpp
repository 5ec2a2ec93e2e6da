/*
 * Steps the turret's heading towards its target each frame and rebuilds the local matrix from it
 * or, while flying, tumbles that matrix instead.
 */
#include "game/tank_turret.h"

#include "game/angle_stepping.h"
#include "game/tumbling.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {
namespace {

glm::mat4 headingMatrix(float angle) {
    return glm::rotate(glm::mat4(1.0f), angle + glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

TankTurret::TankTurret(float initialAngle, float rate, ShaderProgram* shader)
    : Object(shader, "content/tank_turret.obj", headingMatrix(initialAngle)),
      targetAngle(initialAngle),
      currentAngle(initialAngle),
      turnRate(rate) {}

void TankTurret::update(float dt) {
    if (flying) {
        localMatrix = tumble(localMatrix, drawTumbleAxis(), 0.1f, glm::vec3(0.0f, 1.0f, 0.0f));
    } else {
        currentAngle = wrapTurretAngle(stepAngleTowards(currentAngle, targetAngle, turnRate, dt));
        // Rebuilt from the angle rather than turned a little further, so rounding does not build
        // up in the matrix.
        localMatrix = headingMatrix(currentAngle);
    }
    updateWorldMatrix();
    updateChildren(dt);
}

void TankTurret::reset(float angle) {
    flying = false;
    currentAngle = angle;
    targetAngle = angle;
    // The identity lasts until the next update, which rebuilds the matrix from currentAngle.
    localMatrix = glm::mat4(1.0f);
}

}  // namespace velkor::scene
