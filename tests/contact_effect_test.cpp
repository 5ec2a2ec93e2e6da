/*
 * Checks the rule that turns the names of two touching bodies and their impulse into an effect: a
 * pick-up, a crash or nothing. The order of the names matters for pick-ups, as the result says
 * which side takes the other. A separate check covers the loudness of a crash.
 */
#include "game/contact_effect.h"

#include <gtest/gtest.h>

using velkor::scene::ContactEffect;
using velkor::scene::contactEffectFor;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ContactCase {
    const char* name;
    const char* first;
    const char* second;
    float impulse;
    ContactEffect expected;
};

class ContactRules : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactRules, DecideByNamesAndImpulse) {
    const auto& c = GetParam();
    EXPECT_EQ(contactEffectFor(c.first, c.second, c.impulse), c.expected);
}

// Pick-ups ignore the impulse and work at 0. A crash needs two bodies named "Tank" and more than
// 5: exactly 5 stays silent, 5.001 doesn't.
INSTANTIATE_TEST_SUITE_P(
    Names, ContactRules,
    ::testing::Values(ContactCase{"TankTakesItem", "Tank", "Item", 0, ContactEffect::FirstTakesSecond},
                      ContactCase{"ItemTakenByRemoteTank", "Item", "RCTank", 0, ContactEffect::SecondTakesFirst},
                      ContactCase{"RemoteTankTakesItem", "RCTank", "Item", 90, ContactEffect::FirstTakesSecond},
                      ContactCase{"HardTankCrash", "Tank", "Tank", 50, ContactEffect::Crash},
                      ContactCase{"CrashAtFiveIsSilent", "Tank", "Tank", 5, ContactEffect::None},
                      ContactCase{"CrashJustAboveFive", "Tank", "Tank", 5.001f, ContactEffect::Crash},
                      ContactCase{"PlayerAndRemoteTankAreSilent", "Tank", "RCTank", 80, ContactEffect::None},
                      ContactCase{"TwoRemoteTanksAreSilent", "RCTank", "RCTank", 80, ContactEffect::None},
                      ContactCase{"TankOnTerrain", "Tank", "Heightmap", 80, ContactEffect::None},
                      ContactCase{"ItemOnItem", "Item", "Item", 0, ContactEffect::None},
                      ContactCase{"NamesCompareWhole", "Tanks", "Item", 0, ContactEffect::None},
                      ContactCase{"NamesArePrefixFree", "Tank", "Item2", 0, ContactEffect::None}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(ContactRules, CrashVolumeIsTheImpulseOverAHundred) {
    EXPECT_FLOAT_EQ(velkor::scene::crashVolume(50.0f), 0.5f);
}

}  // namespace
