#include "game/wheel.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {

Wheel::Wheel(ShaderProgram* program, const glm::mat4& localMatrix)
    : Object(program, "content/wheel.obj", localMatrix) {
    batched = true;
}

void Wheel::update(float dt) {
    localMatrix = glm::rotate(localMatrix, dt * glm::pi<float>() * spin * 7.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    updateWorldMatrix();
    updateChildren(dt);
}

}  // namespace velkor::scene
