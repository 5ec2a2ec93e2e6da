/*
 * Checks the winning rules and the colours of the kinds by calling beats and kindColor directly.
 * The first test walks all 25 ordered pairs, so an extra win fails as surely as a lost one. The
 * other two pin the edges, among them raw numbers cast to Kind.
 */
#include "game/kind.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using velkor::scene::beats;
using velkor::scene::Kind;
using velkor::scene::kindColor;

namespace {

const Kind allKinds[] = {Kind::None, Kind::Scissors, Kind::Rock, Kind::Paper, Kind::Duck};

// Every shooter against every target: the pairs listed here win, nothing else does.
TEST(Kind, BeatsExactlyTheRockPaperScissorsPairsAndTheDuckWins) {
    // Pairs are (shooter, target) in that order: {Rock, Scissors} is a win, while {Scissors, Rock}
    // is absent and so must give false.
    const std::set<std::pair<Kind, Kind>> wins = {
        {Kind::Scissors, Kind::Paper}, {Kind::Rock, Kind::Scissors}, {Kind::Paper, Kind::Rock},
        {Kind::Duck, Kind::None},      {Kind::Duck, Kind::Scissors}, {Kind::Duck, Kind::Rock},
        {Kind::Duck, Kind::Paper},
    };
    for (Kind shooter : allKinds) {
        for (Kind target : allKinds) {
            EXPECT_EQ(beats(shooter, target), wins.count({shooter, target}) == 1)
                << "shooter " << static_cast<int>(shooter) << " target " << static_cast<int>(target);
        }
    }
}

TEST(Kind, NoKindIsBeatenByNoneAndTheDuckByNobody) {
    for (Kind shooter : allKinds) {
        EXPECT_FALSE(beats(shooter, Kind::Duck));
        // The duck is the one shooter that beats None; with None on both sides the two values are
        // false and still agree.
        EXPECT_EQ(beats(shooter, Kind::None), shooter == Kind::Duck);
    }
    EXPECT_FALSE(beats(static_cast<Kind>(0), Kind::Paper));
}

TEST(Kind, ColorsPerKindAndWhiteForAnythingElse) {
    EXPECT_EQ(kindColor(Kind::Scissors), glm::vec3(1.0f, 0.35f, 0.35f));
    EXPECT_EQ(kindColor(Kind::Rock), glm::vec3(0.35f, 1.0f, 0.35f));
    EXPECT_EQ(kindColor(Kind::Paper), glm::vec3(0.35f, 0.35f, 1.0f));
    EXPECT_EQ(kindColor(Kind::Duck), glm::vec3(1.0f, 1.0f, 0.35f));
    EXPECT_EQ(kindColor(Kind::None), glm::vec3(1.0f));
    EXPECT_EQ(kindColor(static_cast<Kind>(0)), glm::vec3(1.0f));
    EXPECT_EQ(kindColor(static_cast<Kind>(7)), glm::vec3(1.0f));
}

}  // namespace
