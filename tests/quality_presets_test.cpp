/*
 * Checks how a run arrives at its picture quality. A level asked for and the renderer's name give
 * the level to use, that level's preset is laid over the default settings, and launch options
 * override its scale and frame rate. The scale then turns a viewport into the size at which the
 * scene is drawn. Auto becomes Ultra on a graphics card and otherwise keeps a preset of its own,
 * made for drawing on the processor. The expected settings are built by hand from one common base,
 * so a changed default shows up in several tests.
 */
#include "app/quality_presets.h"
#include "app/start_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using velkor::QualityLevel;
using velkor::QualityPreset;
using velkor::qualityPreset;
using velkor::RenderSettings;

namespace {

// The order matters: one test compares neighbours and another pairs the levels with their names by
// index. Auto is left out because it is not a step on this ladder.
constexpr std::array<QualityLevel, 4> levelsLowToUltra = {QualityLevel::Low, QualityLevel::Medium,
                                                          QualityLevel::High, QualityLevel::Ultra};

// The switches as the world construction leaves them: today's game.
RenderSettings afterWorldSetup() {
    // Ambient occlusion and depth of field are not set here because they are on by default: Auto
    // has all five effects, and its start settings are expected to equal these.
    RenderSettings settings;
    settings.shadows = true;
    settings.normalMapping = true;
    settings.bloom = true;
    return settings;
}

int effectCount(const QualityPreset& preset) {
    // Each switch adds 0 or 1, so the result runs from 0 to 5.
    return preset.shadows + preset.normalMapping + preset.ssao + preset.bloom + preset.depthOfField;
}

TEST(QualityPresets, UltraIsTheGameAsTheSetUpLeftIt) {
    const QualityPreset ultra = qualityPreset(QualityLevel::Ultra);
    EXPECT_FLOAT_EQ(ultra.renderScale, 1.0f);
    RenderSettings expected = afterWorldSetup();
    // The detail is the one thing in which Ultra differs from the base settings; it has to be set
    // here or the comparison fails.
    expected.detail = velkor::fullPicture;
    EXPECT_EQ(velkor::withPreset(RenderSettings{}, ultra), expected);
}

TEST(QualityPresets, EachLevelUpDrawsLargerWithNoFewerEffects) {
    // Starts at 1 because each level is compared with the one below it. The scale must grow at
    // each step, while the number of effects may stay the same.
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
    // The scale applies to each side, so half the scale means a quarter of the pixels.
    EXPECT_FLOAT_EQ(low.renderScale, 0.5f);
}

TEST(QualityPresets, NamesMatchTheCommandLine) {
    const std::array<const char*, 4> names = {"low", "medium", "high", "ultra"};
    for (std::size_t i = 0; i < levelsLowToUltra.size(); ++i) {
        EXPECT_EQ(velkor::qualityName(levelsLowToUltra[i]), names[i]);
    }
}

// The settings a run starts with: the defaults, then the level's preset, then the options.
struct StartCase {
    const char* name;
    QualityLevel level;
    velkor::LaunchOptions options;
    RenderSettings render;
    float scale;
    std::optional<int> targetFps;
    // The lowest scale allowed when the scale is adjusted; the highest is 1 in every case and is
    // checked without a field.
    float minScale;
};

// An empty optional stands for an option that was not given, so the preset's value remains.
velkor::LaunchOptions asking(std::optional<float> scale, std::optional<int> targetFps) {
    velkor::LaunchOptions options;
    options.renderScale = scale;
    options.targetFps = targetFps;
    return options;
}

// The detail stays at its default, which is the faster picture that Low uses as well.
RenderSettings lowSwitches() {
    RenderSettings settings = afterWorldSetup();
    settings.ssao = false;
    settings.bloom = false;
    settings.depthOfField = false;
    return settings;
}

RenderSettings ultraSwitches() {
    RenderSettings settings = afterWorldSetup();
    settings.detail = velkor::fullPicture;
    return settings;
}

TEST(StartSettings, AreTheDefaultsThenThePresetThenTheOptions) {
    // A scale asked for also removes the preset's frame rate: Auto starts at 0.4 aiming for 25,
    // but at 0.6 it has no target, so the scale is held. A frame rate asked for replaces the
    // target and leaves the starting scale at 0.4. Ultra at 0.25 shows that a scale asked for is
    // not raised to the lower limit of 0.5.
    const StartCase cases[] = {
        {"low as it is", QualityLevel::Low, {}, lowSwitches(), 0.5f, std::nullopt, 0.5f},
        {"low at a scale asked for", QualityLevel::Low, asking(0.8f, std::nullopt), lowSwitches(), 0.8f, std::nullopt,
         0.5f},
        {"ultra holding a frame rate", QualityLevel::Ultra, asking(std::nullopt, 30), ultraSwitches(), 1.0f, 30, 0.5f},
        {"ultra at a scale asked for", QualityLevel::Ultra, asking(0.25f, std::nullopt), ultraSwitches(), 0.25f,
         std::nullopt, 0.5f},
        {"auto on the processor", QualityLevel::Auto, {}, afterWorldSetup(), 0.4f, 25, 0.25f},
        {"auto at a scale asked for holds it", QualityLevel::Auto, asking(0.6f, std::nullopt), afterWorldSetup(),
         0.6f, std::nullopt, 0.25f},
        {"auto at another frame rate", QualityLevel::Auto, asking(std::nullopt, 60), afterWorldSetup(), 0.4f, 60,
         0.25f},
    };
    for (const StartCase& c : cases) {
        const velkor::StartSettings start = velkor::startSettings(c.level, c.options);
        EXPECT_EQ(start.render, c.render) << c.name;
        EXPECT_FLOAT_EQ(start.renderScale, c.scale) << c.name;
        // Two optionals are equal if both are empty or both hold the same value, so a target
        // appearing where none is expected fails too.
        EXPECT_EQ(start.targetFps, c.targetFps) << c.name;
        EXPECT_FLOAT_EQ(start.scaleLimits.minScale, c.minScale) << c.name;
        EXPECT_FLOAT_EQ(start.scaleLimits.maxScale, 1.0f) << c.name;
    }
}

TEST(StartSettings, ThePresetSetsEverySwitchWhateverStoodBefore) {
    RenderSettings everythingOff;
    everythingOff.ssao = false;
    everythingOff.depthOfField = false;
    everythingOff.wireframe = true;
    // High has to turn on what was switched off above, which shows that a preset writes its
    // switches rather than only clearing some.
    const RenderSettings high = velkor::withPreset(everythingOff, qualityPreset(QualityLevel::High));
    EXPECT_TRUE(high.shadows && high.normalMapping && high.ssao && high.bloom && high.depthOfField);
    // The switches no level names stay as they were.
    EXPECT_TRUE(high.wireframe);
    // Low is laid over the result of High, where all three effects are on, so finding them off is
    // the work of this preset.
    const RenderSettings low = velkor::withPreset(high, qualityPreset(QualityLevel::Low));
    EXPECT_FALSE(low.ssao || low.bloom || low.depthOfField);
}

TEST(QualityPresets, OnlyUltraDrawsTheFullPicture) {
    const velkor::PictureDetail ultra = qualityPreset(QualityLevel::Ultra).detail;
    EXPECT_EQ(ultra.smokePuffs, 70);
    EXPECT_FLOAT_EQ(ultra.smokeDensity, 0.05f);
    EXPECT_EQ(ultra.ssaoShrink, 1);
    EXPECT_EQ(ultra.ssaoKernelShare, 1);
    EXPECT_EQ(ultra.ssaoBlurRounds, 2);
    EXPECT_FALSE(ultra.compressedNormalPictures);
    EXPECT_FLOAT_EQ(ultra.groundPixelError, 1.0f);
    EXPECT_FALSE(ultra.cheapTextureFiltering);
    // Auto belongs in this list: its own preset is the one for the processor, and Auto on a
    // graphics card is turned into Ultra before a preset is looked up.
    for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Auto}) {
        EXPECT_EQ(qualityPreset(level).detail, velkor::fasterPicture) << velkor::qualityName(level);
    }
    // Fewer puffs are drawn denser, so the smoke covers about the same.
    const velkor::PictureDetail faster = velkor::fasterPicture;
    // Ultra gives 70 * 0.05 = 3.5, so the faster picture's product must lie between 3.4 and 3.6.
    // Whoever changes the number of puffs has to change the density with it.
    EXPECT_NEAR(faster.smokePuffs * faster.smokeDensity, ultra.smokePuffs * ultra.smokeDensity, 0.1f);
}

TEST(QualityPresets, AutoWithoutAGraphicsCardKeepsEveryEffectAndFollowsAFrameRate) {
    const QualityPreset software = qualityPreset(QualityLevel::Auto);
    EXPECT_EQ(effectCount(software), 5);
    // Stops the test here if there is no target, because the next line reads the optional's value
    // and that is undefined for an empty one.
    ASSERT_TRUE(software.targetFps);
    EXPECT_EQ(*software.targetFps, 25);
    // The starting scale has to lie within its own limits, or the first adjustment would begin
    // outside the range it may use.
    EXPECT_LE(software.minScale, software.renderScale);
    EXPECT_LE(software.renderScale, software.maxScale);
    EXPECT_GE(software.minScale, 0.25f);
    EXPECT_EQ(velkor::qualityName(QualityLevel::Auto), "auto");
    // The four named levels have no target of their own; with them a frame rate is followed only
    // if the launch options ask for one.
    for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra}) {
        EXPECT_FALSE(qualityPreset(level).targetFps) << velkor::qualityName(level);
    }
}

struct RendererCase {
    const char* renderer;
    QualityLevel asked;
    QualityLevel chosen;
};

TEST(QualityChoice, AutoIsUltraOnAGraphicsCardAndItsOwnRowOnTheProcessor) {
    // The name is matched without regard to case, as the LLVMPIPE row shows. The Radeon row
    // contains "LLVM" although it is a graphics card, so that word alone must not count as a
    // software renderer. An empty name is treated as a graphics card and gives Ultra.
    const RendererCase cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Auto, QualityLevel::Auto},
        {"softpipe", QualityLevel::Auto, QualityLevel::Auto},
        {"Software Rasterizer", QualityLevel::Auto, QualityLevel::Auto},
        {"Mesa X11 (swrast)", QualityLevel::Auto, QualityLevel::Auto},
        {"Google SwiftShader", QualityLevel::Auto, QualityLevel::Auto},
        {"Microsoft Basic Render Driver", QualityLevel::Auto, QualityLevel::Auto},
        {"GDI Generic", QualityLevel::Auto, QualityLevel::Auto},
        {"LLVMPIPE", QualityLevel::Auto, QualityLevel::Auto},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", QualityLevel::Auto, QualityLevel::Ultra},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", QualityLevel::Auto,
         QualityLevel::Ultra},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityLevel::Auto, QualityLevel::Ultra},
        {"", QualityLevel::Auto, QualityLevel::Ultra},
        // A level asked for is kept on any renderer.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Ultra, QualityLevel::Ultra},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Low, QualityLevel::Low},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", QualityLevel::Medium, QualityLevel::Medium},
    };
    for (const RendererCase& c : cases) {
        EXPECT_EQ(velkor::chooseQuality(c.asked, c.renderer), c.chosen)
            << "'" << c.renderer << "' asked " << velkor::qualityName(c.asked);
    }
}

struct SceneSizeCase {
    int width;
    int height;
    float scale;
    int sceneWidth;
    int sceneHeight;
};

TEST(SceneSize, IsTheViewportAtTheScaleInWholePixels) {
    // Part pixels count up: 513 * 0.5 = 256.5 gives 257, and 385 * 0.5 = 192.5 gives 193. A single
    // pixel at 0.25 still gives 1, so a viewport with an area keeps one, while an empty viewport
    // stays at 0.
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
