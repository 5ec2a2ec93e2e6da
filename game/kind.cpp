/*
 * Holds the rules that depend on a kind alone: who destroys whom, and the colour of its effects.
 */
#include "game/kind.h"

namespace velkor::scene {

bool beats(Kind shooter, Kind target) {
    // Nothing destroys a duck, and the duck destroys everything else.
    if (target == Kind::Duck) {
        return false;
    }
    // Equal kinds do not destroy each other and a shooter without a kind destroys nothing, but a
    // duck destroys even a target without one.
    switch (shooter) {
    case Kind::Scissors:
        return target == Kind::Paper;
    case Kind::Rock:
        return target == Kind::Scissors;
    case Kind::Paper:
        return target == Kind::Rock;
    case Kind::Duck:
        return true;
    default:
        return false;
    }
}

glm::vec3 kindColor(Kind kind) {
    switch (kind) {
    case Kind::Scissors:
        return {1.0f, 0.35f, 0.35f};
    case Kind::Rock:
        return {0.35f, 1.0f, 0.35f};
    case Kind::Paper:
        return {0.35f, 0.35f, 1.0f};
    case Kind::Duck:
        return {1.0f, 1.0f, 0.35f};
    default:
        return {1.0f, 1.0f, 1.0f};
    }
}

}  // namespace velkor::scene
