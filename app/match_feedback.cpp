/*
 * Turns the state of the match into each player's on-screen text once a frame. The update takes a
 * snapshot of the tanks, compares it with the previous one for events, feeds these to each
 * player's messages and then builds the text of each region. The snapshot, the feeds and the
 * played time last between calls.
 */
#include "app/match_feedback.h"

#include "app/feedback_layout.h"
#include "app/pause.h"
#include "app/scoreboard.h"
#include "game/tank.h"
#include "render/text_overlay.h"

namespace velkor {

namespace {

TankSnapshots currentTanks() {
    TankSnapshots tanks{};
    for (int slot = 0; slot < tankSlotCount() && slot < maxPlayers; ++slot) {
        const PlayerState& player = players[slot];
        if (player.tank != nullptr) {
            // Slots without a tank keep the default snapshot, whose present is false, so they
            // yield no events.
            tanks[slot] = {true, player.tank->dead, player.tank->kind, player.score};
        }
    }
    return tanks;
}

std::vector<FeedLine> shownFeed(const MessageFeed& feed) {
    std::vector<FeedLine> lines;
    for (const FeedMessage& message : feed.newestFirst()) {
        lines.push_back({message.text, message.colour, messageOpacity(message.age)});
    }
    return lines;
}

}  // namespace

FeedbackModes feedbackModes(bool demo, bool gamepads, int bots) {
    if (demo) {
        return {};
    }
    // With no bots and no gamepads this gives no messages, but the hint and the scoreboard; with
    // two bots, messages and the scoreboard without the hint.
    return {bots > 0, !gamepads && bots == 0, true};
}

void MatchFeedback::update(float dt, const FeedbackControls& controls) {
    const float step = gamePaused() ? 0.0f : dt;
    const TankSnapshots now = currentTanks();
    // A new match starts with no messages and no events from the one before.
    if (matchRunning && !matchWasRunning_) {
        for (MessageFeed& feed : feeds_) {
            feed.clear();
        }
        // Comparing the new match's first snapshot with itself yields no events, so the restart
        // blowing up the tanks is not reported.
        previous_ = now;
    }
    matchWasRunning_ = matchRunning;
    const MatchEvents events = eventsBetween(previous_, now);
    // Stored before the regions are drawn up, because showRegion reads previous_ as the current
    // frame's tanks.
    previous_ = now;
    secondsPlayed_ += step;

    const FeedbackModes modes = feedbackModes(demoMode, gamepadMode, botCount);
    for (int viewer = 0; viewer < playerCount && viewer < maxPlayers; ++viewer) {
        // Ageing comes before adding, so a new message is first shown without this frame's step on
        // it.
        feeds_[viewer].age(step);
        if (modes.messages) {
            addEventMessages(feeds_[viewer], viewer, events, playerCount);
        }
        showRegion(viewer, modes, controls);
    }
}

void MatchFeedback::showRegion(int viewer, const FeedbackModes& modes, const FeedbackControls& controls) const {
    scene::TextOverlay* overlay = players[viewer].textOverlay;
    if (overlay == nullptr) {
        return;
    }
    RegionFeedback region;
    region.feed = shownFeed(feeds_[viewer]);
    region.respawning = modes.messages && matchRunning && previous_[viewer].dead;
    region.nextMatch = showsNextMatchLine(modes.messages, matchRunning, previous_[viewer].score);
    if (modes.scoreboard && controls.scoreboardHeld[viewer]) {
        region.scoreboard = scoreboardRows(previous_, viewer, playerCount);
    }
    // secondsPlayed_ is not reset by a new match, so the hint follows the unpaused time since the
    // first update.
    region.aloneHint = modes.aloneHint ? aloneHintOpacity(secondsPlayed_) : 0.0f;
    overlay->show(regionText(region));
}

}  // namespace velkor
