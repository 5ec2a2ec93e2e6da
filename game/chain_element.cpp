/*
 * Moves a track link each frame by advancing its phase at the speed set on it and placing it
 * relative to the matrix it was built with.
 */
#include "game/chain_element.h"

#include "game/track_loop.h"

namespace velkor::scene {

ChainElement::ChainElement(const glm::mat4& placement, float startPhase, ShaderProgram* shader)
    : Object(shader, "content/chain.obj", placement), phase(startPhase), baseMatrix(placement) {
    batched = true;
}

void ChainElement::update(float dt) {
    phase = advanceTrackPhase(phase, speed, dt);
    // When the loop gives no placement, the link keeps its last local matrix.
    if (const auto placement = trackLoopPlacement(phase)) {
        localMatrix = baseMatrix * *placement;
    }
    updateWorldMatrix();
    updateChildren(dt);
}

}  // namespace velkor::scene
