// The radar's view of the field: world places onto the disc turned so that the look points up,
// the reach that cuts it off, the marks it shows and the warning on tanks that beat the player.

#include "game/radar_view.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using velkor::scene::Kind;
using velkor::scene::RadarContact;
using velkor::scene::RadarMark;
using velkor::scene::RadarMarkShape;
using velkor::scene::RadarSpot;
using velkor::scene::RadarViewer;

// The ground is the x/z plane with y as height: north is -z and east is +x, so south on the
// radar's right hand is +z when the player looks east.
const glm::vec3 north(0.0f, 0.0f, -1.0f);
const glm::vec3 east(1.0f, 0.0f, 0.0f);

// Builds a Paper player whose hull points along the look, so its own mark has no turn until a test
// replaces hullForward. The reach is in world units. With the default of 200, a place 100 away
// lies half a radius from the disc's centre.
RadarViewer viewer(glm::vec3 position, glm::vec3 look, float reach = 200.0f) {
    RadarViewer v;
    v.position = position;
    v.look = look;
    v.hullForward = look;
    v.kind = Kind::Paper;
    v.reach = reach;
    return v;
}

// An empty expected value means that the place must not be shown at all. Otherwise it is the point
// on the disc in shares of its radius, x to the right and y along the look.
struct PointCase {
    std::string name;
    RadarViewer viewer;
    glm::vec3 place;
    std::optional<glm::vec2> expected;
};

// Each expected point is the ground offset, turned into the look's frame and divided by the reach.
// Looking south-west, the offset (-100, 100) is 141.4 long and straight ahead, so it lands at
// 141.4 / 200 = 0.707 up the disc. The rim itself still counts: (120, -160) is exactly 200 away,
// while (121, -160) is 200.6 away and is dropped. A reach of zero must give no point even for the
// viewer's own place, where dividing would be 0 / 0.
TEST(RadarView, PlacesTurnSoThatTheLookPointsUpAndTheReachCutsOff) {
    const glm::vec3 here(40.0f, 8.0f, -20.0f);
    const std::vector<PointCase> cases = {
        {"ahead", viewer(here, north), here + glm::vec3(0, 0, -100), glm::vec2(0.0f, 0.5f)},
        {"to the right", viewer(here, north), here + glm::vec3(100, 0, 0), glm::vec2(0.5f, 0.0f)},
        {"to the left", viewer(here, north), here + glm::vec3(-50, 0, 0), glm::vec2(-0.25f, 0.0f)},
        {"behind", viewer(here, north), here + glm::vec3(0, 0, 150), glm::vec2(0.0f, -0.75f)},
        {"looking east, south is right", viewer(here, east), here + glm::vec3(0, 0, 100), glm::vec2(0.5f, 0.0f)},
        {"looking east, east is ahead", viewer(here, east), here + glm::vec3(100, 0, 0), glm::vec2(0.0f, 0.5f)},
        {"looking south-west", viewer(here, glm::vec3(-1, 0, 1)), here + glm::vec3(-100, 0, 100),
         glm::vec2(0.0f, std::sqrt(2.0f) / 2.0f)},
        {"the look's height does not matter", viewer(here, glm::vec3(0, -5, -1)), here + glm::vec3(100, 0, 0),
         glm::vec2(0.5f, 0.0f)},
        {"the place's height does not matter", viewer(here, north), here + glm::vec3(0, 60, -100),
         glm::vec2(0.0f, 0.5f)},
        {"on the rim", viewer(here, north), here + glm::vec3(120, 0, -160), glm::vec2(0.6f, 0.8f)},
        {"just beyond the rim", viewer(here, north), here + glm::vec3(121, 0, -160), std::nullopt},
        {"far away", viewer(here, north), glm::vec3(-400, 0, 400), std::nullopt},
        {"no reach shows nothing", viewer(here, north, 0.0f), here, std::nullopt},
        {"the centre", viewer(here, north), here, glm::vec2(0.0f)},
    };
    for (const PointCase& c : cases) {
        const std::optional<glm::vec2> point = velkor::scene::radarPoint(c.viewer, c.place);
        // Both sides must agree before the values are compared, because reading an empty expected
        // value is undefined. The assertion ends the whole test at the first mismatch, so later
        // cases do not run then.
        ASSERT_EQ(point.has_value(), c.expected.has_value()) << c.name;
        if (point) {
            EXPECT_NEAR(point->x, c.expected->x, 1e-5f) << c.name;
            EXPECT_NEAR(point->y, c.expected->y, 1e-5f) << c.name;
        }
    }
}

// A look straight down has no direction on the ground, so the hull's has to stand in for it. With
// the hull to the east, a place 100 to the south is on the right at 100 / 200 = 0.5.
TEST(RadarView, LookingStraightDownTheHullPointsUp) {
    RadarViewer v = viewer(glm::vec3(0.0f), glm::vec3(0, -1, 0));
    v.hullForward = east;
    const std::optional<glm::vec2> point = velkor::scene::radarPoint(v, glm::vec3(0, 0, 100));
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, 0.5f, 1e-5f);
    EXPECT_NEAR(point->y, 0.0f, 1e-5f);
}

// The turn is in radians and counter-clockwise on the disc, so a hull pointing to the right of the
// look has a negative turn.
struct HullCase {
    std::string name;
    glm::vec3 hull;
    float turn;
};

// The own mark shows the hull relative to the look, not to north. A hull that points straight up
// has no ground direction and must come out as a turn of zero.
TEST(RadarView, TheOwnTankAtTheCentreTurnsWithItsHullAgainstTheLook) {
    const float quarter = glm::half_pi<float>();
    const std::vector<HullCase> cases = {
        {"along the look", north, 0.0f},
        {"to the right", east, -quarter},
        {"to the left", -east, quarter},
        {"backwards", -north, glm::pi<float>()},
        {"a hull without ground direction", glm::vec3(0, 1, 0), 0.0f},
    };
    for (const HullCase& c : cases) {
        RadarViewer v = viewer(glm::vec3(5.0f), north);
        v.hullForward = c.hull;
        // With no tanks and no spots the only mark left is the player's own, which makes index 0
        // the right one to check.
        const std::vector<RadarMark> marks = velkor::scene::radarMarks(v, {}, {});
        ASSERT_EQ(marks.size(), 1u) << c.name;
        EXPECT_EQ(marks[0].shape, RadarMarkShape::Self) << c.name;
        EXPECT_EQ(marks[0].kind, Kind::Paper) << c.name;
        EXPECT_EQ(marks[0].at, glm::vec2(0.0f)) << c.name;
        // Backwards may come out as pi or -pi, which are the same turn, so the size and the sine
        // are compared instead of the value. The size alone would accept a quarter to the wrong
        // side. The sine tells the two sides apart, being 1 for one and -1 for the other.
        EXPECT_NEAR(std::abs(marks[0].turn), std::abs(c.turn), 1e-5f) << c.name;
        EXPECT_NEAR(std::sin(marks[0].turn), std::sin(c.turn), 1e-5f) << c.name;
    }
}

struct ThreatCase {
    Kind player;
    Kind other;
    bool threat;
};

// The warning depends on both kinds and runs one way: Scissors threaten a Paper player, Rock does
// not, and equal kinds do not either. A Duck threatens Rock, while a Duck player is not threatened
// by Scissors or another Duck.
TEST(RadarView, TanksWhoseShotsDestroyThePlayersAreMarked) {
    const std::vector<ThreatCase> cases = {
        {Kind::Paper, Kind::Scissors, true}, {Kind::Paper, Kind::Rock, false},  {Kind::Paper, Kind::Paper, false},
        {Kind::Rock, Kind::Paper, true},     {Kind::Scissors, Kind::Rock, true}, {Kind::Rock, Kind::Duck, true},
        {Kind::Duck, Kind::Scissors, false}, {Kind::Duck, Kind::Duck, false},
    };
    for (const ThreatCase& c : cases) {
        RadarViewer v = viewer(glm::vec3(0.0f), north);
        v.kind = c.player;
        const RadarContact tank{glm::vec3(30, 0, 0), c.other};
        // The pointer and the count pass a single contact as a range without a vector.
        const std::vector<RadarMark> marks = velkor::scene::radarMarks(v, {&tank, 1}, {});
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[0].shape, RadarMarkShape::Tank);
        EXPECT_EQ(marks[0].kind, c.other);
        EXPECT_EQ(marks[0].threat, c.threat) << "player " << static_cast<int>(c.player) << " other "
                                             << static_cast<int>(c.other);
    }
}

// The order of the marks is part of the contract, since later marks lie over earlier ones: spots
// and items first, then tanks, then the player's own. With a reach of 100, the tank at 300 and the
// spot at 500 drop out, which leaves two spots, one tank and the own mark.
TEST(RadarView, SpotsAndItemsUnderTanksUnderTheOwnTankOnlyWithinReach) {
    const RadarViewer v = viewer(glm::vec3(0.0f), north, 100.0f);
    const std::vector<RadarContact> tanks = {{glm::vec3(0, 0, -50), Kind::Rock}, {glm::vec3(0, 0, 300), Kind::Rock}};
    const std::vector<RadarSpot> spots = {{glm::vec3(50, 0, 0), Kind::Duck},
                                          {glm::vec3(-50, 0, 0), Kind::None},
                                          {glm::vec3(500, 0, 0), Kind::Paper}};
    const std::vector<RadarMark> marks = velkor::scene::radarMarks(v, tanks, spots);
    ASSERT_EQ(marks.size(), 4u);
    // A spot that holds a kind is shown as an Item of that kind, and one with Kind::None as an
    // empty Spot.
    EXPECT_EQ(marks[0].shape, RadarMarkShape::Item);
    EXPECT_EQ(marks[0].kind, Kind::Duck);
    EXPECT_EQ(marks[0].at, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(marks[1].shape, RadarMarkShape::Spot);
    EXPECT_EQ(marks[1].at, glm::vec2(-0.5f, 0.0f));
    EXPECT_EQ(marks[2].shape, RadarMarkShape::Tank);
    EXPECT_EQ(marks[2].at, glm::vec2(0.0f, 0.5f));
    EXPECT_EQ(marks[3].shape, RadarMarkShape::Self);
}

}  // namespace
