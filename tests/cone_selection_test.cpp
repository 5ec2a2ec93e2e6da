/*
 * Checks the choice of cone lights for an object given as a bounding sphere. A sphere test decides
 * whether one cone reaches the sphere, a mask collects the answers for a set of lights, and the
 * mask then packs the chosen lights into a shorter set. Keeping a light too many is tolerated, but
 * dropping one that lights a point of the sphere is not.
 */
#include "render/cone_selection.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cmath>
#include <random>

using velkor::ConeMask;
using velkor::LightTerms;

namespace {

const glm::vec3 apex(0.0f);
const glm::vec3 forward(1.0f, 0.0f, 0.0f);
// Cones are given by the cosine of their half angle, so a smaller cosine means a wider cone.
const float outer20 = std::cos(glm::radians(20.0f));

TEST(ConeSelection, SphereCountsWhenAnyOfItLiesInsideTheOuterCone) {
    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
        float outerCosine;
        bool inside;
    };
    // Ten units away and 30 degrees off the axis, the centre is 10 * sin(10 degrees), about 1.74,
    // from the cone's edge. Radius 0.5 therefore stays outside and radius 2 reaches in.
    const glm::vec3 off30 = 10.0f * glm::vec3(std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0.0f);
    // An outer cosine of -3 lies below every real cosine and so accepts all directions; 0 accepts
    // the half space ahead.
    const Case cases[] = {
        {"straight ahead", {10.0f, 0.0f, 0.0f}, 1.0f, outer20, true},
        {"behind", {-10.0f, 0.0f, 0.0f}, 1.0f, outer20, false},
        {"30 degrees off, small", off30, 0.5f, outer20, false},
        {"30 degrees off, reaching in", off30, 2.0f, outer20, true},
        {"around the light itself", {1.0f, 0.0f, 0.0f}, 2.0f, outer20, true},
        {"behind a light that shines all round", {-10.0f, 0.0f, 0.0f}, 1.0f, -3.0f, true},
        {"beside a half-space light", {0.0f, 10.0f, 0.0f}, 0.5f, 0.0f, true},
        {"far ahead, wide", {400.0f, 100.0f, 0.0f}, 20.0f, outer20, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::sphereInCone(apex, forward, c.outerCosine, c.centre, c.radius), c.inside) << c.name;
    }
}

// The shader lights a point when the cosine between the axis and the way from the light to the
// point exceeds the outer cosine: no sphere holding such a point may be left out.
TEST(ConeSelection, NoSphereWithALitPointIsLeftOut) {
    // The fixed seed repeats the same trials on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int leftOut = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const glm::vec3 centre(coordinate(random), coordinate(random), coordinate(random));
        const float radius = 0.5f + 4.0f * (unit(random) + 1.0f);
        bool lit = false;
        for (int sample = 0; sample < 200 && !lit; ++sample) {
            const glm::vec3 offset(unit(random), unit(random), unit(random));
            // Offsets are drawn from a cube; those outside the unit ball would give points outside
            // the sphere.
            if (glm::length(offset) > 1.0f) {
                continue;
            }
            const glm::vec3 point = centre + radius * offset;
            lit = glm::dot(glm::normalize(point - apex), forward) > outer20;
        }
        const bool kept = velkor::sphereInCone(apex, forward, outer20, centre, radius);
        // The check runs one way only: a kept sphere without a lit sample passes, since 200
        // samples can miss a small lit part.
        EXPECT_TRUE(kept || !lit) << "centre " << centre.x << " " << centre.y << " " << centre.z << " radius "
                                  << radius;
        leftOut += kept ? 0 : 1;
    }
    // Most random spheres lie outside a 40-degree cone: the test leaves some out at all.
    EXPECT_GT(leftOut, 500);
}

TEST(ConeSelection, ChosenConesMoveToTheFrontInTheirOrder) {
    LightTerms terms;
    terms.coneCount = 3;
    const glm::vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Values differ from light to light, so an entry copied from the wrong slot shows up.
        terms.conePositions[i] = glm::vec4(0.0f, 0.0f, 0.0f, 0.0002f * static_cast<float>(i + 1));
        terms.coneColors[i] = glm::vec4(0.1f * static_cast<float>(i + 1), 0.0f, 0.0f, 0.95f);
        terms.coneAxes[i] = glm::vec4(axes[i], outer20);
    }
    EXPECT_EQ(velkor::allCones(terms), ConeMask{0b111});
    // Ahead of the first light and of the third one, behind the second.
    const ConeMask mask = velkor::conesReaching(terms, glm::vec3(10.0f, 0.0f, 10.0f), 8.0f);
    // Bit i stands for light i. The centre is about 14.1 away and 45 degrees off the first and
    // third axes, so those cones pass about 6 from it, within the radius of 8.
    EXPECT_EQ(mask, ConeMask{0b101});
    const LightTerms chosen = velkor::withCones(terms, mask);
    ASSERT_EQ(chosen.coneCount, 2);
    EXPECT_EQ(chosen.coneAxes[0], terms.coneAxes[0]);
    // The third light closes the gap left by the second.
    EXPECT_EQ(chosen.coneAxes[1], terms.coneAxes[2]);
    EXPECT_EQ(chosen.coneColors[1], terms.coneColors[2]);
    EXPECT_EQ(chosen.conePositions[1], terms.conePositions[2]);
    EXPECT_EQ(velkor::withCones(terms, 0).coneCount, 0);
    EXPECT_EQ(velkor::conesReaching(terms, glm::vec3(0.0f, 50.0f, 0.0f), 1.0f), ConeMask{0});
}

}  // namespace
