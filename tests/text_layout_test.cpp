#include "app/feedback_layout.h"
#include "app/feedback_messages.h"
#include "render/glyph_metrics.h"
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkor::GlyphMetrics;
using velkor::OverlayText;
using velkor::TextItem;

// A 100 x 50 picture with a 20-pixel line: 'A' 10 wide with an advance of 12, the space 0 wide
// with an advance of 6, '?' for characters the font lacks.
const char* const smallFont =
    "# comment\n"
    "size 100 50\n"
    "line 20 16\n"
    "solid 0 0 4 4\n"
    "glyph 65 10 0 10 20 1 16 12\n"
    "glyph 32 30 0 0 0 0 0 6\n"
    "glyph 63 40 10 8 20 0 16 10\n";

GlyphMetrics font() {
    const velkor::ParsedGlyphMetrics parsed = velkor::parseGlyphMetrics(smallFont);
    EXPECT_TRUE(parsed.metrics.has_value()) << parsed.problem;
    return parsed.metrics.value_or(GlyphMetrics{});
}

TEST(GlyphMetrics, ReadsThePictureLineSolidBlockAndGlyphs) {
    const GlyphMetrics metrics = font();
    EXPECT_EQ(metrics.pictureWidth, 100);
    EXPECT_EQ(metrics.pictureHeight, 50);
    EXPECT_EQ(metrics.lineHeight, 20);
    EXPECT_EQ(metrics.ascent, 16);
    EXPECT_EQ(metrics.solid.width, 4);
    ASSERT_NE(metrics.glyph('A'), nullptr);
    EXPECT_EQ(metrics.glyph('A')->advance, 12);
    // A character the font lacks is set as '?'.
    EXPECT_EQ(metrics.glyph('Z'), metrics.glyph('?'));
}

TEST(GlyphMetrics, FaultyTextIsToldByItsLine) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"line 20 16\n", "line 1: the size must come first"},
        {"size 100 50\nline 20\n", "line 2: line needs 2 whole numbers"},
        {"size 100 50\nline 20 16 x\n", "line 2: line needs 2 whole numbers"},
        {"size 100 50\nline 20 16\nsolid 0 0 4 4\nglyph 65 95 0 10 20 1 16 12\n", "line 4: the box lies outside the picture"},
        {"size 100 50\nline 20 16\nsolid 0 0 4 4\nglyph 200 0 0 1 1 0 0 1\n", "line 4: character 200 is not printable ASCII"},
        {"size 100 50\nkerning 1 2\n", "line 2: unknown entry \"kerning\""},
        {"size 0 50\n", "line 1: the picture has no size"},
        {"size 100 50\nline 20 16\n", "the line height or the solid block is missing"},
    };
    for (const Case& c : cases) {
        const velkor::ParsedGlyphMetrics parsed = velkor::parseGlyphMetrics(c.text);
        EXPECT_FALSE(parsed.metrics.has_value()) << c.text;
        EXPECT_EQ(parsed.problem, c.problem) << c.text;
    }
}

TEST(TextLayout, LinesAreSetFromTheirEdgeAndAlignment) {
    const GlyphMetrics metrics = font();
    // "AA" at a line height of 0.2 units: 24 pixels of advance at 0.01 units a pixel.
    EXPECT_FLOAT_EQ(velkor::textWidth("AA", metrics, 0.2f), 0.24f);
    struct Case {
        velkor::RegionEdge edge;
        velkor::TextAlign align;
        float firstLeft;  // the first glyph's left edge (pen plus its 1-pixel bearing)
    };
    const float aspect = 1.5f;
    const Case cases[] = {
        {velkor::RegionEdge::Left, velkor::TextAlign::Left, -1.5f + 0.1f + 0.01f},
        {velkor::RegionEdge::Centre, velkor::TextAlign::Centre, 0.1f - 0.12f + 0.01f},
        {velkor::RegionEdge::Right, velkor::TextAlign::Right, 1.5f + 0.1f - 0.24f + 0.01f},
    };
    for (const Case& c : cases) {
        OverlayText text;
        text.lines.push_back(TextItem{"AA", c.edge, {0.1f, 0.5f}, 0.2f, c.align, glm::vec4(1.0f)});
        const std::vector<velkor::TextVertex> vertices = velkor::layoutOverlayText(text, metrics, aspect);
        ASSERT_EQ(vertices.size(), 12u);
        EXPECT_NEAR(vertices[0].position.x, c.firstLeft, 1e-5f);
        // The top of the ink is the line's top less the ascent plus the glyph's top: 0.5.
        EXPECT_NEAR(vertices[2].position.y, 0.5f, 1e-5f);
        EXPECT_NEAR(vertices[0].position.y, 0.5f - 0.2f, 1e-5f);
    }
}

TEST(TextLayout, SpacesMoveThePenWithoutAQuadAndPanelsComeFirst) {
    const GlyphMetrics metrics = font();
    OverlayText text;
    text.lines.push_back(TextItem{"A A", velkor::RegionEdge::Left, {0.0f, 0.0f}, 0.2f, velkor::TextAlign::Left,
                                  glm::vec4(1.0f, 0.0f, 0.0f, 0.5f)});
    text.panels.push_back({velkor::RegionEdge::Centre, {0.0f, 0.0f}, {0.5f, 0.25f}, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f)});
    const std::vector<velkor::TextVertex> vertices = velkor::layoutOverlayText(text, metrics, 1.0f);
    ASSERT_EQ(vertices.size(), 18u);
    EXPECT_FLOAT_EQ(vertices[0].position.x, -0.5f);
    EXPECT_FLOAT_EQ(vertices[0].colour.a, 0.6f);
    // The second 'A' starts 18 pixels (12 + 6) after the first.
    EXPECT_NEAR(vertices[12].position.x - vertices[6].position.x, 0.18f, 1e-5f);
    EXPECT_EQ(vertices[6].colour, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

TEST(TextLayout, TheFontPictureIsSampledUpsideDownAsItIsUploaded) {
    const GlyphMetrics metrics = font();
    OverlayText text;
    text.lines.push_back(TextItem{"A", velkor::RegionEdge::Left, {0.0f, 0.0f}, 0.2f, velkor::TextAlign::Left, glm::vec4(1.0f)});
    const std::vector<velkor::TextVertex> vertices = velkor::layoutOverlayText(text, metrics, 1.0f);
    ASSERT_EQ(vertices.size(), 6u);
    // Bottom left: x 10 of 100, the box's bottom row 20 of 50 from the top; top right: x 20, row 0.
    EXPECT_FLOAT_EQ(vertices[0].uv.x, 0.1f);
    EXPECT_FLOAT_EQ(vertices[0].uv.y, 0.6f);
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 0.2f);
    EXPECT_FLOAT_EQ(vertices[2].uv.y, 1.0f);
}

TEST(TextLayout, ALineWiderThanTheRegionIsMadeSmaller) {
    const GlyphMetrics metrics = font();
    TextItem item{std::string(100, 'A'), velkor::RegionEdge::Left, {0.0f, 0.0f}, 0.2f, velkor::TextAlign::Left,
                  glm::vec4(1.0f)};
    // 100 glyphs of 12 pixels: 12 units at 0.2; a region of aspect 1 holds 1.92 of them.
    EXPECT_NEAR(velkor::fittedSize(item, metrics, 1.0f), 0.2f * 1.92f / 12.0f, 1e-6f);
    item.text = "AA";
    EXPECT_FLOAT_EQ(velkor::fittedSize(item, metrics, 1.0f), 0.2f);
}

std::vector<std::string> lineTexts(const OverlayText& text) {
    std::vector<std::string> out;
    for (const TextItem& line : text.lines) {
        out.push_back(line.text);
    }
    return out;
}

TEST(FeedbackLayout, ARegionWritesItsFeedNoticesAndScoreboard) {
    velkor::RegionFeedback region;
    EXPECT_TRUE(velkor::regionText(region).empty());

    region.feed = {{"You are now ROCK", glm::vec3(1.0f), 1.0f}, {"Bot 1 (rock) destroyed you", glm::vec3(1.0f), 0.5f}};
    region.respawning = true;
    region.scoreboard = {{"Bot 1", velkor::scene::Kind::Rock, 4, false}, {"Player 1", velkor::scene::Kind::Paper, 1, true}};
    const OverlayText text = velkor::regionText(region);
    EXPECT_EQ(lineTexts(text), (std::vector<std::string>{"You are now ROCK", "Bot 1 (rock) destroyed you", "Tank", "Kind",
                                                         "Score", "Bot 1", "rock", "4", "Player 1", "paper", "1"}));
    // The newest message on top, each below the one before; the older one half faded.
    EXPECT_GT(text.lines[0].at.y, text.lines[1].at.y);
    EXPECT_FLOAT_EQ(text.lines[1].colour.a, 0.5f);
    ASSERT_EQ(text.panels.size(), 1u);
    // Without the scoreboard the notice of the tank being down shows below the crosshair.
    region.scoreboard.clear();
    EXPECT_EQ(lineTexts(velkor::regionText(region)).back(), velkor::respawningMessage);

    velkor::RegionFeedback won;
    won.nextMatch = true;
    won.aloneHint = 0.25f;
    const OverlayText wonText = velkor::regionText(won);
    EXPECT_EQ(lineTexts(wonText), (std::vector<std::string>{velkor::aloneHint, velkor::nextMatchMessage}));
    EXPECT_FLOAT_EQ(wonText.lines[0].colour.a, 0.25f);
}

}  // namespace
