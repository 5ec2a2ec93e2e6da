#include "app/feedback_layout.h"

#include "app/feedback_messages.h"

namespace velkor {

namespace {

// Sizes and places in units of half the region's height.
constexpr float feedSize = 0.085f;
constexpr float feedStep = 0.1f;
constexpr glm::vec2 feedTopLeft{0.06f, 0.94f};
constexpr float noticeSize = 0.1f;
constexpr float respawningTop = -0.22f;
constexpr float nextMatchTop = -0.8f;
constexpr float hintSize = 0.08f;
constexpr float hintTop = 0.56f;
constexpr float rowSize = 0.085f;
constexpr float rowStep = 0.115f;
constexpr float boardHalfWidth = 0.75f;
constexpr float nameColumn = -0.68f;
constexpr float kindColumn = 0.02f;
constexpr float scoreColumn = 0.68f;

const glm::vec3 white(1.0f);
const glm::vec3 heading(0.75f, 0.8f, 0.9f);
const glm::vec3 viewerGold(1.0f, 0.85f, 0.3f);
const glm::vec4 panelColour(0.0f, 0.02f, 0.06f, 0.6f);

TextItem centredLine(std::string text, float top, float size, glm::vec4 colour) {
    return {std::move(text), RegionEdge::Centre, {0.0f, top}, size, TextAlign::Centre, colour};
}

void addFeed(OverlayText& text, const std::vector<FeedLine>& feed) {
    float top = feedTopLeft.y;
    for (const FeedLine& line : feed) {
        text.lines.push_back({line.text, RegionEdge::Left, {feedTopLeft.x, top}, feedSize, TextAlign::Left,
                              glm::vec4(line.colour, line.opacity)});
        top -= feedStep;
    }
}

void addRow(OverlayText& text, float top, const std::string& name, const std::string& kind, const std::string& score,
            glm::vec3 nameColour, glm::vec3 kindColour) {
    const auto cell = [&](const std::string& words, float x, TextAlign align, glm::vec3 colour) {
        text.lines.push_back({words, RegionEdge::Centre, {x, top}, rowSize, align, glm::vec4(colour, 1.0f)});
    };
    cell(name, nameColumn, TextAlign::Left, nameColour);
    cell(kind, kindColumn, TextAlign::Left, kindColour);
    cell(score, scoreColumn, TextAlign::Right, nameColour);
}

// A heading row and one row per tank, centred on the region's middle.
void addScoreboard(OverlayText& text, const std::vector<ScoreRow>& rows) {
    const float height = static_cast<float>(rows.size() + 1) * rowStep;
    const float top = height * 0.5f;
    // A strip behind the heading only: a panel behind the whole board would double what the
    // board costs a software rasteriser, and the letters' outlines keep the rows readable.
    text.panels.push_back({RegionEdge::Centre, {0.0f, top - rowStep * 0.5f}, {boardHalfWidth, rowStep * 0.5f}, panelColour});
    addRow(text, top, "Tank", "Kind", "Score", heading, heading);
    float rowTop = top - rowStep;
    for (const ScoreRow& row : rows) {
        addRow(text, rowTop, row.name, kindWord(row.kind), std::to_string(row.score), row.viewer ? viewerGold : white,
               kindTextColour(row.kind));
        rowTop -= rowStep;
    }
}

}  // namespace

OverlayText regionText(const RegionFeedback& feedback) {
    OverlayText text;
    addFeed(text, feedback.feed);
    if (feedback.aloneHint > 0.0f) {
        text.lines.push_back(centredLine(aloneHint, hintTop, hintSize, glm::vec4(white, feedback.aloneHint)));
    }
    // A held scoreboard covers the middle: the notice under the crosshair waits behind it.
    if (feedback.respawning && feedback.scoreboard.empty()) {
        text.lines.push_back(centredLine(respawningMessage, respawningTop, noticeSize, glm::vec4(1.0f, 0.55f, 0.5f, 1.0f)));
    }
    if (feedback.nextMatch) {
        text.lines.push_back(centredLine(nextMatchMessage, nextMatchTop, noticeSize, glm::vec4(white, 1.0f)));
    }
    if (!feedback.scoreboard.empty()) {
        addScoreboard(text, feedback.scoreboard);
    }
    return text;
}

}  // namespace velkor
