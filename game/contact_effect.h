#pragma once
// What a persisting contact between two game objects does, decided from their names and the
// contact's applied impulse: a tank touching an item takes it, two player tanks hitting each
// other hard enough make a crash sound.

#include <string_view>

namespace velkor::scene {

enum class ContactEffect {
    None,
    FirstTakesSecond,  // the first body is a tank, the second an item
    SecondTakesFirst,  // the first body is an item, the second a tank
    Crash,             // two player tanks, impulse above the threshold
};

ContactEffect contactEffectFor(std::string_view firstName, std::string_view secondName, float appliedImpulse);

// The crash sound's volume for an impulse.
float crashVolume(float appliedImpulse);

}  // namespace velkor::scene
