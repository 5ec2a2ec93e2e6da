/*
 * Sorts a touching pair by name into a pick-up, a crash or nothing, and scales a crash's impulse
 * into a volume.
 */
#include "game/contact_effect.h"

namespace velkor::scene {

namespace {

constexpr float crashImpulseThreshold = 5.0f;

// Remote-controlled tanks pick items up too.
bool isTankName(std::string_view name) {
    return name == "Tank" || name == "RCTank";
}

}  // namespace

ContactEffect contactEffectFor(std::string_view firstName, std::string_view secondName, float appliedImpulse) {
    if (isTankName(firstName) && secondName == "Item") {
        return ContactEffect::FirstTakesSecond;
    }
    if (firstName == "Item" && isTankName(secondName)) {
        return ContactEffect::SecondTakesFirst;
    }
    // An impulse of exactly 5 stays silent, and a pair with a remote-controlled tank makes no
    // crash.
    if (firstName == "Tank" && secondName == "Tank" && appliedImpulse > crashImpulseThreshold) {
        return ContactEffect::Crash;
    }
    return ContactEffect::None;
}

// An impulse of 50 gives 0.5; the result is not capped, so 250 gives 2.5.
float crashVolume(float appliedImpulse) {
    return appliedImpulse / 100.0f;
}

}  // namespace velkor::scene
