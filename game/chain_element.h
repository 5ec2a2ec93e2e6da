#pragma once
// One link of a track: it runs round its loop at the speed the tank gives it.

#include "scene/object.h"

namespace velkor::scene {

class ChainElement : public Object {
public:
    ChainElement(const glm::mat4& localMatrix, float phase, ShaderProgram* program);

    void update(float dt) override;

    // Fraction of the loop per second, negative when the tank reverses.
    float speed = 0.0f;
    // Position on the loop in [0, 1).
    float phase;
    // Where the upper run starts: the local matrix the link was built with.
    glm::mat4 baseMatrix;
};

}  // namespace velkor::scene
