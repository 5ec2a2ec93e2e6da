#pragma once
// Where a region's messages, hint and scoreboard stand and how they look, as overlay text.

#include "app/scoreboard.h"
#include "render/text_layout.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velkor {

struct FeedLine {
    std::string text;
    glm::vec3 colour{1.0f};
    float opacity = 1.0f;
};

// Everything one region shows in words this frame.
struct RegionFeedback {
    // Newest first, in the top left corner.
    std::vector<FeedLine> feed;
    // Below the crosshair while the player's tank is down (not while the scoreboard shows).
    bool respawning = false;
    // Below the winner sign's words.
    bool nextMatch = false;
    // Over the middle while held; none when empty.
    std::vector<ScoreRow> scoreboard;
    // Above the middle at this opacity (0: not shown).
    float aloneHint = 0.0f;
};

OverlayText regionText(const RegionFeedback& feedback);

}  // namespace velkor
