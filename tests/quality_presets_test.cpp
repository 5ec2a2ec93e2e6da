#include "app/quality_presets.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using velkor::QualityLevel;
using velkor::QualityPreset;
using velkor::qualityPreset;
using velkor::RenderSettings;

namespace {

constexpr std::array<QualityLevel, 4> levelsLowToUltra = {QualityLevel::Low, QualityLevel::Medium,
                                                          QualityLevel::High, QualityLevel::Ultra};

// The switches as the world construction leaves them: today's game.
RenderSettings afterWorldSetup() {
    RenderSettings settings;
    settings.shadows = true;
    settings.normalMapping = true;
    settings.bloom = true;
    return settings;
}

int effectCount(const QualityPreset& preset) {
    return preset.shadows + preset.normalMapping + preset.ssao + preset.bloom + preset.depthOfField;
}

TEST(QualityPresets, UltraIsTodaysGameAndChangesNothing) {
    const QualityPreset ultra = qualityPreset(QualityLevel::Ultra);
    EXPECT_FLOAT_EQ(ultra.renderScale, 1.0f);
    EXPECT_TRUE(velkor::switchKeysForPreset(afterWorldSetup(), ultra).empty());
}

TEST(QualityPresets, EachLevelUpDrawsLargerWithNoFewerEffects) {
    for (std::size_t i = 1; i < levelsLowToUltra.size(); ++i) {
        const QualityPreset lower = qualityPreset(levelsLowToUltra[i - 1]);
        const QualityPreset higher = qualityPreset(levelsLowToUltra[i]);
        EXPECT_LT(lower.renderScale, higher.renderScale) << i;
        EXPECT_LE(effectCount(lower), effectCount(higher)) << i;
        EXPECT_GE(lower.renderScale, 0.25f) << i;
    }
}

TEST(QualityPresets, LowDropsTheCostlyEffectsAndHalvesTheScene) {
    const QualityPreset low = qualityPreset(QualityLevel::Low);
    EXPECT_FALSE(low.ssao);
    EXPECT_FALSE(low.bloom);
    EXPECT_FALSE(low.depthOfField);
    EXPECT_FLOAT_EQ(low.renderScale, 0.5f);
}

TEST(QualityPresets, NamesMatchTheCommandLine) {
    const std::array<const char*, 4> names = {"low", "medium", "high", "ultra"};
    for (std::size_t i = 0; i < levelsLowToUltra.size(); ++i) {
        EXPECT_EQ(velkor::qualityName(levelsLowToUltra[i]), names[i]);
    }
}

struct KeysCase {
    const char* name;
    RenderSettings from;
    QualityPreset to;
    std::vector<int> keys;
};

class PresetKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(PresetKeys, PressEachDifferingSwitchOnce) {
    const KeysCase& c = GetParam();
    EXPECT_EQ(velkor::switchKeysForPreset(c.from, c.to), c.keys);
}

RenderSettings allEffectsOff() {
    RenderSettings settings;
    settings.ssao = false;
    settings.depthOfField = false;
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetKeys,
    ::testing::Values(
        KeysCase{"SetUpToLow", afterWorldSetup(), qualityPreset(QualityLevel::Low),
                 {GLFW_KEY_F9, GLFW_KEY_F11, GLFW_KEY_F12}},
        KeysCase{"SetUpToMedium", afterWorldSetup(), qualityPreset(QualityLevel::Medium), {GLFW_KEY_F9, GLFW_KEY_F12}},
        KeysCase{"NothingToUltra", allEffectsOff(), qualityPreset(QualityLevel::Ultra),
                 {GLFW_KEY_F6, GLFW_KEY_F7, GLFW_KEY_F9, GLFW_KEY_F11, GLFW_KEY_F12}},
        KeysCase{"OnlyNormalMapsDiffer", afterWorldSetup(), QualityPreset{true, false, true, true, true, 1.0f},
                 {GLFW_KEY_F7}}),
    [](const ::testing::TestParamInfo<KeysCase>& testCase) { return std::string(testCase.param.name); });

TEST(QualityPresets, TheScaleAskedForWinsOverTheLevels) {
    const QualityPreset low = qualityPreset(QualityLevel::Low);
    EXPECT_FLOAT_EQ(velkor::startRenderScale(low, std::nullopt), low.renderScale);
    EXPECT_FLOAT_EQ(velkor::startRenderScale(low, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(velkor::startRenderScale(qualityPreset(QualityLevel::Ultra), 0.25f), 0.25f);
}

struct SceneSizeCase {
    int width;
    int height;
    float scale;
    int sceneWidth;
    int sceneHeight;
};

TEST(SceneSize, IsTheViewportAtTheScaleInWholePixels) {
    const SceneSizeCase cases[] = {
        {1024, 768, 1.0f, 1024, 768}, {1024, 768, 0.5f, 512, 384}, {512, 384, 0.75f, 384, 288},
        {320, 240, 0.25f, 80, 60},    {513, 385, 0.5f, 257, 193},  {1, 1, 0.25f, 1, 1},
        {0, 0, 0.5f, 0, 0},           {1025, 769, 1.0f, 1025, 769},
    };
    for (const SceneSizeCase& c : cases) {
        const velkor::ViewportSize size = velkor::sceneSizeFor({c.width, c.height}, c.scale);
        EXPECT_EQ(size.width, c.sceneWidth) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(size.height, c.sceneHeight) << c.width << "x" << c.height << " at " << c.scale;
    }
}

}  // namespace
