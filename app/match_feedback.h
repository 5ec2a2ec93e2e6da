#pragma once
// What each player's region says about the match in words: with computer opponents, who
// destroyed whom, the player's new kinds, "Destroyed: respawning" while their tank is down and
// how to start the next match under the winner sign; in every match the scoreboard while
// it is held; and the hint for a lone keyboard player at the start. A match without computer
// tanks otherwise shows only its crosshair, digits and signs.

#include "app/feedback_messages.h"
#include "app/match_events.h"
#include "core/game_state.h"

#include <array>

namespace velkor {

struct FeedbackControls {
    // Per player: Tab or the pad's Back is down.
    std::array<bool, maxPlayers> scoreboardHeld{};
};

// What the match and its modes let the regions show.
struct FeedbackModes {
    bool messages = false;
    bool aloneHint = false;
    bool scoreboard = false;
};

// Messages with computer tanks; the hint alone without pads and bots; the scoreboard in every
// match (none of them in the demo).
FeedbackModes feedbackModes(bool demo, bool gamepads, int bots);

class MatchFeedback {
public:
    // After the frame's update and before it is drawn: reads how the tanks and the match stand
    // and sets each player's text. A paused match ages nothing.
    void update(float dt, const FeedbackControls& controls);

private:
    void showRegion(int viewer, const FeedbackModes& modes, const FeedbackControls& controls) const;

    TankSnapshots previous_{};
    bool matchWasRunning_ = false;
    std::array<MessageFeed, maxPlayers> feeds_;
    float secondsPlayed_ = 0.0f;
};

}  // namespace velkor
