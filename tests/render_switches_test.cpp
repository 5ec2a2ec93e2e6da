/*
 * Checks the switches that change the render settings while the program runs. A key press flips or
 * cycles a setting, a setter gives it a fixed value, and both answer with a line to print and an
 * effect that names what else has to be updated. The tests hold the two ways together: for the
 * same resulting value, the line, the effect and the whole settings must match.
 */
#include "app/render_switches.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

using velkor::applySwitchKey;
using velkor::RenderSettings;
using velkor::SwitchEffect;

namespace {

// The effect is checked along with the text because a changed setting alone does not tell the
// caller which follow-up it needs.
struct SwitchCase {
    int key;
    std::string line;  // from the start values
    SwitchEffect effect;
};

class SwitchKeys : public ::testing::TestWithParam<SwitchCase> {};

// Every case starts from fresh settings, so the line shows the value after one press. The start
// values can be read from the table: a line ending in 0 for an on/off switch means that it starts
// on, as with F4, F8, F9 and F12.
TEST_P(SwitchKeys, PrintTheNewValueOnce) {
    const auto& c = GetParam();
    RenderSettings settings;
    const auto change = applySwitchKey(c.key, settings);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->line, c.line);
    EXPECT_EQ(change->effect, c.effect);
}

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, SwitchKeys,
    ::testing::Values(
        SwitchCase{GLFW_KEY_F2, "Display Frame Time: 1", SwitchEffect::None},
        SwitchCase{GLFW_KEY_F3, "Wire Frame Mode: 1", SwitchEffect::PolygonMode},
        SwitchCase{GLFW_KEY_F4, "Texture Sampling Quality - Nearest Neighbor(0)/Bilinear(1): 0",
                   SwitchEffect::TextureFilters},
        SwitchCase{GLFW_KEY_F5, "Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): 0",
                   SwitchEffect::TextureFilters},
        SwitchCase{GLFW_KEY_F6, "Shadows: 1", SwitchEffect::ShadowUniform},
        SwitchCase{GLFW_KEY_F7, "NormalMapping: 1", SwitchEffect::NormalMapUniform},
        SwitchCase{GLFW_KEY_F8, "Viewfrustum-Culling: 0", SwitchEffect::None},
        SwitchCase{GLFW_KEY_F9, "SSAO: 0", SwitchEffect::None},
        SwitchCase{GLFW_KEY_F10, "View Frustum Counter: 1", SwitchEffect::None},
        SwitchCase{GLFW_KEY_F11, "Bloom: 1", SwitchEffect::ProgramOnly},
        SwitchCase{GLFW_KEY_F12, "Depth of Field: 0", SwitchEffect::DepthOfFieldUniform}));

// Mip mapping has three modes, so its key cycles instead of flipping: from 2 it wraps to 0, then
// goes to 1 and back to 2.
TEST(SwitchKeys, MipMapModeCyclesFromTwo) {
    RenderSettings settings;
    ASSERT_EQ(settings.mipmapMode, 2);
    const std::string prefix = "Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): ";
    for (const char* expected : {"0", "1", "2"}) {
        EXPECT_EQ(applySwitchKey(GLFW_KEY_F5, settings)->line, prefix + expected);
    }
    EXPECT_EQ(settings.mipmapMode, 2);
}

// F1 is a known key with nothing to set: it returns a change with an empty line. A key that is no
// switch, such as L, returns no change at all, so a caller can tell the two apart.
TEST(SwitchKeys, PressingTwiceRestoresTheFlagAndF1ChangesNothing) {
    RenderSettings settings;
    applySwitchKey(GLFW_KEY_F9, settings);
    EXPECT_FALSE(settings.ssao);
    EXPECT_EQ(applySwitchKey(GLFW_KEY_F9, settings)->line, "SSAO: 1");
    EXPECT_TRUE(settings.ssao);

    const RenderSettings before = settings;
    const auto help = applySwitchKey(GLFW_KEY_F1, settings);
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->line, "");
    EXPECT_EQ(settings.ssao, before.ssao);
    EXPECT_EQ(settings.mipmapMode, before.mipmapMode);
    EXPECT_FALSE(applySwitchKey(GLFW_KEY_L, settings).has_value());
}

// The pointer to member lets one loop read and write a different flag in each case.
struct SetterCase {
    velkor::RenderSwitch which;
    bool RenderSettings::*flag;
    int key;
};

// Setting a switch is absolute: the same value twice leaves it there, and the line is the one
// its key prints for that value.
TEST(SwitchSetters, SetTheValueAndPrintTheKeysLine) {
    using velkor::RenderSwitch;
    // Holds the on/off switches only. The mipmap mode has three values and a setter of its own,
    // checked after the loop.
    const SetterCase cases[] = {
        {RenderSwitch::FrameTime, &RenderSettings::showFrameTime, GLFW_KEY_F2},
        {RenderSwitch::Wireframe, &RenderSettings::wireframe, GLFW_KEY_F3},
        {RenderSwitch::BilinearFiltering, &RenderSettings::bilinearFiltering, GLFW_KEY_F4},
        {RenderSwitch::Shadows, &RenderSettings::shadows, GLFW_KEY_F6},
        {RenderSwitch::NormalMapping, &RenderSettings::normalMapping, GLFW_KEY_F7},
        {RenderSwitch::FrustumCulling, &RenderSettings::frustumCulling, GLFW_KEY_F8},
        {RenderSwitch::Ssao, &RenderSettings::ssao, GLFW_KEY_F9},
        {RenderSwitch::CulledCount, &RenderSettings::showCulledCount, GLFW_KEY_F10},
        {RenderSwitch::Bloom, &RenderSettings::bloom, GLFW_KEY_F11},
        {RenderSwitch::DepthOfField, &RenderSettings::depthOfField, GLFW_KEY_F12},
    };
    for (const SetterCase& c : cases) {
        for (const bool on : {true, true, false, false}) {
            RenderSettings byKey;
            // Starts the flag at the opposite value, so that one key press lands on the value the
            // setter is given.
            byKey.*c.flag = !on;
            const auto keyChange = applySwitchKey(c.key, byKey);
            RenderSettings settings;
            // The flag already has the wanted value before the setter runs. A setter that flipped
            // would fail here, and it still has to return the line and the effect.
            settings.*c.flag = on;
            const velkor::SwitchChange change = velkor::setRenderSwitch(settings, c.which, on);
            EXPECT_EQ(settings.*c.flag, on) << c.key;
            EXPECT_EQ(change.line, keyChange->line) << c.key;
            EXPECT_EQ(change.effect, keyChange->effect) << c.key;
            // Comparing the whole settings shows that the setter touched no other switch.
            EXPECT_EQ(settings, byKey) << c.key;
        }
    }
    RenderSettings settings;
    // Asking for mode 1 twice gives the same line twice, where the key would have moved on to 2.
    EXPECT_EQ(velkor::setMipmapMode(settings, 1).line, "Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): 1");
    EXPECT_EQ(velkor::setMipmapMode(settings, 1).line, "Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): 1");
    EXPECT_EQ(settings.mipmapMode, 1);
}

// Two lines come before the keys' own, so the line for a function key stands at its number plus
// one: F4 at 5, F12 at 13. A line added or removed above them shifts these positions. The start
// options close the list.
TEST(SwitchKeys, HelpListsEveryKeyInOrder) {
    const auto& lines = velkor::helpLines();
    EXPECT_STREQ(lines.front(), "--- Help ---");
    EXPECT_STREQ(lines[1], "Please open ./Models/help.png for keymapping and game rules information");
    EXPECT_STREQ(lines[5], "F4 - Textur - Sampling - Quality: Nearest Neighbor / Bilinear");
    EXPECT_STREQ(lines[6], "F5 - Mip Mapping - Quality : Off / Nearest Neighbor / Linear");
    EXPECT_STREQ(lines[13], "F12 - Depth of Field on / off");
    EXPECT_STREQ(lines.back(), "Start with --quality low|medium|high|ultra, --render-scale 0.25-1.0 or --target-fps N to trade picture for speed");
}

}  // namespace
