#pragma once
#include "core/game_state.h"

namespace velkor {

// Start-up, the frame loop and shutdown; returns the exit status.
int runGame(int argc, char** argv);

// Enter after a won match: the next match, with the players counted again when a pad came or
// went meanwhile (the world is then built anew for them, as at start-up).
void startNextMatch();

// Applies one demo event to the player slots (unknown kinds and bad arguments do nothing).
void applyTimedEvent(const TimedEvent& event);

// Fires, in queue order, every event whose time the clock has passed (strictly).
void runDueEvents(float clockTime);

}  // namespace velkor
